// Output reference utilities: listing a node's outputs and inputs, copies with the right holder
// count, positions, the date reference and copies of data-catalogue entries.

#include "ModelTestSupport.h"
#include "model/OutputObjectUtils.h"

namespace corv::test {
namespace {

// An indicator whose saved form carries its name and its data cluster, so that full indicator
// copies can be made of it. Its get records the saving pass it ran in.
class CopyableIndicator : public ClusterNode {
public:
    explicit CopyableIndicator(const QString& n = {}) : ClusterNode(n, 100) {}

    rt::Variant propertyarray() override
    {
        passes().push_back(ObjectModule::globals().Input_ArchiveCount);
        rt::VArray a = rt::VArray::propertyArray(5);
        a.item(1) = rt::Variant::fromLong(ObjectModule::kMarker);
        a.item(2) = rt::Variant::fromInteger(100);
        a.item(3) = rt::Variant::fromDouble(1);
        a.item(4) = rt::Variant::fromString(name);
        ObjectModule::ObjectArchive(dc, a.item(5));
        return rt::Variant::fromArray(std::move(a));
    }
    void setPropertyarray(const rt::Variant& v) override
    {
        const rt::VArray& a = v.array();
        name = a.get(4).toString();
        dc = ObjectModule::UnArchiveAs<datacluster>(a.get(5));
    }
    void setIgnoreSetParamSpace(int16_t) override {}

    static std::vector<int32_t>& passes()
    {
        static std::vector<int32_t> p;
        return p;
    }
};

// A custom indicator: its inputs are those of its inner indicators.
class CustomIndicator : public ClusterNode, public CustomIndicatorParts {
public:
    CustomIndicator() : ClusterNode("Custom", 100) {}
    int16_t customFlag() const override { return -1; }
    int32_t SaveIndPtrCount() const override { return int32_t(inner.size()); }
    int32_t customColNum(int32_t i, int32_t) const override { return colnum[size_t(i - 1)]; }
    std::shared_ptr<Node> customInnerNode(int32_t i, int32_t) override { return inner[size_t(i - 1)]; }
    std::vector<std::shared_ptr<Node>> inner;
    std::vector<int32_t> colnum;
};

class OutputUtilsTest : public ModelTest {
protected:
    OutputUtilsTest()
    {
        ObjectModule::RegisterObjectClass(100, {[] { return std::make_shared<CopyableIndicator>(); }, {}});
        CopyableIndicator::passes().clear();
    }
    ~OutputUtilsTest() override { ObjectModule::UnregisterObjectClass(100); }

    std::shared_ptr<SourceNode> source(const QStringList& names = {"Open", "High", "Low", "Close", "Volume"})
    {
        std::vector<std::vector<float>> cols(size_t(names.size()), std::vector<float>{1, 2});
        return node<SourceNode>("IBM", std::vector<double>{40000, 40001}, cols, names);
    }
};

TEST_F(OutputUtilsTest, GetOutputObjectsCountsEachReferenceAndSharesColumns)
{
    auto src = source();
    {
        OutputList refs = OutputObjMod::GetOutputObjects(src, -1, -1, 6.0);
        ASSERT_EQ(refs.count(), 5);
        EXPECT_EQ(src->Dependency_Count, 5);
        EXPECT_EQ(src->Graph_Count, 0);
        for (int i = 1; i <= 5; ++i) {
            EXPECT_EQ(refs.item(i)->col, src->output(i));
            EXPECT_EQ(refs.item(i)->IndexCol, src->dc->IndexColumn());
            EXPECT_EQ(refs.item(i)->GeneralNameFlag, -1);
        }
        OutputList again = OutputObjMod::GetOutputObjects(src, 0, 0, 6.0);
        EXPECT_EQ(again.item(4)->col, refs.item(4)->col);
        EXPECT_EQ(src->Graph_Count, 5);
    }
    EXPECT_EQ(src->Dependency_Count, 0);
    EXPECT_EQ(src->Graph_Count, 0);

    auto empty = node<ClusterNode>("Nothing");
    EXPECT_EQ(OutputObjMod::GetOutputObjects(empty, 0, -1, 6.0).count(), 0);
    EXPECT_EQ(empty->Dependency_Count, 0);
    EXPECT_EQ(empty->Graph_Count, 0);
}

TEST_F(OutputUtilsTest, DuplicateOutputObjectMovesNoCountOfTheOriginal)
{
    auto src = source();
    auto display = std::make_shared<OutputObject>();
    display->Setup(src, src->output(4), src->dc->IndexColumn(), int16_t(0), int16_t(0));
    display->ColumnName = "My Close";
    ASSERT_EQ(src->Graph_Count, 1);

    auto dep = OutputObjMod::DuplicateOutputObject(display, -1);
    EXPECT_EQ(src->Graph_Count, 1);
    EXPECT_EQ(src->Dependency_Count, 1);
    EXPECT_EQ(dep->Source, src);
    EXPECT_EQ(dep->col, src->output(4));
    EXPECT_EQ(dep->dependency_flag, -1);
    EXPECT_EQ(dep->ColumnName, QStringLiteral("My Close"));

    auto shown = OutputObjMod::DuplicateOutputObject(display, 0);
    EXPECT_EQ(src->Graph_Count, 2);
    EXPECT_EQ(src->Dependency_Count, 1);
    shown.reset();
    dep.reset();
    EXPECT_EQ(src->Graph_Count, 1);
    EXPECT_EQ(src->Dependency_Count, 0);

    auto loose = std::make_shared<OutputObject>();
    auto copy = OutputObjMod::DuplicateOutputObject(loose, -1);
    EXPECT_FALSE(copy->SourceFlag);
    EXPECT_EQ(copy->dependency_flag, -1);
}

TEST_F(OutputUtilsTest, GetInputObjectsGivesTheHeldReferencesAndCustomIndicatorsInnerInputs)
{
    auto a = source();
    auto b = source({"Close"});
    auto consumer = node<SumNode>("Sum");
    connect(consumer, a, 4);
    connect(consumer, b, 1);
    const int32_t before = a->Dependency_Count;
    OutputList in = OutputObjMod::GetInputObjects(consumer, 0);
    ASSERT_EQ(in.count(), 2);
    EXPECT_EQ(in.item(1), consumer->dc->InputSourceOutObjs.item(1));
    EXPECT_EQ(in.item(2), consumer->dc->InputSourceOutObjs.item(2));
    EXPECT_EQ(a->Dependency_Count, before);

    auto custom = node<CustomIndicator>();
    auto inner1 = node<SumNode>("Inner1");
    auto inner2 = node<SumNode>("Inner2");
    connect(inner1, a, 1);
    connect(inner1, b, 1);
    connect(inner2, a, 2);
    custom->inner = {inner1, inner2, inner2};
    custom->colnum = {2, 0, 1};
    in = OutputObjMod::GetInputObjects(custom, -1);
    ASSERT_EQ(in.count(), 2);
    EXPECT_EQ(in.item(1), inner1->dc->InputSourceOutObjs.item(2));
    EXPECT_EQ(in.item(2), inner2->dc->InputSourceOutObjs.item(1));
}

TEST_F(OutputUtilsTest, GetOutputObjPositionFindsTheFirstMatchingOutput)
{
    auto src = source();
    auto r = src->ref(3, src);
    EXPECT_EQ(OutputObjMod::GetOutputObjPosition(*r, 6.0), 3);
    auto stranger = std::make_shared<OutputObject>();
    auto other = source({"Other"});
    stranger->Setup(src, other->output(1), src->dc->IndexColumn(), int16_t(0), int16_t(-1));
    EXPECT_EQ(OutputObjMod::GetOutputObjPosition(*stranger, 6.0), 0);
    EXPECT_EQ(OutputObjMod::GetOutputObjPosition(std::make_shared<OutputObject>(), 6.0), 0);
}

TEST_F(OutputUtilsTest, GetDateOutputObjTakesTheCloseOutput)
{
    auto files = source();
    auto merged = node<ClusterNode>("IBM", 230);
    for (const char* n : {"Open", "High", "Low", "Close"}) {
        merged->dc->AddOutput(QString::fromUtf8(n));
    }
    int out = 1;
    for (const char* n : {"Open", "High", "Low", "Close"})
        merged->dc->AddInput(files->ref(out++, files), QString::fromUtf8(n), 0, 0);
    auto d = OutputObjMod::GetDateOutputObj(merged, -1, -1, 6.0);
    EXPECT_EQ(d->col, merged->output(4));
    EXPECT_EQ(d->ColumnName, QStringLiteral("Date"));
    EXPECT_EQ(d->IndexCol, merged->dc->IndexColumn());
    EXPECT_EQ(merged->Dependency_Count, 1);

    auto plain = node<ClusterNode>("X", 230);
    plain->dc->AddOutput("A");
    plain->dc->AddOutput("B");
    plain->dc->AddInput(files->ref(1, files), "Open", 0, 0);
    auto d2 = OutputObjMod::GetDateOutputObj(plain, -1, 0, 6.0);
    EXPECT_EQ(d2->col, plain->output(1));
    EXPECT_EQ(d2->ColumnName, QStringLiteral("Date"));
}

TEST_F(OutputUtilsTest, DuplicateGDCOutputObjectKeepsTheShapeAndNames)
{
    auto src = source();
    auto r = std::make_shared<OutputObject>();
    r->Setup(src, src->output(4), src->dc->IndexColumn(), int16_t(-1), int16_t(0));
    r->ColumnName = "Shown";

    // One reference gives one reference; with no name of its own it keeps the reference's shown name.
    auto one = OutputObjMod::DuplicateGDCOutputObject(rt::Variant::fromObject(r), -1, "", 0, 6.0).objectAs<OutputObject>();
    ASSERT_TRUE(one);
    EXPECT_EQ(one->ColumnName, QStringLiteral("Shown"));
    EXPECT_EQ(one->dependency_flag, -1);
    // A name equal to the copy's own column name also gives the shown name.
    auto same = OutputObjMod::DuplicateGDCOutputObject(rt::Variant::fromObject(r), -1, "Close", 0, 6.0)
                    .objectAs<OutputObject>();
    EXPECT_EQ(same->ColumnName, QStringLiteral("Shown"));
    auto named = OutputObjMod::DuplicateGDCOutputObject(rt::Variant::fromObject(r), -1, "New", 0, 6.0)
                     .objectAs<OutputObject>();
    EXPECT_EQ(named->ColumnName, QStringLiteral("New"));

    // A per-page entry whose second element is itself a collection.
    auto inner = std::make_shared<CollectionObject>();
    inner->items.add(rt::Variant::fromObject(r));
    inner->items.add(rt::Variant::fromObject(r));
    auto entry = std::make_shared<CollectionObject>();
    entry->items.add(rt::Variant::fromObject(r));
    entry->items.add(rt::Variant::fromObject(inner));
    auto copy = OutputObjMod::DuplicateGDCOutputObject(rt::Variant::fromObject(entry), 0, "", 0, 6.0)
                    .objectAs<CollectionObject>();
    ASSERT_TRUE(copy);
    ASSERT_EQ(copy->count(), 2);
    EXPECT_TRUE(copy->items.item(1).objectAs<OutputObject>());
    auto innerCopy = copy->items.item(2).objectAs<CollectionObject>();
    ASSERT_TRUE(innerCopy);
    EXPECT_EQ(innerCopy->count(), 2);
    EXPECT_NE(innerCopy->items.item(1).objectAs<OutputObject>(), r);
}

TEST_F(OutputUtilsTest, IndicatorCopiesOfAPerPageEntryShareOnePairOfPasses)
{
    auto data = source({"Close"});
    std::vector<std::shared_ptr<CopyableIndicator>> inds;
    auto entry = std::make_shared<CollectionObject>();
    for (int page = 0; page < 3; ++page) {
        auto ind = node<CopyableIndicator>(QStringLiteral("Ind%1").arg(page));
        connect(ind, data, 1);
        ind->dc->AddOutput("First");
        ind->dc->AddOutput("Second");
        inds.push_back(ind);
        entry->items.add(rt::Variant::fromObject(ind->ref(2, ind)));
    }
    auto copy = OutputObjMod::DuplicateGDCOutputObject(rt::Variant::fromObject(entry), -1, "", -1, 6.0)
                    .objectAs<CollectionObject>();
    ASSERT_EQ(copy->count(), 3);
    for (int page = 1; page <= 3; ++page) {
        auto c = copy->items.item(page).objectAs<OutputObject>();
        ASSERT_TRUE(c && c->Source);
        EXPECT_NE(c->Source, std::shared_ptr<Node>(inds[size_t(page - 1)]));
        EXPECT_EQ(c->Source->name, QStringLiteral("Ind%1").arg(page - 1));
        // The first output of the copy, whatever output the entry referred to.
        EXPECT_EQ(c->col, c->Source->data()->OutputColumn(rt::Variant::fromLong(1)));
        EXPECT_EQ(c->Source->Dependency_Count, 1);
    }
    // True, True, False: the three copies were written in one saving pass, which is closed now.
    ASSERT_EQ(CopyableIndicator::passes().size(), 3u);
    EXPECT_EQ(CopyableIndicator::passes()[0], CopyableIndicator::passes()[2]);
    EXPECT_FALSE(ObjectModule::globals().Input_ArchivingFlag);
    EXPECT_FALSE(ObjectModule::globals().Input_UnArchivingFlag);
    // The data source is shared, not copied.
    EXPECT_EQ(copy->items.item(1).objectAs<OutputObject>()->Source->data()->InputSource(V(1))->Source,
              std::shared_ptr<Node>(data));
}

} // namespace
} // namespace corv::test
