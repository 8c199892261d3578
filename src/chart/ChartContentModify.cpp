// Modifying chart content: the selected item reopens the tool that made it (the indicator,
// prediction, trading-strategy or alert wizard on the item's objects of every chart page, or the
// Modify Data dialog on a price data series), or the chart wizard reopens on the chart's
// instruments to add and remove chart pages. After a finished run the chart brings its files,
// names, catalogue, alerts and orders window and autosave copy up to date and recalculates; a
// cancelled run changes nothing.

#include "chart/ChartDocument.h"

#include "chart/ChartAlertForm.h"
#include "chart/ChartDataSources.h"
#include "chart/GraphSeriesObject.h"
#include "core/err/ProcFrame.h"
#include "core/helpers/Globals.h"
#include "core/helpers/Progress.h"
#include "core/ui/MessageBox.h"
#include "model/Node.h"
#include "model/OutputObject.h"
#include "model/datacluster.h"
#include "trading/TradeObject.h"

#include <QScopeGuard>

namespace corv {

namespace {

// The tools by the type of the selected item's source.
const ChartDocument::ModifyTool kTools[] = {
    {ObjType::kIndicator, "WizInd", "Indicator Wizard", 3, true, false, true, false,
     "modifying the selected indicator"},
    {ObjType::kPrediction, "WizPred", "Prediction Wizard", 5, false, true, true, false,
     "modifying the selected prediction"},
    {ObjType::kTradingStrategy, "wiztrd2", "Trading Strategy Wizard", 4, false, true, true, true,
     "modifying the selected trading strategy"},
    // An alert refreshes with the indicator's text.
    {ObjType::kAlert, "WizAlert", "Alert Wizard", 1, false, false, false, true, "modifying the selected indicator"},
};

// Real-time servers that serve history: QuoteCom, the feed hub and eSignal.
bool servesHistory(int16_t server) { return server == 2 || server == 6 || server == 7; }

std::shared_ptr<Node> sourceAt(const datacluster& dc, const rt::Variant& index)
{
    const auto r = dc.InputSource(index);
    return r ? r->Source : nullptr;
}

} // namespace

const ChartDocument::ModifyTool* ChartDocument::modifyTool(int16_t type)
{
    for (const ModifyTool& t : kTools)
        if (t.type == type)
            return &t;
    return nullptr;
}

void ChartDocument::EditModify(bool chartflag)
{
    CORV_PROC("Graph_Window", "EditModify");
    if (chartflag) {
        zzz_EditModify_Graph();
        return;
    }
    if (GraphSelections.count() != 1)
        return;
    const auto selected = GraphSelections.item(1);
    const int16_t type = GetSelectedType();
    if (type == ObjType::kMergedInstrument) {
        modifyPriceSeries(selected->uniquename);
        return;
    }
    if (const ModifyTool* tool = modifyTool(type))
        modifyItem(*tool, *selected);
}

std::vector<std::shared_ptr<Node>> ChartDocument::modifyObjects(const QString& uniquename,
                                                                bool byInputPosition) const
{
    std::vector<std::shared_ptr<Node>> out;
    const rt::Variant index = byInputPosition ? rt::Variant::fromLong(data->GetInputPosition(uniquename))
                                              : rt::Variant::fromString(uniquename);
    for (const auto& dc : DataClusters)
        out.push_back(sourceAt(*dc, index));
    return out;
}

void ChartDocument::modifyItem(const ModifyTool& tool, const GraphSeriesObject& selected)
{
    int16_t pointer = QORTEX1::HourGlassBegin();
    // The catalogue offers prediction series to the indicator wizard while it runs from here;
    // back to neutral once the modification is over, finished or not.
    const bool offersPredictions = tool.type == ObjType::kIndicator;
    if (offersPredictions)
        GDCUseFuturePrediction = QORTEX1::globals().ListBothPredictionSeries ? 2 : 1;
    const auto neutral = qScopeGuard([&] {
        if (offersPredictions)
            GDCUseFuturePrediction = 0;
    });

    ModifyWizardRun run;
    run.tool = &tool;
    run.Result = modifyObjects(selected.uniquename, tool.byInputPosition);
    if (tool.nameInResult4)
        run.result4 = selected.name;
    run.OPTIONBUTTONFLAG = tool.optionsButton;
    const bool finished = runModifyWizard(run);
    if (finished && !run.Result.empty() && run.Result.front()) {
        pointer = QORTEX1::HourGlassBegin();
        if (tool.type == ObjType::kTradingStrategy)
            modifyStrategyFinish(run.Result);
        else
            modifyFinish(tool, run.Result);
    }
    QORTEX1::HourGlassEnd(pointer);
}

void ChartDocument::modifyFinish(const ModifyTool& tool, const std::vector<std::shared_ptr<Node>>& objects)
{
    zzz_Revise_OtherInstrumentDataCollection();
    zzz_graph_OBJ_RefreshNames(tool.nameRefreshFlag);
    zzz_GDC2_Modified_Source(objects.front()->uniqueid);
    AutoSave();
    ChangesMade = true;
    if (tool.type == ObjType::kAlert)
        removeModifiedAlerts(objects);
    zzz_Graph_Update(true, false, false, true, QString::fromLatin1(tool.recentEventText));
    menu_update();
}

void ChartDocument::removeModifiedAlerts(const std::vector<std::shared_ptr<Node>>& objects)
{
    ChartAlertForm* alerts = loadedAlertForm();
    if (!alerts)
        return;
    for (const auto& alert : objects)
        if (alert)
            alerts->Remove_Alerts(0, QString(), uniqueid, alert->uniqueid);
}

void ChartDocument::modifyStrategyFinish(const std::vector<std::shared_ptr<Node>>& objects)
{
    const auto& first = objects.front();
    // A strategy whose number of outputs changed: the selected series takes the extra columns.
    if (GraphSelections.count() >= 1) {
        const auto s = GraphSelections.item(1);
        const auto dc = first->data();
        if (dc && s->dataclustercount() != dc->numberoutputs())
            zzz_AddTradingObjColumns(*s);
    }
    zzz_Revise_OtherInstrumentDataCollection();
    zzz_graph_OBJ_RefreshNames(true);
    // References the catalogue let go of no longer count against the strategies' own cycles.
    const int32_t before = first->Dependency_Count;
    zzz_GDC2_Modified_Source(first->uniqueid);
    const int32_t d = before - first->Dependency_Count;
    if (d > 0)
        for (const auto& strategy : objects)
            if (strategy)
                strategy->DependencyCountWithCircular = int16_t(strategy->DependencyCountWithCircular - d);
    AutoSave();
    ChangesMade = true;
    if (QORTEX1::globals().AlertFormLoaded) {
        ChartAlertForm* alerts = loadedAlertForm();
        for (const auto& node : objects) {
            if (!node)
                continue;
            if (alerts)
                alerts->Remove_Orders(uniqueid, node->uniqueid);
            if (auto* strategy = dynamic_cast<TradeObject*>(node.get())) {
                strategy->LastWindowDate = 0;
                strategy->LastSoundDate = 0;
            }
        }
    }
    zzz_Graph_Update(true, false, false, true, QStringLiteral("modifying the selected trading strategy"));
    menu_update();
}

void ChartDocument::modifyPriceSeries(const QString& uniquename)
{
    const int16_t pointer = QORTEX1::HourGlassBegin();
    const auto& page = datanumber >= 1 && datanumber <= DataClusters.count() ? DataClusters.item(datanumber) : data;
    const auto merged = page ? sourceAt(*page, rt::Variant::fromString(uniquename)) : nullptr;
    const auto dc = merged ? merged->data() : nullptr;
    if (!dc || dc->numberoutputs() == 0) {
        // The pointer is left to the calling command.
        ui::MsgBox(QStringLiteral("No data is available for the selected data stream.  There must be data available "
                                  "to modify the data."),
                   ui::vbInformation);
        return;
    }
    runModifyDataDialog(merged);
    QORTEX1::HourGlassEnd(pointer);
}

void ChartDocument::zzz_EditModify_Graph()
{
    CORV_PROC("Graph_Window", "zzz_EditModify_Graph");
    int16_t pointer = QORTEX1::HourGlassBegin();
    if (servesHistory(QORTEX1::globals().RealTimeServer))
        LoadAllChartPagesFlag = true;

    ChartWizardRun run;
    for (const auto& source : Files) {
        const QString symbol = chartsources::symbolOf(source);
        // A second data source of the same symbol is left out.
        if (run.Result.contains(symbol))
            continue;
        run.Result.add(source, symbol);
    }
    run.result2 = frequency;
    const auto allPagesOff = qScopeGuard([this] { LoadAllChartPagesFlag = false; });
    if (runChartWizard(run)) {
        pointer = QORTEX1::HourGlassBegin();
        zzz_addremovechartpages(run.chosen, false, false);
        AutoSave();
        ChangesMade = true;
    }
    QORTEX1::HourGlassEnd(pointer);
}

// No tool runs without a window.
bool ChartDocument::runModifyWizard(ModifyWizardRun&) { return false; }
void ChartDocument::runModifyDataDialog(const std::shared_ptr<Node>&) {}
bool ChartDocument::runChartWizard(ChartWizardRun&) { return false; }

} // namespace corv
