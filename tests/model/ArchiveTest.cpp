// Archiving passes, positions of shared objects, whole-node forms, copy and transposition modes,
// and the output reference's saved form with its versions 1 to 1.04.

#include "GraphTestSupport.h"

#include "core/helpers/Frequency.h"
#include "core/helpers/Globals.h"
#include "model/NameScrambler.h"
#include "model/NodeDuplication.h"

#include <functional>

using namespace corv;
using namespace corv::test;

namespace {

using Counter = std::function<void(const rt::Variant&)>;

// Walks a saved value: every nested array, and every position found in a child slot.
void walk(const rt::Variant& v, const std::function<void(const rt::VArray&)>& onArray)
{
    if (!v.isArray() || !v.array().isAllocated() || v.array().dims() != 1)
        return;
    const rt::VArray& a = v.array();
    if (a.lbound() == 0 && a.ubound() >= 2 && a.get(1).isNumeric())
        onArray(a);
    for (int32_t i = a.lbound(); i <= a.ubound(); ++i)
        if (a.item(i).isArray() && a.item(i).arrayElementType() == rt::VarType::Variant)
            walk(a.item(i), onArray);
}

int countArrays(const rt::Variant& v, int16_t code)
{
    int n = 0;
    walk(v, [&](const rt::VArray& a) { n += a.get(2).toInteger() == code ? 1 : 0; });
    return n;
}

// Positions written in the source slot (element 5) of saved output references.
int countReferencePositions(const rt::Variant& v)
{
    int n = 0;
    walk(v, [&](const rt::VArray& a) {
        if (a.get(2).toInteger() == OutputObject::kObjectType && a.ubound() >= 5 && a.item(5).isNumeric())
            ++n;
    });
    return n;
}

class ArchiveTest : public GraphTest {
protected:
    static rt::Variant D(double d) { return rt::Variant::fromDouble(d); }

    // The saved form of a reference, with element i replaced.
    static rt::Variant with(rt::Variant form, int32_t i, const rt::Variant& value)
    {
        form.arrayMut().item(i) = value;
        return form;
    }
    std::shared_ptr<OutputObject> restoreRef(const rt::Variant& form)
    {
        auto r = std::make_shared<OutputObject>();
        ObjectModule::StartObject_UnArchiving();
        r->setPropertyarray(form);
        ObjectModule::EndObject_UnArchiving();
        return r;
    }
};

} // namespace

TEST_F(ArchiveTest, SharedSourceIsWrittenOnceAndRestoredAsOneNode)
{
    auto source = gnode(ObjType::kDataFile, "Prices");
    source->output(1);
    std::vector<std::shared_ptr<GraphNode>> consumers;
    for (int refs : {4, 3, 3}) {
        auto c = gnode(ObjType::kIndicator, "Ind");
        for (int k = 0; k < refs; ++k)
            feed(c, source);
        consumers.push_back(c);
    }
    EXPECT_EQ(source->Dependency_Count, 10);

    ObjectModule::StartObject_Archiving();
    std::vector<rt::Variant> saved(3);
    for (size_t k = 0; k < 3; ++k)
        ObjectModule::ObjectArchive(consumers[k], saved[k]);
    ObjectModule::EndObject_Archiving();
    int arrays = 0, positions = 0;
    for (const auto& s : saved) {
        arrays += countArrays(s, ObjType::kDataFile);
        positions += countReferencePositions(s);
    }
    EXPECT_EQ(arrays, 1);
    EXPECT_EQ(positions, 9);

    ObjectModule::StartObject_UnArchiving();
    std::vector<std::shared_ptr<GraphNode>> back;
    for (const auto& s : saved)
        back.push_back(ObjectModule::UnArchiveAs<GraphNode>(s));
    ObjectModule::EndObject_UnArchiving();
    EXPECT_EQ(recreations, 1);
    std::shared_ptr<Node> shared;
    int refs = 0;
    for (const auto& c : back) {
        for (int32_t i = 1; i <= c->dc->NumberInputs(); ++i) {
            const auto& src = c->dc->InputSourceOutObjs.item(i)->Source;
            if (!shared)
                shared = src;
            EXPECT_EQ(src, shared);
            ++refs;
        }
    }
    EXPECT_EQ(refs, 10);
    EXPECT_EQ(shared->Dependency_Count, 10);
    EXPECT_NE(shared, std::shared_ptr<Node>(source));
}

TEST_F(ArchiveTest, StrategyReachedFromItsOwnInputsIsWrittenAsItsPosition)
{
    auto strategy = gnode(ObjType::kTradingStrategy, "Trading Strategy");
    strategy->output(1);
    auto ind = gnode(ObjType::kIndicator, "Ind");
    feed(ind, strategy);
    feed(strategy, ind);

    const auto saved = ObjectModule::GetFullPropertyArray(strategy, false, true);
    EXPECT_EQ(countReferencePositions(saved), 1);
    EXPECT_EQ(saved.array().get(1).toLong(), ObjectModule::kTradeMarker);
    EXPECT_FALSE(ObjectModule::globals().Input_ArchivingFlag);

    std::shared_ptr<Node> restored = std::make_shared<GraphNode>(ObjType::kTradingStrategy, QString(), true);
    ObjectModule::SetFullPropertyArray(restored, saved, false, true);
    auto s = std::dynamic_pointer_cast<GraphNode>(restored);
    ASSERT_TRUE(s && s->dc);
    const auto indRef = s->dc->InputSourceOutObjs.item(1);
    auto restoredInd = std::dynamic_pointer_cast<GraphNode>(indRef->Source);
    ASSERT_TRUE(restoredInd);
    EXPECT_EQ(restoredInd->dc->InputSourceOutObjs.item(1)->Source, restored);
    // The restore copies the dependants into the cycle's share.
    EXPECT_EQ(s->DependencyCountWithCircular, s->Dependency_Count);
    EXPECT_FALSE(ObjectModule::globals().Input_UnArchivingFlag);

    s->TerminateCircular();
    strategy->TerminateCircular();
}

TEST_F(ArchiveTest, PassesLeftOpenShareTheCommonNodes)
{
    auto source = gnode(ObjType::kDataFile, "Prices");
    auto a = gnode(ObjType::kIndicator, "A");
    auto b = gnode(ObjType::kIndicator, "B");
    feed(a, source);
    feed(b, source);

    for (bool shared : {true, false}) {
        SCOPED_TRACE(shared ? "shared sources" : "separate sources");
        recreations = 0;
        const auto sa = ObjectModule::GetFullPropertyArray(a, shared, false);
        const auto sb = ObjectModule::GetFullPropertyArray(b, false, false);
        EXPECT_EQ(countArrays(sa, ObjType::kDataFile) + countArrays(sb, ObjType::kDataFile), shared ? 1 : 2);

        std::shared_ptr<Node> ra = std::make_shared<GraphNode>(ObjType::kIndicator, QString(), false);
        std::shared_ptr<Node> rb = std::make_shared<GraphNode>(ObjType::kIndicator, QString(), false);
        ObjectModule::SetFullPropertyArray(ra, sa, shared, false);
        ObjectModule::SetFullPropertyArray(rb, sb, false, false);
        const auto srcA = ra->data()->InputSourceOutObjs.item(1)->Source;
        const auto srcB = rb->data()->InputSourceOutObjs.item(1)->Source;
        EXPECT_EQ(srcA == srcB, shared);
        EXPECT_EQ(recreations, shared ? 1 : 2);
    }
}

TEST_F(ArchiveTest, OutsideAPassObjectsTravelAsThemselves)
{
    auto node = gnode(ObjType::kIndicator, "Ind");
    rt::Variant v;
    ObjectModule::ObjectArchive(node, v);
    EXPECT_EQ(v.object(), std::shared_ptr<rt::Object>(node));
    ObjectModule::ObjectArchive(nullptr, v);
    EXPECT_TRUE(v.isEmpty());

    const auto arr = node->propertyarray();
    EXPECT_TRUE(ObjectModule::ObjectUnArchive(arr).isArray());
    EXPECT_EQ(ObjectModule::ObjectUnArchive(rt::Variant::fromLong(3)).toLong(), 3);

    // Two openers, one closer: the pass number advances once and no pass stays open.
    auto& g = ObjectModule::globals();
    const int32_t before = g.Input_ArchiveCount;
    ObjectModule::StartObject_Archiving();
    ObjectModule::StartObject_Archiving();
    EXPECT_EQ(g.Input_ArchiveCount, before + 1);
    ObjectModule::EndObject_Archiving(true);
    EXPECT_TRUE(g.Input_ArchivingFlag);
    ObjectModule::EndObject_Archiving(false);
    EXPECT_FALSE(g.Input_ArchivingFlag);
    EXPECT_TRUE(g.Input_Archive.empty());
}

TEST_F(ArchiveTest, UnknownClassCodeAbandonsTheOpen)
{
    rt::VArray a = rt::VArray::propertyArray(3);
    a.item(1) = rt::Variant::fromLong(ObjectModule::kMarker);
    a.item(2) = rt::Variant::fromInteger(999);
    a.item(3) = D(1);
    ObjectModule::StartObject_UnArchiving();
    EXPECT_EQ(errorOf([&] { ObjectModule::ObjectUnArchive(rt::Variant::fromArray(a)); }), 5);
    ObjectModule::EndObject_UnArchiving();
    EXPECT_EQ(prompts(), QStringList{"ObjectUnArchive - Invalid object type (999)"});
    EXPECT_EQ(boxes->calls[0].buttons, ui::vbCritical);
    EXPECT_TRUE(ObjectModule::globals().MakeFile_Abort_Flag);

    // A position beyond the restored objects is an error, not a crash.
    ObjectModule::StartObject_UnArchiving();
    EXPECT_EQ(errorOf([] { ObjectModule::ObjectUnArchive(rt::Variant::fromInteger(4)); }), 9);
    ObjectModule::EndObject_UnArchiving();
}

TEST_F(ArchiveTest, InvalidArrayStopsTheDocumentButAnUnknownVersionDoesNot)
{
    auto source = gnode(ObjType::kIndicator, "Ind");
    const auto good = refTo(source)->propertyarray();
    auto& g = ObjectModule::globals();

    // An unaccepted version without a newer-version message: the message, and the next object
    // is still restored.
    auto r = restoreRef(with(good, 3, D(1.05)));
    EXPECT_FALSE(r->SourceFlag);
    EXPECT_FALSE(g.MakeFile_Abort_Flag);
    EXPECT_TRUE(restoreRef(good)->SourceFlag);
    // With the newer-version message set, that message, and the document stops.
    g.MakeFile_OldVersion_Message = "This chart was made by a newer version.";
    restoreRef(with(good, 3, D(1.05)));
    EXPECT_TRUE(g.MakeFile_Abort_Flag);
    EXPECT_FALSE(restoreRef(good)->SourceFlag);
    g.MakeFile_Abort_Flag = false;
    g.MakeFile_OldVersion_Message.clear();

    restoreRef(with(good, 1, rt::Variant::fromLong(5)));
    EXPECT_TRUE(g.MakeFile_Abort_Flag);
    EXPECT_FALSE(restoreRef(good)->SourceFlag);
    g.MakeFile_Abort_Flag = false;
    restoreRef(with(good, 2, rt::Variant::fromInteger(150)));
    EXPECT_TRUE(g.MakeFile_Abort_Flag);
    g.MakeFile_Abort_Flag = false;

    EXPECT_EQ(prompts(), (QStringList{"Error - Invalid version (1.05 in output setup",
                                      "This chart was made by a newer version.", "Error - Invalid array in output setup",
                                      "Error - Invalid object (150 in output setup"}));
    for (const auto& c : boxes->calls)
        EXPECT_EQ(c.buttons, ui::vbCritical);
    // Every restored reference has ended again and taken its count back; the refused forms
    // counted nothing.
    EXPECT_EQ(source->Dependency_Count, 0);
}

TEST_F(ArchiveTest, IndicatorCopyCopiesIndicatorsAndSharesTheRest)
{
    auto prices = gnode(ObjType::kDataFile, "Prices");
    auto inner = gnode(ObjType::kIndicator, "Inner");
    auto outer = gnode(ObjType::kIndicator, "Outer");
    feed(inner, prices);
    feed(outer, prices);
    feed(outer, inner);

    const auto copy = std::dynamic_pointer_cast<GraphNode>(ObjectModule::GetFullIndicatorCopy(outer, false));
    ASSERT_TRUE(copy && copy->dc);
    EXPECT_EQ(ObjectModule::globals().InputArchiveObjectType, 0);
    EXPECT_NE(copy, outer);
    EXPECT_NE(copy->dc, outer->dc);
    const auto toPrices = copy->dc->InputSourceOutObjs.item(1);
    EXPECT_EQ(toPrices->Source, std::shared_ptr<Node>(prices)); // the data source is shared
    EXPECT_NE(toPrices, outer->dc->InputSourceOutObjs.item(1)); // through a new reference
    const auto innerCopy = std::dynamic_pointer_cast<GraphNode>(copy->dc->InputSourceOutObjs.item(2)->Source);
    ASSERT_TRUE(innerCopy);
    EXPECT_NE(innerCopy, inner);
    EXPECT_EQ(innerCopy->dc->InputSourceOutObjs.item(1)->Source, std::shared_ptr<Node>(prices));
    EXPECT_EQ(recreations, 0);
    // Each copied reference counts on the shared data source.
    EXPECT_EQ(prices->Dependency_Count, 4);
}

TEST_F(ArchiveTest, TransposedOrDuplicatedStrategyIsNotBackTested)
{
    auto& g = ObjectModule::globals();
    auto strategy = gnode(ObjType::kTradingStrategy, "Trading Strategy");
    strategy->backtested = -1;
    const auto saved = saveInPass(strategy);
    g.ObjTransposeFlag = true;
    auto back = restoreInPass<GraphNode>(saved);
    EXPECT_EQ(back->backtested, 0);
    // Older forms keep the flag in element 10.
    rt::Variant old = saved;
    old.arrayMut().redimPreserve({{0, 12}});
    old.arrayMut().item(3) = D(1.2);
    old.arrayMut().item(10) = rt::Variant::fromInteger(-1);
    back = restoreInPass<GraphNode>(old);
    EXPECT_EQ(back->restoredFrom.array().get(10).toInteger(), 0);
    EXPECT_EQ(back->backtested, -1);
    g.ObjTransposeFlag = false;
    back = restoreInPass<GraphNode>(saved);
    EXPECT_EQ(back->backtested, -1);
}

TEST_F(ArchiveTest, TranspositionRepointsGeneralNameReferences)
{
    auto& g = ObjectModule::globals();
    auto from = gnode(ObjType::kMergedInstrument, "IBM");
    from->output(1);
    from->dc->AddOutput("Volume");
    auto to = gnode(ObjType::kMergedInstrument, "MSFT");
    to->output(1);
    g.ObjTransposeFlag = true;
    g.ObjTransposeSource = from;
    g.ObjTransposeDest = to;

    const auto saveRef = [&](const std::shared_ptr<OutputObject>& r) { return saveInPass(r).array(); };
    const auto close = saveRef(refTo(from, 1, -1));
    const auto dates = saveRef(refTo(from, 0, -1));
    const auto volume = saveRef(refTo(from, 2, -1));
    const auto notGeneral = saveRef(refTo(from, 1, 0));
    g.ObjTransposeFlag = false;
    g.ObjTransposeSource.reset();
    g.ObjTransposeDest.reset();

    const auto sourceName = [](const rt::VArray& r) { return r.item(5).array().get(4).toString(); };
    const auto column = [](const rt::VArray& r) { return QORTEX1::DeCrypto(r.item(7), r.get(4).toInteger()); };
    EXPECT_EQ(sourceName(close), "MSFT");
    EXPECT_EQ(column(close), "Close");
    EXPECT_EQ(sourceName(dates), "MSFT");
    EXPECT_EQ(column(dates), OutputObject::kDateUniqueName);
    // The destination lacks the column: a null reference that keeps the general name and frequency.
    EXPECT_EQ(sourceName(volume), "MSFT");
    EXPECT_EQ(column(volume), "Volume");
    EXPECT_EQ(volume.get(11).toDouble(), 6.0);
    // Only general-name references are re-pointed.
    EXPECT_EQ(sourceName(notGeneral), "IBM");
    EXPECT_EQ(to->Dependency_Count, 0); // the temporary references ended with their pass
}

// ---- The output reference's saved form --------------------------------------------------------

TEST_F(ArchiveTest, ReferenceLayout)
{
    auto src = gnode(ObjType::kIndicator, "Ind");
    auto r = refTo(src, 1, -1, 0);
    r->uniquename = "Ind Close #2";
    r->ColumnName = "Shown";
    const auto form = saveInPass(r);
    const rt::VArray& a = form.array();
    ASSERT_EQ(a.lbound(), 0);
    ASSERT_EQ(a.ubound(), 11);
    EXPECT_TRUE(a.item(0).isEmpty());
    EXPECT_EQ(a.item(1), rt::Variant::fromLong(-123456789));
    EXPECT_EQ(a.item(2), rt::Variant::fromInteger(160));
    EXPECT_EQ(a.item(3), rt::Variant::fromDouble(1.04));
    EXPECT_EQ(a.item(4).type(), rt::VarType::Long);
    const int32_t key = a.get(4).toInteger();
    EXPECT_TRUE(a.item(5).isArray());
    EXPECT_EQ(a.item(6), rt::Variant::fromInteger(-1));
    EXPECT_EQ(QORTEX1::DeCrypto(a.item(7), key), "Close");
    EXPECT_EQ(QORTEX1::DeCrypto(a.item(8), key), "Ind Close #2");
    EXPECT_EQ(a.item(9), rt::Variant::fromInteger(0));
    EXPECT_EQ(QORTEX1::DeCrypto(a.item(10), key), "Shown");
    EXPECT_EQ(a.item(11), rt::Variant::fromDouble(6.0));
}

TEST_F(ArchiveTest, ReferenceWithoutSource)
{
    OutputObject none;
    none.NullColumnName = "Close";
    const auto form = saveInPass(std::shared_ptr<OutputObject>(&none, [](OutputObject*) {}));
    EXPECT_TRUE(form.array().item(5).isEmpty());
    const auto back = restoreRef(form);
    EXPECT_FALSE(back->SourceFlag);
    EXPECT_FALSE(back->ColFlag);
    EXPECT_EQ(back->NullColumnName, "Close");
}

TEST_F(ArchiveTest, CopyOutsideAPassSharesTheSourceAndCountsOnIt)
{
    auto src = gnode(ObjType::kIndicator, "Ind");
    auto r = refTo(src, 1, 0, -1);
    auto copy = std::make_shared<OutputObject>();
    copy->setPropertyarray(r->propertyarray());
    EXPECT_EQ(copy->Source, r->Source);
    EXPECT_EQ(copy->col, r->col);
    EXPECT_EQ(copy->IndexCol, src->dc->IndexColumn());
    EXPECT_TRUE(copy->ColFlag);
    EXPECT_EQ(src->Dependency_Count, 2);
    copy.reset();
    EXPECT_EQ(src->Dependency_Count, 1);
}

TEST_F(ArchiveTest, LostColumnIsFoundByTheEndOfItsName)
{
    auto src = gnode(ObjType::kIndicator, "Ind");
    src->output(1);
    src->dc->AddOutput("Signal");
    auto r = refTo(src, 2);
    auto form = r->propertyarray();
    const int32_t key = form.array().get(4).toInteger();
    form = with(form, 7, QORTEX1::Crypto("Old Signal", key));
    const auto back = restoreRef(form);
    EXPECT_TRUE(back->ColFlag);
    EXPECT_EQ(back->col, src->dc->OutputColumn(rt::Variant::fromLong(2)));
    EXPECT_EQ(back->NullColumnName, "Signal");
    EXPECT_EQ(back->ColumnName, "Signal");
    // No output ends the name: a null reference that keeps name and frequency.
    const auto lost = restoreRef(with(form, 7, QORTEX1::Crypto("Signal line", key)));
    EXPECT_FALSE(lost->ColFlag);
    EXPECT_TRUE(lost->SourceFlag);
    EXPECT_EQ(lost->NullColumnName, "Signal line");
    EXPECT_EQ(lost->NullColumnfrequency, 6.0);
    EXPECT_EQ(lost->IsNull(), -1);
    // The date reference keeps its date column and no value column.
    const auto date = restoreRef(refTo(src, 0)->propertyarray());
    EXPECT_EQ(date->IndexCol, src->dc->IndexColumn());
    EXPECT_FALSE(date->ColFlag);
    EXPECT_EQ(date->name(), "Date");
}

TEST_F(ArchiveTest, OlderVersions)
{
    // Forms without a key element: every later element one place lower.
    const auto legacy = [](double version, const QString& column, int last) {
        rt::VArray a = rt::VArray::propertyArray(last);
        a.item(1) = rt::Variant::fromLong(-123456789);
        a.item(2) = rt::Variant::fromInteger(160);
        a.item(3) = rt::Variant::fromDouble(version);
        a.item(5) = rt::Variant::fromInteger(0);
        a.item(6) = rt::Variant::fromString(column);
        a.item(7) = rt::Variant::fromString("u");
        if (last >= 9) {
            a.item(8) = rt::Variant::fromInteger(-1);
            a.item(9) = rt::Variant::fromString("Shown");
        }
        if (last >= 10)
            a.item(10) = rt::Variant::fromDouble(9); // legacy whole code: 30-minute bars
        return rt::Variant::fromArray(std::move(a));
    };
    const auto v1 = restoreRef(legacy(1, "C", 7));
    EXPECT_EQ(v1->NullColumnfrequency, 6.0);
    EXPECT_EQ(v1->dependency_flag, 0);
    EXPECT_EQ(v1->ColumnName, "");
    EXPECT_EQ(v1->NullColumnName, "Close");
    EXPECT_EQ(v1->uniquename, "u");
    const auto v101 = restoreRef(legacy(1.01, "vol", 9));
    EXPECT_EQ(v101->dependency_flag, -1);
    EXPECT_EQ(v101->ColumnName, "Shown");
    EXPECT_EQ(v101->NullColumnName, "Volume");
    EXPECT_EQ(v101->NullColumnfrequency, 6.0);
    const auto v102 = restoreRef(legacy(1.02, "OI", 10));
    EXPECT_EQ(v102->NullColumnfrequency, QORTEX1::FrequencyNew_ConvertOldFrequency(9));
    EXPECT_EQ(v102->NullColumnName, "OpenInt");

    // 1.03 normalises the price names, 1.04 keeps them.
    OutputObject plain;
    plain.NullColumnName = "CLOSE";
    const auto form = plain.propertyarray();
    EXPECT_EQ(restoreRef(with(form, 3, D(1.03)))->NullColumnName, "Close");
    EXPECT_EQ(restoreRef(form)->NullColumnName, "CLOSE");

    // A version 1 form onto a source counts as a chart use and gives it back at its end.
    auto src = gnode(ObjType::kIndicator, "Ind");
    auto v1src = legacy(1, "Close", 7);
    v1src.arrayMut().item(4) = rt::Variant::fromObject(src);
    {
        const auto r = restoreRef(v1src);
        EXPECT_EQ(src->Graph_Count, 1);
    }
    EXPECT_EQ(src->Graph_Count, 0);
    // A form too short for its version is refused.
    restoreRef(legacy(1.02, "Close", 9));
    EXPECT_EQ(prompts(), QStringList{"Error - Invalid array in output setup"});
}

TEST_F(ArchiveTest, DisplayReferenceOntoAStrategyDuringTheStrategysRestore)
{
    auto strategy = gnode(ObjType::kTradingStrategy, "Trading Strategy");
    const auto shown = refTo(strategy, 1, 0, 0);
    const auto form = shown->propertyarray();
    QORTEX1::globals().TradeObjectPropertyLetFlag = true;
    const auto r = restoreRef(form);
    QORTEX1::globals().TradeObjectPropertyLetFlag = false;
    EXPECT_EQ(r->dependency_flag, -1);
    EXPECT_EQ(strategy->Dependency_Count, 1);
    EXPECT_EQ(strategy->Graph_Count, 1);
}

TEST_F(ArchiveTest, FrequencyOverrideTakesTheSourcesWeeklyColumns)
{
    auto src = gnode(ObjType::kIndicator, "Ind");
    src->output(1);
    src->dc->zzz_AddOutputFreq(5, "Close");
    auto weeklyDates = std::make_shared<DateColumnObject>();
    src->dc->IndexColumnObj.add(weeklyDates, "5");
    const auto form = refTo(src)->propertyarray();

    QORTEX1::globals().NewIndicatorfrequency = 5;
    const auto r = restoreRef(form);
    QORTEX1::globals().NewIndicatorfrequency = 0;
    EXPECT_EQ(r->NullColumnfrequency, 5.0);
    EXPECT_EQ(r->IndexCol, weeklyDates);
    ASSERT_TRUE(r->ColFlag);
    EXPECT_EQ(r->col->frequency, 5.0);
    EXPECT_NE(r->col, src->dc->OutputColumn(rt::Variant::fromLong(1)));
}

TEST_F(ArchiveTest, CopiedStrategySavedOnItsOwnRefersToItself)
{
    auto original = gnode(ObjType::kTradingStrategy, "Trading Strategy");
    original->output(1);
    auto copy = gnode(ObjType::kTradingStrategy, "Trading Strategy");
    copy->alias = std::make_shared<ObjAlias>();
    copy->alias->OldObjUniqueId = original->uniqueid;
    auto ind = gnode(ObjType::kIndicator, "Ind");
    feed(copy, ind);
    feed(copy, original);

    const auto saved = ObjectModule::GetFullPropertyArray(copy, false, true);
    std::vector<rt::Variant> positions;
    walk(saved, [&](const rt::VArray& a) {
        if (a.get(2).toInteger() == OutputObject::kObjectType && a.item(5).isNumeric())
            positions.push_back(a.item(5));
    });
    ASSERT_EQ(positions.size(), 1u);
    EXPECT_EQ(positions[0], rt::Variant::fromInteger(1));
    EXPECT_EQ(countArrays(saved, ObjType::kTradingStrategy), 1); // the original is not written

    std::shared_ptr<Node> restored = std::make_shared<GraphNode>(ObjType::kTradingStrategy, QString(), true);
    ObjectModule::SetFullPropertyArray(restored, saved, false, true);
    EXPECT_EQ(restored->data()->InputSourceOutObjs.item(2)->Source, restored);
    restored->TerminateCircular();
}

TEST_F(ArchiveTest, WholeFormOfADataSourceIsReCreated)
{
    auto prices = gnode(ObjType::kMergedInstrument, "IBM");
    const auto saved = ObjectModule::GetFullPropertyArray(prices, false, false);
    std::shared_ptr<Node> obj = prices;
    ObjectModule::SetFullPropertyArray(obj, saved, false, false);
    EXPECT_EQ(recreations, 1);
    EXPECT_EQ(otherInstrumentArgs, std::vector<bool>{false});
    EXPECT_NE(obj, std::shared_ptr<Node>(prices));
    EXPECT_EQ(obj->name, "IBM");
}

TEST_F(ArchiveTest, RejectedDataSourceRestoresAsNoNode)
{
    auto prices = gnode(ObjType::kDataFile, "Prices");
    auto c = gnode(ObjType::kIndicator, "Ind");
    feed(c, prices);
    feed(c, prices);
    const rt::Variant saved = saveInPass(c);
    const rt::Variant pricesForm = saveInPass(prices);

    // The re-creation refuses the saved form, as MakeFile2 does with a damaged array: it stops
    // the document and gives no node.
    for (int16_t code : {ObjType::kDataFile, ObjType::kMergedInstrument, ObjType::kSyntheticInstrument})
        ObjectModule::RegisterObjectClass(code, {nullptr, [](const rt::Variant&, bool) {
                                                     ObjectModule::globals().MakeFile_Abort_Flag = true;
                                                     return std::shared_ptr<Node>();
                                                 }});
    std::shared_ptr<GraphNode> back;
    EXPECT_EQ(errorOf([&] { back = restoreInPass<GraphNode>(saved); }), 0);
    EXPECT_TRUE(back);
    EXPECT_EQ(prices->Dependency_Count, 2);

    // The refused slot keeps its position, and the position restores as no node either.
    ObjectModule::globals().MakeFile_Abort_Flag = false;
    ObjectModule::StartObject_UnArchiving();
    rt::Variant first, again;
    EXPECT_EQ(errorOf([&] {
                  first = ObjectModule::ObjectUnArchive(pricesForm);
                  again = ObjectModule::ObjectUnArchive(rt::Variant::fromInteger(int16_t(1)));
              }),
              0);
    ObjectModule::EndObject_UnArchiving();
    EXPECT_TRUE(first.isEmpty());
    EXPECT_TRUE(again.isEmpty());
}

namespace {

// A node whose saving or restoring fails half-way, after its pass was opened.
class FailingNode : public GraphNode {
public:
    using GraphNode::GraphNode;
    rt::Variant propertyarray() override
    {
        if (failSave)
            err::raise(7, "no memory for the saved form");
        return GraphNode::propertyarray();
    }
    void setPropertyarray(const rt::Variant& saved) override
    {
        if (failRestore)
            err::raise(7, "no memory for the restore");
        GraphNode::setPropertyarray(saved);
    }
    bool failSave = false;
    bool failRestore = false;
};

} // namespace

TEST_F(ArchiveTest, AFailureHalfWayLeavesNoPassCopyModeOrTranspositionOpen)
{
    struct Row {
        const char* name;
        bool failSave;
        std::function<void(const std::shared_ptr<FailingNode>&)> run;
    };
    const Row rows[] = {
        {"saving the whole form", true,
         [](const auto& n) { ObjectModule::GetFullPropertyArray(n, false, false); }},
        {"restoring the whole form", false,
         [](const auto& n) {
             std::shared_ptr<Node> target = n;
             ObjectModule::SetFullPropertyArray(target, rt::Variant(), false, false);
         }},
        {"copying an indicator", true, [](const auto& n) { ObjectModule::GetFullIndicatorCopy(n, false); }},
        {"transposing, saving half", true,
         [](const auto& n) {
             ObjectModule::GetFileTranspose(n, std::make_shared<GraphNode>(), nullptr, nullptr);
         }},
        {"transposing, loading half", false,
         [](const auto& n) {
             ObjectModule::GetFileTranspose(std::make_shared<GraphNode>(), n, nullptr, nullptr);
         }},
    };
    const auto& g = ObjectModule::globals();
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        auto node = std::make_shared<FailingNode>(ObjType::kIndicator, "Avg");
        node->failSave = row.failSave;
        node->failRestore = !row.failSave;
        EXPECT_EQ(errorOf([&] { row.run(node); }), 7);
        EXPECT_FALSE(g.Input_ArchivingFlag);
        EXPECT_TRUE(g.Input_Archive.empty());
        EXPECT_FALSE(g.Input_UnArchivingFlag);
        EXPECT_TRUE(g.Input_UnArchive.empty());
        EXPECT_EQ(g.InputArchiveObjectType, 0);
        EXPECT_FALSE(g.ObjTransposeFlag);
        EXPECT_FALSE(g.ObjTransposeSource);
    }
}
