#pragma once
// The chart window.
//
// Minimal form used by the start-up: a chart window that "opens" a chart file by taking its
// name (the chart document reader comes with the chart subsystem); the TradeStation import
// dependency is never found.

#include "chart/GraphSeriesHost.h"
#include "chart/ZoomHelpers.h"
#include "core/rt/KeyedList.h"
#include "core/ui/Guarded.h"

#include <QString>
#include <QWidget>

#include <cstdint>
#include <memory>
#include <vector>

namespace corv {

class SubsetLayout;

// The chart state and members its series, subgraph and zoom objects use come from
// GraphSeriesHost.
class Graph_Window : public ui::Guarded<QWidget>, public GraphSeriesHost {
public:
    explicit Graph_Window(QWidget* parent = nullptr);

    // Loads a chart file into this window; true when the chart opened (the file exists).
    bool FileOpen(const QString& fileName, const QString& targetSymbol, bool showFlag, bool notExporting,
                  int templateFrequency = 0, double templateFirstDate = 0, const QString& address = {});

    // True when the chart's input of that name depends on the ticker's data.
    bool OmegaImportDependency(const QString& dataName, const QString& ticker) const;

    // LEAST FORM: sets a new chart up from instrument-table indexes at a frequency and a first
    // date by keeping them and naming the window after the instruments' tickers; the chart
    // pages and their data come with the chart subsystem. False without instruments.
    bool Setup(const std::vector<int32_t>& instruments, double freq, double firstDate);

    QString GraphName;     // the chart's file name
    QString GraphFileName; // full path of the chart file
    double frequency = 0;          // the chart's bar frequency (frequency value)
    int16_t AfterHoursFlag = 0;    // the chart shows after-hours bars
    double FirstDateLoaded = 0;    // the first date of data the chart loads
    std::vector<int32_t> instruments; // the instrument-table indexes of the chart's instruments

    // ---- Chart data recalculation, graph control and zoom helpers, subsets and axes, point
    // colours (Graph_WindowRecalc.cpp, Graph_WindowSubsets.cpp, Graph_WindowZoomHelpers.cpp) ----
public:
    // Recalculates the data clusters of all chart pages, or of the shown page, over the loaded
    // dates; true when refreshed values changed.
    bool zzz_Graph_UpdateData(bool ForceRetrainAllChartPagesFlag, const QString& recenteventtext,
                              const QString& ticker, bool RecalcFlag);
    // LEAST FORM: the retrain check of predictions and strategies after data changes answers
    // that nothing was retrained (the check and its wizards come later).
    bool zzz_retrain_rebacktest(bool ask_user_flag, bool all_chart_pages_flag, const QString& event_text,
                                int16_t optimize_choice, bool include_predictions_flag);
    // Series, subsets and axes on the graph control.
    void zzz_Update_Graph_SeriesSetup();
    void zzz_Update_Graph_SubsetSetup();
    void zzz_Update_Graph_PEBugAdjust();
    void zzz_fix_PEbarbug();
    void zzz_AxesProportions_Update();
    void zzz_AxesProportions_Refresh();
    int32_t zzz_computeaxis(int32_t subgraph);
    void zzz_getPESubGraphPixelExtents(int32_t axis, int32_t& left, int32_t& top, int32_t& right, int32_t& bottom);
    void zzz_graph_initialize_gapthreshold();
    void PElog(const QString& text, bool newFileFlag);
    // Zoom, scroll and visibility helpers.
    void zzz_Graph_AdjustZoom_AdjustMinyMaxY(float& MinY, float& MaxY, bool logaxisflag, bool BarOrAreaFlag);
    void SetPEPointsToGraph(int32_t pntstograph);
    void PEGraph_PreHorzScroll();
    void zzz_Graph_PreZoom();
    bool GetPEVisible(const QString& uniquename);
    // Point colours of a series' subset group.
    void zzz_SetPointColors(int16_t subset, int16_t linetype, int32_t color, int32_t startrow,
                            int32_t endrow) override;
    void zzz_SetLastPointColor(int16_t subset, int16_t linetype, int32_t n, int32_t color) override;
    int32_t zzz_getPointColors(int16_t pesubset, int32_t PEpoint);
    void GraphSeries_Prediction_Annotate_AppendRefresh(int16_t subset, int32_t points) override;
    // The per-subset period table cleared to one entry per control subset, and the line type of
    // each subset's series group.
    void zzz_Setup_DynamicBars_Pre();
    void zzz_Setup_DynamicBars();

    // Chart window state these members read and write.
    bool GraphLoaded = false;
    rt::KeyedList<std::shared_ptr<Node>> Files;
    rt::KeyedList<std::shared_ptr<Node>> OtherInstrumentFiles;
    int32_t datanumber = 0;
    std::shared_ptr<Node> file_pnt;
    int16_t NumVisibleSubSets = 0;
    bool FirstDateLoadedFlag = false;
    bool LastDateLoadedFlag = false;
    double LastDateLoaded = 0;
    double ActualfirstDateLoaded = 0;
    double ActuallastDateLoaded = 0;
    rt::Collection ActiveOrders_StrategyUniqueID;
    bool PortfolioFlag = false;
    int16_t AlertCount = 0;
    bool LoadAllChartPagesFlag = false;

private:
    int16_t NumberSubGraphs = 0;
    bool UnloadingFlag = false;
    bool NoScrollFlag = false;
    bool CodeZoomFlag = false;
    int32_t CodeZoomMinRow = 0;
    int32_t CodeZoomMaxRow = 0;
    // The Y values of every subset and point, handed to the control in one call.
    std::vector<float> GraphDataBuffer;
    // Per slot 1..NumberSubGraphs: the slot holds a visible series; its subsets.
    std::vector<int16_t> VisibleSubGraphs;
    std::vector<int16_t> SubGraphSubsetCounts;
    // Per graph-control subset: the line type of the series whose group holds it, and the
    // training (optimisation) and paper-trading (test) ranges painted on it, 0 for none.
    std::vector<int16_t> SubsetGroupLineType;
    std::vector<int32_t> AnnotOptimizationColor, AnnotOptimizationStartRow, AnnotOptimizationEndRow;
    std::vector<int32_t> AnnotTestSetColor, AnnotTestSetStartRow, AnnotTestSetEndRow;
    // LastSBCode and ThumbScale of the scroll handling.
    ZoomHelpers::ScrollState scrollState_;
    // The layout rules over this window's layout state.
    SubsetLayout subsetLayout();
};

} // namespace corv
