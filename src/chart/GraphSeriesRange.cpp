// The value range of a series over the rows in view, for the chart's fitting of its subgraphs'
// Y axes, with the room a strategy's trade marks need.
//
// Columns the series drew are measured from the graph control's range summaries of their
// subsets (blocks of points with their lowest and highest value), which the control keeps for
// its own drawing: a window of any width costs about one step per block instead of one per row.
// Other columns (a strategy's signal and level columns, or a column the control does not hold as
// loaded) are scanned by the indicator library's row routines over the column's values.

#include "chart/GraphSeriesObject.h"

#include "chart/GraphSubgraphObject.h"
#include "controls/GraphSurface.h"
#include "core/err/ProcFrame.h"
#include "core/helpers/Progress.h"
#include "core/rt/Missing.h"
#include "model/ColumnObject.h"
#include "model/datacluster.h"

#include <tqrind32/tqrind32.h>

#include <algorithm>

namespace corv {

namespace {

constexpr float kRangeNone = kMissingFloat;
constexpr float kMarkerFraction = 0.06f;
constexpr float kMarkerMultiplier = 0.6f;

void merge(float Min, float max, float& MinY, float& MaxY)
{
    if (max > MaxY)
        MaxY = max;
    if (Min < MinY)
        MinY = Min;
}

// Rows MinRow..MaxRow held within the column's rows (the row routines do not check them).
bool heldRows(const ColumnObject& col, int32_t& MinRow, int32_t& MaxRow)
{
    MinRow = std::max(MinRow, 1);
    MaxRow = std::min(MaxRow, col.NumberRows());
    return MinRow <= MaxRow;
}

} // namespace

void GraphSeriesObject::GetMinMax(int32_t MinRow, int32_t MaxRow, float& MinY, float& MaxY,
                                  bool& ResetAnnotationsFlag, bool LastBarinProgress)
{
    CORV_PROC("GraphSeriesObject", "GetMinMax");
    MinY = kRangeNone;
    MaxY = -kRangeNone;
    const auto scan = [&](const QString& unique) {
        float mn, mx;
        zzz_GetColumnMinMax(unique, MinRow, MaxRow, mn, mx);
        merge(mn, mx, MinY, MaxY);
    };
    if (graph->data->IsInputColumnNull(rt::Variant::fromString(uniquename)) == 0)
        scan(uniquename);
    if (ActualLineType >= 1 && ActualLineType <= 3) {
        scan(HighUniqueName);
        scan(LowUniqueName);
    }
    if (ActualLineType == 2 || ActualLineType == 3)
        scan(OpenUniqueName);
    if (ResetAnnotationsFlag) {
        clearGraphAnnotations();
        ResetAnnotationsFlag = false;
    }
    if (ExtraColumnCount <= 0)
        return;
    const float oldannotationoffset = annotationoffset_;
    setTradeMarkDistance(MinY, MaxY);
    if (annotationoffset_ != oldannotationoffset || ReannotateFlag) {
        zzz_trading_annotate(LastBarinProgress);
        ReannotateFlag = false;
    }
    Qortex2::ClearErrorFlag();
    const auto signal = [&](int32_t k, const QString& price) {
        float mn, mx;
        zzz_GetTradeSignalMinMax(GetExtraColUniqueName(k), price, 1.0f, MinRow, MaxRow, mn, mx);
        merge(mn, mx, MinY, MaxY);
    };
    signal(1, LowUniqueName);
    signal(4, HighUniqueName);
    signal(6, HighUniqueName);
    signal(9, LowUniqueName);
    scan(GetExtraColUniqueName(3));
    scan(GetExtraColUniqueName(8));
    if (ExtraColumnCount > 10) {
        for (int32_t k = 11; k <= 18; ++k)
            scan(GetExtraColUniqueName(k));
    }
}

void GraphSeriesObject::setTradeMarkDistance(float MinY, float MaxY)
{
    const GraphSubgraphObject& sub = *graph->GraphSubgraphs.item(Subgraph);
    float span = sub.ManualMaxYFlag != 0 ? sub.ManualMaxYValue : MaxY > -kRangeNone ? MaxY : 1.0f;
    if (sub.ManualMinYFlag != 0)
        span -= sub.ManualMinYValue;
    else if (MinY < kRangeNone)
        span -= MinY;
    annotationoffset_ = float(double(span) * double(kMarkerFraction));
    annotationmultiplier_ = kMarkerMultiplier;
}

void GraphSeriesObject::clearGraphAnnotations()
{
    graph->emptyGraphAnnotations();
}

void GraphSeriesObject::zzz_GetColumnMinMax(const QString& ColumnName, int32_t MinRow, int32_t MaxRow, float& Min,
                                            float& max)
{
    CORV_PROC("GraphSeriesObject", "zzz_GetColumnMinMax");
    max = -kRangeNone;
    Min = kRangeNone;
    const auto col = pageColumn(ColumnName);
    if (!col || !heldRows(*col, MinRow, MaxRow))
        return;
    if (rangeFromControl(*col, MinRow, MaxRow, Min, max))
        return;
    RowMinMax_Single(col->RowPointer(0), MinRow, MaxRow, &Min, &max);
}

void GraphSeriesObject::zzz_GetTradeSignalMinMax(const QString& ColumnName, const QString& PriceName, float multiplier,
                                                 int32_t MinRow, int32_t MaxRow, float& Min, float& max)
{
    CORV_PROC("GraphSeriesObject", "zzz_GetTradeSignalMinMax");
    max = -kRangeNone;
    Min = kRangeNone;
    const auto col = pageColumn(ColumnName);
    const auto price = pageColumn(PriceName);
    if (!col || !price || !heldRows(*col, MinRow, MaxRow) || !heldRows(*price, MinRow, MaxRow))
        return;
    RowTradeSignalMinMax_Single(col->RowPointer(0), price->RowPointer(0), MinRow, MaxRow, annotationoffset_,
                                multiplier, annotationmultiplier_, &Min, &max);
}

bool GraphSeriesObject::rangeFromControl(const ColumnObject& col, int32_t MinRow, int32_t MaxRow, float& Min,
                                         float& max) const
{
    const graph::GraphSurface* pe = graph->pesgraph1;
    if (!pe || Visible_ != -1 || pesubset < 0)
        return false;
    for (const LoadedSubset& l : loaded_) {
        // The control still holds this column's rows where the series put them: same column,
        // same storage and row count, same control, a subset the series occupies now.
        if (l.column != &col || l.rows != col.values().data() || l.numrows != col.NumberRows() ||
            l.control != pe->hObject() || l.subset < pesubset || l.subset >= pesubset + gridcount() ||
            l.subset >= pe->Subsets() || pe->Points() < l.numrows)
            continue;
        float mn, mx;
        if (pe->model().rangeOf(l.subset, MinRow - 1, MaxRow - MinRow + 1, mn, mx)) {
            Min = mn;
            max = mx;
        }
        return true;
    }
    return false;
}

} // namespace corv
