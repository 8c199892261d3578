#pragma once
// The chart's side of its series, subgraph and zoom objects: the chart state they read and write
// by name (the graph control, the chart pages' data clusters, the object collections, the
// annotation counters, the colours and the subtitle count) and the chart members they call.
//
// The chart window (Graph_Window) is such a host; headless tests of the chart objects use a plain
// one. The members below that belong to the chart's rendering, colouring and integrated trading
// have quiet defaults here (they do nothing); the chart window's own forms of them replace the
// defaults. GraphSeries_RefreshColumn, GraphSeries_RefreshNullColumn, SetPEactions and
// GetPEPointsToGraph work as given (straight onto the control).

#include "core/rt/KeyedList.h"

#include <QString>

#include <cstdint>
#include <memory>
#include <vector>

namespace corv {

namespace graph {
class GraphSurface;
}
class datacluster;
class Node;
class OutputObject;
class GraphSeriesObject;
class GraphSubgraphObject;
class GraphZoomObject;

// The outputs the chart's add operation takes: one entry per chart page (or a single entry);
// an entry holds the output references of one series in column order (main, high, low, open,
// extra columns), one reference for a single-column series.
using SeriesOutputs = std::vector<std::vector<std::shared_ptr<OutputObject>>>;

// The trend and range colouring settings that travel with a series when it is added.
struct SeriesColouring {
    bool IncreasingDecreasingColors = false;
    int32_t IncreasingColor = 0;
    int32_t DecreasingColor = 0;
    bool UpperLowerRangeColors = false;
    int32_t UpperRangeColor = 0;
    int32_t LowerRangeColor = 0;
    float UpperRangeValue = 0;
    float LowerRangevalue = 0;
    bool IncreaseDecreaseGradientFlag = false;
    int32_t IncreaseDecreaseGradientBars = 0;
    bool UpperLowerGradientFlag = false;
    int32_t UpperLowerGradientBars = 0;
};

class GraphSeriesHost {
public:
    GraphSeriesHost();
    virtual ~GraphSeriesHost();
    GraphSeriesHost(const GraphSeriesHost&) = delete;
    GraphSeriesHost& operator=(const GraphSeriesHost&) = delete;

    // ---- Chart state used by the series, subgraph and zoom objects -----------------------
    // The chart's graph control (not owned here).
    graph::GraphSurface* pesgraph1 = nullptr;
    // The data cluster of the chart page shown, and those of all chart pages in page order.
    std::shared_ptr<datacluster> data;
    rt::KeyedList<std::shared_ptr<datacluster>> DataClusters;
    // The series keyed by their uniquename; the subgraph slots; the zoom stack (item 1 the whole
    // range); the selected series keyed by uniquename.
    rt::KeyedList<std::shared_ptr<GraphSeriesObject>> series;
    rt::KeyedList<std::shared_ptr<GraphSubgraphObject>> GraphSubgraphs;
    rt::KeyedList<std::shared_ptr<GraphZoomObject>> GraphZooms;
    rt::KeyedList<std::shared_ptr<GraphSeriesObject>> GraphSelections;
    int16_t NumberVisibleSubGraphs = 0;
    // Highest graph-annotation element in use, and its value before the selection marks (-1
    // while there are none).
    int32_t NumberGraphAnnotations = 0;
    int32_t NumberGraphAnnotationsPreSelect = -1;
    int16_t LastPriceUpdateSelectionFlag = 0;
    int16_t ZoomBugFlag = 0;
    int32_t background_color = 0;
    int32_t axes_color = 0;
    // Subtitle lines in use (the index of the next free line).
    int16_t subtitlecount = 0;
    // The chart's identity (the chart part of the alerts and orders window's row keys).
    int32_t uniqueid = 0;

    // Removes every graph annotation from the control: the annotation counters back to 0 and -1,
    // the six annotation arrays emptied.
    void emptyGraphAnnotations();

    // ---- Chart members the objects call ----------------------------------------------------
    // Copies the rows of the shown page's input column `uniquename` into the control's values
    // from element subset x Points; missing values (above 3.2E38) become the control's null
    // value. Nothing for a negative subset or an empty name.
    virtual void GraphSeries_RefreshColumn(const QString& uniquename, int16_t subset);
    // Fills subset `subset` with the control's null value for every row of the page shown (a
    // series whose input is empty on the page). Nothing for a negative subset.
    virtual void GraphSeries_RefreshNullColumn(int16_t subset);
    // Point colours of a series' subsets: every point (startrow 0) or rows startrow..endrow.
    virtual void zzz_SetPointColors(int16_t subset, int16_t linetype, int32_t color, int32_t startrow,
                                    int32_t endrow);
    // Colours the last n points of a series' subsets (a bar in progress).
    virtual void zzz_SetLastPointColor(int16_t subset, int16_t linetype, int32_t n, int32_t color);
    // Rising/falling and range colours of the series with that unique name.
    virtual void GraphSeries_RefreshDynamicPointColors(int16_t subset, int16_t linetype, const QString& uniquename);
    // Period colouring of a prediction's or strategy's series, with the strategy's fill marks.
    virtual void GraphSeries_Prediction_Annotate(const QString& uniquename, int16_t PESubgraph, int16_t subset,
                                                 int32_t LineColor, int32_t LineColor2, int32_t LineColor3,
                                                 GraphSeriesObject& series, int16_t DataClippedFlag);
    // Period colouring of the points a completed real-time bar appended.
    virtual void GraphSeries_Prediction_Annotate_AppendRefresh(int16_t subset, int32_t points);
    // Colours the points where the strategy's integrated-trading mode changed.
    virtual void GraphSeries_IntegratedTrading_Annotate(const std::shared_ptr<Node>& strategy, int16_t subset,
                                                        int16_t linetype);
    // Draws the marks of the last bar of the strategy behind the series; true when the chart must
    // be redrawn.
    virtual bool zzz_Update_Graph_LastPrice_NewTickFill(const QString& uniquename, bool redraw);
    // A redraw action on the control under the breadcrumb `procedure`: -1 rebuilds the image of
    // the given points only, any other action goes to the control's PEactions.
    virtual void SetPEactions(const QString& procedure, int16_t action, int32_t startpoint, int32_t count);
    // Points shown at once when zoomed (0 when unset).
    virtual int32_t GetPEPointsToGraph();
    // The chart's add operation: adds the outputs as inputs of its chart pages and makes one
    // series of them. Not answered by this default (error 438).
    virtual void Add(const SeriesOutputs& outobjs, int16_t formatflag, int16_t style, int32_t color, float subgraph,
                     int16_t UniqueNameFlag, int16_t SkipAutoSave, const SeriesColouring& colouring);
};

} // namespace corv
