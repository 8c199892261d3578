// Saved form of the data cluster: layout, round trip, older versions, bad arrays.

#include "ModelTestSupport.h"

#include "core/rt/BinaryIO.h"
#include "core/rt/VArray.h"
#include "model/NameScrambler.h"

using namespace corv;
using namespace corv::test;

namespace {

class SavedTest : public ModelTest {
protected:
    SavedTest()
    {
        dc->Setup(-1, 6, -1);
        dc->AddInput(ref("Close"), "Close", 0, 0);
        dc->AddInput(ref("Open"), "Open", 0, 0);
        dc->setInputRefreshFlag(V(2), 0);
        dc->AddOutput("A");
        dc->AddOutput("B");
        dc->AddOutput("C");
        dc->setNumberRows(2);
        dc->IndexColumn()->setRow(1, 45000);
        dc->IndexColumn()->setRow(2, 45001);
        dc->OutputColumns()->item(2)->setRow(2, 7.5f);
    }

    static std::shared_ptr<OutputObject> ref(const QString& name)
    {
        auto r = std::make_shared<OutputObject>();
        r->NullColumnName = name;
        r->ColumnName = name;
        return r;
    }

    // The saved form, written inside a saving pass.
    rt::Variant save(const std::shared_ptr<datacluster>& c)
    {
        ObjectModule::StartObject_Archiving();
        rt::Variant a = c->propertyarray();
        ObjectModule::EndObject_Archiving();
        return a;
    }
    // A new cluster restored inside a loading pass.
    std::shared_ptr<datacluster> restore(const rt::Variant& a)
    {
        auto c = std::make_shared<datacluster>();
        ObjectModule::StartObject_UnArchiving();
        c->setPropertyarray(a);
        ObjectModule::EndObject_UnArchiving();
        return c;
    }
    static QStringList keys(const ColumnList& l)
    {
        QStringList out;
        for (int i = 1; i <= l.count(); ++i)
            out << l.keyAt(i);
        return out;
    }
    // A saved form of an older version, elements from 1 on.
    static rt::Variant array(std::initializer_list<rt::Variant> elements)
    {
        rt::VArray a = rt::VArray::propertyArray(int32_t(elements.size()));
        int32_t i = 1;
        for (const auto& e : elements)
            a.item(i++) = e;
        return rt::Variant::fromArray(std::move(a));
    }
    static rt::Variant I(int16_t v) { return rt::Variant::fromInteger(v); }
    static rt::Variant L(int32_t v) { return rt::Variant::fromLong(v); }
    static rt::Variant D(double v) { return rt::Variant::fromDouble(v); }
    static rt::Variant S(const char* v) { return rt::Variant::fromString(QString::fromUtf8(v)); }
    static rt::Variant dates()
    {
        DateColumnObject d;
        d.name = "Date";
        return d.propertyarray();
    }
    static rt::Variant col(const char* name)
    {
        ColumnObject c;
        c.name = QString::fromUtf8(name);
        c.uniquename = c.name;
        return c.propertyarray();
    }

    std::shared_ptr<datacluster> dc = std::make_shared<datacluster>();
};

} // namespace

TEST_F(SavedTest, Layout)
{
    const rt::Variant saved = save(dc);
    const rt::VArray& a = saved.array();
    ASSERT_EQ(a.ubound(), 29);
    EXPECT_EQ(a.item(1), L(-123456789));
    EXPECT_EQ(a.item(2), I(130));
    EXPECT_EQ(a.item(3), D(1.4));
    EXPECT_EQ(a.item(4).type(), rt::VarType::Long);
    EXPECT_EQ(a.item(5), I(-1));
    EXPECT_EQ(a.item(6), D(6));
    EXPECT_EQ(a.item(7), I(0));
    EXPECT_EQ(a.item(8), I(0));
    EXPECT_EQ(a.item(9).array().item(2), I(240)); // the date column
    EXPECT_EQ(a.item(10), L(2));
    const int32_t key = a.item(4).toLong();
    EXPECT_EQ(QORTEX1::DeCrypto(a.item(11), key), "Close");
    EXPECT_EQ(a.item(12).array().item(2), I(150));
    EXPECT_EQ(a.item(13), I(-1));
    EXPECT_EQ(a.item(16), I(0));
    EXPECT_EQ(a.item(17), L(3));
    EXPECT_EQ(QORTEX1::DeCrypto(a.item(22), key), "C");
    EXPECT_EQ(a.item(24), L(2));
    EXPECT_EQ(QORTEX1::DeCrypto(a.item(27), key), "Open");
    EXPECT_EQ(a.item(28).array().item(2), I(160));
    EXPECT_TRUE(a.item(29).isEmpty());
    // Outside a saving pass the references are stored as live objects.
    const rt::Variant live = dc->propertyarray();
    EXPECT_EQ(live.array().item(26).object(), dc->InputSourceOutObjs.item(1));
}

TEST_F(SavedTest, RoundTripThroughTheFileForm)
{
    QByteArray bytes;
    {
        rt::BinaryWriter w(bytes);
        w.writeVariant(save(dc));
    }
    rt::BinaryReader r(bytes);
    const auto back = restore(r.readVariant());
    EXPECT_TRUE(boxes->calls.empty());
    EXPECT_EQ(back->ORModeFlag, -1);
    EXPECT_EQ(back->frequency, 6);
    EXPECT_EQ(back->CPCluster, 0);
    EXPECT_EQ(back->ChartPageClusterFlag, 0);
    EXPECT_EQ(keys(back->InputColumnObjs), (QStringList{"Close", "Open"}));
    EXPECT_EQ(back->InputUsedFlag.item(1), -1);
    EXPECT_EQ(back->InputUsedFlag.item(2), 0);
    EXPECT_EQ(keys(*back->OutputColumns()), (QStringList{"A", "B", "C"}));
    EXPECT_EQ(back->OutputColumns()->item(2)->row(2), 7.5f); // values saved with the data
    EXPECT_EQ(back->InputSourceOutObjs.keyAt(2), "Open");
    EXPECT_EQ(back->InputSourceOutObjs.item(2)->NullColumnName, "Open");
    EXPECT_EQ(back->IndexColumn()->row(2), 45001);
    EXPECT_EQ(back->NeedsRefreshing, -1);
}

TEST_F(SavedTest, PageAndChartPageClusters)
{
    auto cp = std::make_shared<datacluster>();
    cp->Setup(0, 6, 0);
    cp->CPCluster = -1;
    cp->AddOutput("Shared");
    dc->ChartPageClusterFlag = -1;
    dc->chartpagecluster = cp;
    const rt::Variant saved = save(dc);
    const rt::VArray& a = saved.array();
    EXPECT_EQ(a.item(9).array().item(2), I(130)); // the chart-page cluster, in full
    EXPECT_TRUE(a.item(10).isEmpty());
    EXPECT_EQ(a.item(11), L(2));

    // The chart-page cluster saves three zeros behind its date column.
    const rt::Variant cpSaved = save(cp);
    EXPECT_EQ(cpSaved.array().item(10), I(0));
    EXPECT_EQ(cpSaved.array().item(11), I(0));
    EXPECT_EQ(cpSaved.array().item(12), I(0));
    EXPECT_TRUE(cpSaved.array().item(13).isEmpty());

    // Restored, the page registers with its chart-page cluster and shares its date column.
    const auto back = restore(saved);
    ASSERT_NE(back->chartpagecluster, nullptr);
    const auto& cpBack = back->chartpagecluster;
    EXPECT_EQ(cpBack->CPCluster, -1);
    EXPECT_EQ(cpBack->CPClusters.count(), 1);
    EXPECT_EQ(back->IndexColumn(), cpBack->IndexColumn());
    EXPECT_EQ(cpBack->NumberInputs(), 2);
    // Every input of page 1 enters the chart-page cluster at position 1.
    EXPECT_EQ(cpBack->InputColumnObjs.item(2), back->InputColumnObjs.item(1));
    EXPECT_EQ(cpBack->InputColumnObjs.item(1), back->InputColumnObjs.item(2));
    EXPECT_EQ(cpBack->numberoutputs(), 3); // its own outputs were not saved
    EXPECT_EQ(prompts(), QStringList{"ChartPageCluster AddCluster - Unexpected zero unique id"});
}

TEST_F(SavedTest, MergedInstrument)
{
    dc->mergeobjectflag = -1;
    const rt::Variant saved = save(dc);
    const rt::VArray& a = saved.array();
    EXPECT_EQ(a.item(10), I(0));
    EXPECT_EQ(a.item(11), L(3));
    EXPECT_EQ(a.item(18), I(0));
    const auto back = restore(saved);
    EXPECT_EQ(back->NumberInputs(), 0);
    EXPECT_EQ(back->numberoutputs(), 3);
}

TEST_F(SavedTest, OlderVersions)
{
    // 1.2: plain names, used flags, no key.
    const auto v12 = restore(array({L(-123456789), I(130), D(1.2), I(0), D(8), dates(), I(1), S("In"), col("In"),
                                    I(0), L(1), S("Out"), col("Out"), L(1), S("Ref"), rt::Variant()}));
    EXPECT_EQ(v12->frequency, 14 - 30e-12); // the legacy code converted
    EXPECT_EQ(v12->InputColumnObjs.keyAt(1), "In");
    EXPECT_EQ(v12->InputUsedFlag.item(1), 0);
    EXPECT_EQ(v12->OutputColumns()->keyAt(1), "Out");
    EXPECT_EQ(v12->InputSourceOutObjs.keyAt(1), "Ref");
    EXPECT_EQ(v12->InputSourceOutObjs.item(1)->Source, nullptr); // empty element: a new reference
    EXPECT_EQ(v12->CPCluster, 0);

    // 1.1: every input used.
    const auto v11 = restore(array({L(-123456789), I(130), D(1.1), I(0), D(6), dates(), I(1), S("In"), col("In"),
                                    L(0), L(0)}));
    EXPECT_EQ(v11->InputUsedFlag.item(1), -1);

    // 1: daily, the date column at element 5.
    const auto v1 = restore(array({L(-123456789), I(130), D(1), I(-1), dates(), I(0), L(0), L(0)}));
    EXPECT_EQ(v1->frequency, 6);
    EXPECT_EQ(v1->ORModeFlag, -1);
    ASSERT_NE(v1->IndexColumn(), nullptr);
    EXPECT_EQ(v1->IndexColumn()->name, "Date");
    EXPECT_TRUE(boxes->calls.empty());
    EXPECT_FALSE(ObjectModule::globals().MakeFile_Abort_Flag);
}

TEST_F(SavedTest, NewFrequencyAndTemplates)
{
    const rt::Variant saved = save(dc);
    QORTEX1::globals().NewIndicatorfrequency = 14 - 5e-12;
    const auto back = restore(saved);
    EXPECT_EQ(back->frequency, 14 - 5e-12);
    EXPECT_EQ(back->OriginalTemplatefrequency, 0);
    EXPECT_EQ(back->numberoutputs(), 3);
    ObjectModule::globals().MakeFile_ForceNull_Flag = true;
    EXPECT_EQ(restore(saved)->OriginalTemplatefrequency, 6);
}

TEST_F(SavedTest, DuplicateReferenceNamesAndOutputsInPlace)
{
    dc->InputSourceOutObjs.item(2)->uniquename = "Close";
    rt::Variant saved = save(dc);
    // Both references were saved under "Close".
    const auto back = restore(saved);
    EXPECT_EQ(back->InputSourceOutObjs.keyAt(1), "Close");
    EXPECT_EQ(back->InputSourceOutObjs.keyAt(2), "Close #2");
    EXPECT_EQ(back->InputSourceOutObjs.item(2)->uniquename, "Close #2");

    // Existing output columns are restored in place; extra ones dropped or created.
    auto target = std::make_shared<datacluster>();
    target->Setup(0, 6, 0);
    for (const char* n : {"X", "Y", "Z", "W"})
        target->AddOutput(n);
    const auto first = target->OutputColumns()->item(1);
    ObjectModule::StartObject_UnArchiving();
    target->setPropertyarray(saved);
    ObjectModule::EndObject_UnArchiving();
    EXPECT_EQ(target->OutputColumns()->item(1), first);
    EXPECT_EQ(first->name, "A");
    EXPECT_EQ(target->numberoutputs(), 3);
}

TEST_F(SavedTest, BadArraysShowTheirMessageAndLoseNothing)
{
    auto& om = ObjectModule::globals();
    const rt::Variant saved = save(dc);
    struct Case {
        const char* name;
        int index;
        rt::Variant value;
        QString message;
        bool aborts;
    } cases[] = {
        {"Long signature", 1, L(0), "Error - Invalid array in data setup", true},
        {"other class", 2, I(140), "Error - Invalid object (140 in data setup", true},
        {"newer version", 3, D(1.5), "Error - Invalid version (1.5 in data setup", false},
        {"text signature", 1, S("abc"), "Error - Invalid array in data setup", true},
        {"text class", 2, S("x"), "Error - Invalid object (x in data setup", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        om.MakeFile_Abort_Flag = false;
        boxes->calls.clear();
        rt::Variant bad = saved;
        bad.arrayMut().item(c.index) = c.value;
        auto target = std::make_shared<datacluster>();
        target->Setup(0, 6, 0);
        target->AddOutput("Kept");
        target->setPropertyarray(bad);
        EXPECT_EQ(prompts(), QStringList{c.message});
        EXPECT_EQ(boxes->calls[0].buttons, ui::vbCritical);
        EXPECT_EQ(om.MakeFile_Abort_Flag, c.aborts);
        EXPECT_EQ(target->OutputColumns()->keyAt(1), "Kept");
        EXPECT_EQ(target->NeedsRefreshing, -1); // from AddOutput only
    }
    // A value that is no saved form at all.
    const std::pair<const char*, rt::Variant> notSaved[] = {
        {"Empty", rt::Variant()},
        {"a text", S("abc")},
        {"a Long array", rt::Variant::fromArray(rt::VArray::vector(rt::VarType::Long, 0, 5))},
    };
    for (const auto& [name, bad] : notSaved) {
        SCOPED_TRACE(name);
        om.MakeFile_Abort_Flag = false;
        boxes->calls.clear();
        auto target = std::make_shared<datacluster>();
        target->Setup(0, 6, 0);
        target->AddOutput("Kept");
        target->setPropertyarray(bad);
        EXPECT_EQ(prompts(), QStringList{"Error - Invalid array in data setup"});
        EXPECT_TRUE(om.MakeFile_Abort_Flag);
        EXPECT_EQ(target->OutputColumns()->keyAt(1), "Kept");
    }
    om.MakeFile_Abort_Flag = false;
    om.MakeFile_OldVersion_Message = "Saved by a newer release";
    boxes->calls.clear();
    rt::Variant newer = saved;
    newer.arrayMut().item(3) = D(1.5);
    restore(newer);
    EXPECT_EQ(prompts(), QStringList{"Saved by a newer release"});
    EXPECT_TRUE(om.MakeFile_Abort_Flag);
    om.MakeFile_Abort_Flag = false;

    // Damaged arrays: an error for the handler, and the cluster keeps everything.
    rt::Variant truncated = saved;
    truncated.arrayMut().redimPreserve({{0, 20}});
    rt::Variant duplicate = saved;
    duplicate.arrayMut().item(14) = duplicate.array().item(11); // two inputs with the same name
    const std::pair<const char*, rt::Variant> damaged[] = {{"truncated", truncated}, {"duplicate input", duplicate}};
    for (const auto& [name, bad] : damaged) {
        SCOPED_TRACE(name);
        auto target = std::make_shared<datacluster>();
        target->Setup(0, 6, 0);
        target->AddOutput("Kept");
        target->AddInput(ref("In"), "In", 0, 0);
        target->NeedsRefreshing = 0;
        ObjectModule::StartObject_UnArchiving();
        EXPECT_THROW(target->setPropertyarray(bad), err::RuntimeError);
        ObjectModule::EndObject_UnArchiving();
        EXPECT_EQ(target->OutputColumns()->keyAt(1), "Kept");
        EXPECT_EQ(target->numberoutputs(), 1);
        EXPECT_EQ(target->InputColumnObjs.keyAt(1), "In");
        EXPECT_EQ(target->NeedsRefreshing, 0);
    }

    // A nested column that is no saved form, or of another class, aborts the load: the restore
    // goes on with its own elements and stops at the references.
    rt::Variant notAColumn = saved;
    notAColumn.arrayMut().item(12) = S("not a column");
    rt::Variant otherClass = saved;
    otherClass.arrayMut().item(12).arrayMut().item(2) = I(151);
    const std::pair<rt::Variant, QString> nested[] = {
        {notAColumn, "Error - Invalid array in column setup"},
        {otherClass, "Error - Invalid object (151 in column setup"},
    };
    for (const auto& [bad, message] : nested) {
        SCOPED_TRACE(message.toStdString());
        om.MakeFile_Abort_Flag = false;
        boxes->calls.clear();
        const auto partial = restore(bad);
        EXPECT_EQ(prompts(), QStringList{message});
        EXPECT_TRUE(om.MakeFile_Abort_Flag);
        EXPECT_EQ(partial->NumberInputs(), 2);
        EXPECT_EQ(partial->numberoutputs(), 3);
        EXPECT_EQ(partial->InputSourceOutObjs.count(), 0);
        EXPECT_EQ(partial->NeedsRefreshing, 0);
    }
}

TEST_F(SavedTest, EmptyReferenceNameIsReported)
{
    auto prices = node<SourceNode>("Prices", std::vector<double>{1}, std::vector<std::vector<float>>{{1}});
    auto r = prices->ref(1, prices);
    dc->AddInput(r, "P", 0, 0);
    r->uniquename.clear();
    save(dc);
    EXPECT_EQ(prompts(), QStringList{"DataCluster PropertyArray Get - Empty (\") InputSource Unique Name "
                                     "(Name='Prices Close'  SourceName='Prices')"});
    EXPECT_EQ(boxes->calls[0].buttons, ui::vbCritical);
}

TEST_F(SavedTest, SharedChartPageClusterIsWrittenOncePerPass)
{
    auto cp = std::make_shared<datacluster>();
    cp->Setup(0, 6, 0);
    cp->CPCluster = -1;
    auto second = std::make_shared<datacluster>();
    second->Setup(0, 6, 0);
    for (const auto& page : {dc, second}) {
        page->ChartPageClusterFlag = -1;
        page->chartpagecluster = cp;
    }
    ObjectModule::StartObject_Archiving();
    const rt::Variant first = dc->propertyarray();
    const rt::Variant again = second->propertyarray();
    ObjectModule::EndObject_Archiving();
    EXPECT_TRUE(first.array().item(9).isArray());
    EXPECT_EQ(again.array().item(9), L(1)); // its position in the pass

    ObjectModule::StartObject_UnArchiving();
    auto a = std::make_shared<datacluster>();
    auto b = std::make_shared<datacluster>();
    a->setPropertyarray(first);
    b->setPropertyarray(again);
    ObjectModule::EndObject_UnArchiving();
    ASSERT_NE(a->chartpagecluster, nullptr);
    EXPECT_EQ(a->chartpagecluster, b->chartpagecluster);
    EXPECT_EQ(a->chartpagecluster->CPClusters.count(), 2);
    EXPECT_EQ(a->IndexColumn(), b->IndexColumn());
}
