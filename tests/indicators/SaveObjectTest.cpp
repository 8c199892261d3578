#include "TestSupport.h"

#include "core/AppContext.h"
#include "core/err/Error.h"
#include "core/helpers/Globals.h"
#include "core/rt/Regional.h"
#include "core/startup/StartupState.h"
#include "core/ui/MessageBox.h"
#include "indicators/PropIndex.h"
#include "indicators/SaveObject.h"
#include "model/NameScrambler.h"
#include "model/ObjectModule.h"

#include <gtest/gtest.h>

#include <map>

using namespace corv;

namespace {

class SaveObjectTest : public ::testing::Test {
protected:
    ScopedAppContext ctx{ScopedAppContext::KeepFolders};
    std::shared_ptr<ui::ScriptedMessageBox> boxes = ui::ScriptedMessageBox::install();

    void SetUp() override { QORTEX1::startupGlobals().MSGBOXTITLE = QStringLiteral("Corvane Trader"); }

    QStringList prompts() const { return boxes->prompts(); }
};

rt::VArray ints(std::initializer_list<int> values, int lower = 1)
{
    rt::VArray a = rt::VArray::vector(rt::VarType::Integer, lower, lower + int(values.size()) - 1);
    int i = lower;
    for (int v : values)
        a.set(i++, rt::Variant::fromInteger(int16_t(v)));
    return a;
}

rt::VArray texts(std::initializer_list<const char*> values)
{
    rt::VArray a = rt::VArray::vector(rt::VarType::String, 1, int(values.size()));
    int i = 1;
    for (const char* v : values)
        a.set(i++, rt::Variant::fromString(QString::fromUtf8(v)));
    return a;
}

rt::VArray values(std::initializer_list<rt::Variant> items)
{
    rt::VArray a = rt::VArray::vector(rt::VarType::Variant, 1, int(items.size()));
    int i = 1;
    for (const rt::Variant& v : items)
        a.item(i++) = v;
    return a;
}

// A stored array of the given version: fields by number, placed as that version places them.
rt::Variant stored(double version, int key, int ub, const std::map<int, rt::Variant>& fields)
{
    const bool keyed = version >= 2.0;
    rt::VArray a = rt::VArray::propertyArray(keyed ? ub : ub - 1);
    a.item(1) = rt::Variant::fromLong(SaveObject::kMarker);
    a.item(2) = rt::Variant::fromInteger(SaveObject::kClassCode);
    a.item(3) = rt::Variant::fromDouble(version);
    if (keyed)
        a.item(4) = rt::Variant::fromSingle(float(key));
    const int16_t arrayUb = int16_t(a.ubound());
    for (const auto& [k, v] : fields)
        a.item(QORTEX1::PropIndex(float(version), int16_t(keyed ? key : -1), arrayUb, int16_t(k))) = v;
    return rt::Variant::fromArray(std::move(a));
}

// The identity fields 5 to 11 of a record with three parameters.
std::map<int, rt::Variant> identity(int key, int n)
{
    return {{5, QORTEX1::Crypto(QStringLiteral("MyInd"), key)}, {6, QORTEX1::Crypto(QStringLiteral("Custom Indicators"), key)},
            {7, QORTEX1::Crypto(QString(), key)},          {8, QORTEX1::Crypto(QStringLiteral("help.hlp"), key)},
            {9, rt::Variant::fromInteger(4)},               {10, rt::Variant::fromBoolean(true)},
            {11, rt::Variant::fromInteger(int16_t(n))}};
}

std::shared_ptr<SaveObject> filled()
{
    auto s = std::make_shared<SaveObject>();
    s->name = QStringLiteral("MyInd");
    s->Category = QStringLiteral("Custom Indicators");
    s->Password = QStringLiteral("lock");
    s->HelpFile = QStringLiteral("my.hlp");
    s->helpid = 12;
    s->BooleanFlag = true;
    s->Setup(4);
    s->SetParams(1, 1, QStringLiteral("Period"), 20, rt::Variant::fromString(QStringLiteral("14")), QStringLiteral("1 to 14"));
    s->SetParams(2, 0, QString(), 0, rt::Variant(), QString());
    s->SetParams(3, 1, QStringLiteral("Period again"), 20, rt::Variant::fromInteger(5), QStringLiteral("2 to 9"));
    s->SetParams(4, 2, QStringLiteral("Level"), 42, rt::Variant::fromString(QStringLiteral("abc")), QStringLiteral("0.1 to 5"));
    s->SaveIndLevel = {{rt::Variant::fromInteger(1), rt::Variant::fromInteger(2), rt::Variant::fromInteger(2)}, {}};
    return s;
}

void expectSameRecord(const SaveObject& a, const SaveObject& b)
{
    EXPECT_EQ(a.name, b.name);
    EXPECT_EQ(a.Category, b.Category);
    EXPECT_EQ(a.Password, b.Password);
    EXPECT_EQ(a.HelpFile, b.HelpFile);
    EXPECT_EQ(a.helpid, b.helpid);
    EXPECT_EQ(a.BooleanFlag, b.BooleanFlag);
    ASSERT_EQ(a.NumberOfParams, b.NumberOfParams);
    for (int16_t i = 1; i <= a.NumberOfParams; ++i) {
        int16_t m1 = 0, m2 = 0, c1 = 0, c2 = 0;
        QString n1, n2;
        rt::Variant v1, v2;
        a.GetParam(i, m1, n1, c1, v1);
        b.GetParam(i, m2, n2, c2, v2);
        EXPECT_EQ(m1, m2);
        EXPECT_EQ(n1, n2);
        EXPECT_EQ(c1, c2);
        EXPECT_EQ(v1.type(), v2.type());
        EXPECT_EQ(v1.toString(), v2.toString());
        EXPECT_EQ(a.GetParamSpace(i), b.GetParamSpace(i));
    }
    ASSERT_EQ(a.SaveIndLevel.size(), b.SaveIndLevel.size());
    for (size_t g = 0; g < a.SaveIndLevel.size(); ++g) {
        ASSERT_EQ(a.SaveIndLevel[g].size(), b.SaveIndLevel[g].size());
        for (size_t j = 0; j < a.SaveIndLevel[g].size(); ++j)
            EXPECT_EQ(a.SaveIndLevel[g][j].toLong(), b.SaveIndLevel[g][j].toLong());
    }
}

} // namespace

TEST_F(SaveObjectTest, NewRecordAndMapping)
{
    SaveObject fresh;
    EXPECT_EQ(fresh.NumberOfParams, 0);
    EXPECT_EQ(fresh.GetMapNum(3), 0);
    EXPECT_EQ(fresh.GetNumberOfParamsAfterMapping(), 0);
    EXPECT_EQ(fresh.GetMappedParamSpace(1), QString());
    EXPECT_EQ(fresh.GetParamValue(1), QString());
    EXPECT_TRUE(boxes->calls.empty());

    auto s = filled();
    EXPECT_EQ(s->GetNumberOfParamsAfterMapping(), 2);
    EXPECT_EQ(s->GetMappedParamSpace(1), "1 to 14");
    EXPECT_EQ(s->GetParamValue(1), "14");
    EXPECT_EQ(s->GetParamValue(2), "abc");
    EXPECT_EQ(s->GetParamValue(3), QString());
    EXPECT_EQ(s->GetParamCode(4).type(), rt::VarType::Integer);
    EXPECT_EQ(s->GetParamCode(4).toLong(), 42);
    s->SetParams(2, 3, QString(), 0, rt::Variant(), QString());
    EXPECT_EQ(s->GetParamValue(3), "0"); // an empty value reads as 0

    s->Setup(0);
    EXPECT_EQ(s->NumberOfParams, 0);
    EXPECT_EQ(s->paramNumArray().ubound(), 4); // arrays kept
    s->Setup(3);
    int16_t m = 9, c = 9;
    QString n = QStringLiteral("x");
    rt::Variant v = rt::Variant::fromLong(1);
    s->GetParam(1, m, n, c, v);
    EXPECT_EQ(m, 0);
    EXPECT_EQ(n, QString());
    EXPECT_EQ(c, 0);
    EXPECT_TRUE(v.isEmpty());
    EXPECT_THROW(s->GetParam(4, m, n, c, v), err::RuntimeError);
    EXPECT_THROW(s->SetParams(0, 1, n, 1, v, n), err::RuntimeError);
}

TEST_F(SaveObjectTest, StoredValuesAndNumberReading)
{
    struct Row {
        const char* name;
        rt::Variant value;
        rt::VarType type;
        double number;
        const char* text;
    };
    const Row rows[] = {
        {"numeric text", rt::Variant::fromString(QStringLiteral("20")), rt::VarType::Double, 20, nullptr},
        {"word", rt::Variant::fromString(QStringLiteral("abc")), rt::VarType::String, 0, "abc"},
        {"leading number", rt::Variant::fromString(QStringLiteral("12abc")), rt::VarType::Double, 0, nullptr},
        {"leading fraction", rt::Variant::fromString(QStringLiteral("1.5abc")), rt::VarType::Double, 1.5, nullptr},
        {"integer kept", rt::Variant::fromInteger(5), rt::VarType::Integer, 5, nullptr},
        {"fraction", rt::Variant::fromString(QStringLiteral("0.5")), rt::VarType::Double, 0.5, nullptr},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        SaveObject s;
        s.Setup(1);
        s.SetParams(1, 1, QStringLiteral("p"), 20, row.value, QString());
        const rt::Variant& v = s.paramValuesArray().item(1);
        EXPECT_EQ(v.type(), row.type);
        if (row.text)
            EXPECT_EQ(v.toString(), QString::fromUtf8(row.text));
        else
            EXPECT_EQ(v.toDouble(), row.number);
    }
    // A full stop fraction wins over a comma decimal separator; a comma fraction reads regionally.
    rt::RegionalSettings r = rt::Regional::get();
    r.decimal = QStringLiteral(",");
    r.thousand = QStringLiteral(".");
    rt::Regional::set(r);
    EXPECT_EQ(SaveObject::zzz_ConvertToNumber(rt::Variant::fromString(QStringLiteral("2.5"))), 2.5);
    EXPECT_EQ(SaveObject::zzz_ConvertToNumber(rt::Variant::fromString(QStringLiteral("12,5"))), 12.5);
    EXPECT_EQ(SaveObject::zzz_ConvertToNumber(rt::Variant::fromString(QStringLiteral("7"))), 7.0);
    EXPECT_EQ(SaveObject::zzz_ConvertToNumber(rt::Variant()), 0.0);
}

TEST_F(SaveObjectTest, MissingRowWarnsOncePerName)
{
    const QString text = QStringLiteral(
        "The Custom Indicator X could not be restored properly.  Please restore the orginal X.TPL to your "
        "<C:\\Corvane Trader>\\Template\\ directory to resolve this problem.");
    SaveObject a;
    a.name = QStringLiteral("X");
    a.Setup(3);
    EXPECT_EQ(a.GetMapNum(5), 0);
    EXPECT_EQ(a.GetMapNum(4), 0);
    SaveObject b;
    b.name = QStringLiteral("x");
    b.Setup(3);
    EXPECT_EQ(b.GetMapNum(7), 0);
    ASSERT_EQ(boxes->calls.size(), 1u);
    EXPECT_EQ(boxes->calls[0].prompt, text);
    EXPECT_EQ(boxes->calls[0].title, "Corvane Trader");
    EXPECT_EQ(boxes->calls[0].buttons, ui::vbOKOnly);
    // A new chart opening starts a new set.
    QORTEX1::globals().GlobalNotSave = std::make_shared<rt::Collection>();
    EXPECT_EQ(a.GetMapNum(5), 0);
    EXPECT_EQ(boxes->calls.size(), 2u);
}

TEST_F(SaveObjectTest, TimeZoneShift)
{
    SaveObject s;
    s.Setup(3);
    s.SetParams(2, 1, QStringLiteral("From"), 1, rt::Variant::fromDouble(0.95), QStringLiteral("11:00:00 PM to 11:30:00 PM"));
    s.SetParams(3, 2, QStringLiteral("To"), 1, rt::Variant::fromDouble(0.1), QStringLiteral("3:00:00 AM to 4:00:00 AM"));
    s.OBJ_TimeZoneChange(0.0625, 5900);
    EXPECT_NEAR(s.paramValuesArray().item(2).toDouble(), 0.0125, 1e-12);
    EXPECT_EQ(s.GetParamSpace(2), "12:30:00 AM to 1:00:00 AM");
    EXPECT_EQ(s.GetParamSpace(3), "3:00:00 AM to 4:00:00 AM");
    s.OBJ_TimeZoneChange(-0.25, 5903);
    EXPECT_NEAR(s.paramValuesArray().item(3).toDouble(), 0.85, 1e-12);
    EXPECT_EQ(s.GetParamSpace(3), "9:00:00 PM to 10:00:00 PM");
    EXPECT_EQ(s.GetParamSpace(2), "6:30:00 PM to 7:00:00 PM");
    // A range that is not two times is left alone.
    s.SetParams(2, 1, QStringLiteral("From"), 1, rt::Variant::fromDouble(0.5), QStringLiteral("*"));
    s.OBJ_TimeZoneChange(0.25, 5900);
    EXPECT_EQ(s.GetParamSpace(2), "*");
}

TEST_F(SaveObjectTest, CopyIsIndependent)
{
    auto s = filled();
    s->NeedsResaving = true;
    auto c = s->GetCopyOfSaveObject();
    EXPECT_FALSE(c->NeedsResaving);
    expectSameRecord(*s, *c);
    c->SetParams(1, 2, QStringLiteral("Changed"), 20, rt::Variant::fromInteger(3), QString());
    c->SaveIndLevel[0].clear();
    EXPECT_EQ(s->GetParamName(1), "Period");
    EXPECT_EQ(s->SaveIndLevel[0].size(), 3u);
    SaveObject never;
    EXPECT_EQ(never.GetCopyOfSaveObject()->NumberOfParams, 0);
}

TEST_F(SaveObjectTest, SavedFormRoundTrip)
{
    auto s = filled();
    const rt::Variant a = s->propertyarray();
    const rt::VArray& arr = a.array();
    EXPECT_EQ(arr.lbound(), 0);
    EXPECT_EQ(arr.ubound(), 17 + 4 + 1);
    EXPECT_EQ(arr.item(1).type(), rt::VarType::Long);
    EXPECT_EQ(arr.item(1).toLong(), -123456789);
    EXPECT_EQ(arr.item(2).type(), rt::VarType::Integer);
    EXPECT_EQ(arr.item(3).toDouble(), 2.04);
    EXPECT_EQ(arr.item(4).type(), rt::VarType::Single);
    const int16_t key = arr.item(4).toInteger();
    const auto at = [&](int k) { return arr.item(QORTEX1::PropIndex(2.04f, key, 22, int16_t(k))); };
    EXPECT_EQ(QORTEX1::DeCrypto(at(5), key), "MyInd");
    EXPECT_EQ(at(5).varType(), 0x2000 + 17);
    EXPECT_EQ(at(10).type(), rt::VarType::Boolean);
    EXPECT_EQ(at(17).toLong(), 2);
    EXPECT_EQ(at(18).toLong(), 3);
    EXPECT_EQ(at(22).toLong(), 0);

    SaveObject back;
    back.setPropertyarray(a);
    expectSameRecord(*s, back);
    EXPECT_FALSE(back.NeedsResaving);
    EXPECT_EQ(back.paramNumArray().lbound(), 0);
    // Saved again: usually another key; the record reads back the same.
    SaveObject again;
    again.setPropertyarray(back.propertyarray());
    expectSameRecord(*s, again);
    EXPECT_TRUE(boxes->calls.empty());
}

TEST_F(SaveObjectTest, RecordWithoutParameters)
{
    SaveObject s;
    s.name = QStringLiteral("Empty");
    const rt::Variant a = s.propertyarray();
    EXPECT_EQ(a.array().ubound(), 17);
    const int16_t key = a.array().item(4).toInteger();
    for (int k = 12; k <= 17; ++k)
        EXPECT_TRUE(a.array().item(QORTEX1::PropIndex(2.04f, key, 17, int16_t(k))).isEmpty()) << k;
    auto target = filled();
    target->setPropertyarray(a);
    EXPECT_EQ(target->NumberOfParams, 0);
    EXPECT_TRUE(target->SaveIndLevel.empty());
    EXPECT_EQ(target->paramNumArray().ubound(), 4); // arrays left as they were
    EXPECT_EQ(target->name, "Empty");
}

TEST_F(SaveObjectTest, OlderLayouts)
{
    const int key = 37;
    // 2.03: numeric text values become Doubles and the record wants resaving; 2.04 keeps them.
    for (double version : {2.03, 2.04}) {
        SCOPED_TRACE(version);
        auto f = identity(key, 1);
        f[12] = rt::Variant::fromArray(ints({1}));
        f[13] = rt::Variant::fromArray(texts({"Period"}));
        f[14] = rt::Variant::fromArray(ints({20}));
        f[15] = rt::Variant::fromArray(values({rt::Variant::fromString(QStringLiteral("14"))}));
        f[16] = rt::Variant::fromArray(texts({"1 to 14"}));
        f[17] = rt::Variant::fromLong(0);
        SaveObject s;
        s.setPropertyarray(stored(version, key, 17, f));
        EXPECT_EQ(s.name, "MyInd");
        EXPECT_EQ(s.HelpFile, "help.hlp");
        EXPECT_EQ(s.helpid, 4);
        EXPECT_TRUE(s.BooleanFlag);
        EXPECT_EQ(s.GetParamSpace(1), "1 to 14");
        const rt::Variant& v = s.paramValuesArray().item(1);
        EXPECT_EQ(v.type(), version < 2.04 ? rt::VarType::Double : rt::VarType::String);
        EXPECT_EQ(s.NeedsResaving, version < 2.04);
    }
    // 2.02 without numeric values: no resaving; 2.01 always.
    for (double version : {2.01, 2.02}) {
        SCOPED_TRACE(version);
        auto f = identity(key, 1);
        f[12] = rt::Variant::fromArray(ints({1}));
        f[13] = rt::Variant::fromArray(texts({"Name"}));
        f[14] = rt::Variant::fromArray(ints({9500}));
        f[15] = rt::Variant::fromArray(values({rt::Variant::fromString(QStringLiteral("word"))}));
        f[16] = rt::Variant::fromLong(1);
        f[17] = rt::Variant::fromLong(1);
        f[18] = rt::Variant::fromInteger(3);
        SaveObject s;
        s.setPropertyarray(stored(version, key, 18, f));
        EXPECT_EQ(s.NeedsResaving, version < 2.02);
        ASSERT_EQ(s.SaveIndLevel.size(), 1u);
        ASSERT_EQ(s.SaveIndLevel[0].size(), 1u);
        EXPECT_EQ(s.SaveIndLevel[0][0].toLong(), 3);
        EXPECT_EQ(s.GetParamSpace(1), QString());
    }
    // 1.01: per-parameter levels build the groups; the hidden row adds nothing.
    {
        auto f = identity(-1, 4);
        f[5] = rt::Variant::fromString(QStringLiteral("Old"));
        f[6] = rt::Variant::fromString(QStringLiteral("Cat"));
        f[12] = rt::Variant::fromArray(ints({2, 0, 2, 1}));
        f[13] = rt::Variant::fromArray(texts({"a", "", "c", "d"}));
        f[14] = rt::Variant::fromArray(ints({20, 0, 20, 20}));
        f[15] = rt::Variant::fromArray(values({rt::Variant::fromInteger(1), rt::Variant(), rt::Variant::fromSingle(2.5f),
                                               rt::Variant::fromString(QStringLiteral("x"))}));
        f[16] = rt::Variant::fromArray(ints({5, 6, 7, 8}));
        SaveObject s;
        s.setPropertyarray(stored(1.01, -1, 17, f));
        EXPECT_EQ(s.name, "Old");
        EXPECT_EQ(s.Category, "Cat");
        EXPECT_TRUE(s.NeedsResaving);
        ASSERT_EQ(s.SaveIndLevel.size(), 2u);
        ASSERT_EQ(s.SaveIndLevel[0].size(), 1u);
        EXPECT_EQ(s.SaveIndLevel[0][0].toLong(), 8);
        ASSERT_EQ(s.SaveIndLevel[1].size(), 2u);
        EXPECT_EQ(s.SaveIndLevel[1][0].toLong(), 5);
        EXPECT_EQ(s.SaveIndLevel[1][1].toLong(), 7);
        EXPECT_EQ(s.paramValuesArray().item(3).type(), rt::VarType::Double);
        for (int16_t i = 1; i <= 4; ++i)
            EXPECT_EQ(s.GetParamSpace(i), QString());
    }
    // 1: the name at element 4, no levels.
    {
        auto f = identity(-1, 0);
        f[5] = rt::Variant::fromString(QStringLiteral("First"));
        const rt::Variant a = stored(1, -1, 17, f);
        EXPECT_EQ(a.array().item(4).toString(), "First");
        SaveObject s;
        s.setPropertyarray(a);
        EXPECT_EQ(s.name, "First");
        EXPECT_TRUE(s.SaveIndLevel.empty());
        EXPECT_TRUE(s.NeedsResaving);
    }
}

TEST_F(SaveObjectTest, RefusedArrays)
{
    struct Row {
        const char* name;
        int element;
        rt::Variant value;
        QString oldVersionText;
        const char* message;
        bool aborts;
    };
    const Row rows[] = {
        {"marker", 1, rt::Variant::fromLong(5), {}, "Error - Invalid array in indicator setup", true},
        {"class code", 2, rt::Variant::fromInteger(100), {}, "Error - Invalid object (100 in indicator setup", true},
        {"version 2.05", 3, rt::Variant::fromDouble(2.05), {}, "Error - Invalid version (2.05 in indicator setup", false},
        {"version 1.02", 3, rt::Variant::fromDouble(1.02), {}, "Error - Invalid version (1.02 in indicator setup", false},
        {"newer release", 3, rt::Variant::fromDouble(3), QStringLiteral("Made by a newer release"), "Made by a newer release", true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        boxes->calls.clear();
        auto& om = ObjectModule::globals();
        om.MakeFile_Abort_Flag = false;
        om.MakeFile_OldVersion_Message = row.oldVersionText;
        rt::VArray arr = filled()->propertyarray().array();
        arr.item(row.element) = row.value;
        const rt::Variant a = rt::Variant::fromArray(arr);
        SaveObject s;
        s.name = QStringLiteral("Kept");
        s.NeedsResaving = true;
        s.SaveIndLevel.emplace_back();
        s.setPropertyarray(a);
        EXPECT_EQ(prompts(), QStringList{QString::fromUtf8(row.message)});
        EXPECT_EQ(boxes->calls[0].buttons, ui::vbCritical | ui::vbOKOnly);
        EXPECT_EQ(boxes->calls[0].title, "Corvane Trader");
        EXPECT_EQ(om.MakeFile_Abort_Flag, row.aborts);
        EXPECT_EQ(s.name, "Kept");
        EXPECT_FALSE(s.NeedsResaving);
        EXPECT_TRUE(s.SaveIndLevel.empty());
    }
    // With the abort flag already set only the levels are emptied.
    boxes->calls.clear();
    ObjectModule::globals().MakeFile_Abort_Flag = true;
    SaveObject s;
    s.NeedsResaving = true;
    s.SaveIndLevel.emplace_back();
    s.setPropertyarray(filled()->propertyarray());
    EXPECT_TRUE(s.NeedsResaving);
    EXPECT_TRUE(s.SaveIndLevel.empty());
    EXPECT_TRUE(s.name.isEmpty());
    EXPECT_TRUE(boxes->calls.empty());
}
