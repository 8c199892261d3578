// A charted strategy's extra columns follow its strategy's outputs on every chart page.

#include "ChartDocumentSupport.h"

namespace corv::test {
namespace {

// A strategy of the chart's pages, with 14 or 22 outputs.
class PageStrategy : public Walking<Fed<TradeObject>> {
public:
    PageStrategy(const QString& n, int outputs) { Setup(n, outputs); }
};

class StrategyColumnsTest : public DocumentTest {
protected:
    // A strategy per page charted with the given outputs of it (page inputs fed by output k).
    void chartStrategy(int outputs, const std::vector<int>& columns)
    {
        SeriesOutputs o;
        for (int p = 1; p <= doc.Files.count(); ++p) {
            auto s = std::make_shared<PageStrategy>("Strat", outputs);
            strategies.push_back(s);
            std::vector<std::shared_ptr<OutputObject>> e;
            for (int k : columns)
                e.push_back(refTo(s, k, 0, 0));
            o.push_back(e);
        }
        ChartAddArgs a;
        a.SkipAutoSave = true;
        a.style = 4;
        doc.Add(o, a);
        doc.steps.clear();
    }
    GraphSeriesObject& strategySeries() { return *doc.series.item(doc.series.count()); }
    std::vector<std::shared_ptr<PageStrategy>> strategies;
};

std::vector<int> upTo(int n)
{
    std::vector<int> out;
    for (int k = 1; k <= n; ++k)
        out.push_back(k);
    return out;
}

TEST_F(StrategyColumnsTest, AStrategyThatGainsItsStopAndLimitOutputsGainsTheirColumnsOnEveryPage)
{
    newChart(3);
    chartStrategy(14, upTo(14));
    const int before = int(inputNames(1).size());
    const auto subgraphs = values(doc.InputSubGraphs);
    ASSERT_EQ(strategySeries().dataclustercount(), 14);
    for (const auto& s : strategies)
        s->zzz_SetupLimitStopOutputs();

    doc.zzz_AddTradingObjColumns(strategySeries());

    QStringList stops;
    for (const QString& n : TradeObject::OutputNames().mid(13))
        stops << "Strat " + n;
    for (int p = 1; p <= 3; ++p) {
        SCOPED_TRACE(p);
        const QStringList names = inputNames(p);
        ASSERT_EQ(names.size(), before + 8);
        EXPECT_EQ(names.mid(before), stops);
        const auto& dc = doc.DataClusters.item(p);
        EXPECT_EQ(dc->InputSources(rt::Variant::fromInteger(int16_t(before + 8)))->Source,
                  std::shared_ptr<Node>(strategies[size_t(p - 1)]));
    }
    std::vector<int16_t> expected = subgraphs;
    expected.insert(expected.end(), 8, subgraphs.back());
    EXPECT_EQ(values(doc.InputSubGraphs), expected);
    EXPECT_EQ(doc.InputPESubGraphs.count(), before + 8);
    EXPECT_EQ(strategySeries().dataclustercount(), 22);
    EXPECT_EQ(strategySeries().ExtraColumnCount, 18);
    EXPECT_EQ(strategySeries().ExtraColName().mid(10), stops);
    EXPECT_EQ(strategySeries().highname, "Strat High");
}

TEST_F(StrategyColumnsTest, SurplusColumnsGoWhenTheStrategyHasFewerOutputs)
{
    newChart(2);
    std::vector<int> columns = upTo(14);
    for (int k = 1; k <= 8; ++k)
        columns.push_back(k);
    chartStrategy(14, columns);
    const QStringList kept = inputNames(1).mid(0, inputNames(1).size() - 8);
    ASSERT_EQ(strategySeries().dataclustercount(), 22);

    doc.zzz_AddTradingObjColumns(strategySeries());

    EXPECT_EQ(inputNames(1), kept);
    EXPECT_EQ(inputNames(2), kept);
    EXPECT_EQ(doc.InputSubGraphs.count(), kept.size());
    EXPECT_EQ(doc.InputPESubGraphs.count(), kept.size());
    EXPECT_EQ(strategySeries().ExtraColumnCount, 10);
    EXPECT_EQ(strategySeries().dataclustercount(), 14);
}

TEST_F(StrategyColumnsTest, EqualCountsAndOtherSeriesChangeNothing)
{
    newChart(2);
    chartStrategy(22, upTo(22));
    const QStringList names = inputNames(1);
    doc.zzz_AddTradingObjColumns(strategySeries());
    EXPECT_EQ(inputNames(1), names);
    EXPECT_EQ(strategySeries().ExtraColumnCount, 18);
    // The price series (fed by a data source) is left alone.
    GraphSeriesObject& price = *doc.series.item(1);
    const int32_t extra = price.ExtraColumnCount;
    doc.zzz_AddTradingObjColumns(price);
    EXPECT_EQ(inputNames(1), names);
    EXPECT_EQ(price.ExtraColumnCount, extra);
}

} // namespace
} // namespace corv::test
