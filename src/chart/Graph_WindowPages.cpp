// The chart-page selector of the chart window: filling the symbol and name boxes, switching
// pages with the ten-page memory, a ticker's page, and the two boxes' events.

#include "chart/ChartDataSources.h"
#include "chart/ChartFrame.h"
#include "chart/ChartPageRules.h"
#include "chart/Graph_Window.h"

#include "core/err/ProcFrame.h"
#include "core/helpers/Globals.h"
#include "core/helpers/Progress.h"
#include "core/startup/StartupState.h"
#include "core/ui/MessageBox.h"
#include "model/ObjectModule.h"
#include "model/datacluster.h"

#include <QCheckBox>
#include <QComboBox>
#include <QSignalBlocker>

namespace corv {

namespace {

QString msgBoxTitle()
{
    return QORTEX1::startupGlobals().MSGBOXTITLE;
}

// Fills a box with the entries, in order, each with its page number as item data; nothing is
// selected afterwards and no click is raised.
void fillBox(QComboBox* box, const chartpages::BoxEntries& entries)
{
    const QSignalBlocker block(box);
    box->clear();
    for (int e = 0; e < entries.texts.size(); ++e)
        box->addItem(entries.texts[e], int(entries.pages[size_t(e)]));
    box->setCurrentIndex(-1);
}

} // namespace

bool Graph_Window::afterHoursWanted()
{
    bool quoteCom = false;
    for (int32_t i = 1; i <= Files.count() && !quoteCom; ++i)
        quoteCom = chartsources::hasQuoteComFile(Files.item(i));
    return chartpages::afterHoursShown(quoteCom, frequency);
}

void Graph_Window::zzz_combosetup(bool RefreshByCaller)
{
    CORV_PROC("Graph_Window", "zzz_combosetup");
    // 1. The symbol shown so far.
    QString shown;
    if (Combo1->count() > 0)
        shown = Combo1->currentIndex() >= 0 ? Combo1->itemText(Combo1->currentIndex()) : QString();
    else if (datanumber > 0 && datanumber <= Files.count())
        shown = chartsources::symbolOf(Files.item(datanumber));

    // 2.-4. Both boxes in sorted order, and each page's entries.
    QStringList symbols, names;
    for (int32_t p = 1; p <= Files.count(); ++p) {
        file_pnt = Files.item(p);
        symbols << chartsources::symbolOf(file_pnt);
        names << chartsources::nameOf(file_pnt);
    }
    const chartpages::BoxEntries box1 = chartpages::buildBox(symbols);
    const chartpages::BoxEntries box2 = chartpages::buildBox(names);
    fillBox(Combo1, box1);
    fillBox(Combo2, box2);
    Combo1PageEntry = chartpages::pageEntries(box1, int(Files.count()));
    Combo2PageEntry = chartpages::pageEntries(box2, int(Files.count()));

    // 5. New helpers.
    Combo1Object = std::make_unique<ComboObject>();
    Combo2Object = std::make_unique<ComboObject>();

    // 6. The page to show.
    int page = shown.isEmpty() ? 0 : chartpages::pageOfSymbol(symbols, shown);
    if (page == 0)
        page = 1;
    if (Files.count() > 0) {
        Combo1Object->Combo_SetListIndex(Combo1, Combo1PageEntry[size_t(page)]);
        Combo2Object->Combo_SetListIndex(Combo2, Combo2PageEntry[size_t(page)]);
    }

    // 7. The after-hours box.
    const bool wanted = afterHoursWanted();
    if (AfterHours_Check->isVisibleTo(Panel) != wanted) {
        AfterHours_Check->setVisible(wanted);
        if (isVisible())
            Panel_Resize();
    }

    if (Files.count() == 0)
        return;
    // 8.-9. The page's objects; a refresh when the shown symbol is no page's any more.
    file_pnt = Files.item(page);
    if (shown.isEmpty()) {
        GraphSeriesHost::data = DataClusters.item(page);
        datanumber = page;
    } else if (shown != symbols[page - 1]) {
        GraphSeriesHost::data = DataClusters.item(page);
        datanumber = page;
        if (!RefreshByCaller)
            zzz_Graph_Update(true, false, false, true, QString());
        setWindowTitle(GraphName);
    }
}

void Graph_Window::zzz_combo_ChangeInstrument(int16_t page)
{
    CORV_PROC("Graph_Window", "zzz_combo_ChangeInstrument");
    if (UnloadingFlag || page < 1 || page > Files.count() || !Combo1Object || !Combo2Object)
        return;
    // 1.-2. Both boxes show the page's entries.
    const auto showPage = [page](QComboBox* box, ComboObject& helper, const std::vector<int16_t>& entries) {
        const int shown = combobox::listIndex(box);
        if (shown != -1 && box->itemData(shown).toInt() == page)
            return;
        const int from = entries[size_t(page)];
        const int to = std::min(from + 10, box->count() - 1);
        for (int e = from; e <= to; ++e) {
            if (box->itemData(e).toInt() == page) {
                helper.Combo_SetListIndex(box, e);
                box->repaint();
                break;
            }
        }
    };
    showPage(Combo1, *Combo1Object, Combo1PageEntry);
    showPage(Combo2, *Combo2Object, Combo2PageEntry);

    const int16_t pointer = QORTEX1::HourGlassBegin();
    UnselectAll();
    const bool overflow = chartpages::visitRecentPage(RecentChartPages, page);

    // 6. The page taken over keeps the refresh flags of the inputs.
    const std::shared_ptr<datacluster> target = DataClusters.item(page);
    if (GraphSeriesHost::data && target && target != GraphSeriesHost::data) {
        const int16_t n = GraphSeriesHost::data->NumberInputs();
        for (int16_t i = 1; i <= n; ++i)
            target->setInputRefreshFlag(rt::Variant::fromInteger(i),
                                        GraphSeriesHost::data->InputRefreshFlag(rt::Variant::fromInteger(i)));
    }

    // 7.-9. The switch and its refresh.
    const int32_t left = datanumber;
    file_pnt = Files.item(page);
    GraphSeriesHost::data = target;
    datanumber = page;
    ChangesMade = true;
    const bool activeOrdersEmpty = ActiveOrders_StrategyUniqueID.isEmpty();
    zzz_Graph_Update(chartpages::switchRecalculates(activeOrdersEmpty, PortfolioFlag, AlertCount, LoadAllChartPagesFlag),
                     true, false, false, QString());
    setWindowTitle(GraphName);

    // 10. The ten-page memory: beyond it the page left gives its memory back.
    if (overflow) {
        const int32_t id = ObjectModule::NewFreeMemoryId();
        if (chartpages::mayReleaseLeftPage(activeOrdersEmpty, PortfolioFlag, AlertCount, LoadAllChartPagesFlag,
                                           QORTEX1::globals().RealTimeServer) &&
            left >= 1 && left <= DataClusters.count())
            DataClusters.item(left)->OBJ_FreeMemory(-1, -1, id);
        chartpages::dropOldestRecentPage(RecentChartPages);
    }
    chartFrame().menu_update();
    QORTEX1::HourGlassEnd(pointer);
}

bool Graph_Window::TickerChange(const QString& ticker)
{
    CORV_PROC("Graph_Window", "TickerChange");
    QStringList symbols;
    for (int32_t p = 1; p <= Files.count(); ++p)
        symbols << chartsources::symbolOf(Files.item(p));
    const int page = chartpages::pageOfTicker(symbols, ticker);
    if (page > 0) {
        zzz_combo_ChangeInstrument(int16_t(page));
        return true;
    }
    ui::MsgBox(chartpages::tickerNotFoundText(GraphFileName, ticker), ui::vbQuestion | ui::vbOKOnly, msgBoxTitle());
    return false;
}

// ---- Symbol and name box events ----

void Graph_Window::comboResult(int result, QComboBox* box, bool symbolBox)
{
    if (!Combo1Object || !Combo2Object)
        return;
    if (result == 1) {
        const int index = combobox::listIndex(box);
        if (index == -1) {
            const QString text = combobox::text(box);
            ui::MsgBox(symbolBox ? chartpages::symbolNotFoundText(text) : chartpages::nameNotFoundText(text),
                       ui::vbExclamation | ui::vbOKOnly, msgBoxTitle());
            Combo1Object->Combo_UndoTextSelection(Combo1);
            Combo2Object->Combo_UndoTextSelection(Combo2);
            return;
        }
        zzz_combo_ChangeInstrument(int16_t(box->itemData(index).toInt()));
    } else if (result == -1) {
        Combo1Object->Combo_UndoTextSelection(Combo1);
        Combo2Object->Combo_UndoTextSelection(Combo2);
    }
}

void Graph_Window::Combo1_GotFocus()
{
    if (Combo1Object)
        Combo1Object->Combo_GotFocus(Combo1);
}

void Graph_Window::Combo1_KeyDown(int KeyCode)
{
    if (Combo1Object)
        Combo1Object->Combo_KeyDown(Combo1, KeyCode);
}

void Graph_Window::Combo1_KeyUp(int KeyCode)
{
    CORV_PROC("Graph_Window", "Combo1_KeyUp");
    // F1 to F3, F5 to F10 and Shift leave the name box alone.
    if ((KeyCode >= 112 && KeyCode <= 114) || (KeyCode >= 116 && KeyCode <= 121) || KeyCode == 16)
        return;
    if (!Combo1Object)
        return;
    combobox::setText(Combo2, QString());
    comboResult(Combo1Object->Combo_KeyUp(Combo1, KeyCode), Combo1, true);
}

void Graph_Window::Combo1_LostFocus()
{
    if (!Combo1Object || !Combo2Object)
        return;
    Combo1Object->Combo_LostFocus(Combo1);
    Combo2Object->Combo_UndoTextSelection(Combo2);
}

void Graph_Window::Combo1_Click()
{
    CORV_PROC("Graph_Window", "Combo1_Click");
    if (Combo1Object)
        comboResult(Combo1Object->Combo_Click(Combo1), Combo1, true);
}

void Graph_Window::Combo2_GotFocus()
{
    if (Combo2Object)
        Combo2Object->Combo_GotFocus(Combo2);
}

void Graph_Window::Combo2_KeyDown(int KeyCode)
{
    if (Combo2Object)
        Combo2Object->Combo_KeyDown(Combo2, KeyCode);
}

void Graph_Window::Combo2_KeyUp(int KeyCode)
{
    CORV_PROC("Graph_Window", "Combo2_KeyUp");
    if (!Combo2Object)
        return;
    combobox::setText(Combo1, QString());
    comboResult(Combo2Object->Combo_KeyUp(Combo2, KeyCode), Combo2, false);
}

void Graph_Window::Combo2_LostFocus()
{
    if (!Combo1Object || !Combo2Object)
        return;
    Combo2Object->Combo_LostFocus(Combo2);
    Combo1Object->Combo_UndoTextSelection(Combo1);
}

void Graph_Window::Combo2_Click()
{
    CORV_PROC("Graph_Window", "Combo2_Click");
    if (Combo2Object)
        comboResult(Combo2Object->Combo_Click(Combo2), Combo2, false);
}

} // namespace corv
