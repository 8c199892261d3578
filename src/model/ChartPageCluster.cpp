// Data cluster: membership of chart-page clusters.
//
// When a chart shows several chart pages, the copies of one statistic indicator on all pages
// share one extra data cluster, the chart-page cluster. The data cluster of each copy (a page
// cluster) joins it: the chart-page cluster keeps the member page clusters in the order in which
// they joined, one input per member (the page's own input column and input reference, the same
// objects, matched on the union of all members' dates onto one shared date column) and one output
// per member (the page's own output column). The statistic then runs once on the chart-page
// cluster and writes every page's output.
//
// Positions line up only while every member registers exactly one input and one output, as the
// statistics do. A page set up afresh adds its input before it joins and its output by name after
// it joins, and neither step hands anything to the chart-page cluster; so before each refresh the
// chart-page cluster takes every member's first input and first output that it does not hold yet,
// at the member's position (registerMemberColumns).
//
// Every operation that changes a chart-page cluster sets the program-wide changed flag, which the
// chart's operation that adds and removes chart pages reads.

#include "model/datacluster.h"

#include "core/err/ProcFrame.h"
#include "core/ui/MessageBox.h"
#include "model/ColumnObject.h"
#include "model/OutputObject.h"
#include "model/detail/Neighbours.h"

#include <algorithm>

namespace corv {

namespace {

// Family-tree search mode that answers the unique id of the first merged instrument upstream.
constexpr int32_t kMergedInstrumentSearch = 3;

} // namespace

std::shared_ptr<datacluster> datacluster::pageAt(int32_t k) const { return CPClusters.item(k).lock(); }

int32_t datacluster::pagePosition(int32_t dcuniqueid) const
{
    for (int32_t k = 1; k <= CPClusters.count(); ++k) {
        const auto page = pageAt(k);
        if (page && page->uniqueid == dcuniqueid)
            return k;
    }
    return 0;
}

void datacluster::removeMemberAt(int32_t k)
{
    CPClusters.remove(k);
    if (k <= CPChartPageUniqueIds.count())
        CPChartPageUniqueIds.remove(k);
    if (NumberInputs() >= k)
        removeInputAt(k);
    if (numberoutputs() >= k)
        outputsOf(frequency)->remove(k);
    NeedsRefreshing = kTrue;
    modeldetail::setGlobalChartPageClusterChangedFlag();
}

void datacluster::Setup_ChartPageCluster(const std::shared_ptr<datacluster>& dc)
{
    CORV_PROC("DataCluster", "Setup_ChartPageCluster");
    ChartPageClusterFlag = kTrue;
    chartpagecluster = dc;
    dc->CPCluster = kTrue;
    dc->ChartPageCluster_AddCluster(shared_from_this());
    // The chart-page cluster keeps a date column named "Date", so every page shares one.
    dc->Setup(ORModeFlag, frequency, SaveDataValues, 0);
    setIndexColumn(dc->IndexColumnFreq(frequency));
}

void datacluster::ChartPageCluster_AddCluster(const std::shared_ptr<datacluster>& page)
{
    CORV_PROC("DataCluster", "ChartPageCluster_AddCluster");
    // A page that joins again leaves its old place (with its input and output there) first.
    const int32_t earlier = pagePosition(page->uniqueid);
    if (earlier != 0)
        ChartPageCluster_RemoveCluster(page->uniqueid);

    const int32_t id = page->OBJ_FamilyTreeSearch(kMergedInstrumentSearch, -1, ObjectModule::NewFamilyTreeSearchId(),
                                                  rt::Variant());
    if (earlier == 0) {
        if (id > 0) {
            // A new page cluster of the same instrument series replaces the earlier one.
            for (int32_t k = 1; k <= CPChartPageUniqueIds.count(); ++k) {
                if (CPChartPageUniqueIds.item(k) == id) {
                    removeMemberAt(k);
                    break;
                }
            }
        } else {
            ui::MsgBox("ChartPageCluster AddCluster - Unexpected zero unique id", ui::vbOKOnly,
                       modeldetail::msgBoxTitle());
        }
    }
    CPClusters.add(page);
    CPChartPageUniqueIds.add(id);
    NeedsRefreshing = kTrue;
    modeldetail::setGlobalChartPageClusterChangedFlag();
}

void datacluster::ChartPageCluster_RemoveCluster(int32_t dcuniqueid)
{
    CORV_PROC("DataCluster", "ChartPageCluster_RemoveCluster");
    const int32_t k = pagePosition(dcuniqueid);
    if (k != 0)
        removeMemberAt(k);
}

void datacluster::ChartPageCluster_AddInput(int32_t dcuniqueid, const std::shared_ptr<OutputObject>& outobj,
                                            const std::shared_ptr<ColumnObject>& col, int16_t)
{
    CORV_PROC("DataCluster", "ChartPageCluster_AddInput");
    // Placed at the page's position (appended when fewer inputs stand before it); an insertion
    // moves the later inputs up and never replaces one.
    if (const int32_t k = pagePosition(dcuniqueid); k != 0) {
        const auto at = int16_t(std::min<int32_t>(k, NumberInputs() + 1));
        zzzz_AddUniqueInput(col, at);
        zzzz_AddUniqueInputSource(outobj, at);
    }
    NeedsRefreshing = kTrue;
    modeldetail::setGlobalChartPageClusterChangedFlag();
}

void datacluster::ChartPageCluster_AddOutput(const std::shared_ptr<ColumnObject>& col, double freq)
{
    CORV_PROC("DataCluster", "ChartPageCluster_AddOutput");
    // Appended: outputs line up with members because pages join and register in the same order.
    zzzz_AddUniqueOutput(col, freq, int16_t(NumberOutputsFreq(freq) + 1), true);
    NeedsRefreshing = kTrue;
    modeldetail::setGlobalChartPageClusterChangedFlag();
}

void datacluster::ChartPageCluster_ChangeOutput(int32_t dcuniqueid, const std::shared_ptr<ColumnObject>& col)
{
    CORV_PROC("DataCluster", "ChartPageCluster_ChangeOutput");
    const int32_t members = CPClusters.count();
    for (int32_t k = 1; k <= members; ++k) {
        const auto page = pageAt(k);
        if (!page || page->uniqueid != dcuniqueid)
            continue;
        if (numberoutputs() >= k)
            outputsOf(frequency)->remove(k);
        zzzz_AddUniqueOutput(col, frequency, int16_t(k), true);
        NeedsRefreshing = kTrue;
        modeldetail::setGlobalChartPageClusterChangedFlag();
    }
}

void datacluster::ChartPageCluster_RemoveInput(int32_t coluniqueid, int32_t)
{
    CORV_PROC("DataCluster", "ChartPageCluster_RemoveInput");
    // Found by the column's own identity wherever it stands.
    const int32_t inputs = NumberInputs();
    for (int32_t i = 1; i <= inputs; ++i) {
        if (InputColumnObjs.item(i)->uniqueid == coluniqueid) {
            removeInputAt(i);
            break;
        }
    }
    NeedsRefreshing = kTrue;
    modeldetail::setGlobalChartPageClusterChangedFlag();
}

void datacluster::ChartPageCluster_RemoveAllInputs(int32_t dcuniqueid)
{
    CORV_PROC("DataCluster", "ChartPageCluster_RemoveAllInputs");
    // The one input at the page's position.
    const int32_t k = pagePosition(dcuniqueid);
    if (k != 0 && k <= NumberInputs())
        removeInputAt(k);
    NeedsRefreshing = kTrue;
    modeldetail::setGlobalChartPageClusterChangedFlag();
}

void datacluster::registerMemberColumns()
{
    const auto holds = [](const ColumnList& list, const std::shared_ptr<ColumnObject>& col) {
        for (const auto& c : list)
            if (c == col)
                return true;
        return false;
    };
    for (int32_t k = 1; k <= CPClusters.count(); ++k) {
        const auto page = pageAt(k);
        if (!page || page.get() == this)
            continue;
        if (page->NumberInputs() >= 1 && !holds(InputColumnObjs, page->InputColumnObjs.item(1))) {
            const auto at = int16_t(std::min<int32_t>(k, NumberInputs() + 1));
            zzzz_AddUniqueInput(page->InputColumnObjs.item(1), at);
            zzzz_AddUniqueInputSource(page->InputSourceOutObjs.item(1), at);
            NeedsRefreshing = kTrue;
        }
        const auto outs = page->OutputColumns();
        if (!outs || outs->isEmpty())
            continue;
        const auto own = outputsOf(frequency);
        if (!holds(*own, outs->item(1))) {
            zzzz_AddUniqueOutput(outs->item(1), frequency, int16_t(std::min<int32_t>(k, own->count() + 1)), true);
            NeedsRefreshing = kTrue;
        }
    }
}

} // namespace corv
