#pragma once
// Template trees: a folder of templates shown as a tree of its sub-folders and, unless hidden,
// its template files. Nodes carry a key ("Key" + the tree's node count before the node was added)
// and a picture number (1 closed folder, 2 open folder, 3 template).

#include <QString>

class QTreeWidget;
class QTreeWidgetItem;

namespace corv::Qortex2 {

inline constexpr int kNodeKeyRole = 0x0100;     // Qt::UserRole
inline constexpr int kNodePictureRole = 0x0101; // Qt::UserRole + 1

// Number of nodes in the tree, at every depth.
int nodeCount(const QTreeWidget* tree);
// The node of a key, or null.
QTreeWidgetItem* nodeByKey(const QTreeWidget* tree, const QString& key);
QString nodeKey(const QTreeWidgetItem* node);
int nodePicture(const QTreeWidgetItem* node);
void setNodePicture(QTreeWidgetItem* node, int picture);
// Adds a node as a root node (empty parent key) or as the last child of the parent's node.
QTreeWidgetItem* addNode(QTreeWidget* tree, const QString& ParentKey, const QString& key, const QString& text,
                         int picture);

// Fills the tree from the folder `pathname` (see the wizards' template pages and the template
// save dialog). True when the folder's node stays with something below it or with items hidden.
bool TemplateTreeViewFill(QTreeWidget* tree, const QString& pathname, const QString& extension,
                          const QString& dirname, const QString& notemplatetext, bool ShowNoTemplate,
                          bool NoTemplateAtTop, const QString& ParentKey, int level, bool HideItems);

} // namespace corv::Qortex2
