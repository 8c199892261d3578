#include "controls/GraphLayout.h"

#include "controls/GraphDecimate.h"

#include <QFontMetricsF>

#include <cmath>

namespace corv::graph {

namespace {

constexpr double kMargin = 6;
constexpr double kAxisGap = 8;
constexpr double kTickLength = 4;

// Value range of the drawn subsets of an axis over the shown points, or false when empty.
bool dataRange(const GraphModel& m, int firstSubset, int subsetCount, int first, int count,
               double& lo, double& hi)
{
    bool any = false;
    for (int s = firstSubset; s < firstSubset + subsetCount; ++s) {
        if (!m.subsetDrawn(s) || count <= 0)
            continue;
        float mn, mx;
        if (m.rangeOf(s, first, count, mn, mx)) {
            lo = any ? std::min(lo, double(mn)) : mn;
            hi = any ? std::max(hi, double(mx)) : mx;
            any = true;
        }
    }
    return any;
}

double niceStep(double raw)
{
    if (!(raw > 0) || !std::isfinite(raw))
        return 1;
    const double e = std::floor(std::log10(raw));
    const double f = raw / std::pow(10.0, e);
    const double nf = f <= 1 ? 1 : f <= 2 ? 2 : f <= 2.5 ? 2.5 : f <= 5 ? 5 : 10;
    return nf * std::pow(10.0, e);
}

} // namespace

// Decimals that show every multiple of the step exactly (2.5 needs one, 0.25 two).
static int decimalsFor(double step)
{
    if (!(step > 0) || !std::isfinite(step))
        return 2;
    for (int d = 0; d < 8; ++d) {
        const double scaled = step * std::pow(10.0, d);
        if (std::fabs(scaled - std::round(scaled)) <= 1e-6 * scaled)
            return d;
    }
    return 8;
}

QString GraphLayout::formatValue(double v, double step, double magnitude)
{
    // Large values take a K, M or B suffix, chosen by the largest value of the scale so all
    // labels of one axis share it.
    if (magnitude < 0)
        magnitude = std::fabs(v);
    if (std::fabs(v) < step * 1e-6)
        v = 0;
    if (v == 0)
        return QStringLiteral("0");
    if (magnitude >= 1e5 && step >= 1000) {
        const char* suffix = magnitude >= 1e9 ? "B" : magnitude >= 1e6 ? "M" : "K";
        const double div = magnitude >= 1e9 ? 1e9 : magnitude >= 1e6 ? 1e6 : 1e3;
        const int dec = std::min(3, decimalsFor(step / div));
        return QString::number(v / div, 'f', dec) + QLatin1String(suffix);
    }
    return QString::number(v, 'f', decimalsFor(step));
}

void GraphLayout::makeTicks(double lo, double hi, bool log, double pixels, double minSpacing,
                            std::vector<double>& ticks, QStringList& labels)
{
    ticks.clear();
    labels.clear();
    if (!(hi > lo) || pixels <= 0)
        return;
    const int target = std::max(1, int(pixels / minSpacing));
    if (log) {
        // Decades, and 2 and 5 between them when few decades are shown.
        const double decades = hi - lo;
        static const double mult[] = {1, 2, 5};
        const int perDecade = decades * 3 <= target ? 3 : 1;
        const int step = std::max(1, int(std::ceil(decades / target)));
        for (int e = int(std::floor(lo)); e <= int(std::ceil(hi)); ++e) {
            for (int k = 0; k < perDecade; ++k) {
                if (perDecade == 1 && e % step != 0)
                    continue;
                const double value = mult[k] * std::pow(10.0, e);
                const double s = std::log10(value);
                if (s >= lo - 1e-9 && s <= hi + 1e-9) {
                    ticks.push_back(s);
                    labels << formatValue(value, value / 10);
                }
            }
        }
        if (ticks.size() >= 2)
            return;
        ticks.clear();
        labels.clear();
        // Too narrow for decades: plain steps in values, placed on the log scale.
        const double vlo = std::pow(10.0, lo), vhi = std::pow(10.0, hi);
        const double st = niceStep((vhi - vlo) / target);
        const double start = std::ceil(vlo / st) * st;
        for (int i = 0; i < 1000; ++i) {
            const double v = start + i * st;
            if (v > vhi + st * 1e-9)
                break;
            if (v > 0) {
                ticks.push_back(std::log10(v));
                labels << formatValue(v, st);
            }
        }
        return;
    }
    // The finest 1-2-2.5-5 step whose labels still keep their spacing.
    double st = niceStep((hi - lo) / target);
    for (double f : {0.5, 0.4, 0.5}) {
        const double finer = niceStep(st * f * 0.999);
        if (finer < st && (hi - lo) / finer <= target * 1.3)
            st = finer;
    }
    const double start = std::ceil(lo / st - 1e-9) * st;
    for (int i = 0; i < 1000; ++i) {
        const double v = start + i * st;
        if (v > hi + st * 1e-9)
            break;
        ticks.push_back(v);
        labels << formatValue(v, st, std::max(std::fabs(lo), std::fabs(hi)));
    }
}

void splitTitle(const QString& text, QString& left, QString& centre, QString& right)
{
    left.clear();
    centre.clear();
    right.clear();
    const QStringList parts = text.split(QLatin1Char('|'));
    if (parts.size() == 1) {
        centre = text;
        return;
    }
    left = parts.value(0);
    centre = parts.value(1);
    right = parts.mid(2).join(QLatin1Char('|'));
}

QString markText(const QString& text)
{
    if (text.size() >= 2 && text.at(0) == QLatin1Char('|'))
        return text.mid(2);
    return text;
}

namespace {

// The steps of GraphLayout::compute, top to bottom of the image.

void chooseFonts(GraphLayout& L, const GraphModel& m)
{
    L.font = QFont(QStringLiteral("DejaVu Sans"));
    L.font.setPixelSize(m.FontSize >= 3 ? 13 : m.FontSize == 1 ? 12 : 11);
    L.titleFont = L.font;
    L.titleFont.setPixelSize(L.font.pixelSize() + 2);
    L.titleFont.setBold(true);
}

// Title lines: main title, subtitle, then the subtitle lines that hold text. Answers the top of
// what follows.
double placeTitles(GraphLayout& L, const GraphModel& m, double top)
{
    const QFontMetricsF fm(L.font), tfm(L.titleFont);
    auto addTitle = [&](const QString& t, bool bold) {
        QString l, c, r;
        splitTitle(t, l, c, r);
        if (l.trimmed().isEmpty() && c.trimmed().isEmpty() && r.trimmed().isEmpty())
            return;
        const double h = std::ceil(bold ? tfm.height() : fm.height());
        L.titleLines.push_back(QRectF(kMargin, top, L.size.width() - 2 * kMargin, h));
        L.titleTexts << t;
        L.titleBold.push_back(bold);
        top += h + 2;
    };
    addTitle(m.MainTitle, true);
    addTitle(m.SubTitle, false);
    for (const QString& t : m.MultiSubTitles.values())
        addTitle(t, false);
    return top;
}

// The bands below the axes, bottom up: the scroll bar while zoomed, the bottom title, the X
// labels. Answers the bottom of the axes.
double placeBottomBands(GraphLayout& L, const GraphModel& m, const LayoutOptions& opt, double lineH)
{
    double bottom = L.size.height() - kMargin;
    if (opt.reserveScrollBar && m.ZoomMode && m.pointsToGraph > 0 && m.pointsToGraph < m.points()) {
        L.scrollBarRect = QRectF(0, L.size.height() - opt.scrollBarHeight, L.size.width(), opt.scrollBarHeight);
        bottom = L.scrollBarRect.top() - 2;
    }
    QString bl, bc, br;
    splitTitle(m.MultiBottomTitles.get(0), bl, bc, br);
    const bool bottomTitle = !(bl.isEmpty() && bc.isEmpty() && br.isEmpty()) || !m.XAxisLabel.isEmpty();
    if (bottomTitle) {
        L.bottomTitleRect = QRectF(kMargin, bottom - lineH, L.size.width() - 2 * kMargin, lineH);
        bottom -= lineH + 1;
    }
    L.xLabelBand = QRectF(0, bottom - lineH - kTickLength, 0, lineH + kTickLength);
    return L.xLabelBand.top();
}

void chooseXWindow(GraphLayout& L, const GraphModel& m)
{
    m.visibleRange(L.first, L.count);
    const double pad = std::max(0.5, m.PointPadding);
    L.xLo = L.first + 1 - pad;
    L.xHi = L.first + std::max(1, L.count) + pad;
}

// Each axis' share of the height: as written (a positive, finite share), the rest split evenly.
std::vector<double> axisShares(const GraphModel& m, int na)
{
    constexpr double kMaxShare = 1e6;  // keeps the sum of all shares finite
    std::vector<double> share(static_cast<size_t>(na));
    double known = 0;
    int unknown = 0;
    for (int a = 0; a < na; ++a) {
        const double p = m.MultiAxesProportions.get(a);
        const bool given = p > 0 && std::isfinite(p);
        share[size_t(a)] = given ? std::min(p, kMaxShare) : 0;
        if (given) known += share[size_t(a)]; else ++unknown;
    }
    for (int a = 0; a < na; ++a)
        if (share[size_t(a)] <= 0)
            share[size_t(a)] = unknown == na ? 1.0 / na : std::max(0.05, (1 - std::min(known, 0.95)) / unknown);
    return share;
}

// Value range of an axis without a zoomed range: the manual limits, else the shown data (with a
// margin when neither limit is manual). Answers it as values (lo <= hi unless a limit is NaN).
void valueRange(const GraphModel& m, const AxisSettings& st, const AxisLayout& ax, const GraphLayout& L,
                double& lo, double& hi)
{
    double dlo = 0, dhi = 0;
    bool haveData = false;
    const int msc = st.ManualScaleControlY;
    if (msc != PEMSC_MINMAX)
        haveData = dataRange(m, ax.firstSubset, ax.subsetCount, L.first, L.count, dlo, dhi);
    if (haveData && !(msc & PEMSC_MIN) && !(msc & PEMSC_MAX)) {
        const double span = dhi - dlo;
        dlo -= span * 0.05;
        dhi += span * 0.05;
    }
    lo = (msc & PEMSC_MIN) ? st.ManualMinY : haveData ? dlo : 0;
    hi = (msc & PEMSC_MAX) ? st.ManualMaxY : haveData ? dhi : 1;
    if (lo > hi)
        std::swap(lo, hi);
}

// A log axis' range as exponents of ten from values; a limit at or below zero falls back to the
// lowest positive shown value, or a decade below the top.
void logScale(const GraphModel& m, AxisLayout& ax, const GraphLayout& L, double lo, double hi)
{
    if (lo <= 0) {
        double dl, dh;
        if (dataRange(m, ax.firstSubset, ax.subsetCount, L.first, L.count, dl, dh) && dl > 0)
            lo = dl;
        else
            lo = hi > 0 ? hi / 10 : 1;
    }
    if (hi <= lo)
        hi = lo * 10;
    ax.lo = std::log10(lo);
    ax.hi = std::log10(hi);
}

// Keeps a scale range usable whatever the settings and data hold: finite limits within reach
// of double arithmetic (exponents of ten on a log axis), the top above the bottom by a span
// that doubles can still divide into ticks.
void keepScaleSane(AxisLayout& ax)
{
    const double limit = ax.log ? 300 : 1e300;
    auto hold = [&](double v, double fallback) { return std::isnan(v) ? fallback : std::clamp(v, -limit, limit); };
    const double lo = hold(ax.lo, std::isnan(ax.hi) ? 0 : ax.hi), hi = hold(ax.hi, lo);
    ax.lo = std::min(lo, hi);
    ax.hi = std::max(lo, hi);
    const double magnitude = std::max(std::fabs(ax.lo), std::fabs(ax.hi));
    if (!(ax.hi - ax.lo > magnitude * 1e-9)) {
        const double d = magnitude == 0 ? 1 : magnitude * 0.05;
        ax.lo -= d;
        ax.hi += d;
    }
}

// The scale of one axis: the zoomed range while zoomed, else the manual or data range; on a log
// axis in exponents of ten.
void scaleAxis(AxisLayout& ax, const GraphModel& m, int a, const GraphLayout& L)
{
    const AxisSettings& st = m.axisOrDefault(a);
    ax.log = st.YAxisScaleControl == PEAC_LOG;
    double lo = 0, hi = 0;
    const bool zoomed = m.ZoomMode && st.ZoomMaxY != st.ZoomMinY;
    if (zoomed) {
        lo = std::min(st.ZoomMinY, st.ZoomMaxY);
        hi = std::max(st.ZoomMinY, st.ZoomMaxY);
    } else {
        valueRange(m, st, ax, L, lo, hi);
    }
    if (zoomed && ax.log) {
        // On a log axis the zoomed range is held as base-10 exponents.
        ax.lo = lo;
        ax.hi = hi;
    } else if (ax.log) {
        logScale(m, ax, L, lo, hi);
    } else {
        ax.lo = lo;
        ax.hi = hi;
    }
    keepScaleSane(ax);
}

// The stacked axes: heights by share, scales and ticks. Answers the bottom of the last axis
// plus one gap.
double placeAxes(GraphLayout& L, const GraphModel& m, double top, double bottom, double lineH)
{
    const int na = m.axisCount();
    L.axes.resize(size_t(na));
    const std::vector<double> share = axisShares(m, na);
    double sum = 0;
    for (double s : share) sum += s;
    const double avail = std::max(10.0, bottom - top - kAxisGap * (na - 1));
    double y = top;
    for (int a = 0; a < na; ++a) {
        AxisLayout& ax = L.axes[size_t(a)];
        const double h = avail * share[size_t(a)] / sum;
        ax.rect = QRectF(0, y, 0, h);
        y += h + kAxisGap;
        m.axisSubsets(a, ax.firstSubset, ax.subsetCount);
        scaleAxis(ax, m, a, L);
        GraphLayout::makeTicks(ax.lo, ax.hi, ax.log, h, lineH * 1.9, ax.ticks, ax.tickLabels);
    }
    return y;
}

// Room for the Y labels (the widest label of any axis) beside the plots; the plots' horizontal
// extent follows.
void placeHorizontally(GraphLayout& L, const GraphModel& m, double top, double axesEnd)
{
    const QFontMetricsF fm(L.font);
    double w = fm.horizontalAdvance(QStringLiteral("0000"));
    for (const AxisLayout& ax : L.axes)
        for (const QString& s : ax.tickLabels)
            w = std::max(w, fm.horizontalAdvance(s));
    L.yLabelWidth = std::ceil(w) + kTickLength + 6;
    double left = kMargin, right = L.size.width() - kMargin;
    if (m.YAxisOnRight)
        right -= L.yLabelWidth;
    else
        left += L.yLabelWidth;
    right = std::max(left + 10, right);
    L.plotX = QRectF(left, top, right - left, std::max(0.0, axesEnd - kAxisGap - top));
    for (AxisLayout& ax : L.axes) {
        ax.rect.setLeft(left);
        ax.rect.setWidth(right - left);
    }
    L.xLabelBand.setLeft(left);
    L.xLabelBand.setWidth(right - left);
}

// Legend: one line at the top of each axis, entries by SubsetsToLegend (or every labelled
// subset when the list is empty).
void placeLegend(GraphLayout& L, const GraphModel& m, double lineH)
{
    const QFontMetricsF fm(L.font);
    std::vector<int> entries;
    if (m.SubsetsToLegend.size() > 0) {
        entries = m.SubsetsToLegend.values();
    } else {
        for (int s = 0; s < m.subsets(); ++s)
            if (!m.SubsetLabels.get(s).isEmpty())
                entries.push_back(s);
    }
    std::vector<double> legendX(L.axes.size(), L.plotX.left() + 6);
    for (int s : entries) {
        if (s < 0 || s >= m.subsets() || !m.subsetDrawn(s))
            continue;
        const QString text = m.SubsetLabels.get(s);
        if (text.isEmpty())
            continue;
        const int a = m.axisOfSubset(s);
        const double tw = fm.horizontalAdvance(text) + 16;
        const AxisLayout& ax = L.axes[size_t(a)];
        LegendEntry e;
        e.subset = s;
        e.axis = a;
        e.text = text;
        e.rect = QRectF(legendX[size_t(a)], ax.rect.top() + 2, tw, lineH);
        legendX[size_t(a)] += tw + 10;
        L.legend.push_back(e);
    }
}

} // namespace

GraphLayout GraphLayout::compute(const GraphModel& m, QSize size, const LayoutOptions& opt)
{
    GraphLayout L;
    L.size = size;
    chooseFonts(L, m);
    const double lineH = std::ceil(QFontMetricsF(L.font).height());
    const double top = placeTitles(L, m, kMargin);
    const double bottom = placeBottomBands(L, m, opt, lineH);
    chooseXWindow(L, m);
    const double axesEnd = placeAxes(L, m, top, bottom, lineH);
    placeHorizontally(L, m, top, axesEnd);
    placeLegend(L, m, lineH);
    return L;
}

double GraphLayout::scaleToPixel(int axis, double s) const
{
    const AxisLayout& ax = axes[size_t(std::clamp(axis, 0, axisCount() - 1))];
    return ax.rect.bottom() - (s - ax.lo) / (ax.hi - ax.lo) * ax.rect.height();
}

double GraphLayout::yToPixel(int axis, double value) const
{
    const AxisLayout& ax = axes[size_t(std::clamp(axis, 0, axisCount() - 1))];
    double s = value;
    if (ax.log)
        s = value > 0 ? std::log10(value) : ax.lo - (ax.hi - ax.lo);
    return scaleToPixel(axis, s);
}

double GraphLayout::pixelToY(int axis, double py) const
{
    const AxisLayout& ax = axes[size_t(std::clamp(axis, 0, axisCount() - 1))];
    const double s = ax.lo + (ax.rect.bottom() - py) / ax.rect.height() * (ax.hi - ax.lo);
    return ax.log ? std::pow(10.0, s) : s;
}

int GraphLayout::axisAt(double py) const
{
    // Inside an axis: that axis; in the gap between two axes: the lower one; above all of them
    // the first, below all of them the last.
    for (int a = 0; a < axisCount(); ++a)
        if (py <= axes[size_t(a)].rect.bottom())
            return a;
    return std::max(0, axisCount() - 1);
}

} // namespace corv::graph
