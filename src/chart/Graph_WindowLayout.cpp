// The chart window's layout: its least size and the tracking of its place for the workspace, the
// selector bar, the view panels with their split bars, the split-bar drags and the focus
// hand-over on clicks. The rules are ChartLayout's; the window measures its controls in twips,
// asks for the places and moves its widgets there.

#include "chart/ChartDataSources.h"
#include "chart/ChartFrame.h"
#include "chart/ChartLayout.h"
#include "chart/ChartPageRules.h"
#include "chart/Graph_Window.h"
#include "chart/SplitStrip.h"

#include "controls/GraphControl.h"
#include "core/err/ProcFrame.h"
#include "core/helpers/Globals.h"
#include "core/ui/Pump.h"
#include "core/ui/Twips.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QResizeEvent>
#include <QTableWidget>

#include <algorithm>

namespace corv {

namespace {

int px(double twips)
{
    return ui::twipsToPixelsX(twips);
}
int py(double twips)
{
    return ui::twipsToPixelsY(twips);
}
double tx(int pixels)
{
    return ui::pixelsToTwipsX(pixels);
}
double ty(int pixels)
{
    return ui::pixelsToTwipsY(pixels);
}

// Places a widget at a rectangle given in twips.
void placeTwips(QWidget* w, const TwipsRect& r)
{
    w->setGeometry(px(r.left), py(r.top), std::max(px(r.width), 1), std::max(py(r.height), 1));
}

WindowState windowStateOf(Qt::WindowStates state)
{
    if (state & Qt::WindowMinimized)
        return WindowState::Minimized;
    if (state & Qt::WindowMaximized)
        return WindowState::Maximized;
    return WindowState::Normal;
}

} // namespace

void Graph_Window::resizeEvent(QResizeEvent* e)
{
    ui::Guarded<QWidget>::resizeEvent(e);
    // The panel fills the window's inner area.
    Panel->setGeometry(0, 0, width(), height());
}

void Graph_Window::Form_Resize()
{
    CORV_PROC("Graph_Window", "Form_Resize");
    QWidget* frame = frameWindow();
    const Qt::WindowStates state = frame->windowState();
    WindowPlace place;
    place.left = tx(frame->x());
    place.top = ty(frame->y());
    place.width = tx(frame->width());
    place.height = ty(frame->height());
    place.state = windowStateOf(state);
    // Outside a frame the window is its own frame and has no least size of its own.
    if (frame == this && place.state == WindowState::Normal)
        place.state = WindowState::Maximized;
    const ResizeAnswer a = resizeRule_.onResize(place, frame->isVisible(), QORTEX1::globals().FormUnloadingFlag,
                                                place.width - tx(width()), place.height - ty(height()));
    if (a.setWidth) {
        frame->resize(px(*a.setWidth), frame->height());
        return;
    }
    if (a.setHeight) {
        frame->resize(frame->width(), py(*a.setHeight));
        return;
    }
    if (a.panelWidth)
        Panel->setGeometry(0, 0, width(), height());
    if (a.workspaceChanged)
        chartFrame().setCurrentWorkspaceChangesMade(true);
}

void Graph_Window::Panel_Resize()
{
    CORV_PROC("Graph_Window", "Panel_Resize");
    SelectorBarInput in;
    in.panelWidth = tx(Panel->width());
    in.state = isMinimizedWindow() ? WindowState::Minimized
               : isMaximizedWindow() ? WindowState::Maximized
                                     : WindowState::Normal;
    in.label1Width = tx(Label1->width());
    in.label2Width = tx(Label2->width());
    in.frequencyLabelWidth = tx(Frequency_Label->width());
    in.combo1Width = tx(Combo1->width());
    const QFontMetrics fm(Combo1->font());
    int widest = 0;
    for (int i = 0; i < Combo1->count(); ++i)
        widest = std::max(widest, fm.horizontalAdvance(Combo1->itemText(i)));
    in.widestSymbolEntry = tx(widest);
    in.frequencyComboWidth = tx(Frequency_Combo->width());
    in.frequencyTextWidth = tx(Frequency_Text->width());
    in.afterHoursWidth = tx(AfterHours_Check->width());
    in.afterHoursVisible = AfterHours_Check->isVisibleTo(Panel);
    in.frequencyTextFlag = FrequencyTextFlag;
    in.intraday = frequency > 6;
    const SelectorBarLayout bar = arrangeSelectorBar(in);
    if (!bar.arranged)
        return;
    Line1->setGeometry(0, 0, Panel->width() + px(1000), 1);
    Line1->setVisible(bar.line1Visible);
    const auto place = [](QWidget* w, const ControlPlace& p) {
        w->move(px(p.left), p.top ? py(*p.top) : w->y());
        if (p.width)
            w->resize(std::max(px(*p.width), 1), w->height());
    };
    place(Label1, bar.label1);
    place(Combo1, bar.combo1);
    place(Label2, bar.label2);
    place(Combo2, bar.combo2);
    place(Frequency_Label, bar.frequencyLabel);
    if (bar.frequencyTextPlaced)
        place(Frequency_Text, bar.frequencyText);
    place(Frequency_Combo, bar.frequencyCombo);
    place(AfterHours_Check, bar.afterHours);
    Label1->setVisible(bar.labelsVisible);
    Label2->setVisible(bar.labelsVisible);
    Frequency_Label->setVisible(bar.labelsVisible);
    zzz_panels_resize(true);
}

PanelsInput Graph_Window::panelsInput(bool ResizeCall)
{
    PanelsInput in;
    in.panelWidth = tx(Panel->width());
    in.panelHeight = ty(Panel->height());
    in.combo1Bottom = ty(Combo1->y() + Combo1->height());
    in.flags = {TickerSelectorBar != 0, GraphFlag != 0, SnapShotFlag != 0, HistoricalFlag != 0, PortfolioFlag != 0};
    in.fractions = {SnapShotFraction, HistoricalFraction, PortfolioFraction};
    in.twipsPerPixelX = ui::twipsPerPixelX();
    in.twipsPerPixelY = ui::twipsPerPixelY();
    in.portfolioRowHeight = PortfolioSpread->rowCount() > 0 ? ty(PortfolioSpread->rowHeight(0)) : 0;
    in.portfolioRows = PortfolioSpread->rowCount();
    in.graphFlagJustSet = GraphFlagJustSet != 0;
    in.resizeCall = ResizeCall;
    in.frequency = frequency;
    in.frequencyTextFlag = FrequencyTextFlag;
    bool quoteCom = false;
    for (int32_t i = 1; i <= Files.count() && !quoteCom; ++i)
        quoteCom = chartsources::hasQuoteComFile(Files.item(i));
    in.quoteComData = quoteCom;
    return in;
}

void Graph_Window::zzz_panels_resize(bool ResizeCall)
{
    CORV_PROC("Graph_Window", "zzz_panels_resize");
    const PanelsLayout out = arrangePanels(panelsInput(ResizeCall));
    if (!out.laidOut)
        return;
    const bool intraday = frequency > 6;

    // The selector bar's controls.
    const SelectorBarShown& bar = out.selectorBar;
    Combo1->setVisible(bar.boxes);
    Combo2->setVisible(bar.boxes);
    Frequency_Combo->setVisible(bar.boxes);
    if (bar.labels) {
        Label1->setVisible(*bar.labels);
        Label2->setVisible(*bar.labels);
        Frequency_Label->setVisible(*bar.labels);
    }
    Frequency_Text->setVisible(bar.frequencyText);
    AfterHours_Check->setVisible(bar.afterHours);

    if (GraphFlag) {
        placeTwips(GraphPanel, out.graphPanel);
        placeTwips(Pego1, out.graphControl);
        if (out.remakeXAxis)
            zzz_Graph_Remake_XAxis(0);
        if (out.reinitializeGraph) {
            GraphFlagJustSet = 0;
            SetPEactions(QStringLiteral("zzz_panels_resize"), 0, 0, 0);
        }
    }
    if (out.ssPanel1)
        placeTwips(SSPanel1, *out.ssPanel1);
    if (SnapShotFlag) {
        placeTwips(SnapShotPanel, out.snapShotPanel);
        placeTwips(SnapShotSpread, out.snapShotGrid);
        const SnapshotColumns c = fitSnapshotColumns(out.snapShotGrid.width, tx(SnapShotSpread->columnWidth(0)),
                                                     tx(SnapShotSpread->columnWidth(1)), intraday);
        SnapShotSpread->setColumnWidth(0, px(c.column1));
        SnapShotSpread->setColumnWidth(1, px(c.column2));
    }
    const auto lower = [&](QWidget* panel, QTableWidget* grid, SplitStrip* strip, const TwipsRect& panelRect,
                           const TwipsRect& gridRect, const std::optional<TwipsRect>& stripRect) {
        if (stripRect)
            placeTwips(strip, *stripRect);
        placeTwips(panel, panelRect);
        placeTwips(grid, gridRect);
        if (grid->columnCount() > 0)
            grid->setColumnWidth(0, px(fitFirstColumn(tx(grid->columnWidth(0)), intraday)));
    };
    if (HistoricalFlag)
        lower(HistoricalPanel, HistoricalSpread, SSPanel2, out.historicalPanel, out.historicalGrid, out.ssPanel2);
    if (PortfolioFlag)
        lower(PortfolioPanel, PortfolioSpread, SSPanel3, out.portfolioPanel, out.portfolioGrid, out.ssPanel3);

    GraphPanel->setVisible(GraphFlag);
    SnapShotPanel->setVisible(SnapShotFlag);
    HistoricalPanel->setVisible(HistoricalFlag);
    PortfolioPanel->setVisible(PortfolioFlag);
    SSPanel1->setVisible(out.ssPanel1Visible);
    SSPanel2->setVisible(out.ssPanel2Visible);
    SSPanel3->setVisible(out.ssPanel3Visible);
    SSPanel1->raise();
    SSPanel2->raise();
    SSPanel3->raise();
}

void Graph_Window::splitBarMoved(int bar, double x, double y)
{
    CORV_PROC("Graph_Window", "SSPanel_MouseMove");
    std::optional<float> share;
    if (bar == 1) {
        share = dragSnapShotBar(x, tx(SSPanel1->width()), tx(SnapShotPanel->width()), tx(Panel->width()));
        if (share)
            SnapShotFraction = *share;
    } else {
        ui::clearFloatingPointFlags();
        const PanelsInput in = panelsInput(false);
        if (bar == 2) {
            share = dragHistoricalBar(y, ty(SSPanel2->height()), ty(HistoricalPanel->height()), in);
            if (share)
                HistoricalFraction = *share;
        } else {
            share = dragPortfolioBar(y, ty(SSPanel3->height()), ty(PortfolioPanel->height()), in);
            if (share)
                PortfolioFraction = *share;
        }
    }
    if (share)
        zzz_panels_resize(false);
}

void Graph_Window::panelClicked()
{
    focusGraphControl();
}

} // namespace corv
