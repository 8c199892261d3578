#pragma once
// The "Hide/Unhide Data" dialog: the chart's subgraphs with their series in a tree of check
// boxes; OK shows the checked series and hides the others.
//
// LEAST FORM: the tree lists one branch per subgraph in use ("Subgraph " and its number) with the
// series drawn in it by line name; OK refuses an all-hidden choice and one that shows more than
// six subgraphs (the dialog stays open), else sets each changed series' visibility, marks the
// chart changed, repaints it and runs onApplied (the main window's menus). The chart's full
// formatting of the tree (icons, the series' colours) comes with the chart format dialogs.

#include "core/ui/Guarded.h"

#include <QDialog>
#include <QString>

#include <functional>
#include <vector>

class QPushButton;
class QTreeWidget;

namespace corv {

class Graph_Window;

// The dialog's rules on a choice: one entry per series, its subgraph and whether it is checked.
namespace HideDataRules {
struct Entry {
    int subgraph = 0;
    bool visible = false;
};
// The warning the choice gets, empty when it may be applied.
QString check(const std::vector<Entry>& choice);
// Subgraphs with at least one visible series, counted once each.
int shownSubgraphs(const std::vector<Entry>& choice);
} // namespace HideDataRules

class HideData_Form : public ui::Guarded<QDialog> {
public:
    explicit HideData_Form(QWidget* parent = nullptr);

    // The chart to edit; set before the dialog is shown.
    Graph_Window* graph = nullptr;
    // Run after OK applied the choice (the main window's menus).
    std::function<void()> onApplied;

    // Fills the tree from `graph` and shows the dialog modally.
    int exec() override;

    QTreeWidget* TreeView1 = nullptr;
    QPushButton* OKButton = nullptr;
    QPushButton* CancelButton = nullptr;

private:
    void OKButton_Click();
    void fillTree();
};

} // namespace corv
