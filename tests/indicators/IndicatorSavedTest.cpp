#include "SavedFormSupport.h"
#include "TestSupport.h"

#include "core/AppContext.h"
#include "core/err/Error.h"
#include "core/platform/Folders.h"
#include "core/rt/Missing.h"
#include "indicators/TemplateCollections.h"
#include "indicators/TemplateFiles.h"
#include "model/NameScrambler.h"
#include "model/NodeDuplication.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <map>

using namespace corv;
using namespace corv::test;

namespace {

class SavedForm : public ::testing::Test {
protected:
    ScopedAppContext ctx;
    std::shared_ptr<ui::ScriptedMessageBox> boxes = ui::ScriptedMessageBox::install();

    void SetUp() override
    {
        QORTEX1::startupGlobals().MSGBOXTITLE = QStringLiteral("Corvane Trader");
        savedFormTestCatalogue();
        installKeys({37});
    }
    QStringList prompts() const { return boxes->prompts(); }
};

// A library routine with its description, output 1 the routine's result.
std::shared_ptr<IndicatorObject> libraryNode()
{
    auto ind = catalogueNode(QStringLiteral("MyRoutine"), 3, {kSeriesMarker, 3.5f}, {100, 2});
    ind->DLLFileName = QStringLiteral("MyLib.so");
    ind->DLLProcedureName = QStringLiteral("smooth");
    ind->DLLProcedureReturnType = 2;
    ind->DLLOutputParameterNumber = 3;
    ind->DLLParameterTypes = {0, 7, 4};
    ind->DLLParameterUse = {0, 0, 0};
    ind->DLLParameterName = {QString(), QStringLiteral("Input"), QStringLiteral("Factor")};
    ind->BooleanFlag = true;
    ind->IgnoreSetParamSpace = true;
    ind->CalculateBySingleDayFlag = true;
    return ind;
}

// A worksheet indicator's cells.
std::shared_ptr<IndicatorObject> worksheetNode()
{
    auto ind = catalogueNode(QStringLiteral("Sheet"), 4, {5, 0.5f}, {34, 2});
    ind->ExcelNewSheet = true;
    ind->ExcelCols = {0, 1, 2, 3};
    ind->ExcelRows = {0, 4, 5, 6};
    ind->ExcelSingleCells = {false, true, false, true};
    return ind;
}

QString hex(const QByteArray& b) { return QString::fromLatin1(b.toHex()); }

} // namespace

// Every field stands where the key puts it, with the type it is written as.
TEST_F(SavedForm, CellsOfTheCurrentVersion)
{
    auto ind = libraryNode();
    ind->data().AddInput(refTo(catalogueNode("Src", 1, {5}, {34})), QString(), 0, 0);
    const rt::Variant saved = savedForm(*ind);
    const rt::VArray& a = saved.array();
    ASSERT_EQ(a.lbound(), 0);
    ASSERT_EQ(a.ubound(), 30);
    EXPECT_TRUE(a.item(0).isEmpty());
    EXPECT_EQ(a.item(1).type(), rt::VarType::Long);
    EXPECT_EQ(a.item(1).toLong(), -123456789);
    EXPECT_EQ(a.item(2).type(), rt::VarType::Integer);
    EXPECT_EQ(a.item(2).toInteger(), 100);
    EXPECT_EQ(a.item(3).type(), rt::VarType::Double);
    EXPECT_EQ(a.item(3).toDouble(), 2.05);
    EXPECT_EQ(a.item(4).type(), rt::VarType::Single);
    EXPECT_EQ(a.item(4).toSingle(), 37.0f);

    // Key 37 is odd: the fields run backwards round the elements 5..30 from 32 - 5 - 37 % 26.
    EXPECT_EQ(QORTEX1::PropIndex(2.05f, 37, 30, 5), 19);
    const std::map<int, rt::VarType> types = {
        {7, rt::VarType::Integer},  {9, rt::VarType::Integer},  {10, rt::VarType::Integer}, {12, rt::VarType::Boolean},
        {15, rt::VarType::Long},    {16, rt::VarType::Long},    {19, rt::VarType::Long},    {23, rt::VarType::Boolean},
        {24, rt::VarType::Boolean}, {25, rt::VarType::Boolean}, {29, rt::VarType::Boolean}};
    for (const auto& [n, type] : types) {
        SCOPED_TRACE(n);
        EXPECT_EQ(fieldOf(saved, int16_t(n)).type(), type);
    }
    const std::map<int, rt::VarType> arrays = {{5, rt::VarType::Byte},     {8, rt::VarType::Single},
                                               {11, rt::VarType::Integer}, {13, rt::VarType::Byte},
                                               {14, rt::VarType::Byte},    {17, rt::VarType::Long},
                                               {18, rt::VarType::Long},    {20, rt::VarType::String},
                                               {21, rt::VarType::Long},    {26, rt::VarType::Long},
                                               {27, rt::VarType::Long},    {28, rt::VarType::Boolean}};
    for (const auto& [n, type] : arrays) {
        SCOPED_TRACE(n);
        ASSERT_TRUE(fieldOf(saved, int16_t(n)).isArray());
        EXPECT_EQ(fieldOf(saved, int16_t(n)).array().elementType(), type);
    }
    EXPECT_EQ(QORTEX1::DeCrypto(fieldOf(saved, 5), 37), "MyRoutine");
    EXPECT_EQ(QORTEX1::DeCrypto(fieldOf(saved, 13), 37), "MyLib.so");
    EXPECT_EQ(QORTEX1::DeCrypto(fieldOf(saved, 14), 37), "smooth");
    EXPECT_EQ(fieldOf(saved, 5).array().size(), 9);
    EXPECT_EQ(fieldOf(saved, 6).array().get(2).toInteger(), ObjType::kDataCluster);
    EXPECT_EQ(fieldOf(saved, 7).toInteger(), 3);
    EXPECT_EQ(fieldOf(saved, 8).array().get(1).toSingle(), kSeriesMarker);
    EXPECT_EQ(fieldOf(saved, 8).array().get(2).toSingle(), 3.5f);
    EXPECT_EQ(fieldOf(saved, 9).toInteger(), 10000);
    EXPECT_EQ(fieldOf(saved, 10).toInteger(), 0);
    EXPECT_EQ(fieldOf(saved, 16).toLong(), 2);
    EXPECT_EQ(fieldOf(saved, 20).array().get(2).toString(), "Factor");
    EXPECT_TRUE(fieldOf(saved, 22).isEmpty());
    EXPECT_TRUE(fieldOf(saved, 23).toBool());
    EXPECT_FALSE(fieldOf(saved, 26).array().isAllocated());
    EXPECT_TRUE(fieldOf(saved, 29).toBool());
    EXPECT_TRUE(fieldOf(saved, 30).isEmpty());
}

// The bytes of two small indicators, as chart and template files hold them.
TEST_F(SavedForm, GoldenBytes)
{
    struct Row {
        const char* name;
        int32_t key;
        std::shared_ptr<IndicatorObject> (*make)();
        const char* bytes;
    };
    const Row rows[] = {
        {"plain moving average", 8, [] { return catalogueNode(QStringLiteral("EMA(14)"), 1, {14}, {34}); },
         "0c2001001f0000000000000000000300eb32a4f802006400050066666666666600400400000000410b0000000b000000"
         "0b00000003200000032000000b2000000b000000000011200100070000000000000050564538454b360c200100100000"
         "000000000000000300eb32a4f8020082000500666666666666f63f0300000000000200ffff0500000000000000184002"
         "000000020000000c2001000a0000000000000000000300eb32a4f80200f000050052b81e85eb51f03f08000400446174"
         "6508000a0040232444617465402324020000000500000000000000184002000000000003000000000003000100000011"
         "20010007000000000000004854442f343b2c0c2001000b0000000000000000000300eb32a4f80200960005007b14ae47"
         "e17af03f0300000000001120010007000000000000004854442f343b2c1120010007000000000000004854442f343b2c"
         "020000000500000000000000184002000000000003000000000000000200010004200100020000000000000000000000"
         "0000604102003c0002000100022001000200000000000000000000000b00000011200000112000000300000000000300"
         "0100000003200000032000000300000000000820000003200100020000000000000000000000220000000000"},
        {"worksheet cells", 61, worksheetNode,
         "0c2001001f0000000000000000000300eb32a4f802006400050066666666666600400400000074420320010003000000"
         "000000000000000022000000020000000820000003000000000003200000032000000300020000000300000000001120"
         "0000112000000b0000000220010003000000000000000000000000000200020002003d00042001000300000000000000"
         "000000000000a0400000003f020004000c200100100000000000000000000300eb32a4f8020082000500666666666666"
         "f63f0300000000000200ffff0500000000000000184002000000020000000c2001000a0000000000000000000300eb32"
         "a4f80200f000050052b81e85eb51f03f080004004461746508000a004023244461746540232402000000050000000000"
         "00001840020000000000030000000000030001000000112001000500000000000000566f686c770c2001000b00000000"
         "00000000000300eb32a4f80200960005007b14ae47e17af03f030000000000112001000500000000000000566f686c77"
         "112001000500000000000000566f686c7702000000050000000000000018400200000000000300000000000000112001"
         "000500000000000000657d7e737d00000b0000000b20010004000000000000000000ffff0000ffff0320010004000000"
         "000000000000000004000000050000000600000003200100040000000000000000000000010000000200000003000000"
         "0b0000000b00ffff0b0000000000"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        installKeys({row.key});
        auto ind = row.make();
        EXPECT_EQ(hex(bytesOf(savedForm(*ind))), QString::fromLatin1(row.bytes));
    }
}

// Written, read back and written again with the same key, a node gives the same bytes, and the
// node read back has every saved field of the node written.
TEST_F(SavedForm, RoundTripsByteForByte)
{
    auto prices = catalogueNode("Prices", 1, {5}, {34});
    struct Row {
        const char* name;
        std::shared_ptr<IndicatorObject> ind;
    };
    auto withExtra = catalogueNode("WithExtra", 4, {3, 0.25f}, {34, 2});
    withExtra->indextracol = refTo(prices);
    // A template record sized by its set-up keeps its rows from 1 on, one read back from 0 on:
    // the custom indicator is compared from its first reading.
    auto custom = readNode(savedForm(*customIndicator("Custom", makePrices())));
    const Row rows[] = {{"plain", catalogueNode("EMA", 1, {14}, {34})},
                        {"library routine", libraryNode()},
                        {"worksheet", worksheetNode()},
                        {"extra column", withExtra},
                        {"custom indicator", custom}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        for (int32_t key : {0, 1, 50, 99}) {
            SCOPED_TRACE(key);
            installKeys({key});
            const QByteArray first = bytesOf(savedForm(*row.ind));
            const auto back = readNode(variantOf(first));
            EXPECT_TRUE(boxes->calls.empty()) << prompts().join("\n").toStdString();
            EXPECT_EQ(bytesOf(savedForm(*back)), first);
            EXPECT_EQ(back->name, row.ind->name);
            EXPECT_EQ(back->indicator, row.ind->indicator);
            EXPECT_EQ(back->params, row.ind->params);
            EXPECT_EQ(back->paramcols, row.ind->paramcols);
            EXPECT_EQ(back->LocalParamCodes, row.ind->LocalParamCodes);
            EXPECT_EQ(back->DLLParameterName, row.ind->DLLParameterName);
            EXPECT_EQ(back->ExcelSingleCells, row.ind->ExcelSingleCells);
            EXPECT_EQ(back->IgnoreSetParamSpace, row.ind->IgnoreSetParamSpace);
            EXPECT_EQ(back->SaveObjFlag, row.ind->SaveObjFlag);
            EXPECT_EQ(bool(back->indextracol), bool(row.ind->indextracol));
        }
    }
}

// A chart file holds a graph: a node met again in the same save is stored as its position, and
// reading the file gives one node again for both references.
TEST_F(SavedForm, ChartFileKeepsSharedNodesShared)
{
    auto source = catalogueNode("Source", 1, {5}, {34});
    auto consumer = catalogueNode("Consumer", 4, {kSeriesMarker, kSeriesMarker}, {100, 100});
    consumer->data().AddInput(refTo(source), QString(), 0, 0);
    consumer->data().AddInput(refTo(source), QString(), 0, 0);
    consumer->indextracol = refTo(source);

    const QByteArray file = chartBytes(consumer);
    std::shared_ptr<IndicatorObject> back;
    {
        ObjectModule::UnArchivingPass pass;
        back = ObjectModule::UnArchiveAs<IndicatorObject>(variantOf(file));
    }
    ASSERT_TRUE(back);
    ASSERT_EQ(back->data().NumberInputs(), 2);
    const auto in1 = back->data().InputSource(rt::Variant::fromLong(1));
    const auto in2 = back->data().InputSource(rt::Variant::fromLong(2));
    ASSERT_TRUE(in1->Source && in2->Source);
    EXPECT_EQ(in1->Source, in2->Source);
    EXPECT_EQ(in1->Source->name, "Source");
    ASSERT_TRUE(back->indextracol);
    EXPECT_EQ(back->indextracol->Source, in1->Source);
    EXPECT_TRUE(boxes->calls.empty());
}

// Full copies and clipboard copies of a node go through the saved form: independent nodes of the
// same fields.
TEST_F(SavedForm, FullCopy)
{
    auto original = libraryNode();
    const auto copy = std::dynamic_pointer_cast<IndicatorObject>(ObjectModule::GetFullIndicatorCopy(original, false));
    ASSERT_TRUE(copy);
    EXPECT_NE(copy, original);
    EXPECT_EQ(copy->DLLProcedureName, "smooth");
    EXPECT_EQ(copy->params, original->params);
    EXPECT_FALSE(copy->IgnoreSetParamSpace);

    // A copy for the clipboard as well.
    const auto pasted = std::dynamic_pointer_cast<IndicatorObject>(ObjectModule::ObjectDuplicate(original, nullptr, false));
    ASSERT_TRUE(pasted);
    EXPECT_NE(pasted, original);
    EXPECT_EQ(pasted->DLLFileName, "MyLib.so");
}

namespace {

// An array of an older layout: field n at n - 1 below version 2, else where the key puts it.
rt::Variant olderArray(double version, const std::map<int, rt::Variant>& fields, int key = 21)
{
    const bool keyed = version >= 2;
    const int ub = keyed ? 30 : 29;
    rt::VArray a = rt::VArray::propertyArray(ub);
    a.item(1) = rt::Variant::fromLong(-123456789);
    a.item(2) = rt::Variant::fromInteger(100);
    a.item(3) = rt::Variant::fromDouble(version);
    if (keyed)
        a.item(4) = rt::Variant::fromSingle(float(key));
    for (const auto& [n, v] : fields)
        a.item(QORTEX1::PropIndex(float(version), int16_t(keyed ? key : -1), int16_t(ub), int16_t(n))) = v;
    return rt::Variant::fromArray(std::move(a));
}

rt::Variant singles(const std::vector<float>& values, int lower = 0)
{
    rt::VArray a = rt::VArray::vector(rt::VarType::Single, lower, lower + int(values.size()));
    int i = lower + 1;
    for (float v : values)
        a.set(i++, rt::Variant::fromSingle(v));
    return rt::Variant::fromArray(std::move(a));
}

template <class T>
rt::Variant typed(rt::VarType type, std::initializer_list<T> values, int lower = 1)
{
    rt::VArray a = rt::VArray::vector(type, lower, lower + int(values.size()) - 1);
    int i = lower;
    for (const T& v : values) {
        if constexpr (std::is_same_v<T, const char*>)
            a.set(i++, rt::Variant::fromString(QString::fromUtf8(v)));
        else
            a.set(i++, rt::Variant::fromDouble(double(v)));
    }
    return rt::Variant::fromArray(std::move(a));
}


} // namespace

// Every accepted older layout reads back into the fields it carries; the others keep their values.
TEST_F(SavedForm, OlderVersionsReadBack)
{
    const rt::Variant cluster = catalogueNode("c", 1, {}, {})->data().propertyarray();
    const auto base = [&](double version, const char* name, const std::vector<float>& params) {
        const int key = version >= 2 ? 21 : -1;
        std::map<int, rt::Variant> f{{5, version >= 2 ? QORTEX1::Crypto(QString::fromUtf8(name), key)
                                                       : rt::Variant::fromString(QString::fromUtf8(name))},
                                     {6, cluster},
                                     {7, rt::Variant::fromInteger(1)},
                                     {8, singles(params)}};
        return f;
    };
    struct Row {
        const char* name;
        double version;
        std::map<int, rt::Variant> extra;
        const char* params; // of the node read
        int16_t indicator;
        const char* expect; // paramcols / LocalParamCodes / flags
        const char* libraryName = "";
        std::vector<float> values = {14};
        const char* nodeName = "Old";
    };
    const std::vector<Row> rows = {
        {"1: series marker turned negative, entry found by name", 1.0, {}, "-3.4e+38,9", 2, "cols 7 codes 8 bool 0",
         "", {kMissingFloat, 9}, "Relative Strength Index(X)"},
        {"1: same parameter count keeps the entry", 1.0, {}, "14", 1, "cols 7 codes 8 bool 0"},
        {"1.01: columns of one each", 1.01, {{9, rt::Variant::fromInteger(60)}}, "14", 1, "cols 1 codes 8 bool 0"},
        {"1.01: function code found under another entry", 1.01, {{9, rt::Variant::fromInteger(61)}}, "14", 4,
         "cols 1 codes 8 bool 0"},
        {"1.02: columns and catalogue codes", 1.02,
         {{9, rt::Variant::fromInteger(60)}, {11, typed<int>(rt::VarType::Integer, {0, 0}, 0)}}, "14", 1,
         "cols 0 codes 34 bool 0"},
        {"1.04: Boolean flag", 1.04,
         {{9, rt::Variant::fromInteger(60)}, {11, typed<int>(rt::VarType::Integer, {0, 0}, 0)}, {12, rt::Variant::fromBoolean(true)}},
         "14", 1, "cols 0 codes 34 bool -1"},
        {"1.05 without a library: catalogue codes", 1.05,
         {{9, rt::Variant::fromInteger(60)},
          {11, typed<int>(rt::VarType::Integer, {0, 0}, 0)},
          {12, rt::Variant::fromBoolean(false)},
          {13, rt::Variant::fromString(QString())},
          {16, rt::Variant::fromLong(0)}},
         "14", 1, "cols 0 codes 34 bool 0"},
        {"1.05 with a library routine", 1.05,
         {{9, rt::Variant::fromInteger(10000)},
          {11, typed<int>(rt::VarType::Integer, {0, 0, 0}, 0)},
          {12, rt::Variant::fromBoolean(false)},
          {13, rt::Variant::fromString("Lib.so")},
          {14, rt::Variant::fromString("fn")},
          {15, rt::Variant::fromLong(1)},
          {16, rt::Variant::fromLong(2)},
          {17, typed<int>(rt::VarType::Long, {5, 6})},
          {18, typed<int>(rt::VarType::Long, {0, 4})},
          {19, rt::Variant::fromLong(2)},
          {20, typed<const char*>(rt::VarType::String, {"In", "Out"})},
          {21, typed<int>(rt::VarType::Long, {100, 0})}},
         "14,2", 3, "cols 0,0 codes 100,0 bool 0", "Lib.so fn 5,6 0,4 In,Out", {14, 2}},
        {"2.01: codes from the array, key 21", 2.01,
         {{9, rt::Variant::fromInteger(60)},
          {11, typed<int>(rt::VarType::Integer, {0, 0}, 0)},
          {12, rt::Variant::fromBoolean(false)},
          {13, QORTEX1::Crypto(QString(), 21)},
          {16, rt::Variant::fromLong(1)},
          {21, typed<int>(rt::VarType::Long, {50})},
          {23, rt::Variant::fromBoolean(true)}},
         "14", 1, "cols 0 codes 50 bool 0 ignore -1"},
        {"2.03: worksheet and one-day flag", 2.03,
         {{9, rt::Variant::fromInteger(60)},
          {11, typed<int>(rt::VarType::Integer, {0, 0}, 0)},
          {16, rt::Variant::fromLong(1)},
          {21, typed<int>(rt::VarType::Long, {34})},
          {24, rt::Variant::fromBoolean(true)},
          {25, rt::Variant::fromBoolean(true)},
          {26, typed<int>(rt::VarType::Long, {1, 2})},
          {27, typed<int>(rt::VarType::Long, {3, 4})},
          {28, typed<int>(rt::VarType::Boolean, {-1, 0})},
          {29, rt::Variant::fromBoolean(true)},
          {30, rt::Variant::fromString("never read")}},
         "14", 1, "cols 0 codes 34 bool 0 sheet 1,2 3,4 day -1"},
        {"2.04: an empty cell-column array keeps the cells; no extra column", 2.04,
         {{9, rt::Variant::fromInteger(60)},
          {11, typed<int>(rt::VarType::Integer, {0, 0}, 0)},
          {16, rt::Variant::fromLong(1)},
          {21, typed<int>(rt::VarType::Long, {34})},
          {26, rt::Variant::fromArray(rt::VArray(rt::VarType::Long))},
          {30, rt::Variant::fromString("never read")}},
         "14", 1, "cols 0 codes 34 bool 0 sheet 9 9 day 0"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        auto f = base(row.version, row.nodeName, row.values);
        for (const auto& [n, v] : row.extra)
            f[n] = v;
        auto ind = std::make_shared<IndicatorObject>();
        ind->paramcols = {0, 7};
        ind->LocalParamCodes = {0, 8};
        ind->ExcelCols = {0, 9};
        ind->ExcelRows = {0, 9};
        ind->indextracol = refTo(catalogueNode("Extra", 1, {}, {}));
        const auto extra = ind->indextracol;
        {
            ObjectModule::UnArchivingPass pass;
            ind->setPropertyarray(olderArray(row.version, f));
        }
        EXPECT_TRUE(boxes->calls.empty()) << prompts().join("\n").toStdString();
        QStringList params;
        for (size_t i = 1; i < ind->params.size(); ++i)
            params << QString::number(ind->params[i]);
        EXPECT_EQ(params.join(","), row.params);
        EXPECT_EQ(ind->indicator, row.indicator);
        const auto list = [](const auto& v) {
            QStringList out;
            for (size_t i = 1; i < v.size(); ++i)
                out << QString::number(v[i]);
            return out.join(",");
        };
        QString got = "cols " + list(ind->paramcols) + " codes " + list(ind->LocalParamCodes) + " bool " +
                      QString::number(ind->BooleanFlag ? -1 : 0);
        if (ind->IgnoreSetParamSpace)
            got += " ignore -1";
        if (row.version >= 2.02)
            got += " sheet " + list(ind->ExcelCols) + " " + list(ind->ExcelRows) + " day " +
                   QString::number(ind->CalculateBySingleDayFlag ? -1 : 0);
        EXPECT_EQ(got, row.expect);
        if (*row.libraryName) {
            EXPECT_EQ(ind->DLLFileName + " " + ind->DLLProcedureName + " " + list(ind->DLLParameterTypes) + " " +
                          list(ind->DLLParameterUse) + " " + QStringList(ind->DLLParameterName.begin() + 1, ind->DLLParameterName.end()).join(","),
                      row.libraryName);
        }
        EXPECT_EQ(ind->indextracol, extra);
        EXPECT_FALSE(ind->SaveObjFlag);
    }
}

// Arrays that are not an indicator's are refused with the reader's messages and change nothing.
TEST_F(SavedForm, RefusedArrays)
{
    const rt::Variant good = savedForm(*catalogueNode("Good", 1, {14}, {34}));
    const auto changed = [&](int cell, const rt::Variant& v) {
        rt::Variant a = good;
        a.arrayMut().item(cell) = v;
        return a;
    };
    struct Row {
        const char* name;
        rt::Variant array;
        QString oldVersionMessage;
        QString message;
        bool aborts;
    };
    const Row rows[] = {
        {"marker", changed(1, rt::Variant::fromLong(5)), {}, "Error - Invalid array in indicator setup", true},
        {"prediction", changed(2, rt::Variant::fromInteger(110)), {}, "Error - Invalid object (110 in indicator setup", true},
        {"newer version", changed(3, rt::Variant::fromDouble(2.06)), {}, "Error - Invalid version (2.06 in indicator setup", false},
        {"no version 1.09", changed(3, rt::Variant::fromDouble(1.09)), {}, "Error - Invalid version (1.09 in indicator setup", false},
        {"newer release's text", changed(3, rt::Variant::fromDouble(3)), "Made by a newer release", "Made by a newer release", true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        auto& om = ObjectModule::globals();
        om.MakeFile_Abort_Flag = false;
        om.MakeFile_OldVersion_Message = row.oldVersionMessage;
        boxes->calls.clear();
        auto ind = catalogueNode("Kept", 4, {1, 2}, {34, 2});
        ind->setPropertyarray(row.array);
        ASSERT_EQ(boxes->calls.size(), 1u);
        EXPECT_EQ(boxes->calls[0].prompt, row.message);
        EXPECT_EQ(boxes->calls[0].buttons, ui::vbCritical);
        EXPECT_EQ(boxes->calls[0].title, "Corvane Trader");
        EXPECT_EQ(om.MakeFile_Abort_Flag, row.aborts);
        EXPECT_EQ(ind->name, "Kept");
        EXPECT_EQ(ind->indicator, 4);
        // While the load is abandoned, further arrays change nothing and show nothing.
        om.MakeFile_Abort_Flag = true;
        ind->setPropertyarray(good);
        EXPECT_EQ(ind->name, "Kept");
        EXPECT_EQ(boxes->calls.size(), 1u);
    }
}

// A damaged field is a run-time error of the reader; the node keeps its description.
TEST_F(SavedForm, DamagedFieldKeepsTheDescription)
{
    const rt::Variant good = savedForm(*catalogueNode("Good", 1, {14}, {34}));
    const struct {
        const char* name;
        int16_t field;
        rt::Variant value;
    } rows[] = {
        {"catalogue number beyond the catalogue", 7, rt::Variant::fromInteger(99)},
        {"parameters not a list", 8, rt::Variant::fromString("x")},
        {"parameter count beyond the codes", 16, rt::Variant::fromLong(30000)},
        {"parameters at far bounds", 8, rt::Variant::fromArray(rt::VArray(rt::VarType::Single, {rt::Bounds{1000000, 1000001}}))},
        {"worksheet flag a text", 24, rt::Variant::fromString("yes please")},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        rt::Variant a = good;
        const rt::VArray& arr = a.array();
        a.arrayMut().item(QORTEX1::PropIndex(2.05f, arr.get(4).toInteger(), 30, row.field)) = row.value;
        auto ind = catalogueNode("Kept", 4, {1, 2}, {34, 2});
        ObjectModule::UnArchivingPass pass;
        EXPECT_THROW(ind->setPropertyarray(a), err::RuntimeError);
        EXPECT_EQ(ind->indicator, 4);
        EXPECT_EQ(ind->params, (std::vector<float>{0, 1, 2}));
        EXPECT_EQ(ind->LocalParamCodes, (std::vector<int32_t>{0, 34, 2}));
    }
}
