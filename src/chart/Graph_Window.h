#pragma once
// The chart window.
//
// Minimal form used by the start-up: the TradeStation import dependency is never found. The
// chart's content and the rules by which it changes are the chart document's (ChartDocument);
// the window supplies the steps that need a window. The chart document's file side (property
// array, chart file, autosave, export and printing) is the first group of members below.

#include "chart/ChartDocument.h"
#include "chart/ChartLayout.h"
#include "chart/PeriodColours.h"
#include "chart/RedrawGate.h"
#include "chart/TypeAheadCombo.h"
#include "chart/XAxisLabels.h"
#include "chart/ZoomHelpers.h"
#include "chart/ZoomRules.h"
#include "chart/GraphUserAnnotation.h"
#include "core/rt/KeyedList.h"
#include "core/rt/VArray.h"
#include "core/ui/Guarded.h"
#include "data/DataSourceRecreate.h"

#include <QString>
#include <QStringList>
#include <QWidget>

#include <cstdint>
#include <memory>
#include <vector>

class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QMdiSubWindow;
class QIODevice;
class QPrinter;
class QPushButton;
class QTableWidget;

namespace corv {

namespace viewexport {
class LinePrinter;
}
class Archivable;
class SplitStrip;
struct TooltipStep;
class GraphControl;
class GraphUserAnnotation;
class Node;
class SubsetLayout;

namespace ui {
class FormTimer;
}

// The chart state and members its series, subgraph and zoom objects use come from
// GraphSeriesHost, through the chart document.
class Graph_Window : public ui::Guarded<QWidget>, public ChartDocument, public RedrawHost, public OpeningChart {
public:
    explicit Graph_Window(QWidget* parent = nullptr);
    // Deletes the chart's autosave copy (a closed chart leaves none).
    ~Graph_Window() override;

    // Reads a chart file (or, with a template frequency, a chart template applied to the
    // instruments) into this new, empty window; true when the chart opened.
    bool FileOpen(const QString& file, const QString& targetsymbol, bool showgraphwindow, bool NotExporting,
                  const std::vector<int32_t>& TemplateInstruments = {}, double Templatefrequency = 0,
                  float TemplateFirstDateLoaded = 0);

    // True when the chart's input of that name depends on the ticker's data.
    bool OmegaImportDependency(const QString& dataName, const QString& ticker) const;

    QString GraphFileName; // full path of the chart file
    std::vector<int32_t> instruments; // the instrument-table indexes of the chart's instruments

    // ---- Chart document: property array, chart file, autosave, export and printing ----
    // (Graph_WindowProps.cpp, Graph_WindowFile.cpp, ChartAutosave.cpp, ChartExport.cpp)

    // The chart's property array (class 50, version 1.8): the chart's own fields inline and every
    // child object (data clusters with the node graph behind them, autosave objects, data
    // sources, series, zoom entries, subgraphs, drawings and the custom-indicator templates the
    // chart uses) as a nested property array of its class. Empties AutoSaveCollection and the
    // template queue.
    virtual void Getpropertyarray(rt::VArray& props);
    // Rebuilds the chart from a property array of any version 1 to 1.8 into this empty window:
    // fields, the object graph through the archiving passes, templates, data-source links, the
    // derived state and the live-trading questions. Reports failure through ObjectModule's
    // MakeFile_Abort_Flag; the caller discards a window whose rebuild failed.
    virtual void Setpropertyarray(const rt::VArray& props);

    // Writes the chart to `file` (empty: GraphFileName, written back into the argument); with
    // AutoSaveFlag the chart's name, file and autosave copy are left alone. True when written.
    bool FileSave(QString& file, bool AutoSaveFlag);
    // Deletes an autosave copy: `path`, or the chart's own copy when it is empty.
    virtual void KillAutoSavedFile(const QString& path = {});
    // The last steps of an open: the page of a requested ticker, then show or recalculate.
    bool zzz_FileOpenRefresh(const QString& targetsymbol, bool showgraphwindow);

    // A crash-recovery copy (see ChartAutosave.cpp); `objects` are saved with it.
    void AutoSave(std::vector<std::shared_ptr<Archivable>>* objects, const QString& path,
                  bool LastAutoSaveTimeIgnore);
    void AutoSaveTrading();
    // 0 without unsaved changes, else the answer: 6 Yes (saved), 7 No, 2 Cancel.
    virtual int32_t SaveChangesPrompt(int32_t btns = 0, bool WorkSpaceSave = false);

    // The chart's picture to a file or the clipboard; to the printer.
    void ExportImage(int16_t bitmapflag, int32_t x, int32_t y, const QString& FileName);
    // Prints on `printer` (null: the default printer); the caller has set it up.
    void PrintImage(QPrinter* printer = nullptr);

    // Fields of the chart's property array (those above in this class and the chart document's
    // are its too).
    int16_t LastDateLoadedFlag = 0;
    double LastDateLoaded = 0;
    int16_t GraphFlag = -1;
    int16_t SnapShotFlag = 0;
    int16_t HistoricalFlag = 0;
    // Objects saved with the chart (a wizard left open); emptied by every save.
    std::vector<std::shared_ptr<Archivable>> AutoSaveCollection;
    // Hands the last (at most 5000) rows of the shown page's series `dataname` to the TradeStation
    // bridge (in bridge mode); false only the first time a name is not found
    // (Graph_WindowExport.cpp).
    bool DLLExport(const QString& dataname, double TradeStationExportDate);
    // Series names asked for and not found, in upper case.
    QStringList ExportNamesNotFound;
    // Writes spreadsheet view ExportType (3 snapshot, 4 historical, 5 portfolio; the grid whose
    // object name is SnapShotSpread, HistoricalSpread or PortfolioSpread) with separator 1 (the
    // list separator), 2 (tab) or 3 (blank) to FileName, or to `filenum` (a file the caller has
    // opened; the rows follow what it holds and it is closed at the end), or, without a file
    // name, to the clipboard; a separator above 3 prints the grid on `printer`
    // (Graph_WindowExport.cpp).
    void ExportView(int16_t ExportType, int16_t separator, const QString& FileName, QIODevice* filenum = nullptr,
                    viewexport::LinePrinter* printer = nullptr);
    // LEAST FORM of the alerts and orders window's active-trading list: with turnoff every
    // trading strategy of the chart's pages is set to no live trading.
    void AddTradingStrategiesToAlertWindow(bool turnoff);

    // Document state (ChangesMade, GraphLoaded and the instruments' smallest frequency,
    // ChartMinFrequency, are the chart document's).
    bool ChangesMadeBrokerageFills = false;
    // The selector bar's symbol and name boxes (the graph control is Pego1, which the host's
    // pesgraph1 points to).
    QComboBox* Combo1 = nullptr;
    QComboBox* Combo2 = nullptr;
    // The tooltip timer's enabled state (the query-unload disables it, a cancelled prompt
    // enables it again).
    bool ToolTipTimerEnabled = true;

    // The window's class code as the main window reads it (menus, cursor modes, pop-ups).
    int16_t Object_Type = 50;

private:
    double SavedTimeZoneDiff = 0;
    QString AutoSaveFileName;
    double LastAutoSaveDuration = 0;
    double LastAutoSaveTime = 0;
    bool unloading_ = false;
    // Pieces of the operations above, one per step (Graph_WindowFile.cpp, ChartAutosave.cpp).
    bool readChartFile(const QString& file, rt::VArray& props);
    void finishTemplateOpen(const std::vector<int32_t>& TemplateInstruments, float TemplateFirstDateLoaded);
    bool writeChartFile(const QString& file, const rt::VArray& props);
    void restyleSeries();
    // Pieces of Setpropertyarray, one per group of steps (Graph_WindowProps.cpp); each reads on
    // from the element index it is given.
    struct PropsReader;
    bool readChartGraph(PropsReader& r);
    void readChartLists(PropsReader& r);
    bool askLiveTrading(bool& live, bool savedIntegrated);
    // Removes subgraph slot s and moves the series of higher slots down by one.
    void removeSubgraphSlot(int16_t s);
    // End of the chart document's members.

    // ---- Chart window shell: selector bar, load and events, closing, frequency change, layout,
    // tooltips (Graph_WindowPages.cpp, Graph_WindowLoad.cpp, Graph_WindowClose.cpp,
    // Graph_WindowFrequency.cpp, Graph_WindowLayout.cpp, Graph_WindowTooltip.cpp) ----
public:

    // Switches to the page whose symbol is the ticker (upper-cased on both sides); without one,
    // says so. True when a page was found.
    bool TickerChange(const QString& ticker);
    // Detaches the chart from its data sources and empties its collections; a frequency change
    // keeps the zoom stack and the selector boxes' helpers.
    void CleanUp(bool FrequencyChangeCleanup);
    // Rebuilds the chart at another frequency: 0 takes the selector's choice with its checks and
    // prompts; any other value rebuilds at that frequency without them.
    void Frequency_Change(double NEWFREQ, bool newafterhoursflag);
    // Lays out the selector bar, then the view panels.
    void Panel_Resize() override;
    // Lays out the view panels, split bars, graph control and grids by the view flags.
    void zzz_panels_resize(bool ResizeCall);
    // The chart in the graph control's maximised view, titled with the instrument.
    void FullScreen();

    // The window's own events (run by the window system; public so that the frame can run them).
    // Form_QueryUnload: the close checks (open positions, the workspace, unsaved changes); false
    // keeps the chart open.
    bool Form_QueryUnload();
    void Form_Activate();
    void Form_Deactivate();

    // Controls.
    QWidget* Panel = nullptr;
    QLabel* Label1 = nullptr;
    QLabel* Label2 = nullptr;
    QLabel* Frequency_Label = nullptr;
    QComboBox* Frequency_Combo = nullptr;
    QLineEdit* Frequency_Text = nullptr;
    QCheckBox* AfterHours_Check = nullptr;
    QWidget* GraphPanel = nullptr;
    GraphControl* Pego1 = nullptr;
    QWidget* SnapShotPanel = nullptr;
    QTableWidget* SnapShotSpread = nullptr;
    QWidget* HistoricalPanel = nullptr;
    QTableWidget* HistoricalSpread = nullptr;
    QWidget* PortfolioPanel = nullptr;
    QTableWidget* PortfolioSpread = nullptr;
    SplitStrip* SSPanel1 = nullptr;
    SplitStrip* SSPanel2 = nullptr;
    SplitStrip* SSPanel3 = nullptr;
    QFrame* ToolTip = nullptr;
    QLabel* ToolTipLabel = nullptr;
    ui::FormTimer* ToolTipTimer = nullptr;
    QPushButton* Command1 = nullptr;
    QFrame* Line1 = nullptr;

    // Chart window state (the window's identity and document state, pages, views, placement).
    std::shared_ptr<Node> file_pnt;
    int32_t InitialLeft = 0, InitialTop = 0, InitialWidth = 0, InitialHeight = 0, InitialWindowState = 0;
    // View flags (-1 shown, 0 not).
    int16_t TickerSelectorBar = -1;
    int16_t GraphFlagJustSet = 0;

    // ---- Calls into the chart's refresh, set-up, document, content and mouse members ----
    // Each is the one call point the shell uses; the bodies in Graph_WindowCallPoints.cpp are
    // LEAST FORMS until those members come.
    void zzz_Graph_Update(bool DataRefreshFlag, bool InstrumentChange, bool UpdateDataPESubgraph,
                          bool ForceRetrainAllChartPagesFlag, const QString& recenteventtext) override;
    virtual void zzz_Graph_Initialize();
    virtual void zzz_graph_initialize_gapthreshold();
    virtual void zzz_Process_Orders(bool RefillWindowFlag, int32_t StrategyUniqueId);
    virtual void zzz_Process_Alerts(bool RefillWindowFlag);
    virtual void UnselectAll(bool redraw = false);
    virtual void Set_Cursor();
    // Whether a node behind a series has input-selection or optimisation settings.
    virtual bool optimisationSettings(const Node& node);

protected:
    void closeEvent(QCloseEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void focusInEvent(QFocusEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;
    void showEvent(QShowEvent* e) override;

private:
    friend class GraphWindowTestAccess;
    class RealTimeLink;

    // Construction of the controls.
    void createControls();
    // The MDI frame that holds the window, or the window itself outside a frame.
    QWidget* frameWindow();
    void setFrameState(Qt::WindowState state);
    bool isMinimizedWindow();
    bool isMaximizedWindow();

    // Chart pages in the selector bar.
    void zzz_combosetup(bool RefreshByCaller) override;
    void zzz_combo_ChangeInstrument(int16_t page);
    bool afterHoursWanted();
    // Symbol and name box events.
    void Combo1_GotFocus();
    void Combo1_KeyDown(int KeyCode);
    void Combo1_KeyUp(int KeyCode);
    void Combo1_LostFocus();
    void Combo1_Click();
    void Combo2_GotFocus();
    void Combo2_KeyDown(int KeyCode);
    void Combo2_KeyUp(int KeyCode);
    void Combo2_LostFocus();
    void Combo2_Click();
    void comboResult(int result, QComboBox* box, bool symbolBox);

    // Load and events.
    void Form_Load();
    // Runs the window's load once (its first show, or an unseen load of a hidden chart).
    void loadWindow();
    void loadFrequencyBox();
    void setupGrids();
    void placeWindow();
    void focusGraphControl();
    QString defaultGraphName();
    void Command1_Click();

    // Closing.
    void Form_Unload();
    bool zzz_CheckIntegratedTradingPositions(int32_t mode);
    void unlinkAndDropSources();
    void dropPages();

    // Frequency change.
    void Frequency_Combo_Click();
    void Frequency_Text_LostFocus();
    void restoreFrequencySelector();
    void placeFrequencyBoxes(bool withText);
    int32_t chosenBase();
    bool frequencyChecks(bool& retrain, bool& reoptimise, int16_t& oldPointer);
    void frequencyRebuild(double NEWFREQ, bool newafterhoursflag, bool interactive, bool retrain, bool reoptimise,
                          int16_t oldPointer);

    // Layout.
    void Form_Resize();
    void splitBarMoved(int bar, double x, double y);
    // The layout rules' view of the window's panel, views and grids.
    PanelsInput panelsInput(bool ResizeCall);
    void panelClicked();

    // Tooltip.
    void ToolTipTimer_Timer();
    void ToolTipLabel_MouseMove();
    void applyTooltipStep(const TooltipStep& step);
    bool pointerIsHand();

    // Private state of the window.
    bool FormLoadingFlag = false;
    bool FrequencyTextFlag = false;
    double MaxDataFrequency = 0;
    float FrameHeightOffset = 0, FrameWidthOffset = 0;
    WindowResizeRule resizeRule_;
    std::unique_ptr<ComboObject> Combo1Object, Combo2Object;
    std::vector<int16_t> Combo1PageEntry, Combo2PageEntry;
    bool FrequencyComboFocusFlag = false, FrequencyTextLeftFlag = false;
    std::shared_ptr<rt::Collection> GDCCollection;
    rt::Collection DataViewColumns;
    rt::KeyedList<std::shared_ptr<GraphSeriesObject>> DataViewSeries;
    std::vector<bool> LastBarInProgressFlags;

    // The window's registration on its data sources for real-time updates.
    QObject* realTimeLink_ = nullptr;
    bool loadStarted_ = false;
    bool closing_ = false;

    // ---- Chart data recalculation, graph control and zoom helpers, subsets and axes, point
    // colours (Graph_WindowRecalc.cpp, Graph_WindowSubsets.cpp, Graph_WindowZoomHelpers.cpp) ----
public:
    // Recalculates the data clusters of all chart pages, or of the shown page, over the loaded
    // dates; true when refreshed values changed.
    bool zzz_Graph_UpdateData(bool ForceRetrainAllChartPagesFlag, const QString& recenteventtext,
                              const QString& ticker, bool RecalcFlag) override;
    // Series, subsets and axes on the graph control.
    void zzz_Update_Graph_SeriesSetup();
    void zzz_Update_Graph_SubsetSetup();
    void zzz_Update_Graph_PEBugAdjust();
    void zzz_fix_PEbarbug();
    void zzz_AxesProportions_Update() override;
    void zzz_AxesProportions_Refresh();
    int32_t zzz_computeaxis(int32_t subgraph);
    void zzz_getPESubGraphPixelExtents(int32_t axis, int32_t& left, int32_t& top, int32_t& right, int32_t& bottom);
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
    int16_t NumVisibleSubSets = 0;
    double ActualfirstDateLoaded = 0;
    double ActuallastDateLoaded = 0;

private:
    bool CodeZoomFlag = false;
    int32_t CodeZoomMinRow = 0;
    int32_t CodeZoomMaxRow = 0;
    // The Y values of every subset and point, handed to the control in one call.
    std::vector<float> GraphDataBuffer;
    // Per slot 1..NumberSubGraphs: the slot's subsets (VisibleSubGraphs is the chart document's).
    std::vector<int16_t> SubGraphSubsetCounts;
    // Per graph-control subset: the line type of the series whose group holds it.
    std::vector<int16_t> SubsetGroupLineType;
    PeriodAnnotations periodAnnotations_;
    // LastSBCode and ThumbScale of the scroll handling.
    ZoomHelpers::ScrollState scrollState_;
    // The layout rules over this window's layout state.
    SubsetLayout subsetLayout();

    // ---- Chart window state, graph control set-up, zoom and full refresh
    // (Graph_WindowState.cpp, Graph_WindowSetup.cpp, Graph_WindowZoom.cpp, Graph_WindowRefresh.cpp,
    // Graph_WindowLinks.cpp); the state the other groups above declare is shared ----
public:
    bool IgnoreRealTimeUpdates = false;
    rt::Collection ActiveOrders_FileUniqueId;
    rt::Collection ActiveOrders_DataInputNumber;
    rt::Collection ActiveOrders_RTFileUniqueID;
    rt::Collection ActiveOrders_pointvalue;
    std::shared_ptr<GraphUserAnnotation> GraphUserAnnotationBeingDrawn;

    // The chart page's data cluster (not the widget's data).
    using GraphSeriesHost::data;

    // Runs when the window object is created: class code, identity, view flags and fractions.
    void Form_Initialize();

    // One subset of the chart's data buffer from an input column of the page shown, or all of it
    // the missing-value marker.
    void GraphSeries_RefreshColumn(const QString& ColumnName, int16_t subset) override;
    void GraphSeries_RefreshNullColumn(int16_t subset) override;

    // Zoom fitting of the subgraphs to the rows shown, with the zoom stack kept in step
    // (horzscrollpos is not read).
    void zzz_Graph_AdjustZoom(bool SkipXAxisRemakeFlag, bool LastBarInProgressFlag, bool InstrumentChange,
                              bool zoomoutflag, bool addbarflag, int32_t horzscrollpos = 0);
    // Zoom commands: a zoom box applied (by the user or by program), one step back, a stored
    // view re-applied.
    void PEGraph_ZoomIn();
    void GraphZoomOut();
    void zzz_graph_codezoom(double xcoord, double xcoord2, int32_t xrowmin, int32_t xrowmax, bool No_Scroll);

    // Neighbouring members the refresh, set-up and zoom call; LEAST FORMS (Graph_WindowLinks.cpp)
    // until their own code replaces them.
    virtual void Setup_Cursor_Mode();
    virtual void Set_Cursor(double targetdate, int32_t targetrow);
    virtual void zzz_Setup_DataView();
    virtual void zzz_Update_DataView(double cursordate, const QString& ticker);
    virtual void zzz_Graph_UpdateLastPrices(bool force);
    virtual void zzz_Update_Graph_LastPrice(int32_t rtFileId);
    virtual void UpdateFullBar(const QString& ticker, double& dateval, double ServerTime, bool RecalcFlag,
                               int32_t NewDataFlag);
    // Shows the Hide/Unhide Data dialog on this chart (modal).
    virtual void showHideDataDialog();

    // The chart's data buffer handed whole to the graph control (subset s from s x Points).
    const std::vector<float>& graphDataBuffer() const { return GraphDataBuffer; }

    // State of the refresh, zoom and layout (public so that the headless tests can read it).
    float SnapShotFraction = 0.33f;
    float HistoricalFraction = 0.25f;
    float PortfolioFraction = 0.25f;
    bool NoScrollFlag = false;
    bool GraphUpdatingFlag = false;
    double PendingFullBarDate = 0;
    double CodeZoomMinX = 0;
    double CodeZoomMaxX = 0;
    bool CodeZoomNoScroll = false;
    bool MouseScrollFlag = false;
    bool PreHScrollFlag = false;
    double CursorDate = 0;
    int32_t CursorRow = 0;
    int32_t DrawingInProgress = 0;
    bool RubberBandShown = false;
    std::vector<int32_t> DynamicBarPriceIndex;
    std::vector<float> DynamicBarMaxValue;
    std::vector<float> DynamicBarMinValue;

private:
    // The current page's last-bar-in-progress flag.
    bool pageBarInProgress() const;
    // Zoom fitting's steps.
    void fitSubgraphs(int32_t first, int32_t last, int32_t rows);
    void writeAxisScales();
    void recordZoom(const zoomrules::StackFacts& facts);
    zoomrules::View currentView();
    // Per-subgraph running range of one fit (index 0 unused).
    std::vector<float> fitMin_, fitMax_;
    std::vector<bool> fitUsed_;

    // ---- Chart content: new chart set-up and the window's steps of the document's edits
    // (Graph_Window.cpp) ----
public:
    // A new chart of the instruments (instrument-table indexes, page order) at the frequency
    // (current or legacy coding) from the first date (0: none chosen): one page per instrument
    // with its price and volume inputs and series, and the data catalogue. 1 when done.
    int16_t Setup(const std::vector<int32_t>& instcol, double freq, float First_Date_Loaded);
    void setCaption(const QString& caption) override;
    QObject* chartObject() override;
    std::vector<ChartDocument*> otherCharts() override;
    // The document's autosave after an edit: a numbered crash-recovery copy (AutoSave above).
    void AutoSave() override;
    // The main window's menus follow the chart (through the chart frame).
    void menu_update() override;
    bool graphZoomMode() const override;
    void setArrowCursor(int16_t value) override;
    // The last bar of chart page `page` is still being built from real-time ticks.
    bool lastBarInProgress(int32_t page) const override;
    // The program's input box.
    QString InputBox(const QString& label, const QString& caption, const QString& initial, int16_t help) override;

protected:
    // The window's property "GDCTradingAction" (set by the parameter map of a trading node while
    // it picks an input) is the catalogue's GDCTradingAction.
    bool event(QEvent* e) override;

    // ---- Redraw gate, x-axis labels, trend and range colours, period colours
    // (Graph_WindowRedraw.cpp) ----
public:
    // Every redraw of the graph control goes through the chart's redraw gate.
    void SetPEactions(const QString& procedure, int16_t action, int32_t startpoint, int32_t count) override;
    // Partial image resets since the last whole-image action.
    int32_t PartialResetCount() const { return redrawGate_ ? redrawGate_->PartialResetCount() : 0; }
    // The date and time marks of the rows shown: a full pass, or (rowadded non-zero) the appended row.
    virtual void zzz_Graph_Remake_XAxis(int32_t rowadded);
    const XAxisLabels& xAxisLabels() const { return xAxisLabels_; }
    void GraphSeries_RefreshDynamicPointColors(int16_t subset, int16_t linetype, const QString& uniquename) override;
    void GraphSeries_Prediction_Annotate(const QString& uniquename, int16_t PESubgraph, int16_t subset,
                                         int32_t LineColor, int32_t LineColor2, int32_t LineColor3,
                                         GraphSeriesObject& s, int16_t DataClippedFlag) override;
    // The period ranges painted on the control's subsets since the last full refresh.
    const PeriodAnnotations& periodAnnotations() const { return periodAnnotations_; }
    // The training, paper-trading and back-test periods of the prediction or strategy behind a
    // series; none for any other source.
    virtual std::optional<SourcePeriods> seriesSourcePeriods(const GraphSeriesObject& s);

    // RedrawHost: a drawing is being placed in the drawing cursor mode; its rubber band.
    bool placingDrawing() const override;
    bool rubberBandShown() const override { return RubberBandShown; }
    void setRubberBandShown(bool shown) override { RubberBandShown = shown; }
    void toggleRubberBand() override;
    void pumpMessages(const QString& routine) override;

private:
    // The gate of the graph control in use (made at its first use); null without a control.
    RedrawGate* redrawGate();
    std::unique_ptr<RedrawGate> redrawGate_;
    graph::GraphSurface* gateControl_ = nullptr;
    XAxisLabels xAxisLabels_;

    // ---- Modifying chart content and retraining: the wizards and the Modify Data dialog the
    // chart document's modification and retraining run (Graph_WindowModify.cpp) ----
public:
    bool runModifyWizard(ModifyWizardRun& run) override;
    void runModifyDataDialog(const std::shared_ptr<Node>& mergedInstrument) override;
    bool runChartWizard(ChartWizardRun& run) override;
    // WizPred (kind 110) or wiztrd2 (180) in its retraining mode on the node's copies.
    bool runRetrainWizard(int16_t kind, const std::vector<std::shared_ptr<Node>>& copies,
                          const std::vector<bool>& result2, const QString& seriesName) override;

    // ---- The window's steps of the chart's page operations: status caption, repaint, the
    // pages' real-time price positions, the chart's registration on data sources and what the
    // re-creation of data sources reads of the chart (Graph_WindowPageSteps.cpp; the selector
    // bar, layout and recalculation above are steps too) ----
public:
    // The main window's status caption; an empty text hides it.
    void statusCaption(const QString& text) override;
    void repaintWindow() override;
    // Rebuilds the per-page tables below from the pages' data sources and clears every page's
    // bar in progress.
    void zzz_PreSetup_DynamicBars() override;
    // The chart's real-time listener.
    QObject* graphLinkObject() override;
    void setCurrentPageSource(const std::shared_ptr<Node>& source) override;
    // What the re-creation of data sources reads of the chart while it is the current chart
    // (frequency, after-hours setting, file, first date, pages' and other instruments' sources).
    double chartFrequency() const override;
    bool chartAfterHoursFlag() const override;
    QString chartFileName() const override;
    double chartFirstDateLoaded() const override;
    std::vector<std::shared_ptr<Node>> chartFiles() const override;
    std::vector<std::shared_ptr<Node>> chartOtherInstrumentFiles() const override;
    // Per chart page (from 1; entry 0 unused): the real-time file of the page's data source (0:
    // none) and that file's positions of "Open", "High", "Low" and "Close" (0: none), and the
    // server time of the last completed bar applied to the page.
    std::vector<int32_t> PageRTFileUniqueId, PageOpenPriceIndex, PageHighPriceIndex, PageLowPriceIndex,
        PagePriceIndex;
    std::vector<double> PageLastFullBarServerTime;
};

} // namespace corv
