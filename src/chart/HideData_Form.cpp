#include "chart/HideData_Form.h"

#include "chart/GraphSeriesObject.h"
#include "chart/Graph_Window.h"
#include "core/err/ProcFrame.h"
#include "core/ui/Connect.h"
#include "core/ui/MessageBox.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <map>
#include <set>

namespace corv {

namespace HideDataRules {

int shownSubgraphs(const std::vector<Entry>& choice)
{
    std::set<int> shown;
    for (const Entry& e : choice)
        if (e.visible)
            shown.insert(e.subgraph);
    return int(shown.size());
}

QString check(const std::vector<Entry>& choice)
{
    const int shown = shownSubgraphs(choice);
    if (shown == 0)
        return QStringLiteral("Warning - The chart may not be displayed with all data items hidden.");
    if (shown > 6)
        return QStringLiteral("Warning - No more than six chart sections can be displayed at one time.");
    return {};
}

} // namespace HideDataRules

namespace {
// The series' key in the chart's series list, kept on its tree item.
constexpr int kKeyRole = Qt::UserRole + 1;
} // namespace

HideData_Form::HideData_Form(QWidget* parent) : ui::Guarded<QDialog>(parent)
{
    setObjectName(QStringLiteral("HideData_Form"));
    setWindowTitle(QStringLiteral("Hide/Unhide Data"));
    TreeView1 = new QTreeWidget(this);
    TreeView1->setObjectName(QStringLiteral("TreeView1"));
    TreeView1->setHeaderHidden(true);
    OKButton = new QPushButton(QStringLiteral("&OK"), this);
    OKButton->setObjectName(QStringLiteral("OKButton"));
    OKButton->setDefault(true);
    CancelButton = new QPushButton(QStringLiteral("&Cancel"), this);
    CancelButton->setObjectName(QStringLiteral("CancelButton"));
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(OKButton);
    buttons->addWidget(CancelButton);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(TreeView1);
    layout->addLayout(buttons);
    ui::connect(OKButton, &QPushButton::clicked, this, [this] { OKButton_Click(); });
    ui::connect(CancelButton, &QPushButton::clicked, this, [this] { reject(); });
}

int HideData_Form::exec()
{
    fillTree();
    return QDialog::exec();
}

void HideData_Form::fillTree()
{
    TreeView1->clear();
    if (!graph)
        return;
    std::map<int, QTreeWidgetItem*> branches;
    for (int32_t i = 1; i <= graph->series.count(); ++i) {
        const GraphSeriesObject& s = *graph->series.item(i);
        QTreeWidgetItem*& branch = branches[s.PESubgraph];
        if (!branch) {
            branch = new QTreeWidgetItem(QStringList(QStringLiteral("Subgraph %1").arg(s.PESubgraph + 1)));
            branch->setFlags(branch->flags() | Qt::ItemIsUserCheckable | Qt::ItemIsAutoTristate);
        }
        auto* leaf = new QTreeWidgetItem(branch, QStringList(s.LineName));
        leaf->setFlags(leaf->flags() | Qt::ItemIsUserCheckable);
        leaf->setData(0, kKeyRole, i);
        leaf->setCheckState(0, s.IsVisible() != 0 ? Qt::Checked : Qt::Unchecked);
    }
    for (auto& [subgraph, branch] : branches)
        TreeView1->addTopLevelItem(branch);
    TreeView1->expandAll();
}

void HideData_Form::OKButton_Click()
{
    CORV_PROC("HideData_Form", "OKButton_Click");
    std::vector<HideDataRules::Entry> choice;
    std::vector<std::pair<int32_t, bool>> wanted;
    for (int b = 0; b < TreeView1->topLevelItemCount(); ++b) {
        QTreeWidgetItem* branch = TreeView1->topLevelItem(b);
        for (int l = 0; l < branch->childCount(); ++l) {
            QTreeWidgetItem* leaf = branch->child(l);
            const bool visible = leaf->checkState(0) == Qt::Checked;
            const int32_t index = leaf->data(0, kKeyRole).toInt();
            choice.push_back({graph->series.item(index)->PESubgraph, visible});
            wanted.emplace_back(index, visible);
        }
    }
    const QString warning = HideDataRules::check(choice);
    if (!warning.isEmpty()) {
        ui::MsgBox(warning, ui::vbExclamation);
        return;
    }
    for (const auto& [index, visible] : wanted) {
        GraphSeriesObject& s = *graph->series.item(index);
        if ((s.IsVisible() != 0) != visible)
            s.setIsVisible(visible ? -1 : 0);
    }
    graph->ChangesMade = true;
    graph->repaint();
    if (onApplied)
        onApplied();
    accept();
}

} // namespace corv
