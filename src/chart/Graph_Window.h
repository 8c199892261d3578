#pragma once
// The chart window.
//
// Minimal form used by the start-up: a chart window that "opens" a chart file by taking its
// name (the chart document reader comes with the chart subsystem); the TradeStation import
// dependency is never found.

#include "chart/GraphSeriesHost.h"
#include "chart/ZoomRules.h"
#include "core/rt/KeyedList.h"
#include "core/rt/Variant.h"
#include "core/ui/Guarded.h"

#include <QString>
#include <QWidget>

#include <cstdint>
#include <memory>
#include <vector>

class QComboBox;
class QTableView;

namespace corv {

class ComboObject;
class GraphControl;
class GraphUserAnnotation;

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

    // ---- Chart window state, graph control set-up, zoom and full refresh -------------------
    // Public state (the chart's own variables; uniqueid, pesgraph1, data, DataClusters, series,
    // GraphSubgraphs, GraphZooms, GraphSelections, NumberVisibleSubGraphs, the annotation
    // counters, ZoomBugFlag, LastPriceUpdateSelectionFlag, background_color, axes_color and
    // subtitlecount are the GraphSeriesHost's; GraphName, GraphFileName, frequency,
    // AfterHoursFlag and FirstDateLoaded are above).
    int16_t Object_Type = 50;
    bool ChangesMade = false;
    bool ChangesMadeBrokerageFills = false;
    bool GraphLoaded = false;
    int16_t Category = 0;
    int32_t grid_color = 0;
    int32_t price_color = 0;
    int32_t volume_color = 0;
    bool xaxisgridflag = false;
    bool yaxisgridflag = false;
    // One data-source object per chart page (in the order of DataClusters), and those of other
    // instruments the chart's nodes use.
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
    int32_t InitialLeft = 0;
    int32_t InitialTop = 0;
    int32_t InitialWidth = 0;
    int32_t InitialHeight = 0;
    int32_t InitialWindowState = 0;
    bool IgnoreRealTimeUpdates = false;
    rt::Collection ActiveOrders_StrategyUniqueID;
    rt::Collection ActiveOrders_FileUniqueId;
    rt::Collection ActiveOrders_DataInputNumber;
    rt::Collection ActiveOrders_RTFileUniqueID;
    rt::Collection ActiveOrders_pointvalue;
    bool TickerSelectorBar = true;
    bool GraphFlag = true;
    bool SnapShotFlag = false;
    bool HistoricalFlag = false;
    bool PortfolioFlag = false;
    bool GraphFlagJustSet = false;
    int16_t AlertCount = 0;
    bool LoadAllChartPagesFlag = false;
    rt::KeyedList<std::shared_ptr<GraphUserAnnotation>> GraphUserAnnotationSelections;
    std::shared_ptr<GraphUserAnnotation> GraphUserAnnotationBeingDrawn;
    rt::KeyedList<std::shared_ptr<GraphSeriesObject>> GraphClipBoard;
    rt::Variant wizardinputcollection;
    bool GDCUseFuturePrediction = false;
    bool GDCCircularInputCheck = false;
    std::shared_ptr<rt::Collection> GDCCircularUniqueIds;
    bool GDCTradingAction = false;
    bool GDCCircularTradingInputCheck = false;
    rt::KeyedList<std::shared_ptr<GraphUserAnnotation>> UserAnnotations;
    rt::Collection AutoSaveCollection;

    // The chart page's data cluster (not the widget's data).
    using GraphSeriesHost::data;

    // Runs when the window object is created: class code, identity, view flags and fractions.
    void Form_Initialize();

    // Controls of the window that the graph set-up and the refresh use (children of Panel).
    QWidget* Panel = nullptr;
    QWidget* GraphPanel = nullptr;
    GraphControl* Pego1 = nullptr;
    QComboBox* Combo1 = nullptr;
    QComboBox* Combo2 = nullptr;
    QTableView* SnapShotSpread = nullptr;
    QTableView* HistoricalSpread = nullptr;
    QTableView* PortfolioSpread = nullptr;

    // Graph control set-up of a newly loaded chart: fixed looks and behaviour, default load
    // dates, character set, cursor mode.
    void zzz_Graph_Initialize();
    // One subset of the chart's data buffer from an input column of the page shown, or all of it
    // the missing-value marker.
    void GraphSeries_RefreshColumn(const QString& ColumnName, int16_t subset) override;
    void GraphSeries_RefreshNullColumn(int16_t subset) override;

    // The full refresh through which every change of the chart reaches the screen.
    void zzz_Graph_Update(bool DataRefreshFlag, bool InstrumentChange, bool UpdateDataPESubgraph,
                          bool ForceRetrainAllChartPagesFlag, const QString& recenteventtext);

    // Zoom fitting of the subgraphs to the rows shown, with the zoom stack kept in step
    // (horzscrollpos is not read).
    void zzz_Graph_AdjustZoom(bool SkipXAxisRemakeFlag, bool LastBarInProgressFlag, bool InstrumentChange,
                              bool zoomoutflag, bool addbarflag, int32_t horzscrollpos = 0);
    // Zoom commands: a zoom box applied (by the user or by program), one step back, a stored
    // view re-applied.
    void PEGraph_ZoomIn();
    void GraphZoomOut();
    void zzz_graph_codezoom(double xcoord, double xcoord2, int32_t xrowmin, int32_t xrowmax, bool No_Scroll);

    // Neighbouring members the refresh, set-up and zoom call. Their forms here are least forms
    // (see Graph_WindowLinks.cpp) until their own code replaces them.
    virtual bool zzz_Graph_UpdateData(bool InstrumentChange, bool ForceRetrainAllChartPagesFlag,
                                      const QString& recenteventtext, const QString& ticker, bool RecalcFlag);
    virtual void zzz_Update_Graph_SeriesSetup();
    virtual void zzz_Update_Graph_PEBugAdjust();
    virtual void zzz_Update_Graph_SubsetSetup();
    virtual void zzz_Setup_DynamicBars_Pre();
    virtual void zz_ChangeGraphLinePESubgraph(const QString& uniquename, int16_t count, int16_t PESubgraph);
    virtual void zzz_Graph_PreZoom();
    virtual void zzz_fix_PEbarbug();
    virtual void SetPEPointsToGraph(int32_t pntstograph);
    virtual void zzz_graph_initialize_gapthreshold();
    virtual void zzz_Graph_AdjustZoom_AdjustMinyMaxY(float& MinY, float& MaxY, bool logaxisflag, bool BarOrAreaFlag);
    virtual void zzz_Graph_Remake_XAxis(bool rowadded);
    virtual void Setup_Cursor_Mode();
    virtual void Set_Cursor(double targetdate, int32_t targetrow);
    virtual void zzz_Setup_DataView();
    virtual void zzz_Update_DataView(double cursordate, const QString& ticker);
    virtual void zzz_Graph_UpdateLastPrices(bool force);
    virtual void zzz_Update_Graph_LastPrice(int32_t rtFileId);
    virtual void UpdateFullBar(const QString& ticker, double& dateval, double ServerTime, bool RecalcFlag,
                               int32_t NewDataFlag);
    virtual void zzz_Process_Orders(bool RefillWindowFlag, int32_t StrategyUniqueId);
    virtual void zzz_Process_Alerts(bool RefillWindowFlag);
    // Shows the Hide/Unhide Data dialog on this chart (modal).
    virtual void showHideDataDialog();

    // The chart's data buffer handed whole to the graph control (subset s from s x Points).
    const std::vector<float>& graphDataBuffer() const { return GraphDataBuffer; }

    // State the chart window's parts share (the window's own; public so that its headless tests
    // can read it).
    bool FormLoadingFlag = false;
    bool FrequencyTextFlag = false;
    double MaxDataFrequency = 0;
    bool RetrainRebacktestDone = false;
    float SnapShotFraction = 0;
    float HistoricalFraction = 0;
    float PortfolioFraction = 0;
    float FrameHeightOffset = 0;
    float FrameWidthOffset = 0;
    int32_t LastWindowLeft = 0;
    int32_t LastWindowTop = 0;
    int32_t LastWindowWidth = 0;
    int32_t LastWindowHeight = 0;
    int32_t LastWindowState = 0;
    bool UnloadingFlag = false;
    std::shared_ptr<ComboObject> Combo1Object;
    std::shared_ptr<ComboObject> Combo2Object;
    std::vector<int16_t> Combo1PageEntry;
    std::vector<int16_t> Combo2PageEntry;
    rt::KeyedList<int16_t> RecentChartPages;
    bool FrequencyComboFocusFlag = false;
    bool FrequencyTextLeftFlag = false;
    rt::Collection GDCCollection;
    rt::Collection DataViewColumns;
    rt::KeyedList<std::shared_ptr<GraphSeriesObject>> DataViewSeries;
    int16_t NumberSubGraphs = 0;
    bool GraphUpdatingFlag = false;
    double PendingFullBarDate = 0;
    int32_t PartialResetCount = 0;
    bool CodeZoomFlag = false;
    double CodeZoomMinX = 0;
    double CodeZoomMaxX = 0;
    int32_t CodeZoomMinRow = 0;
    int32_t CodeZoomMaxRow = 0;
    bool CodeZoomNoScroll = false;
    bool MouseScrollFlag = false;
    bool PreHScrollFlag = false;
    bool NoScrollFlag = false;
    double CursorDate = 0;
    int32_t CursorRow = 0;
    int32_t DrawingInProgress = 0;
    bool RubberBandShown = false;
    // Indexed by chart page (element 0 unused) and by graph-control subset.
    std::vector<int16_t> LastBarInProgressFlags;
    std::vector<int32_t> DynamicBarPriceIndex;
    std::vector<float> DynamicBarMaxValue;
    std::vector<float> DynamicBarMinValue;
    std::vector<int32_t> AnnotTestSetColor;
    std::vector<int32_t> AnnotOptimizationColor;
    std::vector<int32_t> AnnotTestSetStartRow;
    std::vector<int32_t> AnnotTestSetEndRow;
    std::vector<int32_t> AnnotOptimizationStartRow;
    std::vector<int32_t> AnnotOptimizationEndRow;

private:
    void zzz_CreateControls();
    // The current page's last-bar-in-progress flag.
    bool pageBarInProgress() const;
    // Zoom fitting's steps.
    void fitSubgraphs(int32_t first, int32_t last, int32_t rows);
    void writeAxisScales();
    void recordZoom(const zoomrules::StackFacts& facts);
    zoomrules::View currentView();

    std::vector<float> GraphDataBuffer;
    // Per-subgraph running range of one fit (index 0 unused).
    std::vector<float> fitMin_, fitMax_;
    std::vector<bool> fitUsed_;
};

} // namespace corv
