#pragma once
// The wizards' option catalogue: value sets of a wizard run built from the stored defaults and
// the factory values, the stored defaults themselves, and the option tree that shows a table
// (a run's values, or the stored defaults under a wizard node) and is read back.
//
// Tables are the OptionTable of WizardOptions.h; stored defaults are the pairs of collections of
// Qortex2::globals() (names and values, paired by position, the first entry of a name counts);
// a value set is a collection of Booleans keyed by option name, in table order.

#include "core/rt/KeyedList.h"
#include "wizards/WizardOptions.h"

#include <QString>

#include <memory>

class QTreeWidget;
class QTreeWidgetItem;

namespace corv::Qortex2 {

using Collection = rt::Collection;

// Node images of the option tree.
enum OptionImage { kImageOff = 1, kImageOn = 2, kImageOnNoDefault = 3, kImageFolder = 4 };
inline constexpr int kOptionImageRole = 0x0101; // Qt::UserRole + 1
inline constexpr int kOptionTagRole = 0x0102;
inline constexpr int kOptionIndexRole = 0x0103; // 1-based order of addition

std::shared_ptr<Collection> OptionsSetToDefault(const QStringList& OptionNames, const std::vector<bool>& ResetOptionValues,
                                                const Collection& DefaultOptionValues,
                                                const Collection& DefaultOptionNames);
bool WizardOptions_DefaultLookup(const Collection& DefaultValues, const Collection& DefaultNames, const QString& name);
void WizardOptions_DefaultSet(Collection& DefaultValues, Collection& DefaultNames, const QString& name, bool flag);
// Sets one value of a value set; an option switched on adds its name and a CR to `txt`.
void WizOptionSet(Collection& OptionValues, const QStringList& OptionNames, const QString& optionname,
                  bool optionvalue, QString& txt);

// Nodes of the tree in the order they were added (1-based).
int optionNodeCount(const QTreeWidget* tree);
QTreeWidgetItem* optionNode(const QTreeWidget* tree, int index);

// Adds the table's nodes (values mode when WizardNodeName is empty, else defaults mode).
void WizardOptions_TreeViewDisplay(QTreeWidget* TreeView1, const OptionTable& table, const Collection& DefaultValues,
                                   const Collection& DefaultNames, const Collection* OptionValues,
                                   const QString& WizardNodeName);
// Reads the tree back: both 0 into the value set, else the range into the stored defaults.
void WizardOptions_TreeViewProcess(QTreeWidget* TreeView1, const OptionTable& table, Collection& DefaultValues,
                                   Collection& DefaultNames, Collection& OptionValues, int32_t startnode,
                                   int32_t endnode);

} // namespace corv::Qortex2
