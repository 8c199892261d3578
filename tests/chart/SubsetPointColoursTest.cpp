// Point colours of a series' subset group: whole groups and row ranges by line type, the bars in
// progress, a point read back, the stored periods put back on appended rows, and writes kept
// inside their subsets.

#include "chart/SubsetPointColours.h"

#include "chart/GraphSeriesObject.h"
#include "controls/FakeGraphControl.h"

#include <gtest/gtest.h>

using namespace corv;
using namespace corv::SubsetPointColours;

namespace {

constexpr int32_t kGreen = 0x00FF00;
constexpr int32_t kRed = 255;
constexpr int32_t kBack = 0x123456;

class PointColoursTest : public ::testing::Test {
protected:
    PointColoursTest()
    {
        pe.setSubsets(8);
        pe.setPoints(100);
        fill(1);
    }
    void fill(int32_t c)
    {
        for (int s = 0; s < pe.Subsets(); ++s)
            SetPointColors(pe, int16_t(s), 4, c, 0, 0, kBack);
        pe.calls.clear();
    }
    // Points of subset s whose colour differs from `base`, as "point=colour".
    QStringList changed(int s, int32_t base = 1) const
    {
        QStringList out;
        for (int p = 0; p < pe.Points(); ++p) {
            const int32_t c = GetPointColor(pe, int16_t(s), p);
            if (c != base)
                out << QString("%1=%2").arg(p).arg(c);
        }
        return out;
    }
    int countOf(int s, int32_t colour) const
    {
        int n = 0;
        for (int p = 0; p < pe.Points(); ++p)
            n += GetPointColor(pe, int16_t(s), p) == colour;
        return n;
    }
    FakeGraphControl pe;
};

} // namespace

TEST_F(PointColoursTest, WholeGroupByLineType)
{
    struct Row {
        const char* name;
        int16_t lineType;
        std::vector<int32_t> subsets;  // colour of subsets 2..6 after colouring subset 2's group
    };
    const Row rows[] = {
        {"high-low-close", 1, {kGreen, kGreen, kGreen, 1, 1}},
        {"open-high-low-close", 2, {kGreen, kGreen, kGreen, kGreen, 1}},
        {"candlesticks: the body takes the background", 3, {kGreen, kGreen, kBack, kGreen, 1}},
        {"line", 4, {kGreen, 1, 1, 1, 1}},
        {"area", 7, {kGreen, 1, 1, 1, 1}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        fill(1);
        SetPointColors(pe, 2, row.lineType, kGreen, 0, 77, kBack);
        for (int s = 2; s <= 6; ++s)
            EXPECT_EQ(countOf(s, row.subsets[size_t(s - 2)]), 100) << "subset " << s;
        EXPECT_EQ(countOf(1, 1), 100);
    }
}

TEST_F(PointColoursTest, RowRangesWriteOnlyTheirPoints)
{
    SetPointColors(pe, 2, 1, kGreen, 5, 5, kBack);
    EXPECT_EQ(pe.calls, QStringList({"PEvsetEx 3258 204 1", "PEvsetEx 3258 304 1", "PEvsetEx 3258 404 1"}));
    EXPECT_EQ(changed(2), QStringList({"4=65280"}));

    // Ranges are cut to the subset's points; an end before the start writes nothing.
    pe.calls.clear();
    SetPointColors(pe, 0, 4, kGreen, 95, 130, kBack);
    SetPointColors(pe, 0, 4, kGreen, 50, 40, kBack);
    SetPointColors(pe, 0, 4, kGreen, -3, 2, kBack);
    EXPECT_EQ(pe.calls, QStringList({"PEvsetEx 3258 94 6", "PEvsetEx 3258 0 2"}));
    EXPECT_EQ(countOf(1, 1), 100);

    // A group reaching past the control's subsets writes only those it has.
    pe.calls.clear();
    SetPointColors(pe, 6, 2, kGreen, 0, 0, kBack);
    EXPECT_EQ(pe.calls, QStringList({"PEvsetEx 3258 600 100", "PEvsetEx 3258 700 100"}));
}

TEST_F(PointColoursTest, BarsInProgress)
{
    SetLastPointColor(pe, 0, 1, 1, kRed, kBack);
    for (int s = 0; s < 3; ++s)
        EXPECT_EQ(changed(s), QStringList({"99=255"})) << s;
    EXPECT_TRUE(changed(3).isEmpty());

    pe.calls.clear();
    SetLastPointColor(pe, 0, 1, 0, kRed, kBack);
    EXPECT_TRUE(pe.calls.isEmpty());
    SetLastPointColor(pe, 4, 4, 250, kRed, kBack);
    EXPECT_EQ(pe.calls, QStringList({"PEvsetEx 3258 400 100"}));
}

TEST_F(PointColoursTest, StoredPeriodsPutBackOnAppendedRows)
{
    // A prediction whose training ends at row 40 and whose test period runs to row 60, its group
    // just re-coloured in its line colour.
    const Period test{41, 60, 0x0000AA};
    const Period training{10, 40, 0x00BB00};
    AppendRefresh(pe, 0, 4, 100, test, training, kBack);
    EXPECT_EQ(countOf(0, 0x0000AA), 20);
    EXPECT_EQ(countOf(0, 0x00BB00), 31);
    EXPECT_EQ(GetPointColor(pe, 0, 40), 0x0000AA);  // row 41
    EXPECT_EQ(GetPointColor(pe, 0, 39), 0x00BB00);  // row 40
    EXPECT_EQ(GetPointColor(pe, 0, 8), 1);          // row 9

    // Where the periods meet, the training colour is written last.
    AppendRefresh(pe, 3, 4, 100, {30, 50, 0x0000AA}, {45, 55, 0x00BB00}, kBack);
    EXPECT_EQ(GetPointColor(pe, 3, 46), 0x00BB00);
    EXPECT_EQ(GetPointColor(pe, 3, 40), 0x0000AA);

    // Candlesticks keep their bodies in the background colour.
    AppendRefresh(pe, 4, 3, 100, {}, {1, 2, 0x00BB00}, kBack);
    EXPECT_EQ(GetPointColor(pe, 6, 0), kBack);
    EXPECT_EQ(GetPointColor(pe, 7, 0), 0x00BB00);

    // Nothing stored: nothing written.
    pe.calls.clear();
    AppendRefresh(pe, 1, 4, 100, {}, {}, kBack);
    EXPECT_TRUE(pe.calls.isEmpty());
}

TEST(GroupLineTypes, EachSubsetTakesItsSeriesLineType)
{
    rt::KeyedList<std::shared_ptr<GraphSeriesObject>> series;
    const auto add = [&](int16_t first, int16_t type) {
        auto s = std::make_shared<GraphSeriesObject>();
        s->pesubset = first;
        s->ActualLineType = type;
        series.add(s);
    };
    add(0, 3);   // four subsets
    add(-1, 1);  // not placed
    add(4, 4);
    add(5, 1);   // three subsets, the last beyond the control's
    EXPECT_EQ(GroupLineTypes(series, 7), std::vector<int16_t>({3, 3, 3, 3, 4, 1, 1}));
    EXPECT_TRUE(GroupLineTypes(series, 0).empty());
}
