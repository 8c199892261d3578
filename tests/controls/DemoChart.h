#pragma once
// A price chart set up the way the chart windows set up the surface: candlesticks with a moving
// average, a volume subgraph, two indicator subgraphs, trading marks, a trend line and month
// marks on the X axis.

#include "controls/GraphSurface.h"

#include <QDate>

#include <cmath>
#include <random>
#include <vector>

namespace corv::test {

struct DemoOptions {
    int points = 260;
    int extraLineAxes = 0;     // further indicator subgraphs (for the six-subgraph chart)
    int annotations = 12;
    bool monthMarks = true;
};

inline void buildDemoChart(graph::GraphSurface& g, const DemoOptions& o = {})
{
    using namespace graph;
    const int n = o.points;
    const qint32 bg = rgbValue(255, 255, 255), axes = rgbValue(40, 44, 52), grid = rgbValue(190, 196, 206);
    const qint32 up = rgbValue(22, 150, 90), down = rgbValue(214, 58, 58);
    g.setGraphBackColor(bg);
    g.setDeskColor(bg);
    g.setShadowColor(bg);
    g.setTextColor(axes);
    g.setGraphForeColor(grid);
    g.setPointPadding(1.75);
    g.setGridLineControl(PEGLC_BOTH);
    g.setGridStyle(PEGS_DOT);
    // Subsets: 0-3 candles (high, low, close, open), 4 moving average | 5 volume | 6 RSI |
    // 7 MACD, 8 signal | further lines.
    const int axesCount = 4 + o.extraLineAxes;
    const int subsets = 9 + o.extraLineAxes;
    g.setSubsets(subsets);
    g.setPoints(n);
    std::mt19937 rng(7);
    std::normal_distribution<double> step(0.0, 1.0);
    std::vector<float> hi(n), lo(n), cl(n), op(n), vol(n);
    double price = 100;
    for (int i = 0; i < n; ++i) {
        const double o1 = price;
        price = std::clamp(price * (1 + 0.012 * step(rng) + 0.1 / n), 20.0, 400.0);
        const double c = price;
        op[i] = float(o1);
        cl[i] = float(c);
        hi[i] = float(std::max(o1, c) * (1 + std::fabs(step(rng)) * 0.006));
        lo[i] = float(std::min(o1, c) * (1 - std::fabs(step(rng)) * 0.006));
        vol[i] = float(1e6 * (1 + std::fabs(step(rng))));
    }
    std::vector<float> data(size_t(subsets) * n, kNullDataValue);
    auto put = [&](int s, const std::vector<float>& v) { std::copy(v.begin(), v.end(), data.begin() + ptrdiff_t(s) * n); };
    put(0, hi);
    put(1, lo);
    put(2, cl);
    put(3, op);
    std::vector<float> ma(n, kNullDataValue), rsi(n, kNullDataValue), macd(n, kNullDataValue), sig(n, kNullDataValue);
    double sum = 0, ema12 = cl[0], ema26 = cl[0], emaS = 0, gain = 0, loss = 0;
    for (int i = 0; i < n; ++i) {
        sum += cl[i];
        if (i >= 20) sum -= cl[i - 20];
        if (i >= 19) ma[i] = float(sum / 20);
        ema12 += (cl[i] - ema12) * 2 / 13.0;
        ema26 += (cl[i] - ema26) * 2 / 27.0;
        const double m = ema12 - ema26;
        emaS += (m - emaS) * 2 / 10.0;
        if (i >= 26) { macd[i] = float(m); sig[i] = float(emaS); }
        if (i > 0) {
            const double d = cl[i] - cl[i - 1];
            gain = (gain * 13 + std::max(d, 0.0)) / 14;
            loss = (loss * 13 + std::max(-d, 0.0)) / 14;
            if (i >= 14) rsi[i] = float(loss == 0 ? 100 : 100 - 100 / (1 + gain / loss));
        }
    }
    put(4, ma);
    put(5, vol);
    put(6, rsi);
    put(7, macd);
    put(8, sig);
    for (int k = 0; k < o.extraLineAxes; ++k) {
        std::vector<float> v(n);
        for (int i = 0; i < n; ++i)
            v[i] = float(std::sin(i * 0.01 * (k + 1)) * 50 + cl[i] * 0.1);
        put(9 + k, v);
    }
    g.PEvset(pe::YData, data.data(), int(data.size()));

    const int methods[] = {PEGPM_BOXPLOT, PEGPM_BOXPLOT, PEGPM_BOXPLOT, PEGPM_BOXPLOT, PEGPM_LINE, PEGPM_BAR,
                           PEGPM_LINE, PEGPM_LINE, PEGPM_LINE};
    const qint32 colors[] = {axes, axes, bg, axes, rgbValue(37, 99, 235), rgbValue(120, 130, 150),
                             rgbValue(147, 51, 234), rgbValue(14, 116, 144), rgbValue(234, 88, 12)};
    const char* labels[] = {"ACME", "", "", "", "MA(20)", "Volume", "RSI(14)", "MACD", "Signal"};
    for (int s = 0; s < subsets; ++s) {
        const int k = std::min(s, 8);
        g.setPlottingMethods(s, s < 9 ? methods[s] : PEGPM_LINE);
        g.setSubsetColors(s, s < 9 ? colors[s] : rgbValue(20 + 40 * (s - 9), 120, 60));
        g.setSubsetLineTypes(s, s == 4 ? PELT_MEDIUM_THIN_SOLID : PELT_THIN_SOLID);
        g.setSubsetPointTypes(s, PEPT_DIAMONDSOLID);
        g.setSubsetLabels(s, s < 9 ? QString::fromLatin1(labels[k]) : QStringLiteral("Line %1").arg(s - 8));
    }
    // Rising candles hollow (box filled with the third subset's colour), falling ones filled; the
    // whole group coloured by trend like the chart's rising and falling colours.
    auto& pc = g.model().pointColors();
    for (int i = 0; i < n; ++i) {
        const qint32 c = cl[i] >= op[i] ? up : down;
        pc[size_t(0) * n + i] = quint32(c);
        pc[size_t(1) * n + i] = quint32(c);
        pc[size_t(2) * n + i] = quint32(bg);
        pc[size_t(3) * n + i] = quint32(c);
        pc[size_t(5) * n + i] = quint32(cl[i] >= op[i] ? rgbValue(134, 205, 170) : rgbValue(240, 160, 160));
    }
    g.touch();
    int legend = 0;
    for (int s : {0, 4, 5, 6, 7, 8})
        g.setSubsetsToLegend(legend++, s);
    for (int k = 0; k < o.extraLineAxes; ++k)
        g.setSubsetsToLegend(legend++, 9 + k);
    // Axes: candles + MA, volume, RSI, MACD + signal, then one line each.
    g.setMultiAxesSubsets(0, 5);
    g.setMultiAxesSubsets(1, 1);
    g.setMultiAxesSubsets(2, 1);
    g.setMultiAxesSubsets(3, 2);
    for (int k = 0; k < o.extraLineAxes; ++k)
        g.setMultiAxesSubsets(4 + k, 1);
    const double shares[] = {0.5, 0.15, 0.15, 0.2};
    for (int a = 0; a < axesCount; ++a)
        g.setMultiAxesProportions(a, a < 4 && o.extraLineAxes == 0 ? shares[a] : a == 0 ? 0.4 : 0.6 / (axesCount - 1));
    // Manual scales as the zoom fitting writes them.
    auto range = [&](int s0, int s1, double& mn, double& mx) {
        mn = 1e300; mx = -1e300;
        for (int s = s0; s <= s1; ++s)
            for (int i = 0; i < n; ++i) {
                const float v = data[size_t(s) * n + i];
                if (v == kNullDataValue) continue;
                mn = std::min(mn, double(v)); mx = std::max(mx, double(v));
            }
    };
    const int axisFirst[] = {0, 5, 6, 7}, axisLast[] = {4, 5, 6, 8};
    for (int a = 0; a < axesCount; ++a) {
        double mn, mx;
        if (a < 4) range(axisFirst[a], axisLast[a], mn, mx); else range(5 + a, 5 + a, mn, mx);
        if (a == 1) mn = 0;
        if (a == 2) { mn = 0; mx = 100; }
        const double pad = (mx - mn) * 0.05;
        g.setWorkingAxis(a);
        g.setManualScaleControlY(PEMSC_MINMAX);
        g.setManualMinY(a == 1 || a == 2 ? mn : mn - pad);
        g.setManualMaxY(mx + pad);
        g.setZoomMinY(a == 1 || a == 2 ? mn : mn - pad);
        g.setZoomMaxY(mx + pad);
        g.setYAxisScaleControl(PEAC_NORMAL);
    }
    g.setWorkingAxis(0);
    // Trading marks and a trend line.
    int k = 0;
    for (int i = 30; i < n && k < o.annotations; i += std::max(1, n / std::max(1, o.annotations))) {
        const bool buy = (k % 2) == 0;
        const double x = i + 1;
        g.setGraphAnnotationX(k, x);
        g.setGraphAnnotationY(k, buy ? lo[i] * 0.985 : hi[i] * 1.015);
        g.setGraphAnnotationAxis(k, 0);
        g.setGraphAnnotationType(k, buy ? PEGAT_SMALL_UPTRIANGLESOLID : PEGAT_SMALL_DOWNTRIANGLESOLID);
        g.setGraphAnnotationColor(k, buy ? up : down);
        g.setGraphAnnotationText(k, k < 4 ? QString::fromLatin1(buy ? "Buy" : "Sell") : QString());
        ++k;
    }
    if (n > 120) {
        const int a = 40, b = n - 30;
        g.setGraphAnnotationX(k, a + 1); g.setGraphAnnotationY(k, lo[a]); g.setGraphAnnotationAxis(k, 0);
        g.setGraphAnnotationType(k, PEGAT_THIN_SOLIDLINE); g.setGraphAnnotationColor(k, rgbValue(37, 99, 235));
        g.setGraphAnnotationText(k, QString()); ++k;
        g.setGraphAnnotationX(k, b + 1); g.setGraphAnnotationY(k, lo[b]); g.setGraphAnnotationAxis(k, 0);
        g.setGraphAnnotationType(k, PEGAT_LINECONTINUE); g.setGraphAnnotationColor(k, rgbValue(37, 99, 235));
        g.setGraphAnnotationText(k, QString()); ++k;
    }
    // RSI bands as dotted lines on axis 2.
    for (double level : {30.0, 70.0}) {
        g.setGraphAnnotationX(k, 1); g.setGraphAnnotationY(k, level); g.setGraphAnnotationAxis(k, 2);
        g.setGraphAnnotationType(k, PEGAT_DOT_LINE); g.setGraphAnnotationColor(k, rgbValue(147, 51, 234));
        g.setGraphAnnotationText(k, QString()); ++k;
        g.setGraphAnnotationX(k, n); g.setGraphAnnotationY(k, level); g.setGraphAnnotationAxis(k, 2);
        g.setGraphAnnotationType(k, PEGAT_LINECONTINUE); g.setGraphAnnotationColor(k, rgbValue(147, 51, 234));
        g.setGraphAnnotationText(k, QString()); ++k;
    }
    // Calendar marks as the chart writes them: the series ends on the last trading day of 2024;
    // a grid line with the month's name where the month changes (the year's number in January),
    // or, over many years, one with the year's number where the year changes.
    if (o.monthMarks) {
        QDate d(2024, 12, 31);
        for (int i = 1; i < n; ++i)
            d = d.addDays(d.dayOfWeek() == 1 ? -3 : -1);
        const QDate first = d;
        const bool years = n > 6 * 260;
        int m = 0, lastMonth = d.month(), lastYear = d.year();
        for (int i = 0; i < n; ++i) {
            const bool newYear = d.year() != lastYear, newMonth = d.month() != lastMonth;
            if (years ? newYear : newMonth) {
                g.setVertLineAnnotation(m, i + 0.5);
                g.setVertLineAnnotationType(m, PELAT_GRIDLINE);
                g.setVertLineAnnotationText(m, QStringLiteral("|h") + (newYear ? QString::number(d.year())
                                                                               : d.toString(QStringLiteral("MMM"))));
                ++m;
            }
            lastMonth = d.month();
            lastYear = d.year();
            d = d.addDays(d.dayOfWeek() == 5 ? 3 : 1);
        }
        g.setMultiBottomTitles(0, first.year() == 2024 ? QStringLiteral("2024||")
                                                       : QStringLiteral("%1 - 2024||").arg(first.year()));
    }
}

// Fits the Y range of every axis to the points in view, as the chart's zoom fitting does.
inline void fitZoomedAxes(graph::GraphSurface& g)
{
    using namespace graph;
    const GraphModel& m = g.model();
    int first = 0, count = 0;
    m.visibleRange(first, count);
    for (int a = 0; a < m.axisCount(); ++a) {
        int s0 = 0, ns = 0;
        m.axisSubsets(a, s0, ns);
        float lo = 0, hi = 0;
        bool any = false;
        for (int s = s0; s < s0 + ns; ++s) {
            float mn, mx;
            if (!m.rangeOf(s, first, count, mn, mx))
                continue;
            lo = any ? std::min(lo, mn) : mn;
            hi = any ? std::max(hi, mx) : mx;
            any = true;
        }
        if (!any)
            continue;
        g.setWorkingAxis(a);
        const bool fromZero = g.ManualMinY() == 0;  // volume and oscillators keep their base
        const double pad = (hi - lo) * 0.06;
        g.setZoomMinY(fromZero ? 0.0 : lo - pad);
        g.setZoomMaxY(a == 2 ? g.ManualMaxY() : hi + pad);
    }
    g.setWorkingAxis(0);
}

} // namespace corv::test
