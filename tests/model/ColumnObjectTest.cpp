#include "ModelTestSupport.h"

#include "core/err/ErrorTitleStack.h"
#include "core/startup/StartupState.h"
#include "core/rt/BinaryIO.h"
#include "core/rt/VArray.h"
#include "model/NameScrambler.h"
#include "model/detail/ColumnStorage.h"

#include <tqrind32/tqrind32.h>

#include <bit>

using namespace corv;
using namespace corv::test;

namespace {

class ColumnTest : public ModelTest {};

ColumnObject columnOf(std::initializer_list<float> values)
{
    ColumnObject c;
    c.setNumberRows(int32_t(values.size()));
    int32_t r = 1;
    for (float v : values)
        c.setRow(r++, v);
    return c;
}

} // namespace

TEST(Missing, MarkerAndThresholds)
{
    EXPECT_EQ(std::bit_cast<uint32_t>(kMissingFloat), 0x7F7FC99Eu);
    EXPECT_EQ(kMissingFloat, 3.4E38f);
    EXPECT_TRUE(isMissing(kMissingFloat));
    EXPECT_FALSE(isMissing(3.3E38f));
    EXPECT_TRUE(isLibraryMissing(3.3E38f));
    EXPECT_FALSE(isLibraryMissing(3.1E38f));
    EXPECT_TRUE(isPredictionMissing(3.3E38));
    EXPECT_FALSE(isPredictionMissing(3.2E38));
    EXPECT_TRUE(isMissing(kMissingDouble));
}

TEST_F(ColumnTest, CreationTakesTheNextIdentity)
{
    ColumnObject a;
    ColumnObject b;
    EXPECT_EQ(b.uniqueid, a.uniqueid + 1);
    EXPECT_EQ(a.NumberRows(), 0);
    EXPECT_EQ(a.RowPointer(0), nullptr);
}

TEST_F(ColumnTest, AsterixAnalysis)
{
    const float M = kMissingFloat;
    struct Case {
        const char* name;
        std::vector<float> rows;
        int32_t start, end, first, last;
    } cases[] = {
        {"all missing", {M, M, M}, 1, 3, 999999, -1},
        {"data inside missing", {M, 2, M, 4, M}, 1, 5, 2, 4},
        {"rows beyond the storage are skipped", {1, 2, 3, 4, 5}, 1, 10, 1, 5},
        {"3.3E38 counts as data", {M, 3.3E38f, M}, 1, 3, 2, 2},
        {"start after end", {1, 2, 3}, 3, 1, 999999, -1},
        {"rows below 1 skipped", {1, 2, 3}, -5, 0, 999999, -1},
        {"no storage", {}, 1, 5, 999999, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ColumnObject col;
        col.setNumberRows(int32_t(c.rows.size()));
        std::copy(c.rows.begin(), c.rows.end(), col.values().begin());
        int32_t f = 0, l = 0;
        col.AsterixAnalysis(c.start, c.end, f, l);
        EXPECT_EQ(f, c.first);
        EXPECT_EQ(l, c.last);
    }
}

TEST_F(ColumnTest, ResizeKeepsRowsAndZeroFillsNewOnes)
{
    auto c = columnOf({1, 2, 3, 4, 5});
    c.setNumberRows(8);
    EXPECT_EQ(valuesOf(c), (std::vector<float>{1, 2, 3, 4, 5, 0, 0, 0}));
    c.setNumberRows(3);
    EXPECT_EQ(valuesOf(c), (std::vector<float>{1, 2, 3}));
    c.setNumberRows(0);
    EXPECT_EQ(c.NumberRows(), 0);
    EXPECT_EQ(c.RowPointer(0), nullptr);
    c.Fill(7); // nothing to fill
    EXPECT_THROW(c.row(1), err::RuntimeError);
    // A negative count is recorded and leaves the storage alone.
    auto d = columnOf({1, 2});
    d.setNumberRows(-1);
    EXPECT_EQ(d.NumberRows(), -1);
    EXPECT_EQ(d.row(2), 2);
    // The breadcrumb is popped again.
    EXPECT_EQ(ErrorMod::globals().ErrorTitleCount, 0);
    EXPECT_EQ(ErrorMod::globals().ErrorTitle, "Corvtrader [cNumRow -1]");
}

TEST_F(ColumnTest, AllocationFailureMessage)
{
    QORTEX1::startupGlobals().MSGBOXTITLE = "Corvane Trader";
    modeldetail::showAllocationFailure();
    ASSERT_EQ(boxes->calls.size(), 1u);
    EXPECT_EQ(boxes->calls[0].prompt, "Out of memory error occurred while allocating memory.  Try reducing the amount "
                                      "of historical data, indicators, or chart pages in the current chart.");
    EXPECT_EQ(boxes->calls[0].buttons, ui::vbOKOnly);
    EXPECT_EQ(boxes->calls[0].title, "Corvane Trader");
}

TEST_F(ColumnTest, RowBoundsAndPointers)
{
    auto c = columnOf({1, 2, 3});
    for (int32_t bad : {0, 4, -1}) {
        SCOPED_TRACE(::testing::Message() << "row " << bad);
        try {
            c.row(bad);
            ADD_FAILURE() << bad;
        } catch (const err::RuntimeError& e) {
            EXPECT_EQ(e.number(), 9);
        }
        EXPECT_THROW(c.setRow(bad, 1), err::RuntimeError);
    }
    EXPECT_EQ(c.RowPointer(0), c.RowPointer(1));
    EXPECT_EQ(c.RowPointer(3), c.RowPointer(1) + 2);
    EXPECT_THROW(c.RowPointer(4), err::RuntimeError);
    c.Fill(kMissingFloat);
    EXPECT_EQ(valuesOf(c), (std::vector<float>(3, kMissingFloat)));
}

TEST_F(ColumnTest, RegistrationWithTheLibrary)
{
    ColumnObject empty;
    float x = -1, y = -1;
    // Bound 0: the one-element zero run, also without rows.
    EXPECT_TRUE(empty.set_parameter_pointers(1, 0, 5, x, y));
    EXPECT_EQ(x, 0.0f);
    EXPECT_EQ(y, 0.0f);
    // Positive bounds without rows: nothing registered.
    x = y = -1;
    EXPECT_FALSE(empty.set_parameter_pointers(1, 1, 5, x, y));
    EXPECT_EQ(x, -1.0f);

    ColumnObject c;
    c.setNumberRows(100);
    for (int32_t r = 1; r <= 100; ++r)
        c.setRow(r, float(r) * 2);
    EXPECT_TRUE(c.set_parameter_pointers(1, 1, 100, x, y));
    EXPECT_EQ(x, 2.0f);
    EXPECT_EQ(y, 99.0f);
    EXPECT_THROW(c.set_parameter_pointers(1, 1, 101, x, y), err::RuntimeError);
    EXPECT_EQ(ErrorMod::globals().ErrorTitleCount, 0);
}

TEST_F(ColumnTest, SavedFormRoundTripThroughTheFileForm)
{
    ColumnObject c;
    c.name = "Close";
    c.uniquename = "Close #2";
    c.DataType = 4;
    c.frequency = 14 - 5e-12;
    c.SaveDataValues = -1;
    c.setNumberRows(3);
    c.setRow(1, 1.5f);
    c.setRow(2, kMissingFloat);
    c.setRow(3, -2);

    const rt::Variant saved = c.propertyarray();
    const rt::VArray& a = saved.array();
    EXPECT_EQ(a.ubound(), 10);
    EXPECT_TRUE(a.item(0).isEmpty());
    EXPECT_EQ(a.item(1), rt::Variant::fromLong(-123456789));
    EXPECT_EQ(a.item(2), rt::Variant::fromInteger(150));
    EXPECT_EQ(a.item(3), rt::Variant::fromDouble(1.03));
    EXPECT_EQ(a.item(5).varType(), 0x2000 + 17); // scrambled name: byte array
    EXPECT_EQ(QORTEX1::DeCrypto(a.item(5), a.item(4).toLong()), "Close");

    // Through the tagged-value file form and back.
    QByteArray bytes;
    {
        rt::BinaryWriter w(bytes);
        w.writeVariant(saved);
    }
    rt::BinaryReader r(bytes);
    ColumnObject back;
    back.setPropertyarray(r.readVariant());
    EXPECT_EQ(back.name, "Close");
    EXPECT_EQ(back.uniquename, "Close #2");
    EXPECT_EQ(back.DataType, 4);
    EXPECT_EQ(back.frequency, 14 - 5e-12);
    EXPECT_EQ(back.SaveDataValues, -1);
    EXPECT_EQ(valuesOf(back), valuesOf(c));
    EXPECT_TRUE(boxes->calls.empty());
}

TEST_F(ColumnTest, SavedFormWithoutValues)
{
    ColumnObject c;
    c.setNumberRows(4);
    const rt::Variant saved = c.propertyarray();
    EXPECT_TRUE(saved.array().item(10).isEmpty());
    ColumnObject back;
    back.setPropertyarray(saved);
    EXPECT_EQ(back.NumberRows(), 0);

    // Values kept but no rows: an array of 32-bit floats without elements.
    ColumnObject none;
    none.SaveDataValues = 1;
    const rt::Variant noRows = none.propertyarray();
    ASSERT_TRUE(noRows.array().item(10).isArray());
    EXPECT_EQ(noRows.array().item(10).array().elementType(), rt::VarType::Single);
    EXPECT_FALSE(noRows.array().item(10).array().isAllocated());
    QByteArray bytes;
    {
        rt::BinaryWriter w(bytes);
        w.writeVariant(noRows);
    }
    rt::BinaryReader r(bytes);
    ColumnObject back2;
    back2.setNumberRows(3);
    back2.setPropertyarray(r.readVariant());
    EXPECT_EQ(back2.NumberRows(), 0);
}

TEST_F(ColumnTest, OlderVersionsAndNewFrequency)
{
    // Version 1.02: no key, plain names at 4 and 5, values at 9.
    rt::VArray a = rt::VArray::propertyArray(9);
    a.item(1) = rt::Variant::fromLong(-123456789);
    a.item(2) = rt::Variant::fromInteger(150);
    a.item(3) = rt::Variant::fromDouble(1.02);
    a.item(4) = rt::Variant::fromString("Open");
    a.item(5) = rt::Variant::fromString("Open #3");
    a.item(6) = rt::Variant::fromInteger(4);
    a.item(7) = rt::Variant::fromDouble(8); // legacy 30-minute code
    a.item(8) = rt::Variant::fromInteger(1);
    rt::VArray v = rt::VArray::vector(rt::VarType::Double, 1, 2);
    v.set(1, rt::Variant::fromDouble(10.5));
    v.set(2, rt::Variant::fromDouble(11.5));
    a.item(9) = rt::Variant::fromArray(v);
    ColumnObject c;
    c.setPropertyarray(rt::Variant::fromArray(a));
    EXPECT_EQ(c.name, "Open");
    EXPECT_EQ(c.uniquename, "Open #3");
    EXPECT_EQ(c.frequency, 14 - 30e-12);
    EXPECT_EQ(valuesOf(c), (std::vector<float>{10.5f, 11.5f}));

    // Version 1: only names and type; the frequency keeps its value.
    rt::VArray old = rt::VArray::propertyArray(6);
    old.item(1) = rt::Variant::fromLong(-123456789);
    old.item(2) = rt::Variant::fromInteger(150);
    old.item(3) = rt::Variant::fromDouble(1);
    old.item(4) = rt::Variant::fromString("A");
    old.item(5) = rt::Variant::fromString("A");
    old.item(6) = rt::Variant::fromInteger(4);
    ColumnObject d;
    d.frequency = 6;
    d.setPropertyarray(rt::Variant::fromArray(old));
    EXPECT_EQ(d.name, "A");
    EXPECT_EQ(d.frequency, 6);

    // A chart of another frequency: the restored column takes it.
    QORTEX1::globals().NewIndicatorfrequency = 14 - 5e-12;
    ColumnObject e;
    e.setPropertyarray(c.propertyarray());
    EXPECT_EQ(e.frequency, 14 - 5e-12);
}

TEST_F(ColumnTest, BadSavedFormsShowTheirMessageAndChangeNothing)
{
    auto& om = ObjectModule::globals();
    QORTEX1::startupGlobals().MSGBOXTITLE = "Corvane Trader";
    ColumnObject good;
    good.name = "Close";
    const rt::Variant saved = good.propertyarray();

    struct Case {
        const char* name;
        int index;
        rt::Variant value;
        QString message;
        bool aborts;
    } cases[] = {
        {"Long signature", 1, rt::Variant::fromLong(5), "Error - Invalid array in column setup", true},
        {"other class", 2, rt::Variant::fromInteger(151), "Error - Invalid object (151 in column setup", true},
        {"newer version", 3, rt::Variant::fromDouble(1.04), "Error - Invalid version (1.04 in column setup", false},
        {"text signature", 1, rt::Variant::fromString("x"), "Error - Invalid array in column setup", true},
        {"empty class", 2, rt::Variant(), "Error - Invalid object ( in column setup", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        om.MakeFile_Abort_Flag = false;
        boxes->calls.clear();
        rt::Variant bad = saved;
        bad.arrayMut().item(c.index) = c.value;
        ColumnObject col;
        col.name = "Kept";
        col.setNumberRows(2);
        col.setPropertyarray(bad);
        ASSERT_EQ(boxes->calls.size(), 1u);
        EXPECT_EQ(boxes->calls[0].prompt, c.message);
        EXPECT_EQ(boxes->calls[0].buttons, ui::vbCritical);
        EXPECT_EQ(boxes->calls[0].title, "Corvane Trader");
        EXPECT_EQ(om.MakeFile_Abort_Flag, c.aborts);
        EXPECT_EQ(col.name, "Kept");
        EXPECT_EQ(col.NumberRows(), 2);
    }

    // A value that is no saved form at all.
    const std::pair<const char*, rt::Variant> notSaved[] = {
        {"Empty", rt::Variant()},
        {"a Long", rt::Variant::fromLong(150)},
        {"a short array", rt::Variant::fromArray(rt::VArray::propertyArray(2))},
    };
    for (const auto& [name, bad] : notSaved) {
        SCOPED_TRACE(name);
        om.MakeFile_Abort_Flag = false;
        boxes->calls.clear();
        ColumnObject col;
        col.name = "Kept";
        col.setPropertyarray(bad);
        EXPECT_EQ(prompts(), QStringList{"Error - Invalid array in column setup"});
        EXPECT_TRUE(om.MakeFile_Abort_Flag);
        EXPECT_EQ(col.name, "Kept");
    }

    // The newer-release text replaces the version message and aborts the load.
    om.MakeFile_Abort_Flag = false;
    om.MakeFile_OldVersion_Message = "This chart was saved by a newer release.";
    boxes->calls.clear();
    rt::Variant newer = saved;
    newer.arrayMut().item(3) = rt::Variant::fromDouble(1.04);
    ColumnObject col;
    col.setPropertyarray(newer);
    ASSERT_EQ(boxes->calls.size(), 1u);
    EXPECT_EQ(boxes->calls[0].prompt, "This chart was saved by a newer release.");
    EXPECT_TRUE(om.MakeFile_Abort_Flag);

    // While the abort flag is set nothing happens and nothing is shown.
    boxes->calls.clear();
    col.setPropertyarray(saved);
    EXPECT_TRUE(boxes->calls.empty());
    EXPECT_EQ(col.name, "");
}

TEST_F(ColumnTest, DamagedElementsRaiseAndKeepTheColumn)
{
    ColumnObject good;
    good.SaveDataValues = 1;
    good.setNumberRows(2);
    const rt::Variant saved = good.propertyarray();

    // A truncated array and an element of the wrong kind: errors for the handler, column kept.
    rt::Variant truncated = saved;
    truncated.arrayMut().redimPreserve({{0, 7}});
    rt::Variant wrongKind = saved;
    wrongKind.arrayMut().item(9) = rt::Variant::fromString("abc");
    rt::Variant offsetBlock = saved;
    offsetBlock.arrayMut().item(10) = rt::Variant::fromArray(rt::VArray::vector(rt::VarType::Single, 1000000, 1000001));
    const std::pair<const char*, rt::Variant> damaged[] = {
        {"truncated", truncated}, {"wrong kind", wrongKind}, {"offset block", offsetBlock}};
    for (const auto& [name, bad] : damaged) {
        SCOPED_TRACE(name);
        ColumnObject col;
        col.name = "Kept";
        col.setNumberRows(3);
        EXPECT_THROW(col.setPropertyarray(bad), err::RuntimeError);
        EXPECT_EQ(col.name, "Kept");
        EXPECT_EQ(col.NumberRows(), 3);
    }
    EXPECT_FALSE(ObjectModule::globals().MakeFile_Abort_Flag);
}
