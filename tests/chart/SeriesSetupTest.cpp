// Set-up of a series from its column names and style, the bookkeeping of its high, low, open and
// extra columns, and the name refresh.

#include "ChartTestSupport.h"

using namespace corv;
using namespace corv::test;

namespace {

QStringList strategyColumns(const QString& prefix)
{
    QStringList out{prefix};
    for (const QString& n : TradeObject::OutputNames())
        out << prefix + " " + n;
    return out;
}

} // namespace

TEST_F(ChartTest, SetupTakesStyleColumnsAndBackgroundColours)
{
    struct Row {
        const char* name;
        int16_t style;
        int columns;
        int32_t background;
        int16_t desired, width, clusterCount, grid;
        int32_t color2, color3;
    };
    const Row rows[] = {
        {"line of one column asked as HLC", 1, 1, 0, 4, 0, 1, 1, 33023, 13421772},
        {"one column as OHLC", 2, 1, 0x404040, 4, 0, 1, 1, 33023, 13421772},
        {"two columns: the second is ignored", 3, 2, 0x808080, 4, 0, 1, 1, 33023, 13421772},
        {"HLC of three columns", 1, 3, 0xFFFFFF, 1, 0, 3, 3, 24768, 0x808080},
        {"candles of three columns", 3, 3, 0xFFFFFF, 4, 0, 3, 1, 24768, 0x808080},
        {"candles of four columns", 3, 4, 0x00FF00, 3, 0, 4, 4, 24768, 0x808080},
        {"thick line", 9, 1, 0, 4, 2, 1, 1, 33023, 13421772},
        {"line", 10, 1, 0, 4, 1, 1, 1, 33023, 13421772},
        {"area", 7, 1, 0, 7, 0, 1, 1, 33023, 13421772},
        {"unknown style", 12, 1, 0, 12, 0, 1, 1, 33023, 13421772},
        {"strategy", 1, 22, 0, 1, 0, 22, 3, 33023, 13421772},
    };
    const QStringList names = strategyColumns("S");
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        chart.background_color = row.background;
        GraphSeriesObject s;
        s.Setup(&chart, 2, row.style, 0x112233, names.mid(0, row.columns), names.mid(0, row.columns));
        EXPECT_EQ(s.DesiredLineType, row.desired);
        EXPECT_EQ(s.LineWidth, row.width);
        EXPECT_EQ(s.dataclustercount(), row.clusterCount);
        s.ActualLineType = s.DesiredLineType;
        EXPECT_EQ(s.gridcount(), row.grid);
        EXPECT_EQ(s.LineColor2, row.color2);
        EXPECT_EQ(s.LineColor3, row.color3);
        EXPECT_EQ(s.Subgraph, 2);
        EXPECT_EQ(s.IsVisible(), -1);
        EXPECT_EQ(s.LineName, "S");
        EXPECT_EQ(s.LineColor, 0x112233);
        EXPECT_EQ(s.ExtraColumnCount, std::max(0, row.columns - 4));
        EXPECT_EQ(s.highname, row.columns >= 3 ? "S High" : "");
        EXPECT_EQ(s.openname, row.columns >= 4 ? "S Open" : "");
    }
}

TEST_F(ChartTest, ExtraColumnsAreKeptAndRemadeByTheirCount)
{
    const QStringList names = strategyColumns("S");
    GraphSeriesObject s;
    s.Setup(&chart, 1, 10, 0, names, names);
    EXPECT_EQ(s.ExtraColumnCount, 18);
    EXPECT_EQ(s.GetExtraColUniqueName(1), "S Long Entry Signal");
    EXPECT_EQ(s.GetExtraColUniqueName(18), "S Short Exit Limit Price");
    EXPECT_EQ(s.GetExtraColUniqueName(0), "");
    EXPECT_EQ(s.GetExtraColUniqueName(19), "");
    // The strategy lost its stop and limit outputs: the arrays are made anew.
    s.zzz_SetupExtraCols(names.mid(0, 14), names.mid(0, 14));
    EXPECT_EQ(s.ExtraColumnCount, 10);
    EXPECT_EQ(s.ExtraColUniqueName().size(), 10);
    // Four names keep the extra arrays as they are but count none; three leave the open fields.
    s.zzz_SetupExtraCols({"A", "A H", "A L", "A O"}, {"a", "ah", "al", "ao"});
    EXPECT_EQ(s.ExtraColumnCount, 0);
    EXPECT_EQ(s.ExtraColUniqueName().size(), 10);
    EXPECT_EQ(s.OpenUniqueName, "ao");
    s.zzz_SetupExtraCols({"B", "B H", "B L"}, {"b", "bh", "bl"});
    EXPECT_EQ(s.HighUniqueName, "bh");
    EXPECT_EQ(s.OpenUniqueName, "ao");
    EXPECT_EQ(s.GetExtraColUniqueName(1), "");
}

TEST_F(ChartTest, RefreshNameFollowsUniqueNamesExactly)
{
    GraphSeriesObject s;
    s.Setup(&chart, 1, 2, 0, {"IBM Close", "IBM High", "IBM Low", "IBM Open", "X"}, {"c", "h", "l", "o", "x"});
    // Only the display name changed: names under the matching unique name follow.
    s.RefreshName("IBM Close", "Closing", "c", "c");
    EXPECT_EQ(s.name, "Closing");
    EXPECT_EQ(s.LineName, "Closing");
    // A different case is another name.
    s.RefreshName("ibm high", "Top", "h", "H2");
    EXPECT_EQ(s.HighUniqueName, "H2");
    EXPECT_EQ(s.highname, "IBM High");
    EXPECT_EQ(s.uniquename, "c");
    s.RefreshName("X", "Y", "x", "y");
    EXPECT_EQ(s.ExtraColName(), QStringList({"Y"}));
    EXPECT_EQ(s.GetExtraColUniqueName(1), "y");
    EXPECT_EQ(s.lowname, "IBM Low");
    EXPECT_EQ(s.openname, "IBM Open");
}
