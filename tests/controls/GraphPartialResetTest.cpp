// A partial image reset paints the changed points as a whole rebuild would, and rebuilds the
// whole image when the change moved the scales.

#include "DemoChart.h"
#include "controls/GraphControl.h"
#include "controls/GraphDecimate.h"
#include "controls/GraphModel.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

using namespace corv;
using namespace corv::graph;

namespace {

// The largest difference of one colour channel between two images of one size (anti-aliased
// edges of a line drawn from fewer points may round a shade differently).
int largestDifference(const QImage& a, const QImage& b)
{
    if (a.size() != b.size())
        return 256;
    int most = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
            most = std::max({most, std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)),
                             std::abs(qBlue(p) - qBlue(q))});
        }
    return most;
}

struct Case {
    const char* name;
    int points;
    int inView;      // 0: the whole series
    int changed;     // point (from 0) whose values change
    float factor;    // new value = old value x factor in every subset
};

TEST(GraphPartialReset, PaintsWhatAWholeRebuildPaints)
{
    const Case cases[] = {
        {"last bar of a dense chart", 5000, 0, 4999, 1.01f},
        {"a bar in the middle of a dense chart", 5000, 0, 2500, 0.99f},
        {"last bar with 60 bars in view", 5000, 60, 4999, 1.01f},
        {"first bar in view", 5000, 60, 4940, 0.995f},
        {"a change that moves the scale", 5000, 60, 4999, 3.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GraphControl g;
        test::DemoOptions o;
        o.points = c.points;
        o.annotations = 4;
        test::buildDemoChart(g, o);
        if (c.inView) {
            g.setZoomMode(true);
            g.PEnset(pe::PointsToGraph, c.inView);
            g.setHorzScrollPos(c.points - c.inView + 1);
        }
        g.resize(700, 450);
        g.show();
        const QImage before = g.cachedImage().copy();
        for (int s = 0; s < g.Subsets(); ++s)
            g.setYData(s, c.changed, g.YData(s, c.changed) * c.factor);
        g.PEpartialresetimage(c.changed, 1);
        const QImage partly = g.cachedImage().copy();
        g.PEactions(RESET_IMAGE);
        const QImage whole = g.cachedImage().copy();
        EXPECT_NE(partly, before);
        EXPECT_LE(largestDifference(partly, whole), 3);
    }
}

TEST(GraphPartialReset, FewChangedCellsKeepTheSeriesSummariesExact)
{
    GraphModel m;
    m.setShape(3, 1000);
    for (int s = 0; s < 3; ++s)
        for (int p = 0; p < 1000; ++p)
            m.setY(s, p, float((p * 37 + s * 11) % 101));
    for (int s = 0; s < 3; ++s)
        m.summary(s);  // built before the changes below
    const float nul = m.NullDataValue;
    m.setY(1, 999, 500);     // a new high in the last, partial block
    m.setY(1, 130, -5);      // a new low inside a block
    m.setY(2, 64, nul);      // a value taken out
    const float two[] = {200, -200};
    m.setCells(size_t(1000) * 0 + 10, 2, two, nullptr);
    for (int s = 0; s < 3; ++s) {
        SCOPED_TRACE(s);
        BlockSummary fresh;
        fresh.build(m.subsetData(s), 1000, nul);
        EXPECT_EQ(m.summary(s).min, fresh.min);
        EXPECT_EQ(m.summary(s).max, fresh.max);
    }
}

TEST(GraphPartialReset, ChangedXMarksShowAtTheNextRebuild)
{
    GraphControl g;
    test::DemoOptions o;
    o.points = 400;
    o.monthMarks = false;
    test::buildDemoChart(g, o);
    g.setVertLineAnnotation(0, 200);
    g.setVertLineAnnotationType(0, PELAT_GRIDLINE);
    g.setVertLineAnnotationText(0, "|hMarch");
    g.resize(700, 450);
    g.show();
    const QImage first = g.cachedImage().copy();
    g.setVertLineAnnotationText(0, "|hJune");
    g.PEactions(RESET_IMAGE);
    const QImage second = g.cachedImage().copy();
    EXPECT_NE(first, second);
    g.setVertLineAnnotationText(0, "|hMarch");
    g.PEactions(RESET_IMAGE);
    EXPECT_EQ(g.cachedImage(), first);
}

} // namespace
