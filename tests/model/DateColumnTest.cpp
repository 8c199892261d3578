// Date column: storage and resizing, real-time rows, registration with the indicator library,
// saved form and its restore checks.

#include "ModelTestSupport.h"

#include "core/err/ErrorTitleStack.h"
#include "core/helpers/Globals.h"
#include "core/rt/VArray.h"

using namespace corv;
using namespace corv::test;

namespace {

class DateColumnTest : public ModelTest {
protected:
    static std::vector<double> rowsOf(const DateColumnObject& c) { return {c.values().begin(), c.values().end()}; }

    static DateColumnObject sized(std::initializer_list<double> dates)
    {
        DateColumnObject c;
        c.setNumberRows(int32_t(dates.size()));
        int32_t i = 1;
        for (double d : dates)
            c.setRow(i++, d);
        return c;
    }

    // A saved form of the given class, version and rows.
    static rt::Variant form(int16_t code, double version, const std::vector<double>& rows = {}, int16_t save = -1)
    {
        rt::VArray a = rt::VArray::propertyArray(9);
        a.item(1) = rt::Variant::fromLong(-123456789);
        a.item(2) = rt::Variant::fromInteger(code);
        a.item(3) = rt::Variant::fromDouble(version);
        a.item(4) = rt::Variant::fromString("Date");
        a.item(5) = rt::Variant::fromString("@#$Date@#$");
        a.item(6) = rt::Variant::fromInteger(5);
        a.item(7) = rt::Variant::fromDouble(5);
        a.item(8) = rt::Variant::fromInteger(save);
        if (!rows.empty()) {
            rt::VArray v = rt::VArray::vector(code == 150 ? rt::VarType::Single : rt::VarType::Double, 1,
                                              int32_t(rows.size()));
            for (size_t i = 0; i < rows.size(); ++i)
                v.set(int32_t(i + 1),
                      code == 150 ? rt::Variant::fromSingle(float(rows[i])) : rt::Variant::fromDouble(rows[i]));
            a.item(9) = rt::Variant::fromArray(std::move(v));
        }
        return rt::Variant::fromArray(std::move(a));
    }
};

} // namespace

TEST_F(DateColumnTest, NewColumnIsEmpty)
{
    const int32_t before = ObjectModule::globals().UniqueIdCount;
    DateColumnObject c;
    EXPECT_EQ(c.uniqueid, before + 1);
    EXPECT_EQ(ObjectModule::globals().UniqueIdCount, before + 1);
    EXPECT_EQ(c.NumberRows(), 0);
    for (int32_t r : {0, 1, 5, -3})
        EXPECT_EQ(c.RowPointer(r), nullptr);
    EXPECT_EQ(c.name, "");
    EXPECT_EQ(c.SaveDataValues, 0);
}

TEST_F(DateColumnTest, ResizeKeepsTheRowsThatRemain)
{
    DateColumnObject c;
    c.setNumberRows(5);
    for (int32_t i = 1; i <= 5; ++i)
        c.setRow(i, 100 + i);
    c.setNumberRows(3);
    c.setNumberRows(8);
    EXPECT_EQ(rowsOf(c), (std::vector<double>{101, 102, 103, 0, 0, 0, 0, 0}));
    c.setNumberRows(-1);
    EXPECT_EQ(c.NumberRows(), 8);
    c.setNumberRows(0);
    EXPECT_EQ(c.NumberRows(), 0);
    c.setNumberRows(0);
    EXPECT_EQ(c.NumberRows(), 0);
    // The error-title entry of the resize is gone again.
    EXPECT_EQ(ErrorMod::globals().ErrorTitleCount, 0);
}

TEST_F(DateColumnTest, RealTimeRowsAndBounds)
{
    DateColumnObject c;
    c.setNumberRows(10);
    for (int32_t i = 1; i <= 10; ++i)
        c.setRow(i, 40000 + i);
    c.RTLastDate1 = 50001;
    c.RTLastDate2 = 50002;
    EXPECT_EQ(c.RowRT(10), 40010);
    EXPECT_EQ(c.RowRT(11), 50001);
    EXPECT_EQ(c.RowRT(12), 50002);
    for (int32_t i : {13, 100}) {
        EXPECT_EQ(c.RowRT(i), 3.4E38);
        EXPECT_NE(c.RowRT(i), double(3.4E38f));
    }
    EXPECT_EQ(errorOf([&] { c.RowRT(0); }), 9);
    EXPECT_EQ(errorOf([&] { c.row(0); }), 9);
    EXPECT_EQ(errorOf([&] { c.row(11); }), 9);
    EXPECT_EQ(errorOf([&] { c.setRow(11, 1); }), 9);
    EXPECT_EQ(errorOf([&] { c.RowPointer(11); }), 9);
    EXPECT_EQ(c.RowPointer(0), c.RowPointer(1));
    EXPECT_EQ(c.RowPointer(3), c.RowPointer(1) + 2);

    // An empty column compares with its storage bound -1 (its spare element at -1 reads 0).
    DateColumnObject e;
    e.RTLastDate1 = 7;
    e.RTLastDate2 = 8;
    EXPECT_EQ(e.RowRT(-1), 0);
    EXPECT_EQ(e.RowRT(0), 7);
    EXPECT_EQ(e.RowRT(1), 8);
    EXPECT_EQ(e.RowRT(2), 3.4E38);
    EXPECT_EQ(errorOf([&] { e.row(1); }), 9);
}

TEST_F(DateColumnTest, RegistrationWithTheLibrary)
{
    auto c = sized({1, 2, 3, 4});
    struct Case {
        int32_t start, end;
        float count; // elements after the first, in 4-byte units, as the library reports
    };
    // Rows 1..4 are three 8-byte steps apart; every other request registers the spare value.
    const Case cases[] = {{1, 4, 6}, {2, 3, 2}, {0, 4, 0}, {1, 0, 0}, {1, 5, 0}, {5, 1, 0}, {3, 1, -4}};
    const auto lastTitle = [] { return ErrorMod::globals().ErrorTitleCollection.at(1); };
    for (const auto& k : cases) {
        SCOPED_TRACE(::testing::Message() << "rows " << k.start << ".." << k.end);
        int32_t slot = 5, s = k.start, e = k.end;
        float x = -1, y = -1;
        c.set_parameter_pointers(slot, s, e, x, y);
        EXPECT_EQ(y, k.count);
        const bool rows = k.start > 0 && k.end > 0 && k.start <= 4 && k.end <= 4;
        EXPECT_TRUE(lastTitle().contains((rows ? "[TQRIND32 SetParamPnt id=" : "[TQRIND32 SetParamPnt2 id=") +
                                         QString::number(c.uniqueid) + "]"))
            << lastTitle().toStdString();
    }
    DateColumnObject empty;
    int32_t slot = 5, s = 1, e = 1;
    float x = -1, y = -1;
    empty.set_parameter_pointers(slot, s, e, x, y);
    EXPECT_EQ(y, 0);
    EXPECT_EQ(x, 0); // the spare value holds 0
    EXPECT_EQ(ErrorMod::globals().ErrorTitleCount, 0);
}

TEST_F(DateColumnTest, SavedFormLayout)
{
    auto c = sized({45000.5, 45001.25});
    c.name = "Date";
    c.uniquename = "@#$Date@#$";
    c.DataType = 5;
    c.frequency = 13.999999999995;
    c.SaveDataValues = -1;
    const rt::Variant saved = c.propertyarray();
    const rt::VArray& a = saved.array();
    ASSERT_EQ(a.lbound(), 0);
    ASSERT_EQ(a.ubound(), 9);
    const rt::Variant expected[] = {rt::Variant(),
                                    rt::Variant::fromLong(-123456789),
                                    rt::Variant::fromInteger(240),
                                    rt::Variant::fromDouble(1.02),
                                    rt::Variant::fromString("Date"),
                                    rt::Variant::fromString("@#$Date@#$"),
                                    rt::Variant::fromInteger(5),
                                    rt::Variant::fromDouble(13.999999999995),
                                    rt::Variant::fromInteger(-1)};
    for (int i = 0; i <= 8; ++i) {
        EXPECT_EQ(a.item(i).type(), expected[i].type()) << i;
        EXPECT_EQ(a.item(i), expected[i]) << i;
    }
    ASSERT_TRUE(a.item(9).isArray());
    EXPECT_EQ(a.item(9).arrayElementType(), rt::VarType::Double);
    EXPECT_EQ(a.item(9).array().lbound(), 1);
    EXPECT_EQ(a.item(9).array().ubound(), 2);
    EXPECT_EQ(a.item(9).array().get(2).toDouble(), 45001.25);

    DateColumnObject back;
    back.setPropertyarray(saved);
    EXPECT_EQ(rowsOf(back), rowsOf(c));
    EXPECT_EQ(back.frequency, 13.999999999995);
    EXPECT_NE(back.uniqueid, c.uniqueid);

    // Without SaveDataValues element 9 stays empty, and restoring it leaves the rows alone.
    c.SaveDataValues = 0;
    const rt::Variant bare = c.propertyarray();
    EXPECT_TRUE(bare.array().item(9).isEmpty());
    auto keep = sized({7, 8, 9});
    keep.setPropertyarray(bare);
    EXPECT_EQ(rowsOf(keep), (std::vector<double>{7, 8, 9}));
    EXPECT_EQ(keep.SaveDataValues, 0);

    // An empty column with SaveDataValues stores its spare element, bounds -1 to -1.
    DateColumnObject empty;
    empty.SaveDataValues = -1;
    const rt::Variant spare = empty.propertyarray();
    EXPECT_EQ(spare.array().item(9).array().lbound(), -1);
    EXPECT_EQ(spare.array().item(9).array().ubound(), -1);
    DateColumnObject fresh;
    fresh.setPropertyarray(spare);
    EXPECT_EQ(fresh.NumberRows(), 0);
    EXPECT_TRUE(prompts().isEmpty());
}

TEST_F(DateColumnTest, OlderVersionsAndValueColumns)
{
    DateColumnObject c;
    c.frequency = 6;
    c.SaveDataValues = -1;
    c.setPropertyarray(form(240, 1));
    EXPECT_EQ(c.name, "Date");
    EXPECT_EQ(c.DataType, 5);
    EXPECT_EQ(c.frequency, 6);
    EXPECT_EQ(c.SaveDataValues, -1);
    c.setPropertyarray(form(240, 1.01));
    EXPECT_EQ(c.frequency, 5);
    EXPECT_EQ(c.SaveDataValues, -1);

    DateColumnObject fromValues;
    fromValues.setPropertyarray(form(150, 1.02, {36526, 36527.5}));
    EXPECT_EQ(rowsOf(fromValues), (std::vector<double>{36526, 36527.5}));

    // A frequency override replaces the saved frequency.
    QORTEX1::globals().NewIndicatorfrequency = 4;
    DateColumnObject forced;
    forced.setPropertyarray(form(240, 1.02));
    QORTEX1::globals().NewIndicatorfrequency = 0;
    EXPECT_EQ(forced.frequency, 4);
    EXPECT_TRUE(prompts().isEmpty());
}

TEST_F(DateColumnTest, RefusedForms)
{
    auto& om = ObjectModule::globals();
    auto c = sized({1, 2});
    c.name = "Kept";

    c.setPropertyarray(form(240, 1.03, {9}));
    EXPECT_FALSE(om.MakeFile_Abort_Flag);
    om.MakeFile_OldVersion_Message = "Newer";
    c.setPropertyarray(form(240, 1.03, {9}));
    EXPECT_TRUE(om.MakeFile_Abort_Flag);
    // While the abort flag is set, nothing changes and nothing is shown.
    c.setPropertyarray(form(240, 1.02, {9}));
    om.MakeFile_Abort_Flag = false;
    om.MakeFile_OldVersion_Message.clear();

    rt::Variant badMarker = form(240, 1.02, {9});
    badMarker.arrayMut().item(1) = rt::Variant::fromLong(1);
    c.setPropertyarray(badMarker);
    EXPECT_TRUE(om.MakeFile_Abort_Flag);
    om.MakeFile_Abort_Flag = false;
    c.setPropertyarray(form(999, 1.02, {9}));
    EXPECT_TRUE(om.MakeFile_Abort_Flag);
    om.MakeFile_Abort_Flag = false;
    c.setPropertyarray(rt::Variant::fromString("not an array"));
    om.MakeFile_Abort_Flag = false;

    EXPECT_EQ(prompts(), (QStringList{"Error - Invalid version (1.03 in column setup", "Newer",
                                      "Error - Invalid array in column setup",
                                      "Error - Invalid object (999 in column setup",
                                      "Error - Invalid array in column setup"}));
    for (const auto& call : boxes->calls)
        EXPECT_EQ(call.buttons, ui::vbCritical);
    EXPECT_EQ(c.name, "Kept");
    EXPECT_EQ(rowsOf(c), (std::vector<double>{1, 2}));
}
