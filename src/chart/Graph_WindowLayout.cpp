// The chart window's layout: its least size and the tracking of its place for the workspace, the
// selector bar, the view panels with their split bars, the split-bar drags and the focus
// hand-over on clicks.
//
// LEAST FORM of the selector-bar arrangement and of the view panels' places: the selector bar is
// one row from the left, the views take the proportions of the window's fractions with the split
// bars between them (the grid column fitting and the portfolio's height fit come with the chart's
// layout rules, which take the place of the arithmetic below).

#include "chart/ChartDataSources.h"
#include "chart/ChartFrame.h"
#include "chart/ChartPageRules.h"
#include "chart/ChartSplitBar.h"
#include "chart/Graph_Window.h"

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
void placeTwips(QWidget* w, double left, double top, double width, double height)
{
    w->setGeometry(px(left), py(top), std::max(px(width), 1), std::max(py(height), 1));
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
    if (!(state & Qt::WindowMinimized)) {
        if (!(state & Qt::WindowMaximized) && frame != this) {
            // The least size of a window in the normal state.
            if (tx(frame->width()) < 1190) {
                frame->resize(px(1200), frame->height());
                return;
            }
            if (ty(frame->height()) < 1190) {
                frame->resize(frame->width(), py(1200));
                return;
            }
        }
        Panel->setGeometry(0, 0, width(), height());
    }
    if (!frame->isVisible())
        return;
    const int32_t h = int32_t(std::lround(ty(frame->height())));
    const int32_t w = int32_t(std::lround(tx(frame->width())));
    const int32_t l = int32_t(std::lround(tx(frame->x())));
    const int32_t t = int32_t(std::lround(ty(frame->y())));
    const int32_t s = (state & Qt::WindowMinimized) ? 1 : (state & Qt::WindowMaximized) ? 2 : 0;
    if ((h != LastWindowHeight || w != LastWindowWidth || l != LastWindowLeft || t != LastWindowTop ||
         s != LastWindowState) &&
        LastWindowHeight != 0 && !QORTEX1::globals().FormUnloadingFlag)
        chartFrame().setCurrentWorkspaceChangesMade(true);
    LastWindowHeight = h;
    LastWindowWidth = w;
    LastWindowLeft = l;
    LastWindowTop = t;
    LastWindowState = s;
}

void Graph_Window::Panel_Resize()
{
    CORV_PROC("Graph_Window", "Panel_Resize");
    if (isMinimizedWindow())
        return;
    Line1->setGeometry(0, 0, Panel->width() + px(1000), 1);
    Line1->setVisible(isMaximizedWindow());
    // The symbol box is as wide as its widest entry.
    const QFontMetrics fm(font());
    int widest = 0;
    for (int i = 0; i < Combo1->count(); ++i)
        widest = std::max(widest, fm.horizontalAdvance(Combo1->itemText(i)));
    const double symbolWidth = std::max(std::round(tx(widest)) + 360, 1092.0);
    const double fixed = tx(Label1->width()) + 60 + symbolWidth + 150 + tx(Label2->width()) + 60;
    const double nameWidth = std::clamp(tx(Panel->width()) - fixed, 1092.0, 4000.0);
    double x = 0;
    const auto next = [&x](QWidget* w, double top, double width, double gap) {
        w->move(px(x), py(top));
        if (width > 0)
            w->resize(px(width), w->height());
        x += (width > 0 ? width : tx(w->width())) + gap;
    };
    next(Label1, 51, 0, 60);
    next(Combo1, 15, symbolWidth, 150);
    next(Label2, 51, 0, 60);
    next(Combo2, 15, nameWidth, 150);
    next(Frequency_Label, 51, 0, 60);
    if (frequency > 6 && FrequencyTextFlag)
        next(Frequency_Text, 15, 0, 60);
    next(Frequency_Combo, 15, 0, 150);
    next(AfterHours_Check, 51, 0, 0);
    zzz_panels_resize(true);
}

void Graph_Window::zzz_panels_resize(bool ResizeCall)
{
    CORV_PROC("Graph_Window", "zzz_panels_resize");
    const bool barShown = (GraphFlag || SnapShotFlag || HistoricalFlag) && TickerSelectorBar;
    const double barDepth = barShown ? ty(Combo1->y() + Combo1->height()) + 24 : 0;
    const double panelW = tx(Panel->width());
    const double panelH = ty(Panel->height());
    if (panelW <= 4 * ui::twipsPerPixelX() || panelH <= barDepth + 4 * ui::twipsPerPixelY())
        return;
    const double available = panelH - barDepth;
    const double widthSum = (GraphFlag ? 1 - SnapShotFraction : 0) + (SnapShotFlag ? SnapShotFraction : 0);
    const double heightSum = ((GraphFlag || SnapShotFlag) ? 1 - (HistoricalFraction + PortfolioFraction) : 0) +
                             (HistoricalFlag ? HistoricalFraction : 0) + (PortfolioFlag ? PortfolioFraction : 0);
    if (heightSum <= 0)
        return;
    const double band = (1 - HistoricalFraction - PortfolioFraction) * available / heightSum;

    // The selector bar's controls.
    for (QWidget* w : {static_cast<QWidget*>(Combo1), static_cast<QWidget*>(Combo2),
                       static_cast<QWidget*>(Frequency_Combo)})
        w->setVisible(barShown);
    Label1->setVisible(barShown && (!ResizeCall || Label1->isVisibleTo(Panel)));
    Label2->setVisible(barShown && (!ResizeCall || Label2->isVisibleTo(Panel)));
    Frequency_Label->setVisible(barShown && (!ResizeCall || Frequency_Label->isVisibleTo(Panel)));
    Frequency_Text->setVisible(barShown && frequency > 6 && FrequencyTextFlag);
    AfterHours_Check->setVisible(barShown && afterHoursWanted());

    double x = 0;
    double y = barShown ? barDepth : 0;
    const auto inner = [](QWidget* panel, QWidget* content) {
        const int h = panel->height() - 4 <= 4 ? 4 : panel->height() - 4;
        content->setGeometry(0, 0, std::max(panel->width() - 4, 1), h);
    };
    if (GraphFlag && widthSum > 0) {
        placeTwips(GraphPanel, x, y, (1 - SnapShotFraction) * panelW / widthSum, band);
        inner(GraphPanel, Pego1);
        zzz_Graph_Remake_XAxis(0);
        if (GraphFlagJustSet) {
            GraphFlagJustSet = 0;
            SetPEactions(QStringLiteral("zzz_panels_resize"), 0, 0, 0);
        }
        x = tx(GraphPanel->x() + GraphPanel->width());
    }
    if (SnapShotFlag && widthSum > 0) {
        if (x > 0) {
            placeTwips(SSPanel1, x - 12, y, 48, band + 15);
            x += 12;
        }
        placeTwips(SnapShotPanel, x, y, panelW * SnapShotFraction / widthSum, band);
        inner(SnapShotPanel, SnapShotSpread);
    }
    if (GraphFlag)
        y = ty(GraphPanel->y() + GraphPanel->height());
    else if (SnapShotFlag)
        y = ty(SnapShotPanel->y() + SnapShotPanel->height());
    const auto lower = [&](bool on, ChartSplitBar* bar, QWidget* panel, QTableWidget* grid, float fraction) {
        if (!on)
            return;
        if (y > barDepth) {
            placeTwips(bar, -30, y - 12, panelW + 120, 48);
            y += 12;
        }
        placeTwips(panel, 0, y, panelW, available * fraction / heightSum);
        inner(panel, grid);
        y = ty(panel->y() + panel->height());
    };
    lower(HistoricalFlag, SSPanel2, HistoricalPanel, HistoricalSpread, HistoricalFraction);
    lower(PortfolioFlag, SSPanel3, PortfolioPanel, PortfolioSpread, PortfolioFraction);

    GraphPanel->setVisible(GraphFlag);
    SnapShotPanel->setVisible(SnapShotFlag);
    HistoricalPanel->setVisible(HistoricalFlag);
    PortfolioPanel->setVisible(PortfolioFlag);
    SSPanel1->setVisible(SnapShotFlag && GraphFlag);
    SSPanel2->setVisible(HistoricalFlag && GraphFlag);
    SSPanel3->setVisible((GraphFlag || HistoricalFlag) && PortfolioFlag);
    SSPanel1->raise();
    SSPanel2->raise();
    SSPanel3->raise();
}

void Graph_Window::splitBarMoved(int bar, int buttons, double x, double y)
{
    CORV_PROC("Graph_Window", "SSPanel_MouseMove");
    if (buttons == 0)
        return;
    const double panelW = tx(Panel->width());
    if (bar == 1) {
        const double barW = tx(SSPanel1->width());
        const double snapW = tx(SnapShotPanel->width());
        if (x > barW)
            SnapShotFraction = std::max(float((snapW - (x - barW)) / panelW), 0.1f);
        else if (x < 0)
            SnapShotFraction = std::min(float((snapW - x) / panelW), 0.9f);
        else
            return;
    } else {
        ui::clearFloatingPointFlags();
        const bool barShown = (GraphFlag || SnapShotFlag || HistoricalFlag) && TickerSelectorBar;
        const double barDepth = barShown ? ty(Combo1->y() + Combo1->height()) + 24 : 0;
        const double available = ty(Panel->height()) - barDepth;
        const double heightSum = ((GraphFlag || SnapShotFlag) ? 1 - (HistoricalFraction + PortfolioFraction) : 0) +
                                 (HistoricalFlag ? HistoricalFraction : 0) + (PortfolioFlag ? PortfolioFraction : 0);
        ChartSplitBar* strip = bar == 2 ? SSPanel2 : SSPanel3;
        QWidget* below = bar == 2 ? HistoricalPanel : PortfolioPanel;
        float& fraction = bar == 2 ? HistoricalFraction : PortfolioFraction;
        const float other = bar == 2 ? PortfolioFraction : HistoricalFraction;
        const double barH = ty(strip->height());
        const double belowH = ty(below->height());
        if (y > barH) {
            fraction = std::max(float((belowH - (y - barH)) / available * heightSum), 0.05f);
        } else if (y < 0) {
            fraction = std::min(float((belowH - y) / available * heightSum), 0.95f);
            if (1 - fraction - other < 0.05f)
                fraction = 1 - other - 0.05f;
        } else {
            return;
        }
    }
    zzz_panels_resize(false);
}

void Graph_Window::panelClicked()
{
    focusGraphControl();
}

} // namespace corv
