// Saved forms of the series (170), subgraph (195) and zoom entry (190): written and read back,
// golden bytes, every older version, the three refusals and damaged arrays.

#include "ChartTestSupport.h"

#include "chart/Graph_Window.h"
#include "core/helpers/Globals.h"
#include "core/rt/BinaryIO.h"
#include "core/rt/VArray.h"

using namespace corv;
using namespace corv::test;

namespace {

class SavedFormTest : public ChartTest {
protected:
    ObjectModule::Globals& loader() { return ObjectModule::globals(); }

    // A series with every saved field set to a value of its own.
    GraphSeriesObject fullSeries()
    {
        GraphSeriesObject s;
        s.Setup(&chart, 2, 3, 0x123456, {"Trading Strategy", "High", "Low", "Open", "Long Entry Signal", "Long Entry Price"},
                {"TS", "TS High", "TS Low", "TS Open", "LES", "LEP"});
        s.IncreasingDecreasingColors = true;
        s.IncreasingColor = 11;
        s.DecreasingColor = 12;
        s.UpperLowerRangeColors = true;
        s.UpperRangeColor = 13;
        s.LowerRangeColor = 14;
        s.UpperRangeValue = 70.5f;
        s.LowerRangevalue = -30.25f;
        s.LineColor2 = 15;
        s.LineColor3 = 16;
        s.IncreaseDecreaseGradientFlag = true;
        s.IncreaseDecreaseGradientBars = 20;
        s.UpperLowerGradientFlag = false;
        s.UpperLowerGradientBars = 30;
        return s;
    }
    static QByteArray bytesOf(const rt::Variant& v)
    {
        QByteArray out;
        rt::BinaryWriter w(out);
        w.writeVariant(v);
        w.flush();
        return out;
    }
    // The form cut to elements 0..last with its version set.
    static rt::Variant olderForm(const rt::Variant& form, double version, int32_t last)
    {
        rt::Variant v = form;
        rt::VArray& a = v.arrayMut();
        a.redimPreserve({{0, last}});
        a.item(3) = rt::Variant::fromDouble(version);
        return v;
    }
    static rt::Variant withElement(const rt::Variant& form, int32_t i, const rt::Variant& value)
    {
        rt::Variant v = form;
        v.arrayMut().item(i) = value;
        return v;
    }
};

} // namespace

TEST_F(SavedFormTest, SeriesReadsBackEverySavedFieldAndComesBackUnselected)
{
    GraphSeriesObject s = fullSeries();
    s.setIsVisible(0);
    const rt::Variant form = s.propertyarray();
    GraphSeriesObject back;
    back.setPropertyarray(form);
    EXPECT_TRUE(prompts().isEmpty());
    EXPECT_EQ(back.propertyarray(), form);
    EXPECT_EQ(back.IsVisible(), 0);
    EXPECT_EQ(back.Selected(), 0);
    EXPECT_EQ(back.ExtraColumnCount, 2);
    EXPECT_EQ(back.ExtraColUniqueName(), QStringList({"LES", "LEP"}));
    EXPECT_EQ(back.graph, nullptr);
    EXPECT_EQ(back.ActualLineType, 0);
}

// Each object's array as the chart file stores it: one tagged value (a Variant array 0..n).
TEST_F(SavedFormTest, GoldenBytes)
{
    GraphSeriesObject s;
    s.Setup(nullptr, 1, 10, 255, {"Close"}, {"Close"});
    EXPECT_EQ(bytesOf(s.propertyarray()).toHex(),
              QByteArray(
                         "0c200100230000000000000000000300eb32a4f80200aa000500a4703d0ad7a3f03f020001000200ffff08000500436c"
                         "6f736502000400020001000300ff00000008000500436c6f736508000000080000000800000008000500436c6f736508"
                         "000000080000000800000003000000000008200000082000000b0000000300000000000300000000000b000000030000"
                         "0000000300000000000400000000000400000000000300ff8000000300cccccc000b0000000300000000000b00000003"
                         "0000000000"));

    GraphSubgraphObject sub;
    sub.ManualMaxYFlag = -1;
    sub.ManualMaxYValue = 100;
    sub.logaxisflag = -1;
    sub.Proportion = 0.25f;
    EXPECT_EQ(bytesOf(sub.propertyarray()).toHex(), QByteArray(
                         "0c2001000d0000000000000000000300eb32a4f80200c30005009a9999999999f13f000000000200ffff020000000400"
                         "0000c8420400000000000200ffff0200000004000000803e"));

    GraphZoomObject z;
    z.MaxX = 40100.5;
    z.MinX = 40000;
    z.NoScroll = true;
    z.MaxXRow = 101;
    z.MinXRow = 1;
    EXPECT_EQ(bytesOf(z.propertyarray()).toHex(), QByteArray(
                         "0c2001000d0000000000000000000300eb32a4f80200be000500333333333333f33f000000000500000000009094e340"
                         "0500000000000088e340000000000b00ffff030065000000030001000000"));
}

TEST_F(SavedFormTest, OlderSeriesVersionsTakeTheDefaultsOfTheirMissingFields)
{
    const rt::Variant form = fullSeries().propertyarray();
    struct Row {
        const char* name;
        double version;
        int32_t last;
        int32_t extra;
        bool colouring;
        int32_t color2, color3;
        bool gradient;
        int32_t bars;
    };
    const Row rows[] = {
        {"1", 1, 17, 0, false, 33023, 13421772, true, 14},
        {"1.01", 1.01, 20, 2, false, 33023, 13421772, true, 14},
        {"1.02", 1.02, 28, 2, true, 33023, 13421772, true, 14},
        {"1.03", 1.03, 30, 2, true, 15, 16, true, 14},
        {"1.04", 1.04, 34, 2, true, 15, 16, true, 20},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        GraphSeriesObject s;
        s.setPropertyarray(olderForm(form, row.version, row.last));
        EXPECT_TRUE(prompts().isEmpty());
        EXPECT_EQ(s.uniquename, "TS");
        EXPECT_EQ(s.OpenUniqueName, "TS Open");
        EXPECT_EQ(s.DesiredLineType, 3);
        EXPECT_EQ(s.ExtraColumnCount, row.extra);
        EXPECT_EQ(s.IncreasingDecreasingColors, row.colouring);
        EXPECT_EQ(s.LowerRangevalue, row.colouring ? -30.25f : 0.0f);
        EXPECT_EQ(s.LineColor2, row.color2);
        EXPECT_EQ(s.LineColor3, row.color3);
        EXPECT_EQ(s.IncreaseDecreaseGradientFlag, row.gradient);
        EXPECT_EQ(s.IncreaseDecreaseGradientBars, row.bars);
        EXPECT_EQ(s.UpperLowerGradientFlag, row.version < 1.04);
    }
}

TEST_F(SavedFormTest, SubgraphAndZoomReadBackAndOlderVersions)
{
    GraphSubgraphObject sub;
    sub.ManualMaxYFlag = -1;
    sub.ManualMinYFlag = -1;
    sub.ManualMaxYValue = 100;
    sub.ManualMinYValue = 50;
    sub.logaxisflag = -1;
    sub.InvertedAxisFlag = -1;
    sub.Proportion = 0.4f;
    sub.ActualMaxYValue = 7;
    sub.Visible = true;
    GraphSubgraphObject back;
    back.setPropertyarray(sub.propertyarray());
    EXPECT_EQ(back.propertyarray(), sub.propertyarray());
    EXPECT_EQ(back.ActualMaxYValue, 0);
    EXPECT_FALSE(back.Visible);
    // Version 1 has no share, whatever element 12 holds.
    GraphSubgraphObject v1;
    v1.setPropertyarray(withElement(sub.propertyarray(), 3, rt::Variant::fromDouble(1)));
    EXPECT_EQ(v1.Proportion, 0);
    EXPECT_EQ(v1.ManualMinYValue, 50);

    GraphZoomObject z;
    z.MaxX = 40100;
    z.MinX = 40000;
    z.MaxXRow = 101;
    z.MinXRow = 1;
    z.NoScroll = true;
    GraphZoomObject zb;
    zb.setPropertyarray(z.propertyarray());
    EXPECT_EQ(zb.propertyarray(), z.propertyarray());
    EXPECT_TRUE(prompts().isEmpty());
}

TEST_F(SavedFormTest, OlderZoomEntriesTakeRowsFromTheirXValuesOnIntradayCharts)
{
    Graph_Window window;
    QORTEX1::globals().CurrentChart = &window;
    GraphZoomObject z;
    z.MaxX = 250.5;
    z.MinX = 101.5;
    z.NoScroll = true;
    const rt::Variant v12 = z.propertyarray();
    struct Row {
        const char* name;
        double frequency;
        double version;
        int32_t last;
        int32_t maxRow, minRow;
        double maxX, minX;
        bool noScroll;
    };
    const Row rows[] = {
        {"1, five minutes", 6.99999999999, 1, 7, 250, 102, 0, 0, false},
        {"1, daily", 6, 1, 7, 0, 0, 250.5, 101.5, false},
        {"1.1, five minutes", 6.99999999999, 1.1, 10, 250, 102, 0, 0, true},
        {"1.2 without rows", 6, 1.2, 12, 250, 102, 250.5, 101.5, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        window.frequency = row.frequency;
        GraphZoomObject r;
        r.setPropertyarray(olderForm(v12, row.version, row.last));
        EXPECT_EQ(r.MaxXRow, row.maxRow);
        EXPECT_EQ(r.MinXRow, row.minRow);
        EXPECT_EQ(r.MaxX, row.maxX);
        EXPECT_EQ(r.MinX, row.minX);
        EXPECT_EQ(r.NoScroll, row.noScroll);
    }
    QORTEX1::globals().CurrentChart = nullptr;
    EXPECT_TRUE(prompts().isEmpty());
}

TEST_F(SavedFormTest, RefusalsShowTheirMessageAndLoadNothing)
{
    const rt::Variant series = fullSeries().propertyarray();
    const rt::Variant subgraph = GraphSubgraphObject{}.propertyarray();
    const rt::Variant zoom = GraphZoomObject{}.propertyarray();
    struct Row {
        const char* name;
        int which;  // 0 series, 1 subgraph, 2 zoom
        int32_t element;
        rt::Variant value;
        const char* newer;
        const char* message;
        bool flag;
    };
    const Row rows[] = {
        {"marker", 0, 1, rt::Variant::fromLong(1), "", "Error - Invalid array in graph series setup", true},
        {"marker as a double passes", 0, 1, rt::Variant::fromDouble(-123456789), "", "", false},
        {"class", 0, 2, rt::Variant::fromInteger(195), "", "Error - Invalid object (195 in graph series setup", true},
        {"version", 0, 3, rt::Variant::fromDouble(1.05), "", "Error - Invalid version (1.05 in graph series setup", false},
        {"newer", 0, 3, rt::Variant::fromDouble(1.05), "Newer", "Newer", true},
        {"subgraph marker", 1, 1, rt::Variant::fromString("x"), "", "Error - Invalid array in graphsubgraph setup", true},
        {"subgraph class", 1, 2, rt::Variant::fromInteger(190), "", "Error - Invalid object (190 in graphsubgraph setup", true},
        {"subgraph version", 1, 3, rt::Variant::fromDouble(1.05), "", "Error - Invalid version (1.05 in graphsubgraph setup", false},
        {"subgraph newer", 1, 3, rt::Variant::fromDouble(1.05), "Newer", "Newer", true},
        {"zoom marker", 2, 1, rt::Variant(), "", "Error - Invalid array in graphzoom setup", true},
        {"zoom class", 2, 2, rt::Variant::fromInteger(170), "", "Error - Invalid object (170 in graphzoom setup", true},
        {"zoom version", 2, 3, rt::Variant::fromDouble(1.05), "", "Error - Invalid version (1.05 in graphzoom setup", false},
        {"zoom newer", 2, 3, rt::Variant::fromDouble(1.05), "Newer", "Newer", true},
        // Forms too short for their version, or with fields that do not convert.
        {"series text field", 0, 7, rt::Variant::fromString("thick"), "", "Error - Invalid array in graph series setup", true},
        {"series names array", 0, 19, rt::Variant::fromLong(2), "", "Error - Invalid array in graph series setup", true},
        {"series extra count beyond names", 0, 18, rt::Variant::fromLong(3), "", "Error - Invalid array in graph series setup", true},
        {"series negative extra count", 0, 18, rt::Variant::fromLong(-1), "", "Error - Invalid array in graph series setup", true},
        {"series overflow", 0, 4, rt::Variant::fromDouble(1e300), "", "Error - Invalid array in graph series setup", true},
        {"subgraph value", 1, 8, rt::Variant::fromString("top"), "", "Error - Invalid array in graphsubgraph setup", true},
        {"zoom rows", 2, 11, rt::Variant::fromDouble(1e12), "", "Error - Invalid array in graphzoom setup", true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        boxes->calls.clear();
        loader().MakeFile_Abort_Flag = false;
        loader().MakeFile_OldVersion_Message = row.newer;
        GraphSeriesObject s;
        s.LineName = "before";
        GraphSubgraphObject sub;
        sub.Proportion = 0.5f;
        GraphZoomObject z;
        z.MaxX = 9;
        const rt::Variant& base = row.which == 0 ? series : row.which == 1 ? subgraph : zoom;
        const rt::Variant form = withElement(base, row.element, row.value);
        if (row.which == 0)
            s.setPropertyarray(form);
        else if (row.which == 1)
            sub.setPropertyarray(form);
        else
            z.setPropertyarray(form);
        if (QString(row.message).isEmpty()) {
            EXPECT_TRUE(prompts().isEmpty());
            continue;
        }
        ASSERT_EQ(boxes->calls.size(), 1u);
        EXPECT_EQ(boxes->calls[0].prompt, row.message);
        EXPECT_EQ(boxes->calls[0].buttons, ui::vbCritical | ui::vbOKOnly);
        EXPECT_EQ(loader().MakeFile_Abort_Flag, row.flag);
        // Nothing of a refused form reaches the object.
        EXPECT_EQ(s.LineName, "before");
        EXPECT_EQ(sub.Proportion, 0.5f);
        EXPECT_EQ(z.MaxX, 9);
    }
    loader().MakeFile_OldVersion_Message.clear();

    // A form shorter than its version says is damaged.
    loader().MakeFile_Abort_Flag = false;
    boxes->calls.clear();
    GraphSeriesObject s;
    s.setPropertyarray(olderForm(series, 1.04, 30));
    EXPECT_EQ(prompts(), QStringList({"Error - Invalid array in graph series setup"}));
    EXPECT_TRUE(loader().MakeFile_Abort_Flag);

    // While the flag is set nothing is read and nothing shown.
    boxes->calls.clear();
    GraphSeriesObject quiet;
    quiet.setPropertyarray(series);
    GraphSubgraphObject quietSub;
    quietSub.setPropertyarray(rt::Variant::fromLong(5));
    EXPECT_TRUE(prompts().isEmpty());
    EXPECT_TRUE(quiet.uniquename.isEmpty());
    loader().MakeFile_Abort_Flag = false;
}
