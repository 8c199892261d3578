#include "mainwindow/ChartCalls.h"

#include "chart/GraphSeriesObject.h"
#include "chart/Graph_Window.h"
#include "core/AppContext.h"
#include "core/ui/MessageBox.h"
#include "mainwindow/Mainform.h"
#include "model/Node.h"

#include <algorithm>

namespace corv {

MenuRules::ChartState ChartCalls::menuState(Graph_Window& g)
{
    MenuRules::ChartState s;
    s.Object_Type = g.Object_Type;
    s.GraphFlag = g.GraphFlag;
    s.SnapShotFlag = g.SnapShotFlag;
    s.HistoricalFlag = g.HistoricalFlag;
    s.PortfolioFlag = g.PortfolioFlag;
    s.TickerSelectorBar = g.TickerSelectorBar;
    s.GraphSelections = int16_t(g.GraphSelections.count());
    s.GraphUserAnnotationSelections = g.GraphUserAnnotationSelections.count();
    s.GraphClipBoard = int16_t(g.GraphClipBoard.size());
    s.selectedType = g.GetSelectedType();
    // The fewest value columns among the selected series: 4 with open, high and low columns, 3
    // with high and low, else 1.
    for (const auto& series : g.GraphSelections) {
        const int16_t columns = !series->openname.isEmpty() && !series->highname.isEmpty() && !series->lowname.isEmpty()
                                    ? int16_t(4)
                                    : !series->highname.isEmpty() && !series->lowname.isEmpty() ? int16_t(3) : int16_t(1);
        s.numseries = std::min(s.numseries, columns);
    }
    s.GraphZooms = g.GraphZooms.count();
    return s;
}

void ChartCalls::Setup_Cursor_Mode(Graph_Window& g, bool) { g.Setup_Cursor_Mode(); }
void ChartCalls::Set_Cursor(Graph_Window& g) { g.Set_Cursor(); }
void ChartCalls::GraphZoomOut(Graph_Window& g) { g.GraphZoomOut(); }
void ChartCalls::UnselectAll(Graph_Window& g, bool redraw) { g.UnselectAll(redraw); }
void ChartCalls::Form_Activate(Graph_Window& g) { g.Form_Activate(); }
void ChartCalls::zzz_Graph_Update(Graph_Window& g, bool DataRefreshFlag, bool InstrumentChange,
                                  bool UpdateDataPESubgraph, bool ForceRetrainAllChartPagesFlag,
                                  const QString& recenteventtext)
{
    g.zzz_Graph_Update(DataRefreshFlag, InstrumentChange, UpdateDataPESubgraph, ForceRetrainAllChartPagesFlag,
                       recenteventtext);
}
void ChartCalls::zzz_graph_OBJ_RefreshNames(Graph_Window& g, bool UniqueNameFlag)
{
    g.zzz_graph_OBJ_RefreshNames(UniqueNameFlag);
}
void ChartCalls::markFilesForRefresh(Graph_Window&) {}

bool ChartCalls::TickerChange(Graph_Window& g, const QString& symbol)
{
    return g.TickerChange(symbol);
}

bool ChartCalls::FileOpen(Graph_Window& g, const QString& file, const QString& symbol, bool showFlag,
                          bool notExporting)
{
    return g.FileOpen(file, symbol, showFlag, notExporting);
}

bool ChartCalls::zzz_FileOpenRefresh(Graph_Window& g, const QString& symbol, bool showFlag)
{
    return g.zzz_FileOpenRefresh(symbol, showFlag);
}

bool ChartCalls::DLLExport(Graph_Window&, const QString&, double)
{
    return true;
}

bool ChartCalls::OmegaImportDependency(Graph_Window& g, const QString& dataName, const QString& ticker)
{
    return g.OmegaImportDependency(dataName, ticker);
}

void ChartCalls::EditCut(Graph_Window& g) { g.EditCut(); }
void ChartCalls::EditCopy(Graph_Window& g) { g.EditCopy(); }
void ChartCalls::EditPaste(Graph_Window& g) { g.EditPaste(); }
void ChartCalls::EditDelete(Graph_Window& g) { g.EditDelete(); }
void ChartCalls::EditRename(Graph_Window& g, bool chartFlag) { g.EditRename(chartFlag); }
void ChartCalls::EditModify(Graph_Window& g, bool chartFlag) { g.EditModify(chartFlag); }

bool ChartCalls::FileSave(Graph_Window& g, const QString& fileName)
{
    QString file = fileName;
    return g.FileSave(file, false);
}

bool ChartCalls::Form_QueryUnload(Graph_Window& g, Mainform&)
{
    return g.Form_QueryUnload();
}

bool ChartCalls::firstSourceSavesDataValues(Graph_Window&)
{
    return false;
}

void ChartCalls::PrintImage(Graph_Window& g)
{
    g.PrintImage();
}

void ChartCalls::Add(Graph_Window&, const rt::Variant&, bool, int16_t, int32_t, float, bool, bool) {}

void ChartCalls::Panel_Resize(Graph_Window& g) { g.Panel_Resize(); }
void ChartCalls::setGraphFlagJustSet(Graph_Window& g, bool set) { g.GraphFlagJustSet = set ? -1 : 0; }
void ChartCalls::Repaint(Graph_Window& g)
{
    g.repaint();
}
void ChartCalls::zzz_Setup_DataView(Graph_Window& g) { g.zzz_Setup_DataView(); }
void ChartCalls::zzz_Update_SnapShotView(Graph_Window&) {}
void ChartCalls::zzz_Update_HistoricalView(Graph_Window&) {}
void ChartCalls::zzz_Update_PortfolioView(Graph_Window&, const QString&) {}
bool ChartCalls::zzz_Graph_UpdateData(Graph_Window& g, bool, bool ForceRetrainAllChartPagesFlag,
                                      const QString& recenteventtext, const QString& ticker, bool RecalcFlag)
{
    return g.zzz_Graph_UpdateData(ForceRetrainAllChartPagesFlag, recenteventtext, ticker, RecalcFlag);
}
void ChartCalls::FullScreen(Graph_Window& g) { g.FullScreen(); }

void ChartCalls::zzz_addremovechartpages(Graph_Window& g, const rt::Collection& InstObjsToAdd)
{
    // The scan's instruments (instrument-table numbers, or instrument nodes) become the pages.
    std::vector<ChartPageEntry> pages;
    for (const rt::Variant& v : InstObjsToAdd) {
        ChartPageEntry e;
        if (v.isObject())
            e.node = v.objectAs<Node>();
        else
            e.inst = v.toLong();
        pages.push_back(std::move(e));
    }
    g.zzz_addremovechartpages(pages, true, false);
}

void ChartCalls::ExportImage(Graph_Window& g, int16_t bitmapflag, int32_t x, int32_t y, const QString& FileName)
{
    g.ExportImage(bitmapflag, x, y, FileName);
}

void ChartCalls::ExportView(Graph_Window& g, int16_t ExportType, int16_t separator, const QString& FileName)
{
    g.ExportView(ExportType, separator, FileName);
}

ChartCalls& chartCalls()
{
    return AppContext::current().serviceOr<ChartCalls>([] { return std::make_shared<ChartCalls>(); });
}

} // namespace corv
