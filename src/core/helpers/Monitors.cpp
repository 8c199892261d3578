// Monitors, the placement computation and the remembered-position texts: no widgets here.

#include "core/helpers/DialogPlacement.h"

#include "core/AppContext.h"
#include "core/err/Guard.h"
#include "core/err/ProcFrame.h"
#include "core/platform/Ansi.h"
#include "core/rt/Convert.h"
#include "core/rt/Strings.h"
#include "core/ui/Twips.h"

#include <QGuiApplication>
#include <QScreen>

#include <cstring>
#include <limits>

namespace corv::QORTEX1 {

namespace {

struct MonitorState {
    std::optional<MonitorLayout> override;
};

MonitorState& monitorState()
{
    return AppContext::current().state<MonitorState>();
}

int32_t toPixels(double twips, double twipsPerPixel)
{
    return rt::CLng(twips / twipsPerPixel);
}

int64_t area(const QRect& r)
{
    return r.isEmpty() ? 0 : int64_t(r.width()) * int64_t(r.height());
}

// Squared distance from the rectangle to the point (0 inside).
int64_t distance2(const QRect& r, int32_t x, int32_t y)
{
    const int64_t dx = x < r.left() ? r.left() - x : (x > r.right() ? x - r.right() : 0);
    const int64_t dy = y < r.top() ? r.top() - y : (y > r.bottom() ? y - r.bottom() : 0);
    return dx * dx + dy * dy;
}

} // namespace

float MonitorLayout::screenWidth() const
{
    return monitors.empty() ? 0.0f : float(monitors.front().monitor.width() * twipsPerPixelX);
}

float MonitorLayout::screenHeight() const
{
    return monitors.empty() ? 0.0f : float(monitors.front().monitor.height() * twipsPerPixelY);
}

MonitorLayout currentMonitorLayout()
{
    if (const auto& o = monitorState().override)
        return *o;
    MonitorLayout layout;
    layout.twipsPerPixelX = ui::twipsPerPixelX();
    layout.twipsPerPixelY = ui::twipsPerPixelY();
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        return layout;
    QScreen* primary = QGuiApplication::primaryScreen();
    if (primary)
        layout.monitors.push_back({primary->geometry(), primary->availableGeometry()});
    for (QScreen* s : QGuiApplication::screens()) {
        if (s != primary)
            layout.monitors.push_back({s->geometry(), s->availableGeometry()});
    }
    return layout;
}

void setMonitorLayoutOverride(std::optional<MonitorLayout> layout)
{
    monitorState().override = std::move(layout);
}

int32_t GetMonitorFromXYPoint(const MonitorLayout& layout, int32_t x, int32_t y, int32_t dwFlags)
{
    CORV_PROC("QORTEX1", "GetMonitorFromXYPoint");
    if (!layout.monitorServices)
        return -1;
    // MonitorFromRect of the one-pixel rectangle (x, y, x + 1, y + 1).
    const QRect rcRect(x, y, 1, 1);
    int32_t best = 0;
    int64_t bestArea = 0;
    for (size_t i = 0; i < layout.monitors.size(); ++i) {
        const int64_t a = area(layout.monitors[i].monitor.intersected(rcRect));
        if (a > bestArea) {
            bestArea = a;
            best = int32_t(i) + 1;
        }
    }
    if (best != 0 || layout.monitors.empty())
        return best;
    if (dwFlags == MONITOR_DEFAULTTOPRIMARY)
        return 1;
    if (dwFlags == MONITOR_DEFAULTTONEAREST) {
        int64_t nearest = std::numeric_limits<int64_t>::max();
        for (size_t i = 0; i < layout.monitors.size(); ++i) {
            const int64_t d = distance2(layout.monitors[i].monitor, x, y);
            if (d < nearest) {
                nearest = d;
                best = int32_t(i) + 1;
            }
        }
    }
    return best;
}

int32_t GetMonitorFromXYPoint(int32_t x, int32_t y, int32_t dwFlags)
{
    return GetMonitorFromXYPoint(currentMonitorLayout(), x, y, dwFlags);
}

void GetMonitorCoordinates(const MonitorLayout& layout, int32_t x, int32_t y, float& lMonitorLeft,
                           float& lMonitorTop, float& lMonitorWidth, float& lMonitorHeight)
{
    CORV_PROC("QORTEX1", "GetMonitorCoordinates");
    lMonitorLeft = 1;
    lMonitorTop = 1;
    lMonitorWidth = layout.screenWidth();
    lMonitorHeight = layout.screenHeight();
    // Any failure from here on ends quietly with the values set so far.
    err::tryRun([&] {
        const int32_t px = toPixels(x, layout.twipsPerPixelX);
        const int32_t py = toPixels(y, layout.twipsPerPixelY);
        const int32_t lMonitor = GetMonitorFromXYPoint(layout, px, py, MONITOR_DEFAULTTOPRIMARY);
        if (lMonitor <= 0 || size_t(lMonitor) > layout.monitors.size())
            return; // no monitor, or the information call fails
        const QRect& rcWork = layout.monitors[size_t(lMonitor) - 1].work;
        lMonitorLeft = float(rcWork.left() * layout.twipsPerPixelX);
        lMonitorTop = float(rcWork.top() * layout.twipsPerPixelY);
        lMonitorWidth = float(rcWork.width() * layout.twipsPerPixelX);
        lMonitorHeight = float(rcWork.height() * layout.twipsPerPixelY);
    });
}

void GetMonitorCoordinates(int32_t x, int32_t y, float& lMonitorLeft, float& lMonitorTop,
                           float& lMonitorWidth, float& lMonitorHeight)
{
    GetMonitorCoordinates(currentMonitorLayout(), x, y, lMonitorLeft, lMonitorTop, lMonitorWidth,
                          lMonitorHeight);
}

int32_t GetSystemMetrics(const MonitorLayout& layout, int32_t index)
{
    if (layout.monitors.empty())
        return 0;
    QRect virtualDesktop;
    for (const MonitorInfo& m : layout.monitors)
        virtualDesktop = virtualDesktop.united(m.monitor);
    switch (index) {
    case 0: return layout.monitors.front().monitor.width();
    case 1: return layout.monitors.front().monitor.height();
    case 76: return virtualDesktop.left();
    case 77: return virtualDesktop.top();
    case 78: return virtualDesktop.width();
    case 79: return virtualDesktop.height();
    case 80: return layout.monitorServices ? int32_t(layout.monitors.size()) : 0;
    default: return 0;
    }
}

int32_t GetSystemMetrics2(const MonitorLayout& layout, int32_t lItem, int32_t lDefault)
{
    CORV_PROC("QORTEX1", "GetSystemMetrics2");
    if (GetSystemMetrics(layout, 80) == 0)
        return lDefault;
    return GetSystemMetrics(layout, lItem);
}

int32_t GetSystemMetrics2(int32_t lItem, int32_t lDefault)
{
    return GetSystemMetrics2(currentMonitorLayout(), lItem, lDefault);
}

namespace {

MonitorRect monitorUnder(const MonitorLayout& layout, float x, float y)
{
    MonitorRect m;
    GetMonitorCoordinates(layout, rt::CLng(x), rt::CLng(y), m.MonitorLeft, m.MonitorTop,
                          m.MonitorWidth, m.MonitorHeight);
    return m;
}

// One axis of the normal placement: the size is cut to the monitor; unless DontAlignFlag the
// dialog is centred on the main window or put 240 twips on from the dialog that opens it; when it
// then sticks out of the monitor on either side it is centred on the monitor.
void fitOnAxis(float& pos, float& size, float alignPos, float alignSize, float monitorStart,
               float monitorSize, const PlacementRequest& rq)
{
    if (size > monitorSize)
        size = monitorSize;
    if (!rq.DontAlignFlag) {
        if (rq.alignIsMainWindow)
            pos = alignPos + alignSize / 2 - size / 2;
        else
            pos = alignPos + 240;
    }
    const float end = pos + size;
    if (end > monitorStart + monitorSize || pos < monitorStart)
        pos = monitorStart + monitorSize / 2 - size / 2;
}

} // namespace

PlacementPlan planPlacement(const MonitorLayout& layout, const PlacementRequest& rq)
{
    PlacementPlan plan;
    plan.tutorChecked = rq.mainformLoaded && rq.tutorChecked;
    plan.width = rq.width;
    plan.height = rq.height;
    if (rq.helpclick && plan.tutorChecked)
        return plan; // the dialog stays where it is

    // The main window: live once it has loaded, else its saved rectangle.
    const TwipsRect savedMain{float(rq.WindowLeft), float(rq.WindowTop), float(rq.WindowWidth),
                              float(rq.WindowHeight)};
    const TwipsRect main = rq.mainformLoaded ? rq.mainWindow : savedMain;

    float left = 0, top = 0;
    float width = rq.width, height = rq.height;
    MonitorRect mon;
    if (width != 0 && height != 0) {
        left = main.left + rq.SavedLeftRelative;
        top = main.top + rq.SavedTopRelative;
        mon = monitorUnder(layout, left + width / 2, top + height / 2);
    } else {
        if (width == 0)
            width = rq.dialog.width;
        if (height == 0)
            height = rq.dialog.height;
        TwipsRect ref = rq.mainWindow;
        if (!rq.mainformLoaded) {
            plan.windowPositionChanged = true;
            plan.WindowLeft = rt::CLng(rq.dialog.left);
            plan.WindowTop = rt::CLng(rq.dialog.top);
            ref = TwipsRect{float(plan.WindowLeft), float(plan.WindowTop), float(rq.WindowWidth),
                            float(rq.WindowHeight)};
        }
        const float cx = ref.left + ref.width / 2;
        const float cy = ref.top + ref.height / 2;
        mon = monitorUnder(layout, cx, cy);
        left = cx - width / 2;
        top = cy - height / 2;
    }

    // The window to line up with (before the main window has loaded: its saved rectangle, with
    // the left and top just taken from the dialog).
    TwipsRect align = rq.align;
    if (rq.alignIsMainWindow && !rq.mainformLoaded)
        align = TwipsRect{float(plan.windowPositionChanged ? plan.WindowLeft : rq.WindowLeft),
                          float(plan.windowPositionChanged ? plan.WindowTop : rq.WindowTop),
                          float(rq.WindowWidth), float(rq.WindowHeight)};

    const float twoThirds = mon.MonitorWidth * 2 / 3;
    if (rq.helpclick || plan.tutorChecked) {
        if (rq.dialogSizable && width > twoThirds)
            width = twoThirds;
        if (!rq.DontAlignFlag) {
            if (twoThirds >= width)
                left = float(double(mon.MonitorLeft) + double(mon.MonitorWidth) * 0.335 - width / 2);
            else
                left = 30;
        }
    } else {
        fitOnAxis(left, width, align.left, align.width, mon.MonitorLeft, mon.MonitorWidth, rq);
    }
    fitOnAxis(top, height, align.top, align.height, mon.MonitorTop, mon.MonitorHeight, rq);

    plan.move = true;
    plan.left = left;
    plan.top = top;
    plan.width = width;
    plan.height = height;
    plan.monitor = mon;
    return plan;
}

HelpPlan planHelp(int32_t TutorTopic, bool helpclick, bool tutorChecked, float left, float width,
                  const MonitorRect& mon)
{
    HelpPlan plan;
    if (TutorTopic <= 0 || (!helpclick && !tutorChecked))
        return plan;
    const float right = left + width;
    const float limit = mon.MonitorLeft + mon.MonitorWidth * 2 / 3;
    const bool fits = right <= limit;
    if (!fits) {
        plan.x = left + width + 30;
        plan.y = 0;
        plan.dx = mon.MonitorWidth - (plan.x - mon.MonitorLeft);
        plan.dy = mon.MonitorHeight;
    }
    if (helpclick)
        plan.action = fits ? HelpAction::SetHelp : HelpAction::SetHelpPos;
    else
        plan.action = fits ? HelpAction::SetTutor : HelpAction::SetTutorPos;
    return plan;
}

TwipsRect planCenter(const MonitorLayout& layout, const TwipsRect& reference, float dialogWidth,
                     float dialogHeight, bool CenterOverMainForm)
{
    const MonitorRect mon = monitorUnder(layout, reference.left + reference.width / 2,
                                         reference.top + reference.height / 2);
    TwipsRect r{0, 0, dialogWidth, dialogHeight};
    if (CenterOverMainForm) {
        r.left = reference.left + reference.width / 2 - dialogWidth / 2;
        r.top = reference.top + reference.height / 2 - dialogHeight / 2;
    } else {
        r.left = mon.MonitorLeft + mon.MonitorWidth / 2 - dialogWidth / 2;
        r.top = mon.MonitorTop + mon.MonitorHeight / 2 - dialogHeight / 2;
    }
    if (r.left + dialogWidth > mon.MonitorLeft + mon.MonitorWidth)
        r.left = mon.MonitorLeft + mon.MonitorWidth - dialogWidth;
    if (r.left < mon.MonitorLeft)
        r.left = mon.MonitorLeft;
    if (r.top + dialogHeight > mon.MonitorTop + mon.MonitorHeight)
        r.top = mon.MonitorTop + mon.MonitorHeight - dialogHeight;
    if (r.top < mon.MonitorTop)
        r.top = mon.MonitorTop;
    return r;
}

std::shared_ptr<DialogPlacementHost> dialogPlacementHost()
{
    return AppContext::current().service<DialogPlacementHost>();
}

void setDialogPlacementHost(std::shared_ptr<DialogPlacementHost> host)
{
    AppContext::current().setService<DialogPlacementHost>(std::move(host));
}

int32_t listScrollExtent(const QStringList& items, const std::function<double(const QString&)>& textWidth)
{
    CORV_PROC("QORTEX1", "adjustlistscroll");
    if (items.isEmpty())
        return 20;
    double maxpixels = 1;
    for (const QString& item : items) {
        const double w = textWidth(item);
        if (w > maxpixels)
            maxpixels = double(rt::CLng(w));
    }
    return rt::CLng(maxpixels) + 20;
}

namespace {

QString separatorOf(const QString& text)
{
    return text.contains(QLatin1Char(';')) ? QStringLiteral(";") : QStringLiteral(",");
}

// The numbers read from the start of the text and after each of the first three separators.
template <class T, class Conv>
void parseLeading(const QString& text, T* out[4], Conv conv)
{
    for (int i = 0; i < 4; ++i)
        *out[i] = T(0);
    const QString sep = separatorOf(text);
    QString rest = rt::Trim(text);
    for (int i = 0; i < 4; ++i) {
        *out[i] = conv(rt::Val(rest));
        const int p = rt::InStr(rest, sep);
        if (p == 0)
            break;
        rest = rt::Trim(rest.mid(p));
    }
}

} // namespace

void zzz_PositionParse(float& leftval, float& top, float& width, float& height, const QString& text)
{
    CORV_PROC("QORTEX1", "zzz_PositionParse");
    float* out[4] = {&leftval, &top, &width, &height};
    parseLeading(text, out, [](double v) { return rt::CSng(v); });
}

void zzz_PositionParse_Integer(int16_t& left, int16_t& top, int16_t& width, int16_t& height,
                               const QString& text)
{
    CORV_PROC("QORTEX1", "zzz_PositionParse_Integer");
    int16_t* out[4] = {&left, &top, &width, &height};
    parseLeading(text, out, [](double v) { return rt::CInt(v); });
}

void zzz_PositionParse_Double(double& leftval, double& top, double& width, double& height,
                              const QString& text)
{
    CORV_PROC("QORTEX1", "zzz_PositionParse_Double");
    double* out[4] = {&leftval, &top, &width, &height};
    for (double* o : out)
        *o = 0;
    const QString sep = separatorOf(text);
    QString rest = rt::Trim(text);
    for (int i = 0; i < 3; ++i) {
        const int p = rt::InStr(rest, sep);
        if (p == 0)
            return;
        *out[i] = rt::Val(rest.left(p - 1));
        rest = rt::Trim(rest.mid(p));
    }
    *out[3] = rt::Val(rest);
}

} // namespace corv::QORTEX1

namespace corv::Qortex2 {

QPoint centredOnPrimaryScreen(float screenWidth, float screenHeight, double twipsPerPixelX,
                              double twipsPerPixelY, int32_t dlgWidth, int32_t dlgHeight)
{
    // Integer division of the rounded operands, the fraction dropped.
    const int32_t tx = rt::CLng(twipsPerPixelX), ty = rt::CLng(twipsPerPixelY);
    const int32_t scrWidth = tx != 0 ? rt::CLng(screenWidth) / tx : 0;
    const int32_t scrHeight = ty != 0 ? rt::CLng(screenHeight) / ty : 0;
    const int32_t newLeft = (scrWidth - dlgWidth) / 2;
    const int32_t newTop = (scrHeight - dlgHeight) / 2;
    return QPoint(newLeft, newTop);
}

QString StringFromPointer(const char* lPointer)
{
    CORV_PROC("Qortex2", "StringFromPointer");
    if (!lPointer)
        return QString();
    return rt::ansi::decode(QByteArrayView(lPointer, qsizetype(std::strlen(lPointer))));
}

} // namespace corv::Qortex2
