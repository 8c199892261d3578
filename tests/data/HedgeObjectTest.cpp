// The synthetic instrument: inputs and outputs from the expression, the computed bars, the saved
// form, the instrument answers through its merged series and the real-time relay.

#include "InstrumentTestSupport.h"

#include "core/rt/VArray.h"
#include "data/DataSourceRecreate.h"
#include "data/HedgeObject.h"
#include "model/ObjectModule.h"
#include "model/OutputObject.h"
#include "data/RealTimeTables.h"

#include <random>

namespace corv::test {
namespace {

const QStringList kOHLCV{"Open", "High", "Low", "Close", "Volume"};

class HedgeObjectTest : public InstrumentTest {
protected:
    HedgeObjectTest()
    {
        // Rows: 1 ordinary, 2 an open of AAA above its high.
        cat.add("AAA", {file("AAA", {1, 2}, kOHLCV, {{10, 30}, {12, 12}, {8, 8}, {10, 10}, {100, 100}})});
        cat.add("BBB", {file("BBB", {1, 2}, kOHLCV, {{4, 4}, {9, 5}, {1, 3}, {4, 4}, {50, 50}})});
        cat.add("CCC", {file("CCC", {1, 2}, kOHLCV, {{10, 10}, {10, 10}, {10, 10}, {10, 10}, {1, 1}})});
        cat.add("DDD", {file("DDD", {1, 2}, kOHLCV, {{5, 5}, {5, 5}, {5, 5}, {5, 5}, {1, 1}})});
        cat.add("ZRO", {file("ZRO", {1, 2}, kOHLCV, {{0, 1}, {0, 1}, {0, 1}, {0, 1}, {0, 1}})});
    }

    std::shared_ptr<HedgeObject> hedge(const QString& expression)
    {
        auto h = std::make_shared<HedgeObject>();
        h->Setup(3, expression, expression + " spread", 6.0, 2);
        return h;
    }
    // Output m (1-based) at every row after a refresh.
    std::vector<float> column(HedgeObject& h, int m)
    {
        return values(h.data()->OutputColumn(rt::Variant::fromLong(m)));
    }

    Catalogue cat;
};

TEST_F(HedgeObjectTest, InputsOutputsAndInputMap)
{
    auto h = hedge("[AAA-BBB]");
    EXPECT_EQ(h->Symbol, "[AAA-BBB]");
    EXPECT_EQ(h->name, "[AAA-BBB] spread");
    EXPECT_EQ(h->instarrayindex, 3);
    EXPECT_EQ(h->multiplier, (std::vector<float>{1, -1}));
    EXPECT_EQ(h->divisionflag, (std::vector<int16_t>{0, 0}));
    ASSERT_EQ(h->numinputs, 10);
    EXPECT_EQ(h->data()->InputColumn(rt::Variant::fromLong(1))->name, "Ticker #1 Open");
    EXPECT_EQ(h->data()->InputColumn(rt::Variant::fromLong(10))->name, "Ticker #2 Volume");
    EXPECT_EQ(h->data()->InputSource(rt::Variant::fromLong(6))->ColumnName, "Ticker #2 Open");
    EXPECT_EQ(h->numoutputs, 5);
    EXPECT_EQ(h->inputmap, (std::vector<int32_t>{1, 2, 3, 4, 5, 1, 2, 3, 4, 5}));
    EXPECT_EQ(h->data()->ORModeFlag, 0);

    cat.add("TCK", {file("TCK", {1}, {"Close", "Up Ticks", "Bid", "Open Interest"}, {{1}, {1}, {1}, {1}})});
    auto t = hedge("[TCK+AAA]");
    QStringList outs;
    for (int m = 1; m <= t->numoutputs; ++m)
        outs << t->data()->OutputColumn(rt::Variant::fromLong(m))->name;
    EXPECT_EQ(outs, QStringList({"Open", "High", "Low", "Close", "Volume", "Ticks", "Bid"}));
    // "Up Ticks" asks for the output but feeds none; open interest feeds nothing.
    EXPECT_EQ(t->inputmap, (std::vector<int32_t>{4, 0, 7, 0, 1, 2, 3, 4, 5}));
}

TEST_F(HedgeObjectTest, BarsAreComputedLeftToRight)
{
    struct Row {
        const char* name;
        QString expression;
        int output;
        std::vector<float> expected;
    };
    const std::vector<Row> rows{
        {"difference of closes", "[AAA-BBB]", 4, {6, 6}},
        {"volumes are summed", "[AAA-BBB]", 5, {150, 150}},
        {"quotient", "[AAA/BBB]", 4, {2.5f, 2.5f}},
        {"multipliers", "[2*AAA-3*BBB]", 4, {8, 8}},
        {"sum over difference", "[AAA+BBB/CCC-DDD]", 4, {14.0f / 5.0f, 14.0f / 5.0f}},
        {"quotients left to right", "[AAA/BBB/CCC]", 4, {0.25f, 0.25f}},
        {"empty numerator", "[1/AAA]", 4, {0, 0}},
        {"volume of a lone term", "[1/AAA]", 5, {100, 100}},
        {"division by a constant", "[AAA/2]", 4, {0.5f, 0.5f}},
        {"twice the volume", "[AAA/2]", 5, {200, 200}},
        {"divisor group of 0", "[AAA/ZRO]", 4, {M, 10}},
        {"division by 0 of a lone term", "[1/ZRO]", 4, {M, 0}},
        // High 3 below low 7 are exchanged; an open above the high raises it.
        {"high repaired", "[AAA-BBB]", 2, {7, 26}},
        {"low repaired", "[AAA-BBB]", 3, {3, 5}},
    };
    int32_t pass = 1;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        auto h = hedge(row.expression);
        ASSERT_EQ(refresh(*h, pass++), -1);
        EXPECT_EQ(column(*h, row.output), row.expected);
    }
}

// A missing input makes the output it feeds missing; the other outputs of the bar stand.
TEST_F(HedgeObjectTest, MissingInputsOnTheWorkingRow)
{
    auto h = hedge("[AAA-BBB]");
    h->inputvals = {10, 12, 8, M, 100, 4, 9, 1, 4, 50};
    h->zzz_compute_hedge_values();
    EXPECT_EQ(h->outputvals, (std::vector<float>{6, M, 3, M, 150}));
    h->inputvals = {10, 12, 8, 10, 100, 4, 9, 1, 4, M};
    h->zzz_compute_hedge_values();
    EXPECT_EQ(h->outputvals, (std::vector<float>{6, 7, 3, 6, M}));
}

TEST_F(HedgeObjectTest, RefreshMemoAndRelease)
{
    auto h = hedge("[AAA-BBB]");
    EXPECT_EQ(refresh(*h, 5), -1);
    EXPECT_EQ(refresh(*h, 5), -1);
    EXPECT_EQ(h->data()->InputColumn(rt::Variant::fromLong(1))->NumberRows(), 0); // inputs let go
    EXPECT_EQ(h->inputvals[0], 30.0f); // the last row stays in the working row
    h->Refresh_Count = 1;
    h->OBJ_FreeMemory(-1, 0, 1);
    EXPECT_EQ(h->data()->NumberRows(), 2);
    h->Refresh_Count = 0;
    h->OBJ_FreeMemory(-1, 0, 2);
    EXPECT_EQ(h->data()->NumberRows(), 0);

    EXPECT_EQ(h->OBJ_FamilyTreeSearch(1, h->uniqueid, 1, {}), -1);
    h->OBJ_FileCollect(4);
    EXPECT_EQ(h->LastFileCollectIDCount, 4);
    h->OBJ_FileCollect(3);
    EXPECT_EQ(h->LastFileCollectIDCount, 4);
    h->OBJ_RefreshNames(9);
    h->OBJ_RefreshNames(2);
    EXPECT_EQ(h->LastRefreshNamesId, 2);
}

TEST_F(HedgeObjectTest, SavedFormHasSevenElements)
{
    auto h = hedge("[AAA-BBB]");
    const rt::VArray a = h->propertyarray().array();
    EXPECT_EQ(a.lbound(), 0);
    EXPECT_EQ(a.ubound(), 6);
    EXPECT_TRUE(a.item(0).isEmpty());
    EXPECT_EQ(a.item(1).toLong(), -123456789);
    EXPECT_EQ(a.item(2).type(), rt::VarType::Integer);
    EXPECT_EQ(a.item(2).toLong(), 270);
    EXPECT_EQ(a.item(3).type(), rt::VarType::Double);
    EXPECT_EQ(a.item(3).toDouble(), 1.2);
    EXPECT_EQ(a.item(4).toString(), "[AAA-BBB]");
    EXPECT_EQ(a.item(5).toString(), "[AAA-BBB] spread");
    EXPECT_EQ(a.item(6).type(), rt::VarType::Long);
    EXPECT_EQ(a.item(6).toLong(), 2);

    // A form of an unknown version is refused with its message.
    rt::VArray bad = a;
    bad.item(3) = rt::Variant::fromDouble(1.3);
    EXPECT_EQ(ObjectModule::MakeFile2(rt::Variant::fromArray(bad), false), nullptr);
    EXPECT_EQ(prompts(), QStringList({"Error - Invalid composite ticker version (1.3 in makefile setup"}));
}

// Every version of the saved form brings back the catalogue's instrument; versions 1 and 1.1
// carry an old cluster, which is read and dropped.
TEST_F(HedgeObjectTest, OlderSavedFormsReadBack)
{
    ObjectModule::RegisterDataSourceRecreation();
    cat.add("[AAA-BBB]", {});
    auto shared = InstType::instfileobj(6, 0, false, false, false, 0);
    ASSERT_TRUE(std::dynamic_pointer_cast<HedgeObject>(shared));
    const rt::VArray current = shared->propertyarray().array();
    datacluster old;
    old.Setup(0, 6.0, 0);
    old.AddOutput("Close");
    for (double version : {1.0, 1.1, 1.2}) {
        SCOPED_TRACE(version);
        rt::VArray form = rt::VArray::propertyArray(version < 1.2 ? 7 : 6);
        for (int e = 1; e <= 6; ++e)
            form.item(e) = current.item(e);
        form.item(3) = rt::Variant::fromDouble(version);
        if (version < 1.2)
            form.item(7) = old.propertyarray();
        rt::Variant slot = rt::Variant::fromArray(form);
        ObjectModule::UnArchivingPass pass;
        EXPECT_EQ(ObjectModule::UnArchiveAs<Node>(slot), shared);
    }
    EXPECT_EQ(prompts(), QStringList());
}

TEST_F(HedgeObjectTest, InstrumentAnswersWalkTheMergedSeries)
{
    auto extra = file("AAA", {1}, {"Close"}, {{1}}, 4);
    extra->FileName = "aaa.bin";
    cat.files["AAA"].push_back(extra);
    auto h = hedge("[AAA-BBB]");
    EXPECT_EQ(h->GetNumberFiles(), 3);
    EXPECT_EQ(h->GetFileType(2), "4");
    EXPECT_EQ(h->GetFileType(3), "1");
    EXPECT_EQ(h->GetFileType(0), "");
    EXPECT_EQ(h->GetFileType(4), "");
    EXPECT_FALSE(h->savedDataValues());
    // A ticker used twice in a row is one merged series; coming back after another it counts again.
    EXPECT_EQ(hedge("[AAA+AAA-BBB+AAA]")->GetNumberFiles(), 2 + 1 + 2);
    EXPECT_EQ(h->GetRealTimeFileObjRTPriceIndex("Close").toLong(), 0);
}

TEST_F(HedgeObjectTest, RealTimeTicksAndBarsAreRelayed)
{
    auto& rtg = RealTime::tables();
    rtg.RTFileUniqueIdCount = 1;
    rtg.RTMaxCols = 6;
    RealTime::RTRedimRTFileData();
    auto feed = file("RTA", {1}, kOHLCV, {{10}, {12}, {8}, {10}, {100}}, 16);
    feed->RTfileuniqueid = 1;
    cat.add("RTA", {feed});
    auto h = hedge("[RTA-BBB]");
    EXPECT_EQ(h->RTfileuniqueid, 2);
    EXPECT_EQ(rtg.rtfiledata.size(), 3u);
    EXPECT_EQ(h->DataInputRTFileUniqueID, (std::vector<int32_t>{1, 1, 1, 1, 1, 0, 0, 0, 0, 0}));
    EXPECT_EQ(h->DataInputRTPriceIndex, (std::vector<int32_t>{1, 2, 3, 4, 5, 0, 0, 0, 0, 0}));
    EXPECT_EQ(h->GetRealTimeFileObjRTPriceIndex("PRICE").toLong(), 4);
    refresh(*h, 1);

    FakeChart chart(501);
    FakeChart other(502, false);
    h->AddGraphLink(&chart);
    h->AddGraphLink(&chart);
    h->AddGraphLink(&other);
    ASSERT_EQ(feed->GraphLinks.count(), 1);
    EXPECT_EQ(GraphLinkCount(*feed, h->uniqueid), 3);
    EXPECT_EQ(h->GraphLinks.size(), 3u);

    auto& table = rtg.rtfiledata;
    table[1][0] = 46000.5;
    const double tick[] = {11, 13, 9, 12, 160};
    for (int c = 1; c <= 5; ++c)
        table[1][size_t(c)] = tick[c - 1];
    h->zzz_Graph_UpdateLastPrice(1);
    EXPECT_EQ(table[2][0], 46000.5);
    EXPECT_EQ(table[2][4], 12 - 4);
    EXPECT_EQ(table[2][5], 160 + 50);
    EXPECT_EQ(chart.ticks, (std::vector<int32_t>{2, 2}));
    EXPECT_EQ(other.ticks, (std::vector<int32_t>{2})); // ticks reach unloaded charts too

    // The data file calls the instrument as it calls a chart; the instrument passes the bar on.
    auto* relay = dynamic_cast<GraphLink*>(feed->GraphLinks.item(1).data());
    ASSERT_TRUE(relay);
    relay->UpdateFullBar("RTA", 46001, 46001.25, true, -1);
    ASSERT_EQ(chart.bars.size(), 2u);
    EXPECT_TRUE(other.bars.empty());
    EXPECT_EQ(chart.bars[0].ticker, "[RTA-BBB]");
    EXPECT_EQ(chart.bars[0].ServerTime, 46001.25);
    EXPECT_TRUE(chart.bars[0].RecalcFlag);
    EXPECT_EQ(chart.bars[0].NewDataFlag, 0);

    h->RemoveGraphLink(&chart);
    FakeChart stranger(999);
    h->RemoveGraphLink(&stranger);
    EXPECT_EQ(h->GraphLinks.size(), 2u);
    EXPECT_EQ(GraphLinkCount(*feed, h->uniqueid), 1);
}

// Expressions the catalogue might hold, made at random from known and unknown tickers: each
// becomes an instrument or is refused with the message, and none fails.
TEST_F(HedgeObjectTest, RandomExpressionsNeverFail)
{
    std::mt19937 rng(1234);
    const QStringList pieces{"AAA", "BBB", "NOPE", "2", "0", "\"A-B\"", " ", "*", "+", "-", "/", "\"", "[X]"};
    for (int n = 0; n < 300; ++n) {
        QString expr = "[";
        const int len = int(rng() % 7);
        for (int i = 0; i < len; ++i)
            expr += pieces[int(rng() % pieces.size())];
        expr += "]";
        SCOPED_TRACE(expr.toStdString());
        boxes->calls.clear();
        boxes->answers.assign(20, ui::vbNo);
        auto h = hedge(expr);
        if (h->numinputs == 0 && h->multiplier.empty()) {
            EXPECT_EQ(prompts(), QStringList({"Error - Invalid composite ticker (" + expr + ")"}));
        }
        EXPECT_NO_THROW(refresh(*h, n + 1));
        EXPECT_EQ(h->inputmap.size(), size_t(h->numinputs));
    }
}

} // namespace
} // namespace corv::test
