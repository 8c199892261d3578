// Zoom fitting of the chart's subgraphs to the rows shown, and the zoom commands that move
// through the zoom stack. The rules are zoomrules' (ZoomRules.h); here they meet the graph
// control, the series and the drawings.

#include "chart/Graph_Window.h"

#include "chart/ChartFrame.h"
#include "chart/GraphSeriesObject.h"
#include "chart/GraphSubgraphObject.h"
#include "chart/GraphZoomObject.h"
#include "chart/GraphUserAnnotation.h"
#include "controls/GraphSurface.h"
#include "core/err/ErrorTitleStack.h"
#include "core/err/ProcFrame.h"
#include "core/helpers/Globals.h"
#include "core/helpers/Progress.h"
#include "model/DateColumnObject.h"
#include "model/datacluster.h"

#include <algorithm>
#include <cmath>

namespace corv {

using zoomrules::kNoMax;
using zoomrules::kNoMin;

namespace {

// Element i of a per-subset array, 0 (or the default) past its end.
template <class T>
T at(const std::vector<T>& v, int i, T none = T{})
{
    return i >= 0 && size_t(i) < v.size() ? v[size_t(i)] : none;
}

} // namespace

bool Graph_Window::lastBarInProgress(int32_t page) const
{
    return at(LastBarInProgressFlags, int(page)) != 0;
}

bool Graph_Window::pageBarInProgress() const
{
    return lastBarInProgress(datanumber);
}

zoomrules::View Graph_Window::currentView()
{
    zoomrules::View v;
    v.Points = pesgraph1->Points();
    v.pointsToGraph = GetPEPointsToGraph();
    v.first = pesgraph1->HorzScrollPos();
    return v;
}

void Graph_Window::zzz_Graph_AdjustZoom(bool SkipXAxisRemakeFlag, bool LastBarInProgressFlag, bool InstrumentChange,
                                        bool zoomoutflag, bool addbarflag, int32_t)
{
    CORV_PROC("Graph_Window", "zzz_Graph_AdjustZoom");
    graph::GraphSurface& pe = *pesgraph1;
    const int32_t slotCount = std::min<int32_t>(NumberSubGraphs, GraphSubgraphs.count());

    // Step 1, preparation.
    fitMin_.assign(size_t(slotCount) + 1, kNoMin);
    fitMax_.assign(size_t(slotCount) + 1, kNoMax);
    fitUsed_.assign(size_t(slotCount) + 1, false);
    err::TitleScope title(QStringLiteral("zzz_Graph_AdjustZoom"));
    std::span<const double> dates;
    if (data) {
        if (const auto dc = data->IndexColumn())
            dates = std::as_const(*dc).values();
    }
    const int32_t rows = int32_t(dates.size());
    if (GraphZooms.isEmpty())
        GraphZooms.add(std::make_shared<GraphZoomObject>());
    for (int32_t i = 1; i <= slotCount; ++i) {
        GraphSubgraphs.item(i)->MinZoomSeriesValue = kNoMin;
        GraphSubgraphs.item(i)->MaxZoomSeriesValue = kNoMin;
    }

    // Step 2, the rows shown.
    int32_t first = 1, last = 0;
    double startDate = 0, endDate = 0;
    bool search = false;
    if (rows == 0) {
        first = 1;
        last = 0;
    } else if (CodeZoomFlag) {
        startDate = CodeZoomMinX;
        endDate = CodeZoomMaxX;
        NoScrollFlag = CodeZoomNoScroll;
        search = true;
    } else if (!pe.ZoomMode() || GetPEPointsToGraph() < 1 || pe.HorzScrollPos() < 1) {
        last = pe.Points();
        first = 1;
    } else if (!PreHScrollFlag && !MouseScrollFlag && !NoScrollFlag &&
               (LastBarInProgressFlag || pe.HorzScrollPos() != pe.Points() - GetPEPointsToGraph() + 1)) {
        if (GetPEPointsToGraph() < pe.Points()) {
            pe.setHorzScrollPos(pe.Points() - GetPEPointsToGraph() + 1);
        } else {
            SetPEPointsToGraph(pe.Points());
            pe.setHorzScrollPos(1);
        }
        last = pe.HorzScrollPos() + GetPEPointsToGraph() - 1;
        first = pe.HorzScrollPos();
    } else if (zoomoutflag) {
        const GraphZoomObject& top = *GraphZooms.item(GraphZooms.count());
        last = top.MaxXRow;
        first = top.MinXRow;
    } else if (InstrumentChange) {
        const GraphZoomObject& top = *GraphZooms.item(GraphZooms.count());
        startDate = top.MinX;
        endDate = top.MaxX;
        search = true;
    } else if (PreHScrollFlag) {
        last = pe.SBPos() + GetPEPointsToGraph() - 1;
        first = pe.SBPos();
    } else {
        last = pe.HorzScrollPos() + GetPEPointsToGraph() - 1;
        first = pe.HorzScrollPos();
    }

    // Step 3, the date search.
    bool adjusted = false;
    if (search) {
        const auto found = zoomrules::searchDates(dates, startDate, endDate, CodeZoomFlag, CodeZoomNoScroll);
        first = found.first;
        last = found.last;
        adjusted = found.adjusted;
        SetPEPointsToGraph(last - first + 1);
        pe.setHorzScrollPos(first);
    }
    last = std::min(last, rows);
    first = std::max(first, 1);

    // Steps 4 to 7: the subgraphs' ranges and the axes' scales.
    fitSubgraphs(first, last, rows);
    writeAxisScales();

    // Step 8, drawings redrawn.
    for (int32_t i = 1; i <= UserAnnotations.count(); ++i)
        UserAnnotations.item(i)->GraphAnnotate(first);

    // Step 9, the zoom stack.
    zoomrules::StackFacts facts;
    facts.zoomMode = pe.ZoomMode();
    facts.scrolling = PreHScrollFlag || MouseScrollFlag;
    facts.zoomOut = zoomoutflag;
    facts.addBar = addbarflag;
    facts.stackCount = GraphZooms.count();
    facts.startDate = startDate;
    facts.endDate = endDate;
    facts.first = first;
    facts.last = last;
    facts.adjusted = adjusted;
    recordZoom(facts);

    // Step 10, close.
    for (int32_t i = 1; i <= GraphSelections.count(); ++i)
        GraphSelections.item(i)->zzz_select(0, -1);
    for (int32_t i = 1; i <= GraphUserAnnotationSelections.count(); ++i)
        GraphUserAnnotationSelections.item(i)->zzz_select(false, true);
    zzz_fix_PEbarbug();
    if (!SkipXAxisRemakeFlag)
        zzz_Graph_Remake_XAxis(false);
}

void Graph_Window::fitSubgraphs(int32_t first, int32_t last, int32_t rows)
{
    const int32_t slotCount = int32_t(fitUsed_.size()) - 1;
    bool resetAnnotations = true;
    float min = 0, max = 0;
    for (int32_t i = 1; i <= series.count(); ++i) {
        GraphSeriesObject& s = *series.item(i);
        if (s.IsVisible() == 0)
            continue;
        if (rows > 0) {
            if (s.ExtraColumnCount > 0)
                s.ReannotateFlag = true;
            s.GetMinMax(first, last, min, max, resetAnnotations, pageBarInProgress());
        }
        // The bar in progress widens the range unless the view stays put.
        if (!NoScrollFlag && at(DynamicBarPriceIndex, int(s.pesubset)) != 0) {
            const int parts = s.ActualLineType >= 1 && s.ActualLineType <= 3 ? (s.ActualLineType == 1 ? 3 : 4) : 1;
            for (int k = s.pesubset; k < s.pesubset + parts; ++k) {
                max = std::max(max, at(DynamicBarMaxValue, k, kNoMax));
                min = std::min(min, at(DynamicBarMinValue, k, kNoMin));
            }
        }
        const int32_t sg = s.Subgraph;
        if (sg < 1 || sg > slotCount)
            continue;
        GraphSubgraphObject& sub = *GraphSubgraphs.item(sg);
        if (zoomrules::usableRange(min, max)) {
            if (sub.MinZoomSeriesValue == kNoMin || min < sub.MinZoomSeriesValue)
                sub.MinZoomSeriesValue = min;
            if (sub.MaxZoomSeriesValue == kNoMin || max > sub.MaxZoomSeriesValue)
                sub.MaxZoomSeriesValue = max;
            float lo = min, hi = max;
            zzz_Graph_AdjustZoom_AdjustMinyMaxY(lo, hi, sub.logaxisflag != 0,
                                                s.ActualLineType == 6 || s.ActualLineType == 7);
            fitMin_[size_t(sg)] = std::min(fitMin_[size_t(sg)], lo);
            fitMax_[size_t(sg)] = std::max(fitMax_[size_t(sg)], hi);
        }
        fitUsed_[size_t(sg)] = true;
    }

    // Step 5, drawings widen their subgraph's range.
    for (int32_t i = 1; i <= UserAnnotations.count(); ++i) {
        GraphUserAnnotation& d = *UserAnnotations.item(i);
        const int32_t sg = d.Subgraph;
        if (sg >= 1 && sg <= slotCount)
            d.AdjustMinMax(first, last, fitMin_[size_t(sg)], fitMax_[size_t(sg)]);
    }

    // Step 6, subgraphs without a value.
    for (int32_t sg = 1; sg <= slotCount; ++sg) {
        GraphSubgraphObject& sub = *GraphSubgraphs.item(sg);
        if (fitMax_[size_t(sg)] == kNoMax)
            fitMax_[size_t(sg)] = 1;
        if (fitMin_[size_t(sg)] == kNoMin)
            fitMin_[size_t(sg)] = 0;
        if (sub.MinZoomSeriesValue == kNoMin)
            sub.MinZoomSeriesValue = 0;
        if (sub.MaxZoomSeriesValue == kNoMin)
            sub.MaxZoomSeriesValue = 1;
    }
}

void Graph_Window::writeAxisScales()
{
    graph::GraphSurface& pe = *pesgraph1;
    int axis = 0;
    for (size_t sg = 1; sg < fitUsed_.size(); ++sg) {
        if (!fitUsed_[sg])
            continue;
        GraphSubgraphObject& sub = *GraphSubgraphs.item(int32_t(sg));
        pe.setWorkingAxis(axis++);
        pe.setManualScaleControlY(graph::PEMSC_MINMAX);
        const zoomrules::AxisScale scale = zoomrules::axisScale(fitMin_[sg], fitMax_[sg], sub);
        pe.setManualMaxY(scale.top);
        pe.setManualMinY(scale.bottom);
        pe.setZoomMaxY(scale.top);
        pe.setZoomMinY(scale.bottom);
        double zoomMax = pe.ZoomMaxY();
        double zoomMin = pe.ZoomMinY();
        sub.ActualMaxYValue = float(zoomMax);
        sub.ActualMinYValue = float(zoomMin);
        if (zoomrules::logZoomLimits(zoomMax, zoomMin, sub)) {
            pe.setZoomMaxY(zoomMax);
            pe.setZoomMinY(zoomMin);
        }
    }
}

void Graph_Window::recordZoom(const zoomrules::StackFacts& facts)
{
    graph::GraphSurface& pe = *pesgraph1;
    bool adjusted = facts.adjusted;
    if (zoomrules::stackAction(*GraphZooms.item(GraphZooms.count()), facts) == zoomrules::StackAction::Push) {
        GraphZooms.add(std::make_shared<GraphZoomObject>());
        adjusted = false;
    }
    GraphZoomObject& top = *GraphZooms.item(GraphZooms.count());
    top.NoScroll = NoScrollFlag;
    if (adjusted)
        return;
    std::span<const double> dates;
    if (data) {
        if (const auto dc = data->IndexColumn())
            dates = std::as_const(*dc).values();
    }
    const int32_t rows = int32_t(dates.size());
    const auto date = [&](int32_t row) { return dates[size_t(row - 1)]; };
    const int32_t shown = GetPEPointsToGraph();
    if (!pe.ZoomMode() || shown == 0) {
        top.MaxXRow = pe.Points();
        top.MinXRow = 1;
        if (rows > 0) {
            top.MaxX = date(top.MaxXRow <= rows ? top.MaxXRow : rows);
            top.MinX = date(top.MinXRow);
        }
    } else {
        top.MaxXRow = pe.HorzScrollPos() + shown - 1;
        top.MinXRow = pe.HorzScrollPos();
        if (rows > 0) {
            top.MaxX = date(top.MaxXRow >= 1 && top.MaxXRow <= rows ? top.MaxXRow : rows);
            top.MinX = date(top.MinXRow >= 1 && top.MinXRow <= rows ? top.MinXRow : 1);
        }
    }
}

void Graph_Window::PEGraph_ZoomIn()
{
    CORV_PROC("Graph_Window", "PEGraph_ZoomIn");
    graph::GraphSurface& pe = *pesgraph1;
    err::TitleScope title(QStringLiteral("PEGraph_Zoomin"));
    if (CodeZoomFlag) {
        SetPEPointsToGraph(CodeZoomMaxRow - CodeZoomMinRow + 1);
        Qortex2::ClearErrorFlag();
        pe.setHorzScrollPos(CodeZoomMinRow);
    } else if (pe.ZoomMode()) {
        zoomrules::View view = currentView();
        zoomrules::snapZoomBox(view, [&pe](int32_t row) {
            int axis = 0, xPixel = 0, yPixel = 0;
            double x = row, y = 0;
            pe.PEconvpixeltograph(axis, xPixel, yPixel, x, y, false, false, -1);
            return int32_t(xPixel);
        });
        SetPEPointsToGraph(view.pointsToGraph);
        pe.setHorzScrollPos(view.first);
    }
    if (!CodeZoomFlag)
        NoScrollFlag = currentView().noScroll();
    zzz_Graph_AdjustZoom(false, pageBarInProgress(), false, false, false, 0);
    SetPEactions(QStringLiteral("PEGraph_ZoomIn"), 2, 0, 0);
    SetPEactions(QStringLiteral("PEGraph_ZoomIn"), 3, 0, 0);
    if (!CodeZoomFlag) {
        chartFrame().Setup_Cursor_Mode(3);
        ChangesMade = true;
    }
}

void Graph_Window::GraphZoomOut()
{
    CORV_PROC("Graph_Window", "GraphZoomOut");
    graph::GraphSurface& pe = *pesgraph1;
    zoomrules::View view = currentView();
    if (!zoomrules::zoomOutStep(GraphZooms, view)) {
        // Back to the whole data.
        if (pe.ZoomMode())
            pe.setZoomMode(false);
        SetPEPointsToGraph(0);
        pe.setHorzScrollPos(0);
        NoScrollFlag = false;
        for (int32_t i = 1; i <= GraphSelections.count(); ++i)
            GraphSelections.item(i)->reselect();
        for (int32_t i = 1; i <= GraphUserAnnotationSelections.count(); ++i)
            GraphUserAnnotationSelections.item(i)->reselect();
        zzz_fix_PEbarbug();
    } else {
        SetPEPointsToGraph(view.pointsToGraph);
        pe.setHorzScrollPos(view.first);
        NoScrollFlag = view.noScroll();
    }
    zzz_Graph_AdjustZoom(false, false, false, true, false, 0);
    SetPEactions(QStringLiteral("GraphZoomOut"), 0, 0, 0);
    ChangesMade = true;
    chartFrame().Setup_Cursor_Mode(4);
}

void Graph_Window::zzz_graph_codezoom(double xcoord, double xcoord2, int32_t xrowmin, int32_t xrowmax,
                                      bool No_Scroll)
{
    CORV_PROC("Graph_Window", "zzz_graph_codezoom");
    graph::GraphSurface& pe = *pesgraph1;
    CodeZoomFlag = true;
    const int allowZooming = pe.AllowZooming();
    const bool dataHotSpots = pe.AllowDataHotSpots();
    const bool subsetHotSpots = pe.AllowSubsetHotSpots();
    pe.setAllowSubsetHotSpots(false);
    pe.setAllowDataHotSpots(false);
    pe.setAllowZooming(graph::PEAZ_HORIZONTAL);
    auto& g = QORTEX1::globals();
    const int16_t cursorMode = g.Cursor_Mode;
    g.Cursor_Mode = 3;
    if (!GraphZooms.isEmpty())
        GraphZooms.remove(GraphZooms.count());
    CodeZoomMaxX = xcoord2;
    CodeZoomMinX = xcoord;
    CodeZoomMaxRow = xrowmax;
    CodeZoomMinRow = xrowmin;
    CodeZoomNoScroll = No_Scroll;
    pe.setZoomMode(true);
    PEGraph_ZoomIn();
    zzz_Update_Graph_LastPrice(0);
    pe.setAllowZooming(allowZooming);
    pe.setAllowDataHotSpots(dataHotSpots);
    pe.setAllowSubsetHotSpots(subsetHotSpots);
    g.Cursor_Mode = cursorMode;
    CodeZoomFlag = false;
}

} // namespace corv
