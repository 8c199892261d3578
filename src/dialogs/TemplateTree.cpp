#include "dialogs/TemplateTree.h"

#include "core/err/ProcFrame.h"
#include "core/startup/StartupState.h"
#include "core/ui/MessageBox.h"

#include <QDir>
#include <QFileInfo>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

namespace corv::Qortex2 {

int nodeCount(const QTreeWidget* tree)
{
    int n = 0;
    for (QTreeWidgetItemIterator it(const_cast<QTreeWidget*>(tree)); *it; ++it)
        ++n;
    return n;
}

QTreeWidgetItem* nodeByKey(const QTreeWidget* tree, const QString& key)
{
    for (QTreeWidgetItemIterator it(const_cast<QTreeWidget*>(tree)); *it; ++it)
        if (nodeKey(*it) == key)
            return *it;
    return nullptr;
}

QString nodeKey(const QTreeWidgetItem* node)
{
    return node ? node->data(0, kNodeKeyRole).toString() : QString();
}

int nodePicture(const QTreeWidgetItem* node)
{
    return node ? node->data(0, kNodePictureRole).toInt() : 0;
}

void setNodePicture(QTreeWidgetItem* node, int picture)
{
    node->setData(0, kNodePictureRole, picture);
}

QTreeWidgetItem* addNode(QTreeWidget* tree, const QString& ParentKey, const QString& key, const QString& text,
                         int picture)
{
    QTreeWidgetItem* parent = ParentKey.isEmpty() ? nullptr : nodeByKey(tree, ParentKey);
    auto* node = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(tree);
    node->setText(0, text);
    node->setData(0, kNodeKeyRole, key);
    setNodePicture(node, picture);
    return node;
}

namespace {

void removeNode(QTreeWidget* tree, QTreeWidgetItem* node)
{
    if (!node)
        return;
    if (QTreeWidgetItem* p = node->parent())
        delete p->takeChild(p->indexOfChild(node));
    else
        delete tree->takeTopLevelItem(tree->indexOfTopLevelItem(node));
}

} // namespace

bool TemplateTreeViewFill(QTreeWidget* tree, const QString& pathname, const QString& extension,
                          const QString& dirname, const QString& notemplatetext, bool ShowNoTemplate,
                          bool NoTemplateAtTop, const QString& ParentKey, int level, bool HideItems)
{
    CORV_PROC("Qortex2", "TemplateTreeViewFill");
    const bool addNoTemplate = level == 0 && ShowNoTemplate && !HideItems;
    if (level == 0) {
        tree->clear();
        if (addNoTemplate && NoTemplateAtTop)
            addNode(tree, QString(), notemplatetext, notemplatetext, 3);
    }
    // The folder's own node; at level 0 the folder's contents are the top level of the tree.
    QTreeWidgetItem* node = nullptr;
    QString key = ParentKey;
    if (level > 0) {
        key = QStringLiteral("Key") + QString::number(nodeCount(tree));
        node = addNode(tree, ParentKey, key, dirname, 1);
        if (level == 1) {
            node->setExpanded(true);
            setNodePicture(node, 2);
        }
    }

    bool filled = HideItems;
    const QDir dir(pathname);
    const QFileInfo info(pathname);
    if (info.exists() && (!info.isDir() || !info.isReadable())) {
        ui::MsgBox(QStringLiteral("Error trying to read templates located in the directory '") + pathname +
                       QStringLiteral("' (") + (info.isDir() ? QStringLiteral("Permission denied") : QStringLiteral("Path not found")) +
                       QStringLiteral(").  The directory is not valid."),
                   ui::vbQuestion, QORTEX1::startupGlobals().MSGBOXTITLE);
        if (level > 0)
            removeNode(tree, node);
        return false;
    }
    if (info.exists()) {
        const QStringList folders = dir.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase);
        for (const QString& name : folders)
            if (TemplateTreeViewFill(tree, pathname + QLatin1Char('/') + name, extension, name, notemplatetext,
                                     ShowNoTemplate, NoTemplateAtTop, key, level + 1, HideItems))
                filled = true;
        if (!HideItems) {
            const QStringList files = dir.entryList({QStringLiteral("*.") + extension}, QDir::Files,
                                                    QDir::Name | QDir::IgnoreCase);
            for (const QString& f : files) {
                addNode(tree, key, QStringLiteral("Key") + QString::number(nodeCount(tree)),
                        QFileInfo(f).completeBaseName(), 3);
                filled = true;
            }
        }
    }
    if (level > 0 && !filled)
        removeNode(tree, node);
    if (addNoTemplate && !NoTemplateAtTop)
        addNode(tree, QString(), notemplatetext, notemplatetext, 3);
    return filled;
}

} // namespace corv::Qortex2
