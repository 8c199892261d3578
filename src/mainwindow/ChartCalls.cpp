#include "mainwindow/ChartCalls.h"

#include "chart/Graph_Window.h"
#include "core/AppContext.h"
#include "core/ui/MessageBox.h"
#include "mainwindow/Mainform.h"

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
    s.GraphSelections = g.GraphSelectionsCount;
    s.GraphUserAnnotationSelections = g.GraphUserAnnotationSelectionsCount;
    s.GraphClipBoard = g.GraphClipBoardCount;
    s.selectedType = g.GraphSelectionsCount == 1 ? g.SelectedType : int16_t(-1);
    s.numseries = g.SelectedNumColumns;
    s.GraphZooms = g.GraphZoomsCount;
    return s;
}

void ChartCalls::Setup_Cursor_Mode(Graph_Window&, bool) {}
void ChartCalls::Set_Cursor(Graph_Window&) {}
void ChartCalls::GraphZoomOut(Graph_Window&) {}
void ChartCalls::UnselectAll(Graph_Window&, bool) {}
void ChartCalls::Form_Activate(Graph_Window&) {}
void ChartCalls::zzz_Graph_Update(Graph_Window&, bool, bool, bool, bool, const QString&) {}
void ChartCalls::markFilesForRefresh(Graph_Window&) {}

bool ChartCalls::TickerChange(Graph_Window&, const QString&)
{
    return true;
}

bool ChartCalls::FileOpen(Graph_Window& g, const QString& file, const QString& symbol, bool showFlag,
                          bool notExporting)
{
    return g.FileOpen(file, symbol, showFlag, notExporting);
}

bool ChartCalls::zzz_FileOpenRefresh(Graph_Window&, const QString&, bool)
{
    return true;
}

bool ChartCalls::DLLExport(Graph_Window&, const QString&, double)
{
    return true;
}

bool ChartCalls::OmegaImportDependency(Graph_Window& g, const QString& dataName, const QString& ticker)
{
    return g.OmegaImportDependency(dataName, ticker);
}

void ChartCalls::EditCut(Graph_Window&) {}
void ChartCalls::EditCopy(Graph_Window&) {}
void ChartCalls::EditPaste(Graph_Window&) {}
void ChartCalls::EditDelete(Graph_Window&) {}
void ChartCalls::EditRename(Graph_Window&, bool) {}
void ChartCalls::EditModify(Graph_Window&, bool) {}

bool ChartCalls::FileSave(Graph_Window& g, const QString& fileName)
{
    QString file = fileName;
    return g.FileSave(file, false);
}

bool ChartCalls::Form_QueryUnload(Graph_Window& g, Mainform& main)
{
    if (!main.WorkSpaceSaveCheck())
        return false;
    return g.SaveChangesPrompt(ui::vbYesNo, false) != ui::vbCancel;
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

ChartCalls& chartCalls()
{
    return AppContext::current().serviceOr<ChartCalls>([] { return std::make_shared<ChartCalls>(); });
}

} // namespace corv
