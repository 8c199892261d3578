// Trend and range point colours, plain and as gradients.

#include "chart/PointColours.h"

#include "core/rt/Missing.h"
#include "../support/TestSupport.h"

#include <gtest/gtest.h>

#include <vector>

using namespace corv;

namespace {

constexpr qint32 kInc = 0x00FF00, kDec = 0x0000FF, kLine = 0x707070, kUpper = 0xFF0000, kLower = 0x00FFFF,
                 kBack = 0xFFFFFF;

// Writes as "index=colour" in order; the settings' colours by letter.
QString name(qint32 c)
{
    switch (c) {
    case kInc: return "I";
    case kDec: return "D";
    case kLine: return "L";
    case kUpper: return "U";
    case kLower: return "W";
    case kBack: return "B";
    default: return QString::number(c);
    }
}

struct Row {
    const char* name;
    PointColourSettings settings;
    std::vector<float> values;
    std::vector<float> opens;
    int lineType;
    int points;
    QString writes;
};

PointColourSettings trend(bool gradient = false, int bars = 0, int lineType = 4)
{
    PointColourSettings s;
    s.IncreasingDecreasingColors = true;
    s.IncreasingColor = kInc;
    s.DecreasingColor = kDec;
    s.IncreaseDecreaseGradientFlag = gradient;
    s.IncreaseDecreaseGradientBars = bars;
    s.LineColor = kLine;
    s.ActualLineType = lineType;
    s.UpperRangeColor = kUpper;
    s.LowerRangeColor = kLower;
    return s;
}

PointColourSettings range(float upper, float lower, bool gradient = false, int bars = 0)
{
    PointColourSettings s = trend();
    s.IncreasingDecreasingColors = false;
    s.UpperLowerRangeColors = true;
    s.UpperRangeValue = upper;
    s.LowerRangevalue = lower;
    s.UpperLowerGradientFlag = gradient;
    s.UpperLowerGradientBars = bars;
    return s;
}

PointColourSettings both(bool rangeGradient, int rangeBars)
{
    PointColourSettings s = range(15, 5, rangeGradient, rangeBars);
    s.IncreasingDecreasingColors = true;
    return s;
}

TEST(PointColours, Table)
{
    const float missing = kMissingFloat;
    // Blends of falling (red) to rising (green): f = 0.25 and f = 0.5 (channels 127.5 to 128).
    const QString quarter = QString::number(191 + 256 * 64), half = QString::number(128 + 256 * 128);
    // Blends of upper (blue) to lower (cyan): the midpoint.
    const QString mid = QString::number(128 + 128 * 256 + 128 * 65536);
    const std::vector<Row> rows = {
        {"plain trend: row 1 kept, equal values in the line colour", trend(), {1, 2, 2, 1}, {}, 4, 10,
         "1=I 2=L 3=D"},
        {"trend gradient over a window of five", trend(true, 5), {1, 2, 4, 3}, {}, 4, 10,
         "1=I 2=I 3=" + quarter},
        {"trend gradient of a constant series: the midpoint", trend(true, 5), {7, 7, 7}, {}, 4, 10,
         "1=" + half + " 2=" + half},
        {"trend gradient over one bar is plain", trend(true, 1), {1, 2, 4, 3}, {}, 4, 10, "1=I 2=I 3=D"},
        {"bars of four subsets: a close above its open rises though below the previous close",
         trend(false, 0, 2), {10, 9.5f}, {9, 9}, 2, 3, "1=I 4=I 7=I 10=I"},
        {"candles, plain trend: the body in the point colour too", trend(false, 0, 3), {10, 8}, {9, 9}, 3, 3,
         "1=D 4=D 7=D 10=D"},
        {"candles, trend gradient: the body in the background", trend(true, 3, 3), {10, 9.5f}, {9, 9}, 3, 3,
         "1=I 4=I 7=B 10=I"},
        {"bars of three subsets", trend(), {1, 2}, {}, 1, 2, "1=I 3=I 5=I"},
        {"plain range: the bounds themselves are not written", range(15, 5), {5, 10, 15, 20, 4}, {}, 4, 10,
         "3=U 4=W"},
        {"range gradient: flat start, the window's low, a step back up", range(0, 0, true, 2), {3, 1, 2}, {}, 4, 10,
         "0=" + mid + " 1=W 2=" + mid},
        {"range gradient: the high leaves the window", range(0, 0, true, 2), {5, 1, 1, 1}, {}, 4, 10,
         "0=" + mid + " 1=W 2=W 3=" + mid},
        {"range over trend: outside the range the range colour wins", both(false, 0), {10, 12, 20, 3}, {}, 4, 10,
         "1=I 2=I 3=D 2=U 3=W"},
        {"range gradient flag over one bar paints the inside in the line colour", both(true, 1), {10, 12}, {}, 4, 10,
         "1=I 0=L 1=L"},
        {"rows past the control's points are not written", trend(), {1, 2, 3, 4}, {}, 4, 2, "1=I"},
        {"a missing value counts as a very high one", both(false, 0), {10, missing, 12}, {}, 4, 10,
         "1=I 2=D 1=U"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        QStringList writes;
        PointColourTarget t;
        t.pesubset = 0;
        t.lineType = row.lineType;
        t.points = row.points;
        t.background = kBack;
        colourSeriesPoints(row.settings, row.values, row.opens, t,
                           [&](int index, qint32 c) { writes << QString::number(index) + "=" + name(c); });
        EXPECT_EQ(writes.join(' '), row.writes);
    }
}

TEST(PointColours, WritesGoToTheSeriesOwnSubsets)
{
    QStringList writes;
    PointColourTarget t{5, 4, 100, kBack};
    colourSeriesPoints(trend(), std::vector<float>{1, 2}, {}, t,
                       [&](int index, qint32 c) { writes << QString::number(index) + "=" + name(c); });
    EXPECT_EQ(writes.join(' '), "501=I");
}

TEST(PointColours, Blend)
{
    EXPECT_EQ(blendColour(kDec, kInc, 0), kDec);
    EXPECT_EQ(blendColour(kDec, kInc, 1), kInc);
    // 0.5 x 255 = 127.5 rounds to 128; 0.5 x 1 + 0 = 0.5 rounds to 0, 0.5 x 3 = 1.5 to 2.
    EXPECT_EQ(blendColour(0x000000, 0x0301FF, 0.5f), 128 + 256 * 0 + 65536 * 2);
    // A system colour reference blends by its low bytes.
    EXPECT_EQ(blendColour(qint32(0x80000005), 0x000000, 0), 5);
}

} // namespace
