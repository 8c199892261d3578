#pragma once
// The chart window.
//
// Minimal form used by the start-up: the TradeStation import dependency is never found. The
// chart document (property array, chart file, autosave, export and printing) is the group of
// members at the end of the class.

#include "chart/GraphSeriesHost.h"
#include "core/rt/VArray.h"
#include "core/ui/Guarded.h"

#include <QString>
#include <QStringList>
#include <QWidget>

#include <cstdint>
#include <memory>
#include <vector>

class QComboBox;
class QIODevice;
class QPrinter;

namespace corv {

namespace viewexport {
class LinePrinter;
}
class Archivable;
class GraphControl;
class GraphUserAnnotation;
class Node;

// The chart state and members its series, subgraph and zoom objects use come from
// GraphSeriesHost.
class Graph_Window : public ui::Guarded<QWidget>, public GraphSeriesHost {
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

    // ---- Chart document: property array, chart file, autosave, export and printing ----
    // (Graph_WindowProps.cpp, Graph_WindowFile.cpp, ChartAutosave.cpp, ChartExport.cpp)

    // The chart's property array (class 50, version 1.8): the chart's own fields inline and every
    // child object (data clusters with the node graph behind them, autosave objects, data
    // sources, series, zoom entries, subgraphs, drawings and the custom-indicator templates the
    // chart uses) as a nested property array of its class. Empties AutoSaveCollection and the
    // template queue.
    void Getpropertyarray(rt::VArray& props);
    // Rebuilds the chart from a property array of any version 1 to 1.8 into this empty window:
    // fields, the object graph through the archiving passes, templates, data-source links, the
    // derived state and the live-trading questions. Reports failure through ObjectModule's
    // MakeFile_Abort_Flag; the caller discards a window whose rebuild failed.
    void Setpropertyarray(const rt::VArray& props);

    // Writes the chart to `file` (empty: GraphFileName, written back into the argument); with
    // AutoSaveFlag the chart's name, file and autosave copy are left alone. True when written.
    bool FileSave(QString& file, bool AutoSaveFlag);
    // Deletes an autosave copy: `path`, or the chart's own copy when it is empty.
    void KillAutoSavedFile(const QString& path = {});
    // The last steps of an open: the page of a requested ticker, then show or recalculate.
    bool zzz_FileOpenRefresh(const QString& targetsymbol, bool showgraphwindow);

    // A crash-recovery copy (see ChartAutosave.cpp); `objects` are saved with it.
    void AutoSave(std::vector<std::shared_ptr<Archivable>>* objects, const QString& path,
                  bool LastAutoSaveTimeIgnore);
    void AutoSaveTrading();
    // 0 without unsaved changes, else the answer: 6 Yes (saved), 7 No, 2 Cancel.
    int32_t SaveChangesPrompt(int32_t btns = 0, bool WorkSpaceSave = false);

    // The chart's picture to a file or the clipboard; to the printer.
    void ExportImage(int16_t bitmapflag, int32_t x, int32_t y, const QString& FileName);
    // Prints on `printer` (null: the default printer); the caller has set it up.
    void PrintImage(QPrinter* printer = nullptr);

    // Fields of the chart's property array (those above in this class are its too).
    int16_t Category = 0;
    int32_t grid_color = 11776947;
    int32_t price_color = 0;
    int32_t volume_color = 0;
    bool xaxisgridflag = false;
    bool yaxisgridflag = false;
    int32_t datanumber = 1;
    int16_t FirstDateLoadedFlag = 0;
    int16_t LastDateLoadedFlag = 0;
    double LastDateLoaded = 0;
    int16_t GraphFlag = -1;
    int16_t SnapShotFlag = 0;
    int16_t HistoricalFlag = 0;
    int16_t PortfolioFlag = 0;
    std::vector<int16_t> InputSubgraphs;
    // Objects saved with the chart (a wizard left open); emptied by every save.
    std::vector<std::shared_ptr<Archivable>> AutoSaveCollection;
    // The chart's data sources, one per chart page in page order; the shown page's data source;
    // the alert inputs of the shown page; the user's drawings; the graph-control axis of each
    // entry of InputSubgraphs (0 until the next refresh assigns it).
    rt::KeyedList<std::shared_ptr<Node>> Files;
    std::shared_ptr<Node> file_pnt;
    int16_t AlertCount = 0;
    rt::KeyedList<std::shared_ptr<GraphUserAnnotation>> UserAnnotations;
    std::vector<int16_t> InputPESubgraphs;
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

    // Document state.
    bool ChangesMade = false;
    bool ChangesMadeBrokerageFills = false;
    bool GraphLoaded = false;
    double MinInstrumentFrequency = 0;
    // The graph control (as a widget; GraphSeriesHost::pesgraph1 is the same control) and the
    // selector bar's symbol and name boxes.
    GraphControl* pesgraph1 = nullptr;
    QComboBox* Combo1 = nullptr;
    QComboBox* Combo2 = nullptr;
    // The tooltip timer's enabled state (the query-unload disables it, a cancelled prompt
    // enables it again).
    bool ToolTipTimerEnabled = true;

private:
    int16_t ChartTypeCode = 1;
    int16_t SubgraphCount = 0;
    float SnapShotProportion = 0.33f;
    float HistoricalProportion = 0.25f;
    float PortfolioProportion = 0.25f;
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
    // The time-zone walk over the chart's graph (the intraday time values of the chart itself are
    // not shifted yet); true when a node shifted something.
    bool OBJ_TimeZoneChange(double UserTimeZoneDiff, int32_t UserTimeZoneIdCount, bool opening);
    // End of the chart document's members.
};

} // namespace corv
