#pragma once
// What the main window calls on its chart windows.
//
// The frame reaches a chart window's members by name (cursor set-up, zoom out, refresh, the
// TradeStation requests, the Edit commands). They are collected here as one service of the
// AppContext, so that the chart subsystem installs its chart windows' own members and tests
// install a recording stand-in.
//
// The default service forwards to the chart window's own members where they exist (cursor
// set-up, zoom out, refresh, recalculation, page change, save, layout, full screen, cut, copy,
// paste, delete, rename, modify) and reads the menu state from the chart's selection, clipboard
// and zooms. LEAST FORM for the rest: it answers the TradeStation export as served, and does
// nothing for Add and the spreadsheet views, which come with the wizards and the views.

#include "core/rt/KeyedList.h"
#include "core/rt/Variant.h"
#include "mainwindow/MenuRules.h"

#include <QString>

namespace corv {

class Graph_Window;
class Mainform;

class ChartCalls {
public:
    virtual ~ChartCalls() = default;

    // The chart as the menu update reads it.
    virtual MenuRules::ChartState menuState(Graph_Window& g);

    virtual void Setup_Cursor_Mode(Graph_Window& g, bool redraw);
    virtual void Set_Cursor(Graph_Window& g);
    // Undoes the chart's last zoom; the chart ends it by switching the cursor mode back (mode 4).
    virtual void GraphZoomOut(Graph_Window& g);
    virtual void UnselectAll(Graph_Window& g, bool redraw);
    virtual void Form_Activate(Graph_Window& g);
    virtual void zzz_Graph_Update(Graph_Window& g, bool DataRefreshFlag, bool InstrumentChange,
                                  bool UpdateDataPESubgraph, bool ForceRetrainAllChartPagesFlag,
                                  const QString& recenteventtext);
    virtual void zzz_graph_OBJ_RefreshNames(Graph_Window& g, bool UniqueNameFlag);
    // Raises NeedsRefreshing on the data cluster of every object of the chart's Files.
    virtual void markFilesForRefresh(Graph_Window& g);

    // Opens a chart file into the new window g (the chart window's FileOpen).
    virtual bool FileOpen(Graph_Window& g, const QString& file, const QString& symbol, bool showFlag,
                          bool notExporting);
    virtual bool TickerChange(Graph_Window& g, const QString& symbol);
    virtual bool zzz_FileOpenRefresh(Graph_Window& g, const QString& symbol, bool showFlag);
    virtual bool DLLExport(Graph_Window& g, const QString& dataName, double date);
    virtual bool OmegaImportDependency(Graph_Window& g, const QString& dataName, const QString& ticker);

    virtual void EditCut(Graph_Window& g);
    virtual void EditCopy(Graph_Window& g);
    virtual void EditPaste(Graph_Window& g);
    virtual void EditDelete(Graph_Window& g);
    virtual void EditRename(Graph_Window& g, bool chartFlag);
    virtual void EditModify(Graph_Window& g, bool chartFlag);
    // Writes the chart (the chart window's FileSave without the auto-save flag): to its own
    // file when `fileName` is empty.
    virtual bool FileSave(Graph_Window& g, const QString& fileName);
    // The chart window's close checks (its query-unload). LEAST FORM until the chart window
    // runs its own: the current workspace's save question, then the chart's save question
    // (Yes and No); false when either is cancelled.
    virtual bool Form_QueryUnload(Graph_Window& g, Mainform& main);
    // The chart's first data source keeps its data values inside the chart file; false when the
    // chart has none or it cannot be asked. LEAST FORM: the chart keeps no data-source objects
    // yet, so the answer is false.
    virtual bool firstSourceSavesDataValues(Graph_Window& g);
    // Sends the chart's picture to the printer (the chart window's PrintImage).
    virtual void PrintImage(Graph_Window& g);
    // Adds the outputs of `outobjs` (a collection of output references) as series.
    virtual void Add(Graph_Window& g, const rt::Variant& outobjs, bool formatflag, int16_t style, int32_t color,
                     float subgraph, bool UniqueNameFlag, bool SkipAutoSave);

    // --- The View commands' calls: layout, views, full screen and the redraw.
    // LEAST FORM: the chart window's panel layout, spreadsheet views, data recalculation and
    // full-screen view come with the chart subsystem; until then these do nothing (data
    // unchanged), and Repaint repaints the chart window's widget.
    virtual void Panel_Resize(Graph_Window& g);
    // The chart view has just been turned on: the next layout rebuilds the graph's whole image.
    virtual void setGraphFlagJustSet(Graph_Window& g, bool justSet);
    virtual void Repaint(Graph_Window& g);
    virtual void zzz_Setup_DataView(Graph_Window& g);
    virtual void zzz_Update_SnapShotView(Graph_Window& g);
    virtual void zzz_Update_HistoricalView(Graph_Window& g);
    virtual void zzz_Update_PortfolioView(Graph_Window& g, const QString& ticker);
    virtual bool zzz_Graph_UpdateData(Graph_Window& g, bool InstrumentChange, bool ForceRetrain,
                                      const QString& eventText, const QString& ticker, bool recalculate);
    // Shows the chart in the graph control's maximised view; returns when that view is closed.
    virtual void FullScreen(Graph_Window& g);

    // --- The Scan Ticker Symbols and Export Chart/Data commands' calls.
    // Makes the chart's pages those of the instruments (a collection of instrument-table indexes
    // or instrument nodes): the chart's page operation in scan mode, with the chart's data
    // recalculated afterwards.
    virtual void zzz_addremovechartpages(Graph_Window& g, const rt::Collection& InstObjsToAdd);
    // The chart's picture (the chart window's ExportImage) and a spreadsheet view as text (its
    // ExportView, which opens and closes the file itself).
    virtual void ExportImage(Graph_Window& g, int16_t bitmapflag, int32_t x, int32_t y, const QString& FileName);
    virtual void ExportView(Graph_Window& g, int16_t ExportType, int16_t separator, const QString& FileName);
};

// The service of the current AppContext (the default one when none is installed).
ChartCalls& chartCalls();

} // namespace corv
