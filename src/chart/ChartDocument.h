#pragma once
// The chart document: what a chart holds and the rules by which its content changes, apart from
// the window that shows it (plain class, no widgets; tested headless).
//
//   - chart pages: one data-source node (Files) and one data cluster (DataClusters) per page,
//     every page with the same inputs in the same order;
//   - adding the outputs of a node to every page as one new series (Add), and the new chart's
//     price and volume series (SetupPages);
//   - subgraph slots: the subgraph of every series, drawing and page input, opened and closed
//     together (ChartContentSlots.cpp);
//   - deleting series and drawings after their checks (ChartContentDelete.cpp);
//   - the chart clipboard of node copies (ChartContentClipboard.cpp);
//   - formatting and renaming, and the name refresh that carries a name change into every page,
//     the catalogue and the series (ChartContentFormat.cpp);
//   - the chart data catalogue offered to wizards (ChartCatalogue*.cpp).
//
// The window (Graph_Window) derives from it and supplies the steps that belong to the window:
// the full refresh, autosave, the main window's menu state, the graph control's cursor, the
// spreadsheet views. Here they are quiet virtual members.
//
// Flags held as 16-bit integers are -1 for true and 0 for false. Collections are 1-based.

#include "chart/GraphSeriesHost.h"
#include "core/rt/KeyedList.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

class QObject;

namespace corv {

class GraphUserAnnotation;

// The page item of a catalogue entry: one output reference, or for the group kinds 1 and 2 a
// list of references of that page; neither while the page is not filled yet (the -1 mark).
struct CatalogueItem {
    std::shared_ptr<OutputObject> ref;
    std::vector<std::shared_ptr<OutputObject>> group;
    bool isGroup = false;

    bool unfilled() const { return !isGroup && !ref; }
    // The reference a test of the item reads: the group's first member for a group.
    const std::shared_ptr<OutputObject>& first() const;
};
// The page items of one entry, page p at index p - 1.
using CataloguePages = std::vector<CatalogueItem>;

// What the catalogue offers a wizard: parallel lists, one element per offered entry.
struct DataCollection {
    QStringList datanames;
    std::vector<CataloguePages> dataoutobjs;
    std::vector<int16_t> datasubgraphs;
    std::vector<int16_t> datastyles;
};

// The arguments of Add besides the outputs. Subgraph comes back as the subgraph the series went
// to. The trend and range settings of `colouring` are taken only when given.
struct ChartAddArgs {
    int16_t formatflag = 0;
    int16_t style = 4;
    int32_t color = 0;
    float Subgraph = 0;
    int16_t UniqueNameFlag = 0;
    bool SkipAutoSave = false;
    bool trendGiven = false;
    bool rangeGiven = false;
    SeriesColouring colouring;
};

// The format settings of EditFormat; an argument not given leaves its field as it is.
struct ChartFormatArgs {
    std::optional<int32_t> color;
    std::optional<int16_t> style;
    std::optional<int16_t> width;
    std::optional<bool> increasedecreaseflag;
    std::optional<int32_t> increasecolor;
    std::optional<int32_t> decreasecolor;
    std::optional<bool> upperlowerflag;
    std::optional<int32_t> uppercolor;
    std::optional<int32_t> lowercolor;
    std::optional<float> uppervalue;
    std::optional<float> lowervalue;
    std::optional<bool> IncreaseDecreaseGradientFlag;
    std::optional<int32_t> IncreaseDecreaseGradientBars;
    std::optional<bool> UpperLowerGradientFlag;
    std::optional<int32_t> UpperLowerGradientBars;
};

// One entry of the chart clipboard: the series' input references on every page (page lists in
// page order, each main, high, low, open, extra columns) and its look: line type, colour and the
// trend and range colours and values (the gradients are not carried).
struct ChartClipEntry {
    std::vector<std::vector<std::shared_ptr<OutputObject>>> pages;
    int16_t DesiredLineType = 0;
    int32_t LineColor = 0;
    SeriesColouring colouring;
};

// An element of the page list of zzz_addremovechartpages: an instrument number (an index into the
// instrument table; node null) or a data-source node of the chart's Files.
struct ChartPageEntry {
    int32_t inst = 0;
    std::shared_ptr<Node> node;
};

class ChartDocument : public GraphSeriesHost {
public:
    ChartDocument();
    ~ChartDocument() override;

    // ---- Chart content: pages, subgraph bookkeeping, drawings, clipboard -------------------
    QString GraphName;
    bool ChangesMade = false;
    double frequency = 0;
    int16_t AfterHoursFlag = 0;
    int16_t Category = 0;
    int32_t price_color = 0;
    int32_t volume_color = 0;
    int32_t grid_color = 11776947; // light grey
    bool xaxisgridflag = false;
    bool yaxisgridflag = false;
    double FirstDateLoaded = 0;
    int16_t FirstDateLoadedFlag = 0;
    // The chart's kind code: 1 for every chart; the chart file carries it through.
    int16_t GraphKind = 1;
    // The smallest frequency the chart's instruments have data for (frequency value).
    double ChartMinFrequency = 0;
    // One data-source node per chart page, parallel to DataClusters.
    rt::KeyedList<std::shared_ptr<Node>> Files;
    int32_t datanumber = 0;
    int16_t NumberSubGraphs = 0;
    // Per input position of the pages' clusters: the subgraph of the input's series, and its
    // graph-control axis (0 until laid out).
    rt::KeyedList<int16_t> InputSubGraphs;
    rt::KeyedList<int16_t> InputPESubGraphs;
    // Per subgraph slot (index 1..NumberSubGraphs; 0 unused): the slot shows a visible series.
    std::vector<int16_t> VisibleSubGraphs;
    rt::KeyedList<std::shared_ptr<GraphUserAnnotation>> UserAnnotations;
    rt::KeyedList<std::shared_ptr<GraphUserAnnotation>> GraphUserAnnotationSelections;
    int32_t MouseOverDrawingIndex = 0;
    int16_t AlertCount = 0;
    bool GraphLoaded = false;
    // The real-time data sources of other instruments the chart is registered on.
    rt::KeyedList<std::shared_ptr<Node>> OtherInstrumentFiles;
    // The chart clipboard: copies of series, in memory (not the system clipboard).
    std::vector<ChartClipEntry> GraphClipBoard;

    // ---- Chart data catalogue (entries 1..GDCCount; index 0 unused) -----------------------
    int16_t GDCCapacity = 0;
    int16_t GDCCount = 0;
    int16_t GDCNumInst = 0;
    // [page][entry]: identity of the delivering node and its output number, -1 for none.
    std::vector<std::vector<int32_t>> GDCSourceIds;
    std::vector<std::vector<int32_t>> GDCSourceOutNums;
    std::vector<QString> GDCNames;
    std::vector<QString> GDCOutputNames;
    std::vector<int16_t> GDCStyles;
    std::vector<int16_t> GDCSubgraphs;
    std::vector<int16_t> GDCParentIndexes;
    std::vector<int16_t> GDCClassifications;
    std::vector<int16_t> GDCKinds;
    // Entry e at index e - 1.
    std::vector<CataloguePages> GDCOutObjs;
    // Set by a wizard before GetDataCollection and back to neutral after it.
    int16_t GDCUseFuturePrediction = 0;
    bool GDCCircularInputCheck = false;
    int32_t GDCCircularTradingInputCheck = 0;
    std::vector<int32_t> GDCCircularUniqueIds;
    int16_t GDCTradingAction = 0;
    // The running wizard's own new inputs: one list per input, holding one reference for every
    // page or one per page. Empty when not set.
    std::optional<std::vector<std::vector<std::shared_ptr<OutputObject>>>> wizardinputcollection;

    // ---- New chart -------------------------------------------------------------------------
    // The program-wide default colours and grid flags, as a new chart or an applied template
    // takes them.
    void takeDefaultLook();
    // Chart pages for the data sources in page order, with their price and volume inputs and
    // series and the catalogue; the fields a new chart takes are set by the caller first.
    void SetupPages(const std::vector<std::shared_ptr<Node>>& files);

    // ---- Adding outputs ------------------------------------------------------------------
    void Add(const SeriesOutputs& outobjs, ChartAddArgs& args);
    // The series host's form (a series copied to this chart): trend and range given.
    void Add(const SeriesOutputs& outobjs, int16_t formatflag, int16_t style, int32_t color, float subgraph,
             int16_t UniqueNameFlag, int16_t SkipAutoSave, const SeriesColouring& colouring) override;
    void zz_AddGraphLine(int16_t formatflag, float& Subgraph, int16_t style, int32_t color,
                         const QStringList& SeriesName, const QStringList& SeriesUniqueName,
                         const ChartAddArgs& options);

    // ---- Subgraph moves and slots --------------------------------------------------------
    void zz_ChangeGraphLineSubgraph(const QString& uniquename, int16_t gridcount, int16_t newsubgraph);
    void zz_ChangeGraphLinePESubgraph(const QString& uniquename, int16_t gridcount, int16_t newPEsubgraph);
    void zz_RemoveGraphLineSubgraph(const QString& uniquename, int16_t gridcount);
    void zzz_Add_Remove_Subgraphs(int16_t subgraph, int16_t shiftamount);
    std::vector<std::shared_ptr<GraphSubgraphObject>> GetVisibleSubGraphObjs() const;

    // ---- Deleting ------------------------------------------------------------------------
    void EditDelete();
    void zz_RemoveGraphLine(const QString& uniquename);

    // ---- Clipboard -----------------------------------------------------------------------
    void EditCopy();
    void EditCut();
    void EditPaste();

    // ---- Formatting and renaming ---------------------------------------------------------
    void EditFormat(const ChartFormatArgs& args);
    void EditRename(bool chartflag);
    bool EditRenameSelected(QString& name);
    void zzz_graph_OBJ_RefreshNames(bool UniqueNameFlag);
    // -1 unless exactly one series is selected, else the type of its main input's source.
    int16_t GetSelectedType() const;

    // ---- Node-protocol answers -----------------------------------------------------------
    // The last time-zone change id the chart applied.
    int32_t LastUserTimeZoneIdCount = 0;
    // A change of the user's time zone by UserTimeZoneDiff days: the pages' nodes, the zoom
    // ranges of an intraday chart and the alerts and orders window follow, once per change id.
    // True when a node of some page shifted its time values.
    bool OBJ_TimeZoneChange(double UserTimeZoneDiff, int32_t UserTimeZoneIdCount, bool ChartOpenFlag = false);
    // A data-file collection walk through the pages' data sources and the shown page's nodes.
    void OBJ_FileCollect(int32_t LocalFileCollectIDCount);
    void zzz_Revise_OtherInstrumentDataCollection();

    // ---- Chart data catalogue ------------------------------------------------------------
    // Rebuilds the catalogue from the pages (virtual so that a window test can see the call).
    virtual void GetDataCollection_Init();
    DataCollection GetDataCollection(int16_t GraphPatternsFlag);
    std::vector<std::shared_ptr<OutputObject>> GetDateCollection(int16_t dependency_flag);
    void zzz_GDCNewInst(int32_t inst);
    void zzz_GDCAdd(int32_t inst, const std::shared_ptr<OutputObject>& outobj, const QString& name, int16_t Subgraph,
                    int32_t sourceid, int16_t sourceobjecttype, int32_t sourceoutnum, int16_t classification,
                    int16_t parentindex);
    void zzz_GDCFillEmpty(int16_t startindex, int16_t dependency_flag);
    void zzz_GDCRefreshNames(int32_t refreshnameid);
    void zzz_GDCPriceExpand(int16_t dependency_flag);
    void zzz_GDCTradingExpand(int16_t f);
    void zzz_GDC2_AddGraphLine(int16_t j);
    void zzz_GDC2_RemoveGraphLine(const QString& uniquename, int16_t gridcount);
    void zzz_GDC2_Modified_Source(int32_t gdcsourceid1);
    void zzz_GDC2_AddWizardInputs(int16_t parentindex);
    void zzz_GDC2_RemoveWizardInputs();
    void zzz_GDC2_RemoveObj(int16_t e);

    // ---- Chart pages added and removed, retraining, strategy extra columns ---------------
    // Numbers of the pages shown most recently (Integers), most recent first.
    rt::Collection RecentChartPages;
    int16_t PortfolioFlag = 0; // the portfolio view is shown (-1)
    bool LoadAllChartPagesFlag = false;
    // Unique ids of the strategies with active orders (empty: none).
    rt::Collection ActiveOrders_StrategyUniqueID;
    bool UnloadingFlag = false;
    bool RetrainRebacktestDoneFlag = false;
    // Brings the chart's pages into line with the list: a page for every listed instrument that
    // has none (a transposed copy of page 1), every unlisted page removed (never the last).
    void zzz_addremovechartpages(const std::vector<ChartPageEntry>& InstObjsToAdd, bool ScanningFlag,
                                 bool ScanDoNotRefreshDataFlag);
    // Retrains and re-back-tests the chart's predictions and strategies whose data changed; True
    // when it went ahead.
    virtual bool zzz_retrain_rebacktest(bool ask_user_flag, bool all_chart_pages_flag, const QString& event_text,
                                        int16_t optimize_choice, bool include_predictions_flag);
    // Brings a strategy series' input columns in step with its strategy's outputs on every page.
    void zzz_AddTradingObjColumns(GraphSeriesObject& s);
    // Window and program steps of the page operations (quiet or the program's own here).
    virtual std::shared_ptr<Node> pageDataSource(int32_t inst);
    virtual void zzz_combosetup(bool refresh);
    virtual void Panel_Resize();
    virtual void zzz_PreSetup_DynamicBars();
    virtual bool zzz_Graph_UpdateData(bool ForceRetrainAllChartPagesFlag, const QString& recenteventtext,
                                      const QString& ticker, bool RecalcFlag);
    virtual void statusCaption(const QString& text);
    virtual void repaintWindow();
    // The retraining run of the prediction wizard (kind 110) or the trading-strategy wizard (180)
    // on the node's copies, pages marked in result2; False when it ended without a result.
    virtual bool runRetrainWizard(int16_t kind, const std::vector<std::shared_ptr<Node>>& copies,
                                  const std::vector<bool>& result2, const QString& seriesName);

    // ---- Steps the window supplies (quiet here) ------------------------------------------
    virtual void zzz_Graph_Update(bool DataRefreshFlag, bool InstrumentChange, bool UpdateDataPESubgraph,
                                  bool ForceRetrainAllChartPagesFlag, const QString& recenteventtext);
    virtual void AutoSave();
    virtual void menu_update();
    virtual void zzz_AxesProportions_Update();
    // The graph control's zoom mode is on.
    virtual bool graphZoomMode() const;
    virtual void setArrowCursor(int16_t value);
    virtual void setAllowDataHotSpots(bool value);
    virtual void zzz_Update_DataView_Colors(const QString& uniquename);
    // The chart page's last bar is still being built from real-time ticks.
    virtual bool lastBarInProgress(int32_t page) const;
    // The order book's net open shares and open-orders flag of a strategy.
    virtual void GetActiveSharesAndOrderFlag(int32_t strategyUniqueId, int32_t& shares, int16_t& ordersFlag);
    // The rename box: the entered text, empty for Cancel.
    virtual QString InputBox(const QString& label, const QString& caption, const QString& initial, int16_t help);
    // The window's caption follows the chart name.
    virtual void setCaption(const QString& caption);
    // The window as the program's current chart and as the chart registered on data sources
    // (none for a document without a window).
    virtual QObject* chartObject();
    // Other chart documents whose clipboards a copy empties (the open chart windows).
    virtual std::vector<ChartDocument*> otherCharts();

    // Per graph-control subset (from 0): the training (optimisation) and paper-trading (test)
    // ranges painted on it and their colours, 0 for none (sized by the series set-up, filled by
    // the period colouring).
    std::vector<int32_t> AnnotOptimizationColor, AnnotOptimizationStartRow, AnnotOptimizationEndRow;
    std::vector<int32_t> AnnotTestSetColor, AnnotTestSetStartRow, AnnotTestSetEndRow;

private:
    // Name snapshot of the last name refresh.
    QStringList RefreshNames_OldNames;
    QStringList RefreshNames_OldUniqueNames;

    // Catalogue helpers.
    void resizeCatalogue(int16_t capacity);
    // Entry `to` takes every per-entry value and both page tables' values of entry `from`.
    void copyEntry(int16_t to, int16_t from);
    void putItem(int16_t entry, int32_t page, CatalogueItem item);
    // Withholding tests of GetDataCollection, by the entry's kind and its duplicate names.
    bool offeredByKind(int16_t i, int16_t GraphPatternsFlag) const;
    bool duplicateName(int16_t i, const DataCollection& out, const std::vector<int32_t>& S) const;
    bool circularInput(int16_t i, const std::vector<std::vector<int32_t>>& L) const;
    std::vector<std::vector<int32_t>> circularLists() const;
    // Pass 1 of the trading expansion: the group of entry e, when it is a trading node's output 1.
    void makeTradingGroup(int16_t e, int16_t f, int16_t N, int32_t P);
    bool keepsTradingEntry(int16_t e) const;
    // Delete helpers.
    bool zzz_IsDeleteOk(const QString& uniquename, int16_t count);
    bool zzz_IsOnlyGraphedOnce(const QString& uniquename, int16_t count) const;
    void deleteSeries();
    void deleteDrawings();
    bool deleteStrategyAllowed(GraphSeriesObject& s);
    void removeSeriesEverywhere(GraphSeriesObject& s);
    // Paste helper: the outputs of one clip entry's page list over duplicated nodes.
    std::vector<std::shared_ptr<OutputObject>> pastePage(const std::vector<std::shared_ptr<OutputObject>>& p,
                                                         bool notLast, const QString& suffix);
    // Page helpers: a new page's strategies listed, a removed page's alerts and orders dropped.
    void listStrategies(const datacluster& dc, const QString& symbol);
    void removePageOrders(int32_t page, const QString& symbol);
    // Format helper: the colour field a colour goes to.
    void applyColour(GraphSeriesObject& s, int32_t colour);

    // ---- Modifying chart content (ChartContentModify.cpp) --------------------------------
public:
    // The tool that reopens on a chart item of one type, and what the chart does around it.
    struct ModifyTool {
        int16_t type = 0;
        // The wizard window's name and caption.
        const char* form = "";
        const char* caption = "";
        // The frame takes WizardPanel 0 to lastPanel.
        int16_t lastPanel = 0;
        // Each page's object is the input at the selected input's position (else the input with
        // the selected series' unique name).
        bool byInputPosition = false;
        // result4 holds the selected series' name.
        bool nameInResult4 = false;
        // The wizard's Options button is handed to the frame.
        bool optionsButton = false;
        bool nameRefreshFlag = false;
        const char* recentEventText = "";
    };
    // The row of a wizard tool (types 100, 110, 180 and 250); null for any other type.
    static const ModifyTool* modifyTool(int16_t type);
    // One wizard run the modification asks of the window: the frame's fields.
    struct ModifyWizardRun {
        const ModifyTool* tool = nullptr;
        // One object per chart page, in page order.
        std::vector<std::shared_ptr<Node>> Result;
        QString result4;
        bool OPTIONBUTTONFLAG = false;
    };
    // The chart wizard's run: the chart's data sources keyed by symbol and the chart's
    // frequency; when finished, the chosen instruments.
    struct ChartWizardRun {
        rt::KeyedList<std::shared_ptr<Node>> Result;
        double result2 = 0;
        std::vector<ChartPageEntry> chosen;
    };
    // Reopens the tool that made the selected item (chartflag False) or the chart wizard on the
    // chart's instruments (True), and brings the chart up to date after a finished run.
    void EditModify(bool chartflag);
    void zzz_EditModify_Graph();
    // The window's runs of the tools: true when the wizard was finished. Here nothing runs and
    // every run counts as cancelled.
    virtual bool runModifyWizard(ModifyWizardRun& run);
    virtual void runModifyDataDialog(const std::shared_ptr<Node>& mergedInstrument);
    virtual bool runChartWizard(ChartWizardRun& run);

private:
    // Each page's object behind the selected input (see ModifyTool::byInputPosition).
    std::vector<std::shared_ptr<Node>> modifyObjects(const QString& uniquename, bool byInputPosition) const;
    void modifyItem(const ModifyTool& tool, const GraphSeriesObject& selected);
    void modifyFinish(const ModifyTool& tool, const std::vector<std::shared_ptr<Node>>& objects);
    void modifyStrategyFinish(const std::vector<std::shared_ptr<Node>>& objects);
    void modifyPriceSeries(const QString& uniquename);
    void removeModifiedAlerts(const std::vector<std::shared_ptr<Node>>& objects);

    // ---- The chart's registration on data sources for real-time updates -----------------
public:
    // What the chart registers on its pages' data sources and on the real-time data sources of
    // other instruments (AddGraphLink / RemoveGraphLink): its real-time listener; the chart
    // object itself here.
    virtual QObject* graphLinkObject();
    // The shown page's data source follows the page operation's change of the shown page (null
    // while no page is shown); the window keeps it as file_pnt.
    virtual void setCurrentPageSource(const std::shared_ptr<Node>& source);
};

} // namespace corv
