// Data cluster: per-frequency outputs and date columns, frequency keys, frequency change and the
// release of the columns of the nodes that feed a cluster.

#include "GraphTestSupport.h"

#include "core/helpers/Frequency.h"

using namespace corv;
using namespace corv::test;

namespace {

class FrequencyOutputsTest : public GraphTest {
protected:
    static QStringList outputNames(const ColumnList& cols)
    {
        QStringList out;
        for (const auto& c : cols)
            out << c->name;
        return out;
    }
    static QStringList keys(const ColumnList& cols)
    {
        QStringList out;
        for (int32_t i = 1; i <= cols.count(); ++i)
            out << cols.keyAt(i);
        return out;
    }
    static void expectParallel(const datacluster& dc)
    {
        EXPECT_EQ(dc.OutputFrequency.count(), dc.OutputColumnObjs.count());
        EXPECT_EQ(dc.OutputInput.count(), dc.OutputColumnObjs.count());
        EXPECT_EQ(dc.OutputFunc.count(), dc.OutputColumnObjs.count());
    }
};

} // namespace

TEST_F(FrequencyOutputsTest, NewClusterHasNoDateColumnAndAnUnkeptOutputList)
{
    datacluster dc;
    EXPECT_EQ(dc.IndexColumn(), nullptr);
    auto outs = dc.OutputColumns();
    ASSERT_TRUE(outs);
    outs->add(std::make_shared<ColumnObject>(), "X");
    EXPECT_EQ(dc.OutputColumns()->count(), 0);
    EXPECT_EQ(dc.IndexColumnFreq(6), nullptr);
    EXPECT_EQ(dc.OutputColumnFreq(6, rt::Variant::fromLong(1)), nullptr);
}

TEST_F(FrequencyOutputsTest, SetupFrequencyOncePerKey)
{
    datacluster dc;
    dc.SetupFrequency(6);
    dc.SetupFrequency(6);
    dc.SetupFrequency(6.0000000000000001); // the same text
    EXPECT_EQ(dc.OutputColumnObjs.count(), 1);
    expectParallel(dc);
    EXPECT_EQ(dc.OutputColumnObjs.keyAt(1), "6");

    const double fiveMinutes = QORTEX1::FrequencyNew_Create(14, 5);
    dc.SetupFrequency(fiveMinutes);
    EXPECT_EQ(dc.OutputColumnObjs.keyAt(2), "13.999999999995");
    // Frequencies whose texts agree share their entries.
    dc.SetupFrequency(fiveMinutes + 1e-15);
    EXPECT_EQ(dc.OutputColumnObjs.count(), 2);
    expectParallel(dc);
    EXPECT_EQ(dc.OutputFrequency.item(2), fiveMinutes);

    // Only another frequency's outputs: the own outputs are none, without a report.
    datacluster other;
    other.SetupFrequency(5);
    EXPECT_EQ(other.OutputColumns(), nullptr);
    EXPECT_TRUE(prompts().isEmpty());
}

TEST_F(FrequencyOutputsTest, IndexColumnSetAndMissingKey)
{
    datacluster dc;
    auto dates = std::make_shared<DateColumnObject>();
    dc.setIndexColumn(dates);
    EXPECT_EQ(dc.IndexColumn(), dates);
    auto replacement = std::make_shared<DateColumnObject>();
    dc.setIndexColumn(replacement);
    EXPECT_EQ(dc.IndexColumnObj.count(), 1);
    EXPECT_EQ(dc.IndexColumn(), replacement);
    // Date columns exist, but none at the cluster's frequency: reported.
    dc.frequency = 5;
    EXPECT_EQ(errorOf([&] { dc.IndexColumn(); }), 5);

    // OutputColumns set: replaces the entry of the cluster's frequency.
    dc.SetupFrequency(5);
    auto list = std::make_shared<ColumnList>();
    dc.setOutputColumns(list);
    EXPECT_EQ(dc.OutputColumns(), list);
    EXPECT_EQ(dc.OutputColumnObjs.count(), 1);
}

TEST_F(FrequencyOutputsTest, FrequencyChangeMovesOutputsAndDateColumn)
{
    datacluster dc;
    dc.Setup(0, 6, -1);
    for (const char* n : {"Close", "Close", "Open"})
        dc.AddOutput(n);
    dc.setNumberRows(4);
    dc.NeedsRefreshing = 0;
    const auto oldDates = dc.IndexColumn();

    dc.FrequencyChange(5);
    EXPECT_EQ(dc.frequency, 5);
    EXPECT_EQ(dc.NeedsRefreshing, -1);
    const auto outs = dc.OutputColumns();
    ASSERT_TRUE(outs);
    EXPECT_EQ(outputNames(*outs), (QStringList{"Close", "Close", "Open"}));
    EXPECT_EQ(keys(*outs), (QStringList{"Close", "Close #2", "Open"}));
    for (int32_t j = 1; j <= outs->count(); ++j) {
        const auto& c = outs->item(j);
        EXPECT_EQ(c->uniquename, keys(*outs)[j - 1]);
        EXPECT_EQ(c->frequency, 5);
        EXPECT_EQ(c->NumberRows(), 0);
        EXPECT_EQ(c->SaveDataValues, 0); // not taken from the cluster
    }
    EXPECT_EQ(dc.OutputColumnObjs.item("6")->count(), 0);
    EXPECT_EQ(dc.OutputFrequency.count(), 2);
    EXPECT_EQ(dc.OutputFrequency.item(1), 6);
    EXPECT_EQ(dc.OutputFrequency.item(2), 5);
    expectParallel(dc);
    ASSERT_EQ(dc.IndexColumnObj.count(), 1);
    EXPECT_EQ(dc.IndexColumnObj.keyAt(1), "5");
    const auto dates = dc.IndexColumn();
    EXPECT_NE(dates, oldDates);
    EXPECT_EQ(dates->name, "Date");
    EXPECT_EQ(dates->uniquename, "@#$Date@#$");
    EXPECT_EQ(dates->frequency, 5);
    EXPECT_EQ(dates->NumberRows(), 0);
    EXPECT_EQ(dates->SaveDataValues, 0);
    EXPECT_EQ(dates->DataType, 0);

    // A date column already at the new frequency is reported.
    dc.IndexColumnObj.add(std::make_shared<DateColumnObject>(), "4");
    EXPECT_NE(errorOf([&] { dc.FrequencyChange(4); }), 0);
}

TEST_F(FrequencyOutputsTest, FrequencyChangeOfAnEmptyCluster)
{
    datacluster dc;
    dc.NeedsRefreshing = 0;
    dc.FrequencyChange(4);
    EXPECT_EQ(dc.frequency, 4);
    EXPECT_EQ(dc.NeedsRefreshing, 0);
    EXPECT_EQ(dc.OutputColumnObjs.count(), 0);
    ASSERT_EQ(dc.IndexColumnObj.count(), 1);
    EXPECT_EQ(dc.IndexColumn()->frequency, 4);
}

TEST_F(FrequencyOutputsTest, PerFrequencyLookUps)
{
    auto src = gnode(ObjType::kIndicator, "Ind");
    src->output(1);
    src->dc->zzz_AddOutputFreq(5, "Close");
    auto weekly = std::make_shared<DateColumnObject>();
    src->dc->IndexColumnObj.add(weekly, "5");
    const auto& dc = *src->dc;
    EXPECT_EQ(src->dc->IndexColumnFreq(1), dc.IndexColumnObj.item("6"));
    EXPECT_EQ(src->dc->IndexColumnFreq(QORTEX1::FrequencyNew_Create(14, 5)), dc.IndexColumnObj.item("6"));
    EXPECT_EQ(src->dc->IndexColumnFreq(5), weekly);
    // Monthly bars: the set is made on the first request.
    const auto monthly = src->dc->IndexColumnFreq(4);
    ASSERT_TRUE(monthly);
    EXPECT_EQ(monthly, dc.IndexColumnObj.item("4"));
    EXPECT_EQ(src->dc->IndexColumnFreq(0), nullptr);
    EXPECT_EQ(src->dc->OutputColumnFreq(5, rt::Variant::fromString("Close"))->frequency, 5);
    EXPECT_EQ(src->dc->OutputColumnFreq(6, rt::Variant::fromLong(1)), src->dc->OutputColumn(rt::Variant::fromLong(1)));
    EXPECT_EQ(src->dc->OutputColumnFreq(6, rt::Variant::fromLong(2)), nullptr);
    EXPECT_EQ(src->dc->OutputColumnFreq(6, rt::Variant::fromString("None")), nullptr);
}

TEST_F(FrequencyOutputsTest, FreeOutputMemoryEmptiesTheSourcesByKind)
{
    struct Source {
        const char* name;
        int16_t type;
        int16_t saveValues;
        bool emptiedForChart;
        bool emptiedOtherwise;
    };
    const Source kinds[] = {
        {"data file", ObjType::kDataFile, 0, false, false},
        {"instrument saving its values", ObjType::kMergedInstrument, -1, false, false},
        {"instrument", ObjType::kMergedInstrument, 0, true, false},
        {"indicator", ObjType::kIndicator, 0, true, true},
        {"trading strategy", ObjType::kTradingStrategy, 0, true, false},
    };
    for (bool chart : {true, false}) {
        SCOPED_TRACE(chart ? "freed for a chart" : "freed otherwise");
        auto consumer = gnode(ObjType::kIndicator, "Consumer");
        std::vector<std::shared_ptr<GraphNode>> sources;
        for (const auto& k : kinds) {
            auto s = gnode(k.type, "S");
            s->SaveDataValues = k.saveValues;
            s->output(1);
            s->dc->setNumberRows(3);
            feed(consumer, s);
            sources.push_back(s);
        }
        consumer->dc->setNumberRows(2);
        consumer->dc->FreeOutputMemory(chart ? -1 : 0);
        for (size_t i = 0; i < sources.size(); ++i) {
            SCOPED_TRACE(kinds[i].name);
            const bool emptied = chart ? kinds[i].emptiedForChart : kinds[i].emptiedOtherwise;
            EXPECT_EQ(sources[i]->dc->NumberRows(), emptied ? 0 : 3);
            EXPECT_EQ(sources[i]->output(1)->NumberRows(), emptied ? 0 : 3);
        }
        // The cluster's own columns are not touched.
        EXPECT_EQ(consumer->dc->NumberRows(), 2);
    }
}

TEST_F(FrequencyOutputsTest, FreeOutputMemoryActsThroughTheLastPageOnly)
{
    auto prices1 = gnode(ObjType::kIndicator, "P1");
    auto prices2 = gnode(ObjType::kIndicator, "P2");
    auto page1 = gnode(ObjType::kIndicator, "Page1");
    auto page2 = gnode(ObjType::kIndicator, "Page2");
    auto pages = std::make_shared<datacluster>();
    page1->dc->ChartPageClusterFlag = -1;
    page1->dc->chartpagecluster = pages;
    page2->dc->ChartPageClusterFlag = -1;
    page2->dc->chartpagecluster = pages;
    pages->CPClusters.add(page1->dc);
    pages->CPClusters.add(page2->dc);
    for (const auto& [page, src] : {std::pair{page1, prices1}, std::pair{page2, prices2}}) {
        src->output(1);
        src->dc->setNumberRows(3);
        feed(page, src);
        pages->AddInput(refTo(src), QString(), 0, 0);
    }
    page1->dc->FreeOutputMemory(0);
    EXPECT_EQ(prices1->dc->NumberRows(), 3);
    EXPECT_EQ(prices2->dc->NumberRows(), 3);
    page2->dc->FreeOutputMemory(0);
    EXPECT_EQ(prices1->dc->NumberRows(), 0);
    EXPECT_EQ(prices2->dc->NumberRows(), 0);
}
