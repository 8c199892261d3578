// Deleting chart content: the selected series after their checks (a visible series stays, no
// prediction or strategy loses the only series it can be worked on through, a live strategy
// asks first), with their alert and order rows, subgraph bookkeeping, catalogue entries and
// inputs on every page; or else the selected drawings.

#include "chart/ChartDocument.h"

#include "chart/ChartAlertForm.h"
#include "chart/GraphSeriesObject.h"
#include "chart/GraphSubgraphObject.h"
#include "chart/GraphUserAnnotation.h"
#include "core/err/ProcFrame.h"
#include "core/helpers/Globals.h"
#include "core/helpers/Progress.h"
#include "core/ui/MessageBox.h"
#include "model/Node.h"
#include "model/ObjectModule.h"
#include "model/OutputObject.h"
#include "model/datacluster.h"
#include "trading/TradeObject.h"

#include <algorithm>

namespace corv {

namespace {

rt::Variant nameOf(const QString& unique) { return rt::Variant::fromString(unique); }


// The node behind a series' main input on a page.
std::shared_ptr<Node> sourceOn(const datacluster& dc, const QString& unique)
{
    const auto r = dc.InputSource(nameOf(unique));
    return r ? r->Source : nullptr;
}

const QString kRefusedEnd[] = {
    QStringLiteral(" cannot be deleted because it is the only charted data series of a prediction which is used as "
                   "input to another object.  If it were deleted, there would be no means of retraining or modifying "
                   "the prediction."),
    QStringLiteral(" cannot be deleted because it is the only charted data series of a trading strategy which is "
                   "used as input to another object.  If it were deleted, there would be no means of rebacktesting "
                   "or modifying the trading strategy."),
};

} // namespace

void ChartDocument::EditDelete()
{
    CORV_PROC("Graph_Window", "EditDelete");
    if (!GraphSelections.isEmpty())
        deleteSeries();
    else if (!GraphUserAnnotationSelections.isEmpty())
        deleteDrawings();
}

void ChartDocument::deleteSeries()
{
    int32_t visible = 0;
    for (const auto& s : series)
        if (s->IsVisible())
            ++visible;
    if (visible - GraphSelections.count() < 1) {
        ui::MsgBox(QStringLiteral("Warning - The data could not be deleted.  The chart must contain at least one "
                                  "visible data set at all times."),
                   ui::vbOKOnly);
        return;
    }
    const int16_t pointer = QORTEX1::HourGlassBegin();
    // Fewest dependants first, so that a strategy goes before the prediction that feeds it.
    std::vector<std::shared_ptr<GraphSeriesObject>> list;
    for (const auto& s : GraphSelections)
        if (std::find(list.begin(), list.end(), s) == list.end())
            list.push_back(s);
    const auto dependants = [this](const std::shared_ptr<GraphSeriesObject>& s) {
        return data->InputDependencyCount(nameOf(s->uniquename)).toLong();
    };
    std::stable_sort(list.begin(), list.end(),
                     [&](const auto& a, const auto& b) { return dependants(a) < dependants(b); });

    for (const auto& s : list) {
        const int16_t t = int16_t(data->InputSourceType(nameOf(s->uniquename)).toLong());
        bool flag = false;
        if (t == ObjType::kPrediction || t == ObjType::kTradingStrategy) {
            flag = zzz_IsDeleteOk(s->uniquename, s->dataclustercount());
            if (!flag)
                ui::MsgBox(QStringLiteral("Warning - ") + s->name + kRefusedEnd[t == ObjType::kPrediction ? 0 : 1],
                           ui::vbExclamation | ui::vbOKOnly);
            else if (t == ObjType::kTradingStrategy)
                flag = deleteStrategyAllowed(*s);
        } else if (t == ObjType::kAlert) {
            flag = true;
            --AlertCount;
            if (auto* alerts = loadedAlertForm())
                for (const auto& dc : DataClusters)
                    alerts->Remove_Alerts(0, QString(), uniqueid, sourceOn(*dc, s->uniquename)->uniqueid);
        } else {
            flag = true;
        }
        if (flag)
            removeSeriesEverywhere(*s);
    }
    zzz_Revise_OtherInstrumentDataCollection();
    ChangesMade = true;
    zzz_Graph_Update(false, false, true, true, QString());
    menu_update();
    QORTEX1::HourGlassEnd(pointer);
}

bool ChartDocument::deleteStrategyAllowed(GraphSeriesObject& s)
{
    bool flag = true;
    for (const auto& dc : DataClusters) {
        const auto* strategy = dynamic_cast<const TradeObject*>(sourceOn(*dc, s.uniquename).get());
        if (!strategy || strategy->ActiveIntegratedTradingMode() == 0)
            continue;
        int32_t shares = 0;
        int16_t orders = 0;
        GetActiveSharesAndOrderFlag(strategy->uniqueid, shares, orders);
        if (shares == 0 && orders == 0)
            continue;
        const QString cr2 = QStringLiteral("\r\r");
        const int answer = ui::MsgBox(
            QStringLiteral("NOTE: The trading strategy is actively trading and currently has open trading positions "
                           "and/or orders with your brokerage.  ") +
                QStringLiteral("If you delete the trading strategy now, you will need to manually close out the "
                               "positions/orders with your brokerage.") +
                cr2 +
                QStringLiteral("To turn off active trading before you delete the trading strategy, unselect the "
                               "trading strategy in the 'Active Trading' tab in the 'Alerts/Orders Window'.") +
                cr2 + QStringLiteral("Do you still wish to delete the trading strategy?"),
            ui::vbYesNo | ui::vbDefaultButton2 | ui::vbInformation);
        flag = answer != ui::vbNo;
        break;
    }
    if (flag && zzz_IsOnlyGraphedOnce(s.uniquename, s.dataclustercount())) {
        if (auto* alerts = loadedAlertForm()) {
            for (const auto& dc : DataClusters) {
                const int32_t id = sourceOn(*dc, s.uniquename)->uniqueid;
                alerts->Remove_Orders(uniqueid, id);
                alerts->Remove_ActiveStrategy(uniqueid, id);
            }
        }
    }
    return flag;
}

void ChartDocument::removeSeriesEverywhere(GraphSeriesObject& s)
{
    const int16_t count = s.dataclustercount();
    zz_RemoveGraphLine(s.uniquename);
    zz_RemoveGraphLineSubgraph(s.uniquename, count);
    zzz_GDC2_RemoveGraphLine(s.uniquename, count);
    for (const auto& dc : DataClusters)
        s.removefromdatacluster(dc);
}

void ChartDocument::deleteDrawings()
{
    while (!GraphUserAnnotationSelections.isEmpty()) {
        const int32_t id = GraphUserAnnotationSelections.item(1)->uniqueid;
        GraphUserAnnotationSelections.remove(1);
        for (int32_t i = 1; i <= UserAnnotations.count(); ++i) {
            if (UserAnnotations.item(i)->uniqueid == id) {
                UserAnnotations.remove(i);
                break;
            }
        }
        if (MouseOverDrawingIndex > 0) {
            MouseOverDrawingIndex = 0;
            setArrowCursor(1);
        }
    }
    setAllowDataHotSpots(true);
    ChangesMade = true;
    zzz_Graph_Update(false, false, true, true, QString());
    menu_update();
}

bool ChartDocument::zzz_IsOnlyGraphedOnce(const QString& uniquename, int16_t count) const
{
    const int32_t target = sourceOn(*data, uniquename)->uniqueid;
    int16_t k = 0;
    for (int16_t i = 1; i <= data->NumberInputs(); ++i) {
        const auto r = data->InputSource(rt::Variant::fromLong(i));
        if (r && r->Source && r->Source->uniqueid == target)
            ++k;
    }
    return k == count;
}

bool ChartDocument::zzz_IsDeleteOk(const QString& uniquename, int16_t count)
{
    if (!zzz_IsOnlyGraphedOnce(uniquename, count))
        return true;
    const int32_t target = sourceOn(*data, uniquename)->uniqueid;
    const int32_t passId = ObjectModule::NewFamilyTreeSearchId();
    for (int16_t i = 1; i <= data->NumberInputs(); ++i) {
        const auto r = data->InputSource(rt::Variant::fromLong(i));
        if (!r || !r->Source || r->Source->uniqueid == target)
            continue;
        if (r->OBJ_FamilyTreeSearch(1, target, passId, {}) == -1)
            return false;
    }
    return true;
}

void ChartDocument::zz_RemoveGraphLine(const QString& uniquename)
{
    CORV_PROC("Graph_Window", "zz_RemoveGraphLine");
    const int32_t at = series.findIndex(uniquename);
    if (at == 0)
        return;
    const auto s = series.item(at);
    const int16_t r = s->Subgraph;
    s->setSelected(0);
    for (int32_t i = GraphSelections.count(); i >= 1; --i)
        if (GraphSelections.item(i)->uniquename == uniquename)
            GraphSelections.remove(i);
    series.remove(at);
    bool hidden = false;
    for (const auto& other : series) {
        if (other->Subgraph != r)
            continue;
        if (other->IsVisible())
            return;
        hidden = true;
    }
    ZoomBugFlag = -1;
    if (hidden)
        return;
    for (int32_t i = UserAnnotations.count(); i >= 1; --i)
        if (UserAnnotations.item(i)->Subgraph == r)
            UserAnnotations.remove(i);
    for (const auto& other : series)
        if (other->Subgraph > r)
            --other->Subgraph;
    for (const auto& a : UserAnnotations)
        if (a->Subgraph > r)
            --a->Subgraph;
    --NumberSubGraphs;
    if (r >= 1 && r <= GraphSubgraphs.count())
        GraphSubgraphs.remove(int32_t(r));
    if (!UserAnnotations.isEmpty() && MouseOverDrawingIndex > 0) {
        MouseOverDrawingIndex = 0;
        setArrowCursor(1);
    }
    zzz_AxesProportions_Update();
}

ChartAlertForm* loadedAlertForm()
{
    if (!QORTEX1::globals().AlertFormLoaded)
        return nullptr;
    return dynamic_cast<ChartAlertForm*>(Qortex2::globals().Alertform.data());
}

} // namespace corv
