// The redraw gate's partial reset for one appended bar: a chart of 1,000,000 daily bars (candles,
// volume and five indicator lines in five subgraphs, the chart's own x-axis marks) shown whole on a 1600 x 900 surface; each
// iteration writes the bar in progress anew in every series, passes the gate's partial repaint
// for that one point and brings the image up to date. For comparison, the whole-image rebuild
// that every 5000th request makes.

#include "RedrawHostSupport.h"
#include "DemoChart.h"
#include "chart/RedrawGate.h"
#include "chart/XAxisLabels.h"
#include "core/err/Error.h"
#include "core/rt/DateTime.h"
#include "controls/GraphControl.h"

#include <benchmark/benchmark.h>

#include <vector>

using namespace corv;
using namespace corv::graph;

namespace {

constexpr int kBars = 1'000'000;

struct LiveChart {
    GraphControl control;
    test::NoDrawingHost host;
    RedrawGate gate{control, host};
    // Two sets of values of the last bar (those of two earlier bars), written in turn.
    std::vector<float> barA, barB;

    LiveChart()
    {
        test::DemoOptions o;
        o.points = kBars;
        o.extraLineAxes = 1;
        o.annotations = 200;
        o.monthMarks = false;
        test::buildDemoChart(control, o);
        // The x-axis marks the chart makes for its dates: one bar per weekday from 1900 on.
        std::vector<double> dates;
        dates.reserve(kBars);
        for (double d = rt::DateSerial(1900, 1, 1); dates.size() < size_t(kBars); ++d)
            if (rt::Weekday(d) != 1 && rt::Weekday(d) != 7)
                dates.push_back(d);
        XAxisView view;
        view.points = view.numberRows = kBars;
        view.frequency = 6;
        view.widthPixels = 1600;
        view.dates = dates;
        // Nearly four thousand years of month boundaries pass the 32,768 marks that the control
        // numbers: the pass stops with the overflow error there, and the marks made stay.
        XAxisLabels labels;
        try {
            labels.remake(view, false);
        } catch (const err::RuntimeError&) {
        }
        labels.writeTo(control);
        control.resize(1600, 900);
        control.show();
        for (int s = 0; s < control.Subsets(); ++s) {
            barA.push_back(control.YData(s, kBars - 2));
            barB.push_back(control.YData(s, kBars - 3));
        }
        control.cachedImage();
    }
    void writeBar(const std::vector<float>& v)
    {
        for (int s = 0; s < control.Subsets(); ++s)
            control.setYData(s, kBars - 1, v[size_t(s)]);
    }
};

LiveChart& chart()
{
    static LiveChart* c = new LiveChart;
    return *c;
}

void BM_GatePartialResetOneAppendedBar(benchmark::State& state)
{
    LiveChart& c = chart();
    bool flip = false;
    for (auto _ : state) {
        c.writeBar((flip = !flip) ? c.barA : c.barB);
        c.gate.SetPEactions(QStringLiteral("zzz_Update_Graph_LastPrice"), kRedrawPoints, kBars - 1, 1);
        benchmark::DoNotOptimize(c.control.cachedImage().constBits());
    }
    if (c.gate.PartialResetCount() == 0)
        state.SkipWithError("the gate made no partial resets");
}

void BM_GateFullResetAfterAppendedBar(benchmark::State& state)
{
    LiveChart& c = chart();
    bool flip = false;
    for (auto _ : state) {
        c.writeBar((flip = !flip) ? c.barA : c.barB);
        c.gate.SetPEactions(QStringLiteral("zzz_Update_Graph_LastPrice"), kReinitializeResetImage);
        benchmark::DoNotOptimize(c.control.cachedImage().constBits());
    }
}

} // namespace

BENCHMARK(BM_GatePartialResetOneAppendedBar)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_GateFullResetAfterAppendedBar)->Unit(benchmark::kMillisecond)->UseRealTime();
