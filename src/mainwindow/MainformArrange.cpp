// The arrangement of the chart windows in the frame's client area.
#include "mainwindow/Mainform.h"

#include "chart/Graph_Window.h"
#include "core/err/Guard.h"
#include "core/err/ProcFrame.h"
#include "core/helpers/Progress.h"
#include "core/ui/Cursor.h"
#include "core/ui/Twips.h"

#include <QMdiArea>
#include <QMdiSubWindow>

#include <algorithm>
#include <cmath>

namespace corv {

namespace {

// The arrangements of the platform's MDI service that Qt does not offer: the visible, not
// minimised windows in stacking order, stacked top to bottom (horizontal) or side by side.
void tile(QMdiArea* area, bool horizontal)
{
    QList<QMdiSubWindow*> windows;
    for (QMdiSubWindow* s : area->subWindowList(QMdiArea::StackingOrder))
        if (s->isVisible() && !s->isMinimized())
            windows << s;
    // Topmost first.
    std::reverse(windows.begin(), windows.end());
    const int n = int(windows.size());
    if (n == 0)
        return;
    const QRect r = area->viewport()->rect();
    for (int i = 0; i < n; ++i) {
        QMdiSubWindow* s = windows[i];
        if (s->isMaximized())
            s->showNormal();
        if (horizontal) {
            const int top = r.height() * i / n, bottom = r.height() * (i + 1) / n;
            s->setGeometry(0, top, r.width(), bottom - top);
        } else {
            const int left = r.width() * i / n, right = r.width() * (i + 1) / n;
            s->setGeometry(left, 0, right - left, r.height());
        }
    }
}

} // namespace

Graph_Window* Mainform::zzz_prearrangefrm(int16_t arrangenum)
{
    CORV_PROC("Mainform", "zzz_prearrangefrm");
    Graph_Window* active = activeChart();
    const double k = arrangenum == 0 ? 1.0 : arrangenum == 1 ? 0.333 : 0.2;
    struct Keyed {
        QMdiSubWindow* window;
        double key;
    };
    std::vector<Keyed> keyed;
    for (QMdiSubWindow* s : chartSubWindows()) {
        if (!s->isVisible() || s->isMinimized())
            continue;
        if (s->isMaximized())
            s->showNormal();
        const double left = ui::pixelsToTwipsX(s->x()), top = ui::pixelsToTwipsY(s->y());
        keyed.push_back({s, std::sqrt(left * left + k * top * top)});
    }
    // The largest key first; on equal keys the window first in the list.
    std::stable_sort(keyed.begin(), keyed.end(), [](const Keyed& a, const Keyed& b) { return a.key > b.key; });
    for (const Keyed& w : keyed)
        err::ignoreErrors([&] { mdiArea->setActiveSubWindow(w.window); });
    return active;
}

void Mainform::arrange(int16_t arrangenum, int kind, int16_t arrangement)
{
    Graph_Window* active = zzz_prearrangefrm(arrangenum);
    if (kind == 0)
        mdiArea->cascadeSubWindows();
    else
        tile(mdiArea, kind == 1);
    err::ignoreErrors([&] {
        if (active)
            if (auto* sub = qobject_cast<QMdiSubWindow*>(active->parentWidget()))
                mdiArea->setActiveSubWindow(sub);
    });
    lastarrange = arrangement;
}

void Mainform::Window_Cascade()
{
    CORV_PROC("Mainform", "Window_Cascade");
    arrange(0, 0, 1);
}

void Mainform::Window_Tile_Horz()
{
    CORV_PROC("Mainform", "Window_Tile_Horz");
    arrange(1, 1, 2);
}

void Mainform::Window_Tile()
{
    CORV_PROC("Mainform", "Window_Tile");
    arrange(1, 2, 3);
}

void Mainform::Window_Tile_Vert()
{
    CORV_PROC("Mainform", "Window_Tile_Vert");
    arrange(2, 2, 3);
}

void Mainform::Window_Cascade_MenuItem_Click()
{
    CORV_PROC("Mainform", "Window_Cascade_MenuItem_Click");
    ui::setMousePointer(11);
    Window_Cascade();
    ui::setMousePointer(1);
    ui::setMousePointer(0);
}

void Mainform::Window_Vertical_MenuItem_Click()
{
    CORV_PROC("Mainform", "Window_Vertical_MenuItem_Click");
    ui::setMousePointer(11);
    Window_Tile_Vert();
    ui::setMousePointer(1);
    ui::setMousePointer(0);
}

void Mainform::Window_Horizontal_MenuItem_Click()
{
    CORV_PROC("Mainform", "Window_Horizontal_MenuItem_Click");
    const int16_t before = QORTEX1::HourGlassBegin();
    Window_Tile_Horz();
    if (before != 11) {
        ui::setMousePointer(1);
        ui::setMousePointer(before);
    }
}

void Mainform::Window_Toolbar_ButtonClick(int index)
{
    CORV_PROC("Mainform", "Window_Toolbar_ButtonClick");
    if (CursorSetupFlag)
        return;
    switch (index) {
    case 1:
        Window_Cascade();
        break;
    case 2:
        Window_Tile_Horz();
        break;
    case 3:
        Window_Tile_Vert();
        break;
    default:
        break;
    }
}

void Mainform::GraphArrange()
{
    CORV_PROC("Mainform", "GraphArrange");
    int count = 0;
    bool maximised = false;
    for (QMdiSubWindow* s : chartSubWindows()) {
        ++count;
        maximised = s->isMaximized();
    }
    if (count > 1 || !maximised) {
        switch (lastarrange) {
        case 0:
        case 3:
            Window_Vertical_MenuItem_Click();
            break;
        case 2:
            Window_Horizontal_MenuItem_Click();
            break;
        default:
            break;
        }
    }
}

} // namespace corv
