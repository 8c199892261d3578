// The chart data catalogue: its build, the price and trading groups, the filters of the answer
// to wizards, circular inputs, the wizard's own inputs and the upkeep after chart changes.

#include "ChartDocumentSupport.h"

using namespace corv;
using namespace corv::test;

namespace {

QStringList memberNames(const CatalogueItem& item)
{
    QStringList out;
    for (const auto& r : item.group)
        out << r->name();
    return out;
}

// The offered names that begin with the prefix, in answer order.
QStringList offered(const DataCollection& d, const QString& prefix)
{
    QStringList out;
    for (const QString& n : d.datanames)
        if (n.startsWith(prefix))
            out << n;
    return out;
}

TEST_F(DocumentTest, PriceGroupsAreOfferedOnlyWithPatternsAndShadowTheirClose)
{
    newChart(2);
    const DataCollection plain = doc.GetDataCollection(0);
    EXPECT_EQ(plain.datanames, (QStringList{"Open", "High", "Low", "Close", "Volume"}));
    EXPECT_EQ(plain.datastyles, (std::vector<int16_t>{4, 4, 4, 4, 6}));
    EXPECT_EQ(plain.datasubgraphs, (std::vector<int16_t>(5, 0)));
    const DataCollection patterns = doc.GetDataCollection(-1);
    EXPECT_EQ(patterns.datanames, (QStringList{"Candlestick", "Open/High/Low/Close", "High/Low/Close", "Close", "Open",
                                               "High", "Low", "Volume"}));
    EXPECT_EQ(patterns.datastyles, (std::vector<int16_t>{3, 2, 1, 4, 4, 4, 4, 6}));
    // Each page's group holds copies of that page's close, high, low and open.
    for (int p = 1; p <= 2; ++p) {
        const auto& candle = patterns.dataoutobjs[0][size_t(p - 1)];
        ASSERT_TRUE(candle.isGroup);
        EXPECT_EQ(memberNames(candle), (QStringList{"Close", "High", "Low", "Open"}));
        EXPECT_EQ(candle.group.front()->Source, files[size_t(p - 1)]);
        EXPECT_EQ(memberNames(patterns.dataoutobjs[2][size_t(p - 1)]), (QStringList{"Close", "High", "Low", "Open"}));
    }
    EXPECT_EQ(doc.GDCKinds[1], 1);
    EXPECT_EQ(doc.GDCKinds[8], 3); // the plain close
}

TEST_F(DocumentTest, ACatalogueWithoutAHighOrLowHasNoGroups)
{
    newChart(1, {"Close", "Volume"});
    EXPECT_EQ(doc.GetDataCollection(-1).datanames, (QStringList{"Close", "Volume"}));
}

TEST_F(DocumentTest, ABuildWithoutDataSourcesKeepsTheCatalogue)
{
    newChart(1);
    const auto names = doc.GDCNames;
    doc.Files.clear();
    doc.GetDataCollection_Init();
    EXPECT_EQ(doc.GDCNames, names);
}

TEST_F(DocumentTest, TheEntryArraysDoubleFromTwenty)
{
    QStringList outputs;
    for (int k = 1; k <= 41; ++k)
        outputs << QString("X%1").arg(k);
    for (int count : {20, 21, 41}) {
        SCOPED_TRACE(count);
        RecordingDocument fresh;
        fresh.frequency = 6.0;
        auto f = makeNode<TestNode>(ObjType::kDataFile, "T", outputs.mid(0, count));
        fresh.Files.add(f);
        fresh.DataClusters.add(std::make_shared<datacluster>());
        fresh.data = fresh.DataClusters.item(1);
        fresh.GetDataCollection_Init();
        EXPECT_EQ(fresh.GDCCount, count);
        EXPECT_EQ(fresh.GDCCapacity, count <= 20 ? 20 : count <= 40 ? 40 : 80);
        EXPECT_EQ(fresh.GDCNames[1], "X1");
        EXPECT_EQ(fresh.GDCNames[size_t(count)], QString("X%1").arg(count));
    }
}

TEST_F(DocumentTest, PredictionOutputsAreOfferedByTheWizardsFlags)
{
    newChart(1);
    auto pred = makeNode<TestPrediction>("Pred", 24);
    pred->profit = -1;
    pred->buyLong = false;
    addNode({pred});
    struct Row {
        const char* name;
        int16_t future;
        int16_t walkforwards;
        int16_t trading;
        QStringList names;
    };
    const Row rows[] = {
        {"present", 0, 0, 1, {"Pred P1", "Pred P17", "Pred P18", "Pred P19", "Pred P21"}},
        {"future", 1, 0, 1, {"Pred P1", "Pred P17", "Pred P18", "Pred P20", "Pred P22"}},
        {"both with walk-forwards", 2, -1, 1,
         {"Pred P1", "Pred P17", "Pred P18", "Pred P19", "Pred P20", "Pred P21", "Pred P22", "Pred P23", "Pred P24"}},
        {"walk-forwards of the present", 0, -1, 1, {"Pred P1", "Pred P17", "Pred P18", "Pred P19", "Pred P21", "Pred P23"}},
        {"trading groups only", 2, 0, -1, {"Pred P1"}},
        {"no trading groups", 0, 0, 0, {"Pred P17", "Pred P18", "Pred P19", "Pred P21"}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        doc.GDCUseFuturePrediction = row.future;
        doc.GDCTradingAction = row.trading;
        QORTEX1::globals().ListWalkforwards = row.walkforwards;
        const DataCollection d = doc.GetDataCollection(0);
        EXPECT_EQ(offered(d, "Pred"), row.names);
        if (row.trading == -1) {
            ASSERT_EQ(d.datanames.size(), 1);
            // The trading group holds outputs 1 to 14 only, and carries the series' subgraph 0
            // until it is laid out on an axis.
            EXPECT_EQ(d.dataoutobjs[0][0].group.size(), 14u);
            EXPECT_EQ(d.datastyles[0], 2);
            EXPECT_EQ(d.datasubgraphs[0], 0);
        }
    }
}

TEST_F(DocumentTest, AStrategyKeepsOnlyTheSingleOutputsItsRulesUse)
{
    newChart(1);
    auto strategy = std::make_shared<TestStrategy>("Trend");
    strategy->LongEntryFlag = true;
    strategy->LongEntryCount = 2;
    strategy->LongExitFlag = true; // enabled without conditions
    strategy->LongEntryOrderType = 4;
    SeriesOutputs outs{{std::make_shared<OutputObject>()}};
    outs[0][0]->Setup(strategy, strategy->cluster()->OutputColumn(rt::Variant::fromLong(1)),
                      strategy->cluster()->IndexColumn(), int16_t(0), int16_t(0));
    ChartAddArgs a;
    doc.Add(outs, a);
    doc.GDCTradingAction = 1;
    const DataCollection d = doc.GetDataCollection(0);
    EXPECT_EQ(offered(d, "Trend"), (QStringList{"Trend Trend", "Trend Long Entry Signal", "Trend Long Entry Stop Price",
                                                 "Trend Long Entry Limit Price"}));
    EXPECT_EQ(d.dataoutobjs[size_t(d.datanames.indexOf("Trend Trend"))][0].group.size(), 22u);
}

TEST_F(DocumentTest, TheWizardsOwnInputsComeLastForOneRequest)
{
    newChart(2);
    auto ind = makeNode<TestNode>(ObjType::kIndicator, "MA", QStringList{"Value"});
    auto other = makeNode<TestNode>(ObjType::kIndicator, "MB", QStringList{"Value"});
    const int16_t before = doc.GDCCount;
    doc.wizardinputcollection = std::vector<std::vector<std::shared_ptr<OutputObject>>>{
        outputsOf({ind}, {1})[0],
        {outputsOf({ind}, {1})[0][0], outputsOf({other}, {1})[0][0]}, // names differ on page 2
    };
    const DataCollection d = doc.GetDataCollection(0);
    EXPECT_EQ(d.datanames.last(), "MA Value");
    EXPECT_FALSE(d.datanames.contains("MB Value"));
    EXPECT_EQ(d.dataoutobjs.back()[1].ref->Source, ind);
    EXPECT_EQ(doc.GDCCount, before);
}

TEST_F(DocumentTest, EditingANodeWithholdsItsOutputsAndEverythingBuiltOnIt)
{
    newChart(2);
    std::vector<std::shared_ptr<TestNode>> preds{makeNode<TestPrediction>("Pred", 20), makeNode<TestPrediction>("Pred", 20)};
    std::vector<std::shared_ptr<TestNode>> users{makeNode<TestNode>(ObjType::kIndicator, "Use", QStringList{"U"}),
                                                 makeNode<TestNode>(ObjType::kIndicator, "Use", QStringList{"U"})};
    auto free = makeNode<TestNode>(ObjType::kIndicator, "Free", QStringList{"F"});
    for (int p = 0; p < 2; ++p)
        preds[size_t(p)]->feeds(*users[size_t(p)], 1);
    addNode(preds);
    addNode(users);
    addNode({free});
    // A prediction without simulated trading offers its outputs from 19 on (19 for the present).
    EXPECT_EQ(offered(doc.GetDataCollection(0), ""),
              (QStringList{"Open", "High", "Low", "Close", "Volume", "Pred P19", "Use U", "Free F"}));
    doc.GDCCircularInputCheck = true;
    doc.GDCCircularUniqueIds = {preds[0]->uniqueid, preds[1]->uniqueid};
    EXPECT_EQ(offered(doc.GetDataCollection(0), ""), (QStringList{"Open", "High", "Low", "Close", "Volume", "Free F"}));
}

TEST_F(DocumentTest, DeletingALineRenumbersTheLinesAfterIt)
{
    newChart(1);
    addNode({makeNode<TestNode>(ObjType::kIndicator, "A", QStringList{"V", "W"})});
    addNode({makeNode<TestNode>(ObjType::kIndicator, "B", QStringList{"V", "W"})}, {1, 2}, 1);
    addNode({makeNode<TestNode>(ObjType::kIndicator, "C", QStringList{"V"})});
    const auto parentOf = [this](const QString& name) {
        for (int16_t e = 1; e <= doc.GDCCount; ++e)
            if (doc.GDCNames[size_t(e)] == name)
                return doc.GDCParentIndexes[size_t(e)];
        return int16_t(-1);
    };
    EXPECT_EQ(parentOf("B V"), 7);
    EXPECT_EQ(parentOf("C V"), 9);
    const int16_t count = doc.GDCCount;
    doc.zzz_GDC2_RemoveGraphLine("nothing", 2);
    EXPECT_EQ(doc.GDCCount, count);
    doc.zzz_GDC2_RemoveGraphLine("B V", 2);
    EXPECT_EQ(parentOf("B V"), -1);
    EXPECT_EQ(parentOf("B W"), -1);
    EXPECT_EQ(parentOf("A V"), 6);
    EXPECT_EQ(parentOf("C V"), 7);
}

} // namespace

namespace {

// A catalogue of three pages whose entries are made by hand.
class EntryTest : public DocumentTest {
protected:
    EntryTest() { newChart(3, {"Value"}); }
    std::shared_ptr<OutputObject> refOf(const std::shared_ptr<TestNode>& n, int out = 1)
    {
        return outputsOf({n}, {out}, -999)[0][0];
    }
    int16_t entryNamed(const QString& name, int16_t from = 1) const
    {
        for (int16_t e = from; e <= doc.GDCCount; ++e)
            if (doc.GDCNames[size_t(e)] == name)
                return e;
        return 0;
    }
};

TEST_F(EntryTest, AReferenceJoinsTheEntryOfItsNameOnlyWhereThatPageIsFree)
{
    auto a = makeNode<TestNode>(ObjType::kIndicator, "A", QStringList{"V"});
    auto b = makeNode<TestNode>(ObjType::kIndicator, "A", QStringList{"V"});
    const int16_t before = doc.GDCCount;
    doc.zzz_GDCAdd(2, refOf(a), "A V", 0, a->uniqueid, 100, 1, 4, 1);
    const int16_t e = entryNamed("A V");
    ASSERT_EQ(e, before + 1);
    // Made for page 2 while entry 1 holds three page items: three items, page 2 filled.
    ASSERT_EQ(doc.GDCOutObjs[size_t(e - 1)].size(), 3u);
    EXPECT_TRUE(doc.GDCOutObjs[size_t(e - 1)][0].unfilled());
    EXPECT_FALSE(doc.GDCOutObjs[size_t(e - 1)][1].unfilled());
    EXPECT_EQ(doc.GDCSourceIds[1][size_t(e)], -1);
    // Page 3 joins; a second reference for page 2 of another node appends a second entry.
    doc.zzz_GDCAdd(3, refOf(b), "A V", 4, b->uniqueid, 100, 1, 4, 1);
    EXPECT_EQ(doc.GDCCount, before + 1);
    EXPECT_EQ(doc.GDCSubgraphs[size_t(e)], 4);
    doc.zzz_GDCAdd(2, refOf(b), "A V", 0, b->uniqueid, 100, 1, 4, 1);
    EXPECT_EQ(doc.GDCCount, before + 2);
    EXPECT_EQ(entryNamed("A V", int16_t(e + 1)), before + 2);
    // The same output of the same node on a taken page under another name is not stored; the
    // entry only takes the reference's own column name.
    auto renamed = refOf(a);
    renamed->ColumnName = "Fast";
    doc.zzz_GDCAdd(2, renamed, "Other", 0, a->uniqueid, 100, 1, 4, 1);
    EXPECT_EQ(doc.GDCCount, before + 2);
    EXPECT_EQ(doc.GDCNames[size_t(e)], "Fast");
}

TEST_F(EntryTest, GapsOfOtherNodesGetEmptyReferencesNamedAfterTheEntry)
{
    auto pred = makeNode<TestPrediction>("Pred", 20);
    const int16_t first = int16_t(doc.GDCCount + 1);
    for (int p = 1; p <= 2; ++p)
        doc.zzz_GDCAdd(p, refOf(pred, 19), "Pred P19", 0, pred->uniqueid, 110, 19, 3, 6);
    doc.zzz_GDCFillEmpty(first, -999);
    const auto& item = doc.GDCOutObjs[size_t(first - 1)][2];
    ASSERT_FALSE(item.unfilled());
    EXPECT_FALSE(item.ref->ColFlag);
    EXPECT_EQ(item.ref->col, nullptr);
    EXPECT_EQ(item.ref->ColumnName, "Pred P19");
    EXPECT_EQ(item.ref->NullColumnName, "Pred P19");
    EXPECT_EQ(item.ref->NullColumnfrequency, 6.0);
    EXPECT_EQ(item.ref->Source, files[2]);
    EXPECT_EQ(doc.GDCSourceOutNums[3][size_t(first)], -1);
    EXPECT_EQ(doc.GDCKinds[size_t(first)], 4);
}

TEST_F(EntryTest, AnIndicatorAbsentFromPageOneLeavesTheCatalogue)
{
    auto ind = makeNode<TestNode>(ObjType::kIndicator, "I", QStringList{"V"});
    const int16_t before = doc.GDCCount;
    for (int p = 2; p <= 3; ++p)
        doc.zzz_GDCAdd(p, refOf(ind), "I V", 0, ind->uniqueid, 100, 1, 3, 6);
    doc.zzz_GDCFillEmpty(int16_t(before + 1), -999);
    EXPECT_EQ(doc.GDCCount, before);
}

TEST_F(DocumentTest, PriceGroupsAreMadeFromTheFirstPriceSourceOnly)
{
    newChart(1, {"C", "Volume"});
    auto other = makeNode<TestNode>(ObjType::kIndicator, "X", QStringList{"H", "L"});
    doc.zzz_GDCAdd(1, outputsOf({other}, {1}, -999)[0][0], "H", 0, other->uniqueid, 100, 1, 1, 0);
    doc.zzz_GDCAdd(1, outputsOf({other}, {2}, -999)[0][0], "L", 0, other->uniqueid, 100, 2, 1, 0);
    const int16_t count = doc.GDCCount;
    doc.zzz_GDCPriceExpand(-999);
    EXPECT_EQ(doc.GDCCount, count);
}

} // namespace

namespace {

SeriesOutputs strategyOutputs(const std::shared_ptr<TestStrategy>& s)
{
    SeriesOutputs outs{{std::make_shared<OutputObject>()}};
    outs[0][0]->Setup(s, s->cluster()->OutputColumn(rt::Variant::fromLong(1)), s->cluster()->IndexColumn(), int16_t(0),
                      int16_t(0));
    return outs;
}

TEST_F(DocumentTest, EditingAStrategyWithholdsOnlyTheStrategiesBuiltOnIt)
{
    newChart(1);
    auto edited = std::make_shared<TestStrategy>("S1");
    auto user = std::make_shared<TestStrategy>("S2");
    auto ref = std::make_shared<OutputObject>();
    ref->Setup(edited, edited->cluster()->OutputColumn(rt::Variant::fromLong(1)), edited->cluster()->IndexColumn(),
               int16_t(0), int16_t(-1));
    user->cluster()->AddInput(ref, {}, 0, 0);
    for (const auto& s : {edited, user}) {
        ChartAddArgs a;
        doc.Add(strategyOutputs(s), a);
    }
    doc.GDCTradingAction = 1;
    doc.GDCCircularInputCheck = true;
    doc.GDCCircularUniqueIds = {edited->uniqueid};
    doc.GDCCircularTradingInputCheck = -1;
    const DataCollection d = doc.GetDataCollection(0);
    EXPECT_TRUE(d.datanames.contains("S1 S1"));
    EXPECT_FALSE(d.datanames.contains("S2 S2"));
    // Without the trading test the strategy's own outputs go, and everything built on it.
    doc.GDCCircularTradingInputCheck = 0;
    const DataCollection plain = doc.GetDataCollection(0);
    EXPECT_FALSE(plain.datanames.contains("S1 S1"));
    EXPECT_FALSE(plain.datanames.contains("S2 S2"));
}

TEST_F(DocumentTest, AModifiedNodeRebuildsTheEntriesOfEveryLineShowingIt)
{
    newChart(1);
    auto ind = makeNode<TestNode>(ObjType::kIndicator, "A", QStringList{"V", "W"});
    addNode({ind}, {1});
    addNode({ind}, {2});
    const auto snapshot = [this] {
        QStringList out;
        for (int16_t e = 1; e <= doc.GDCCount; ++e)
            out << QString("%1/%2/%3").arg(doc.GDCNames[size_t(e)]).arg(doc.GDCParentIndexes[size_t(e)])
                       .arg(doc.GDCClassifications[size_t(e)]);
        return out;
    };
    const QStringList before = snapshot();
    ind->dc->ChangeOutput(2, "X");
    doc.zzz_GDC2_Modified_Source(ind->uniqueid);
    QStringList after = snapshot();
    EXPECT_EQ(after.size(), before.size());
    EXPECT_TRUE(after.contains("A X/6/4")); // the other output of line 6 under its new name
    doc.zzz_GDC2_Modified_Source(-5);       // no line shows it
    EXPECT_EQ(snapshot(), after);
}

TEST_F(DocumentTest, AStrategyLinesCopyNumberReachesAllItsOutputs)
{
    newChart(1);
    auto first = std::make_shared<TestStrategy>("Trend");
    auto second = std::make_shared<TestStrategy>("Trend");
    second->LongEntryFlag = true;
    second->LongEntryCount = 1;
    for (const auto& s : {first, second}) {
        ChartAddArgs a;
        a.UniqueNameFlag = -1;
        doc.Add(strategyOutputs(s), a);
    }
    EXPECT_EQ(doc.series.item(doc.series.count())->uniquename, "Trend Trend #2");
    doc.GDCTradingAction = 1;
    const DataCollection d = doc.GetDataCollection(0);
    // A renamed column is shown by its name alone.
    EXPECT_TRUE(d.datanames.contains("Long Entry Signal #2")) << d.datanames.join('|').toStdString();
    EXPECT_TRUE(d.datanames.contains("Trend Trend #2"));
}

} // namespace
