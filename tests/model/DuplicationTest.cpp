// Node duplication, transposition onto another data source, and matching of indicators and
// custom-indicator templates.

#include "ModelTestSupport.h"
#include "data/InstType.h"
#include "data/MergeObject.h"
#include "data/DataSourceRecreate.h"
#include "model/NodeDuplication.h"
#include "model/ObjAlias.h"

namespace corv::test {
namespace {

// Saved form of the test nodes: marker, code, version, flag, name, the cluster's saved form.
rt::Variant nodeForm(int32_t marker, int16_t code, double version, int16_t flag, const QString& name,
                     datacluster& dc)
{
    rt::VArray a = rt::VArray::propertyArray(7);
    a.item(1) = rt::Variant::fromLong(marker);
    a.item(2) = rt::Variant::fromInteger(code);
    a.item(3) = rt::Variant::fromDouble(version);
    a.item(5) = rt::Variant::fromInteger(flag);
    a.item(6) = rt::Variant::fromString(name);
    a.item(7) = dc.propertyarray();
    return rt::Variant::fromArray(std::move(a));
}

// An indicator that saves its name and its cluster and answers what MatchIndicators reads.
class TestIndicator : public ClusterNode, public IndicatorMatchParts {
public:
    explicit TestIndicator(const QString& n = {}) : ClusterNode(n, 100) {}
    rt::Variant propertyarray() override { return nodeForm(ObjectModule::kMarker, 100, 1, 0, name, *dc); }
    void setPropertyarray(const rt::Variant& v) override
    {
        name = v.array().get(6).toString();
        dc = std::make_shared<datacluster>();
        dc->setPropertyarray(v.array().get(7));
    }
    void setIgnoreSetParamSpace(int16_t) override {}

    int16_t matchIndicatorNumber() const override { return number; }
    int32_t matchParameterCount() const override { return int32_t(params.size()); }
    float matchParam(int32_t i) const override { return params[size_t(i - 1)]; }
    int32_t matchOutputParameterNumber() const override { return 1; }
    QString matchProcedureName() const override { return procedure; }
    int32_t matchProcedureReturnType() const override { return 0; }
    int16_t matchExcelNewSheet() const override { return 0; }
    int16_t matchExcelSaveFile() const override { return 0; }
    QString matchFileName() const override { return file; }

    int16_t number = 1;
    std::vector<float> params;
    QString procedure;
    QString file;
};

// A trading strategy: marker -987654321, version 1.21 with the back-tested flag in element 5.
class TestStrategy : public ClusterNode, public TradingStrategyParts {
public:
    explicit TestStrategy(const QString& n = {}) : ClusterNode(n, 180) {}
    rt::Variant propertyarray() override
    {
        return nodeForm(ObjectModule::kTradeMarker, 180, 1.21, backtested, name, *dc);
    }
    void setPropertyarray(const rt::Variant& v) override
    {
        backtested = v.array().get(5).toInteger();
        name = v.array().get(6).toString();
        dc = std::make_shared<datacluster>();
        dc->setPropertyarray(v.array().get(7));
    }
    void RenameOutputs() override { output(1)->name = name + " Signal"; }
    void TerminateCircular() override { dc.reset(); }
    int16_t backtested = -1;
};

const float kColumn = kMissingFloatNegative;

class DuplicationTest : public ModelTest {
protected:
    DuplicationTest()
    {
        ObjectModule::RegisterObjectClass(100, {[] { return std::make_shared<TestIndicator>(); }, {}});
        ObjectModule::RegisterObjectClass(180, {[] { return std::make_shared<TestStrategy>(); }, {}});
        ObjectModule::RegisterDataSourceRecreation();
        auto& q = QORTEX1::globals();
        q.ind_dll_number.assign(10, 1);
        q.ind_dll_number[7] = 10001;
    }
    ~DuplicationTest() override
    {
        ObjectModule::UnregisterObjectClass(100);
        ObjectModule::UnregisterObjectClass(180);
    }

    std::shared_ptr<SourceNode> instrument(const QString& name, const QStringList& cols)
    {
        std::vector<std::vector<float>> values(size_t(cols.size()), std::vector<float>{1, 2});
        auto s = node<SourceNode>(name, std::vector<double>{40000, 40001}, values, cols);
        s->Object_Type = 230;
        return s;
    }
    // A reference onto output `out` of src as a new input of consumer.
    static std::shared_ptr<OutputObject> input(const std::shared_ptr<ClusterNode>& consumer,
                                               const std::shared_ptr<ClusterNode>& src, int out, int16_t general)
    {
        auto r = std::make_shared<OutputObject>();
        r->Setup(src, src->output(out), src->dc->IndexColumn(), general, int16_t(-1));
        consumer->dc->AddInput(r, {}, 0, 0);
        return r;
    }
};

TEST_F(DuplicationTest, TranspositionRepointsGeneralNameReferencesOnly)
{
    auto src = instrument("IBM", {"Close", "Volume"});
    auto dest = instrument("MSFT", {"Close"});
    auto ind = node<TestIndicator>("Avg");
    ind->dc->AddOutput("Avg");
    input(ind, src, 1, -1);           // general name: follows the new instrument
    input(ind, src, 1, 0);            // names IBM itself: stays
    auto dateRef = std::make_shared<OutputObject>();
    dateRef->SetupDate(src, src->dc->IndexColumn(), -1, -1);
    ind->dc->AddInput(dateRef, "Date", 0, 0);
    input(ind, src, 2, -1);           // a column MSFT lacks

    // The unrestricted pass re-creates every data source through the catalogue, which holds IBM.
    const int32_t ibm = InstType::zzz_getinfopackage("", "IBM", "IBM", 1, 0, 6.0, 0, false);
    InstType::typeinstcol(0)->add(ibm, "IBM");
    const int32_t msft = InstType::zzz_getinfopackage("", "MSFT", "MSFT", 1, 0, 6.0, 0, false);
    InstType::typeinstcol(0)->add(msft, "MSFT");
    InstType::nodeFactory().make = [&](int32_t i, double, bool, double) {
        return i == ibm ? std::shared_ptr<Node>(src) : std::shared_ptr<Node>(dest);
    };

    auto copy = std::make_shared<TestIndicator>();
    ObjectModule::GetFileTranspose(ind, copy, src, dest);

    const auto& in = copy->dc->InputSourceOutObjs;
    ASSERT_EQ(in.count(), 4);
    EXPECT_EQ(in.item(1)->Source, std::shared_ptr<Node>(dest));
    EXPECT_EQ(in.item(1)->col, dest->output(1));
    EXPECT_EQ(in.item(2)->Source, std::shared_ptr<Node>(src));
    EXPECT_EQ(in.item(2)->col, src->output(1));
    EXPECT_EQ(in.item(3)->Source, std::shared_ptr<Node>(dest));
    EXPECT_EQ(in.item(3)->IndexCol, dest->dc->IndexColumn());
    EXPECT_FALSE(in.item(4)->ColFlag);
    EXPECT_EQ(in.item(4)->NullColumnName, QStringLiteral("Volume"));
    EXPECT_EQ(in.item(4)->NullColumnfrequency, 6.0);
    EXPECT_EQ(copy->name, QStringLiteral("Avg"));
    EXPECT_TRUE(boxes->calls.empty());

    const auto& g = ObjectModule::globals();
    EXPECT_FALSE(g.ObjTransposeFlag);
    EXPECT_FALSE(g.ObjTransposeSource);
    EXPECT_FALSE(g.Input_ArchivingFlag);
    EXPECT_FALSE(g.Input_UnArchivingFlag);
}

TEST_F(DuplicationTest, StrategyTemplateIsTransposedOntoEachPageAndCountsAsNotBacktested)
{
    auto src = instrument("IBM", {"Close"});
    auto dest = instrument("MSFT", {"Close"});
    const int32_t ibm = InstType::zzz_getinfopackage("", "IBM", "IBM", 1, 0, 6.0, 0, false);
    InstType::typeinstcol(0)->add(ibm, "IBM");
    const int32_t msft = InstType::zzz_getinfopackage("", "MSFT", "MSFT", 1, 0, 6.0, 0, false);
    InstType::typeinstcol(0)->add(msft, "MSFT");
    InstType::nodeFactory().make = [&](int32_t i, double, bool, double) {
        return i == ibm ? std::shared_ptr<Node>(src) : std::shared_ptr<Node>(dest);
    };
    auto strat = node<TestStrategy>("Template");
    strat->dc->AddOutput("Signal");
    input(strat, src, 1, -1);
    auto page = std::make_shared<TestStrategy>();
    ObjectModule::GetFileTranspose(strat, page, src, dest);
    EXPECT_EQ(page->name, QStringLiteral("Template"));
    EXPECT_EQ(page->backtested, 0);
    ASSERT_EQ(page->dc->NumberInputs(), 1);
    EXPECT_EQ(page->dc->InputSource(V(1))->Source, std::shared_ptr<Node>(dest));
    EXPECT_EQ(strat->backtested, -1);
    EXPECT_FALSE(ObjectModule::globals().ObjTransposeFlag);
    EXPECT_FALSE(ObjectModule::globals().Input_UnArchivingFlag);
}

TEST_F(DuplicationTest, CircularStrategyCopyUsesItsOwnOutputs)
{
    auto data = instrument("IBM", {"Close"});
    auto strat = node<TestStrategy>("Strat");
    strat->dc->AddOutput("Signal");
    auto ind = node<TestIndicator>("Smooth");
    ind->dc->AddOutput("Smooth");
    input(ind, strat, 1, -1); // the rules use the strategy's own output
    input(ind, data, 1, -1);
    input(strat, ind, 1, 0);

    // The chart page already shows a strategy of that name.
    auto page = std::make_shared<datacluster>();
    page->Setup(0, 6.0, 0);
    page->AddInput(strat->ref(1, strat), "Strat", 0, 0);

    auto copy = std::dynamic_pointer_cast<TestStrategy>(ObjectModule::ObjectDuplicate(strat, page, false));
    ASSERT_TRUE(copy);
    EXPECT_NE(copy, strat);
    EXPECT_EQ(copy->name, QStringLiteral("Strat #2"));
    EXPECT_EQ(copy->output(1)->name, QStringLiteral("Strat #2 Signal"));
    const auto copiedInd = copy->dc->InputSource(V(1))->Source;
    ASSERT_TRUE(copiedInd);
    EXPECT_NE(copiedInd, std::shared_ptr<Node>(ind));
    EXPECT_EQ(copiedInd->data()->InputSource(V(1))->Source, std::shared_ptr<Node>(copy));
    EXPECT_EQ(copiedInd->data()->InputSource(V(1))->col, copy->output(1));
    EXPECT_EQ(copiedInd->data()->InputSource(V(2))->Source, std::shared_ptr<Node>(data));
    EXPECT_FALSE(ObjectModule::globals().ObjTransposeFlag);
    EXPECT_EQ(ObjectModule::globals().InputArchiveObjectType, 0);

    copy->TerminateCircular();
    strat->TerminateCircular();
}

TEST_F(DuplicationTest, PlainStrategyIsCopiedOnceAndKeepsItsSharedSources)
{
    auto data = instrument("IBM", {"Close"});
    auto strat = node<TestStrategy>("Plain");
    strat->dc->AddOutput("Signal");
    input(strat, data, 1, -1);
    auto copy = std::dynamic_pointer_cast<TestStrategy>(
        ObjectModule::ObjectDuplicate(strat, std::make_shared<datacluster>(), false));
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->name, QStringLiteral("Plain"));
    EXPECT_EQ(copy->backtested, -1); // not transposed: the saved flag stays
    EXPECT_EQ(copy->dc->InputSource(V(1))->Source, std::shared_ptr<Node>(data));
}

TEST_F(DuplicationTest, ReferencesAreCopiedOntoTheSameSourceAndUnknownClassesAreRefused)
{
    auto data = instrument("IBM", {"Close"});
    auto r = data->ref(1, data);
    const int32_t before = data->Dependency_Count;
    auto copy = std::dynamic_pointer_cast<OutputObject>(ObjectModule::ObjectDuplicate(r, nullptr, false));
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->Source, std::shared_ptr<Node>(data));
    EXPECT_EQ(copy->col, data->output(1));
    EXPECT_EQ(data->Dependency_Count, before + 1);

    auto cluster = std::make_shared<datacluster>();
    EXPECT_EQ(errorOf([&] { ObjectModule::ObjectDuplicate(cluster, nullptr, false); }), 5);
    ASSERT_EQ(boxes->calls.size(), 1u);
    EXPECT_EQ(boxes->calls[0].prompt, QStringLiteral("ObjectDuplicate - Invalid object type (130)"));
    EXPECT_EQ(boxes->calls[0].buttons, ui::vbCritical);
}

TEST_F(DuplicationTest, DuplicatingADataSourceGivesTheCataloguesNode)
{
    auto m = std::make_shared<MergeObject>();
    m->Symbol = "IBM";
    m->Category = 2;
    m->name = "IBM Corp";
    m->cluster()->AddOutput("Close");
    const int32_t i = InstType::zzz_getinfopackage("", "IBM", "IBM Corp", 1, 0, 6.0, 2, false);
    InstType::typeinstcol(2)->add(i, "IBM");
    InstType::mergeobjcol(InstType::record(i)).add(m, InstType::nodeCacheKey(0, false));
    EXPECT_EQ(ObjectModule::ObjectDuplicate(m, nullptr, false), std::shared_ptr<Archivable>(m));
    EXPECT_TRUE(boxes->calls.empty());
}

TEST_F(DuplicationTest, MatchIndicatorsComparesStructureOneSided)
{
    auto ibm = instrument("IBM", {"Close"});
    auto msft = instrument("MSFT", {"Close"});
    auto a = node<TestIndicator>("A");
    auto b = node<TestIndicator>("B");
    a->params = {kColumn, 14};
    b->params = {kColumn, 20};
    input(a, ibm, 1, -1);
    input(b, msft, 1, -1);
    EXPECT_TRUE(ObjectModule::MatchIndicators(a, b)); // other instrument, other values

    // At a column position only B has an indicator as its input: B against A differs.
    auto inner = node<TestIndicator>("Inner");
    inner->dc->AddOutput("Inner");
    auto c = node<TestIndicator>("C");
    c->params = {kColumn, 14};
    input(c, inner, 1, 0);
    EXPECT_TRUE(ObjectModule::MatchIndicators(c, a));
    EXPECT_FALSE(ObjectModule::MatchIndicators(a, c));

    b->number = 2;
    EXPECT_FALSE(ObjectModule::MatchIndicators(a, b));
    b->number = 1;
    b->params.push_back(1);
    EXPECT_FALSE(ObjectModule::MatchIndicators(a, b));

    // Library indicators: file names compared without folders and case; procedure names exactly.
    auto l1 = node<TestIndicator>("L1");
    auto l2 = node<TestIndicator>("L2");
    l1->number = l2->number = 7;
    l1->file = "C:\\One\\MyLib.dll";
    l2->file = "D:\\Two\\mylib.DLL";
    l1->procedure = l2->procedure = "Calc";
    EXPECT_TRUE(ObjectModule::MatchIndicators(l1, l2));
    l2->procedure = "calc";
    EXPECT_FALSE(ObjectModule::MatchIndicators(l1, l2));
}

class TestTemplate : public SaveObjectParts {
public:
    struct Param {
        int16_t mapped;
        QString name;
        int16_t code;
        rt::Variant value;
    };
    bool matchBooleanFlag() const override { return flag; }
    int16_t matchParamCount() const override { return int16_t(params.size()); }
    void matchParam(int16_t i, int16_t& mapped, QString& name, int16_t& code, rt::Variant& value) const override
    {
        const Param& p = params[size_t(i - 1)];
        mapped = p.mapped;
        name = p.name;
        code = p.code;
        value = p.value;
    }
    bool flag = false;
    std::vector<Param> params;
};

TEST_F(DuplicationTest, MatchSaveObjectsIgnoresNamesAndShownValues)
{
    TestTemplate a;
    a.params = {{1, "Period", 5, rt::Variant::fromLong(14)}, {0, "Hidden", 6, rt::Variant::fromString("1")}};
    TestTemplate b = a;
    b.params[0].name = "Length";
    b.params[0].value = rt::Variant::fromLong(20);
    EXPECT_TRUE(ObjectModule::MatchSaveObjects(a, b));
    b.params[1].value = rt::Variant::fromDouble(1.5);
    EXPECT_FALSE(ObjectModule::MatchSaveObjects(a, b));
    b = a;
    b.params[1].value = rt::Variant::fromString("1.0"); // equal as numbers, not as text
    EXPECT_FALSE(ObjectModule::MatchSaveObjects(a, b));
    b = a;
    b.params[0].code = 9;
    EXPECT_FALSE(ObjectModule::MatchSaveObjects(a, b));
    b = a;
    b.flag = true;
    EXPECT_FALSE(ObjectModule::MatchSaveObjects(a, b));
}

} // namespace
} // namespace corv::test
