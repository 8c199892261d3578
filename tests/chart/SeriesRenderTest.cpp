// Drawing a series on the graph control: columns into subsets, looks, notes of missing data,
// period colouring of prediction and strategy series, hiding and showing; and a few cases through
// the real widget.

#include "ChartTestSupport.h"

#include "controls/GraphControl.h"

#include <QApplication>

using namespace corv;
using namespace corv::test;
using namespace corv::graph;

namespace {

class RenderTest : public ChartTest {
protected:
    RenderTest()
    {
        page = addPage();
        prices->fill({{10, 11, M, 13}, {12, 13, 14, 15}, {9, 10, 11, 12}, {10, 10, 12, 12}, {M, M, M, M}});
        cols = inputs(page, prices, 1, 5);
        refreshPages();
    }
    std::shared_ptr<PriceNode> prices =
        std::make_shared<PriceNode>(ObjType::kDataFile, "IBM", QStringList{"Close", "High", "Low", "Open", "Empty"});
    std::shared_ptr<datacluster> page;
    QStringList cols;  // unique names: close, high, low, open, empty
};

} // namespace

TEST_F(RenderTest, CandlesFillFourSubsetsWithTheirLooks)
{
    auto line = addSeries(1, 10, 0x00AA00, {"Line"}, {cols[1]});
    auto candles = addSeries(1, 3, 0x0000FF, {"IBM", "IBM High", "IBM Low", "IBM Open"}, cols.mid(0, 4));
    chart.background_color = 0xFFFFFF;
    placeSeries();
    ASSERT_EQ(candles->ActualLineType, 3);
    ASSERT_EQ(candles->pesubset, 1);
    for (auto& s : {line, candles}) {
        s->RefreshData();
        s->RefreshFormat(true, 0);
    }
    // High, low, close, open from subset 1; the missing close is the control's null value.
    EXPECT_EQ(fake.YData(1, 0), 12);
    EXPECT_EQ(fake.YData(2, 3), 12);
    EXPECT_EQ(fake.YData(3, 2), kNullDataValue);
    EXPECT_EQ(fake.YData(4, 1), 10);
    EXPECT_EQ(fake.YData(0, 3), 15);
    for (int i = 1; i <= 4; ++i) {
        EXPECT_EQ(fake.PlottingMethods(i), PEGPM_BOXPLOT);
        EXPECT_EQ(fake.SubsetPointTypes(i), PEPT_DIAMONDSOLID);
        EXPECT_EQ(fake.SubsetLineTypes(i), PELT_THIN_SOLID);
    }
    EXPECT_EQ(fake.PlottingMethods(0), PEGPM_LINE);
    EXPECT_EQ(fake.SubsetPointTypes(0), PEPT_PLUS);
    EXPECT_EQ(fake.SubsetLineTypes(0), PELT_MEDIUM_THIN_SOLID);
    EXPECT_EQ(fake.SubsetColors(3), 0xFFFFFF);
    EXPECT_EQ(fake.SubsetColors(4), 0x0000FF);
    EXPECT_EQ(fake.SubsetLabels(1), "IBM");
    EXPECT_EQ(fake.SubsetLabels(2), "");
    EXPECT_EQ(chart.members,
              QStringList({"zzz_SetPointColors 0 4 43520 0 0", "zzz_SetLastPointColor 0 4 1 255",
                           "zzz_SetPointColors 1 3 255 0 0", "zzz_SetLastPointColor 1 3 1 255"}));
    // One bulk write per subset.
    EXPECT_EQ(fake.calls.filter("PEvsetEx 2140").size(), 5);
}

TEST_F(RenderTest, LineTypeFallsBackWithNotes)
{
    struct Row {
        const char* name;
        int16_t style;
        QList<int> columns;  // indexes into cols; -1 for no column
        bool colouring;
        int16_t actual;
        QString note;
    };
    const Row rows[] = {
        {"candles without open", 3, {0, 1, 2, 4}, false, 1,
         "||C graphed as HLC because no data is available for O."},
        {"OHLC without high", 2, {0, 4, 2, 3}, false, 4,
         "||C graphed as a line because no data is available for O, H and L."},
        {"HLC without high", 1, {0, 4, 2}, false, 4, "||C graphed as a line because no data is available for H and L."},
        {"HLC", 1, {0, 1, 2}, false, 1, ""},
        {"area with colouring", 7, {0}, true, 6, ""},
        {"empty main column", 3, {4, 1, 2, 3}, false, 4, "||No data is available for C."},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        chart.series.clear();
        QStringList uniques;
        for (int c : row.columns)
            uniques << cols[c];
        auto s = addSeries(1, row.style, 1, QStringList({"C", "H", "L", "O"}).mid(0, int(uniques.size())), uniques);
        s->IncreasingDecreasingColors = row.colouring;
        placeSeries();
        EXPECT_EQ(s->ActualLineType, row.actual);
        EXPECT_EQ(chart.subtitlecount, row.note.isEmpty() ? 0 : 1);
        if (!row.note.isEmpty()) {
            EXPECT_EQ(fake.MultiSubTitles(0), row.note);
        }
    }
}

TEST_F(RenderTest, UntrainedPredictionGetsTwoNotesCutTo98Characters)
{
    auto prediction = std::make_shared<PriceNode>(ObjType::kPrediction, "P", QStringList{"Out"});
    prediction->trained = 0;
    prediction->fill({{M, M, M, M}});
    const QString u = input(page, prediction, 1);
    refreshPages();
    const QString longName(80, 'n');
    auto s = addSeries(1, 2, 5, {longName, "h", "l", "o"}, {u, cols[1], cols[2], cols[3]});
    placeSeries();
    EXPECT_EQ(s->ActualLineType, 4);
    ASSERT_EQ(chart.subtitlecount, 2);
    EXPECT_EQ(fake.MultiSubTitles(0), "||" + longName.left(74) + "... has not been trained");
    EXPECT_EQ(fake.MultiSubTitles(0).size(), 100);
    EXPECT_EQ(fake.MultiSubTitles(1), "||" + ("No data is available for " + longName).left(95) + "...");
}

TEST_F(RenderTest, LabelsAreCutAt48Characters)
{
    for (int n : {48, 49}) {
        SCOPED_TRACE(n);
        chart.series.clear();
        auto s = addSeries(1, 10, 3, {QString(n, 'x')}, {cols[0]});
        placeSeries();
        s->RefreshFormat(false, 0);
        EXPECT_EQ(fake.SubsetLabels(0), n == 48 ? QString(48, 'x') : QString(45, 'x') + "...");
    }
}

TEST_F(RenderTest, ColourReplacementAndWidths)
{
    struct Row {
        const char* name;
        int32_t background, color;
        int16_t width;
        int32_t expected;
        int lineType;
    };
    const Row rows[] = {
        {"colour of the background", 0xFFFFFF, 0xFFFFFF, 0, 0x777777, PELT_THIN_SOLID},
        {"colour 1 on black", 0, 1, 1, 0x777777, PELT_MEDIUM_THIN_SOLID},
        {"colour 1 on white", 0xFFFFFF, 1, 2, 1, PELT_MEDIUM_THICK_SOLID},
        {"width 5", 0xFFFFFF, 3, 5, 3, PELT_MEDIUM_THICK_SOLID},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        chart.series.clear();
        chart.background_color = row.background;
        chart.axes_color = 0x777777;
        auto s = addSeries(1, 5, row.color, {"P"}, {cols[0]});
        s->LineWidth = row.width;
        placeSeries();
        s->RefreshFormat(false, 0);
        EXPECT_EQ(s->LineColor, row.expected);
        EXPECT_EQ(fake.SubsetColors(0), row.expected);
        EXPECT_EQ(fake.SubsetLineTypes(0), row.lineType);
        EXPECT_EQ(fake.PlottingMethods(0), PEGPM_POINT);
    }
}

TEST_F(RenderTest, PredictionAndStrategySeriesAreColouredByPeriod)
{
    auto strategy = std::make_shared<StrategyNode>("Trend");
    strategy->fill(std::vector<std::vector<float>>(22, std::vector<float>{1, 2, 3, 4}));
    const QStringList u = inputs(page, strategy, 1, 22);
    refreshPages();
    QStringList names = u;
    auto s = addSeries(1, 10, 7, names, u);
    auto plain = addSeries(2, 10, 8, {"IBM"}, {cols[0]});
    s->IncreasingDecreasingColors = true;
    placeSeries();
    chart.members.clear();
    plain->RefreshFormat(false, 0);
    EXPECT_FALSE(plain->ReannotateFlag);
    s->RefreshFormat(false, 3);
    EXPECT_TRUE(s->ReannotateFlag);
    EXPECT_EQ(chart.members.mid(2),
              QStringList({"GraphSeries_RefreshDynamicPointColors 0 4 " + u[0],
                           QString("GraphSeries_Prediction_Annotate %1 1 0 7 %2 %3 3")
                               .arg(u[0]).arg(s->LineColor2).arg(s->LineColor3)}));

    // The light path of a completed bar: point colours and the period colouring of the new rows.
    chart.members.clear();
    s->ReannotateFlag = false;
    s->RefreshFormatAppend(true, true, true);
    EXPECT_TRUE(s->ReannotateFlag);
    EXPECT_EQ(chart.members, QStringList({"zzz_SetPointColors 0 4 7 0 0", "GraphSeries_RefreshDynamicPointColors 0 4 " + u[0],
                                          "GraphSeries_Prediction_Annotate_AppendRefresh 0 4",
                                          "GraphSeries_IntegratedTrading_Annotate Trend 0 4"}));
    chart.members.clear();
    s->RefreshFormatAppend(false, false, false);
    EXPECT_TRUE(chart.members.isEmpty());
}

TEST_F(RenderTest, HiddenSeriesChangesNothingAndShowingSetsUsedFlags)
{
    auto page2 = addPage();
    inputs(page2, prices, 1, 5);
    auto s = addSeries(1, 2, 5, {"C", "H", "L", "O"}, cols.mid(0, 4));
    placeSeries();
    s->setIsVisible(0);
    for (auto& p : {page, page2}) {
        EXPECT_EQ(p->InputRefreshFlag(rt::Variant::fromString(cols[0])), 0);
        EXPECT_EQ(p->InputRefreshFlag(rt::Variant::fromString(cols[3])), 0);
        EXPECT_EQ(p->InputRefreshFlag(rt::Variant::fromString(cols[4])), -1);
        EXPECT_EQ(p->NeedsRefreshing, -1);
    }
    const QStringList before = fake.calls;
    s->ActualLineType = 9;
    s->RefreshLineType();
    s->RefreshData();
    s->RefreshFormat(true, 0);
    s->RefreshFormatAppend(false, true, true);
    EXPECT_EQ(s->ActualLineType, 9);
    EXPECT_EQ(fake.calls, before);
    EXPECT_TRUE(chart.members.isEmpty());
    // Writing the value held touches no cluster.
    page->NeedsRefreshing = 0;
    s->setIsVisible(0);
    EXPECT_EQ(page->NeedsRefreshing, 0);
    s->setIsVisible(-1);
    EXPECT_EQ(page2->InputRefreshFlag(rt::Variant::fromString(cols[2])), -1);
}

// Through the real widget: a red line over a white chart lands where its values say, and the
// candles' body takes the background colour.
TEST_F(RenderTest, RealWidgetShowsTheSeriesWhereItsValuesAre)
{
    GraphControl control;
    control.resize(400, 300);
    chart.pesgraph1 = &control;
    control.setGraphBackColor(0xFFFFFF);
    control.setDeskColor(0xFFFFFF);
    control.setGridLineControl(PEGLC_NONE);
    auto s = addSeries(1, 9, 0x0000FF, {"High"}, {cols[1]});
    placeSeries();
    control.setSubsets(1);
    control.setPoints(4);
    control.setManualScaleControlY(PEMSC_MINMAX);
    control.setManualMinY(0);
    control.setManualMaxY(20);
    s->RefreshData();
    s->RefreshFormat(false, 0);
    control.PEactions(RESET_IMAGE);
    const QImage& img = control.cachedImage();
    // The thick line at point 2 (value 13): its pixel, and a pixel well below it.
    const QPointF at = control.graphToPixel(0, 2, 13);
    const QColor line = img.pixelColor(at.toPoint());
    EXPECT_GT(line.red(), 180);
    EXPECT_LT(line.green(), 80);
    const QColor below = img.pixelColor((at + QPointF(0, 40)).toPoint());
    EXPECT_EQ(below, QColor(Qt::white));
    chart.pesgraph1 = &fake;
}
