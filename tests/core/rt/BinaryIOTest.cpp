#include "core/err/Error.h"
#include "core/rt/BinaryFormat.h"
#include "core/rt/BinaryIO.h"

#include <QBuffer>
#include <QTemporaryFile>

#include "TestSupport.h"

#include <gtest/gtest.h>

#include <functional>

using namespace corv;
using namespace corv::rt;

namespace {

using corv::test::errorOf;

QByteArray hex(const char* h)
{
    return QByteArray::fromHex(QByteArray(h));
}

QByteArray encode(const Variant& v)
{
    QByteArray out;
    BinaryWriter w(out);
    w.writeVariant(v);
    return out;
}

Variant decode(const QByteArray& bytes)
{
    BinaryReader r(bytes);
    Variant v = r.readVariant();
    EXPECT_TRUE(r.atEnd());
    return v;
}

// A template file of the current format: version 2, the kind text, then the elements.
QByteArray templateFile(const QString& kind, const VArray& elems)
{
    QByteArray out;
    BinaryWriter w(out);
    w.writeVariant(Variant::fromInteger(2));
    w.writeVariant(Variant::fromString(kind));
    w.writeElements(elems);
    return out;
}

} // namespace

TEST(BinaryIO, ScalarGoldenBytes)
{
    struct Row { Variant v; const char* bytes; };
    const Row rows[] = {
        {Variant(), "0000"},
        {Variant::null(), "0100"},
        {Variant::fromInteger(50), "02003200"},
        {Variant::fromInteger(-2), "0200feff"},
        {Variant::fromLong(-123456789), "0300eb32a4f8"},
        {Variant::fromSingle(1.5f), "04000000c03f"},
        {Variant::fromDouble(1.8), "0500cdcccccccccc fc3f"},
        {Variant::fromCurrencyScaled(12345), "06003930000000000000"},
        {Variant::fromDate(36526.5), "070000000000d0d5e140"},
        {Variant::fromString(QString::fromUtf16(u"Ab\u20AC\u00E9")), "0800 0400 416280e9"},
        {Variant::fromString(QString()), "08000000"},
        {Variant::fromError(5), "0a0005000000"},
        {Variant::fromBoolean(true), "0b00ffff"},
        {Variant::fromBoolean(false), "0b000000"},
        {Variant::fromByte(0xAB), "1100ab"},
    };
    for (const Row& r : rows) {
        const QByteArray expected = hex(QByteArray(r.bytes).replace(' ', "").constData());
        EXPECT_EQ(encode(r.v).toHex(), expected.toHex()) << r.bytes;
        EXPECT_EQ(decode(expected), r.v) << r.bytes;
    }
}

TEST(BinaryIO, ArrayGoldenBytes)
{
    // A property array as a child stores it: Variant 0..2, element 0 Empty.
    VArray props = VArray::propertyArray(2);
    props.item(1) = Variant::fromInteger(7);
    props.item(2) = Variant::fromString("x");
    EXPECT_EQ(encode(Variant::fromArray(props)).toHex(),
              hex("0c20 0100 03000000 00000000 0000 02000700 0800010078").toHex());

    // 2-D Integer array a(1 To 2, 0 To 2): pairs for dimension 1 first, first index fastest.
    VArray a(VarType::Integer, {{1, 2}, {0, 2}});
    int16_t n = 1;
    for (int32_t j = 0; j <= 2; ++j)
        for (int32_t i = 1; i <= 2; ++i)
            a.at<int16_t>(i, j) = n++;
    const QByteArray twoD = hex("0220 0200 02000000 01000000 03000000 00000000"
                                "0100 0200 0300 0400 0500 0600");
    EXPECT_EQ(encode(Variant::fromArray(a)).toHex(), twoD.toHex());
    EXPECT_EQ(decode(twoD).array(), a);

    // Typed arrays write bare elements; Strings their lengths; Booleans 0xFFFF / 0.
    VArray s = VArray::vector(VarType::String, 0, 1);
    s.strings() = {"ab", ""};
    EXPECT_EQ(encode(Variant::fromArray(s)).toHex(), hex("0820 0100 02000000 00000000 02006162 0000").toHex());
    VArray b = VArray::vector(VarType::Boolean, 1, 2);
    b.set(1, Variant::fromBoolean(true));
    EXPECT_EQ(encode(Variant::fromArray(b)).toHex(), hex("0b20 0100 02000000 01000000 ffff 0000").toHex());
    EXPECT_EQ(encode(Variant::fromArray(VArray::fromBytes("hi"))).toHex(),
              hex("1120 0100 02000000 00000000 6869").toHex());
    EXPECT_EQ(encode(Variant::fromArray(VArray::vector(VarType::Single, 5, 5))).toHex(),
              hex("0420 0100 01000000 05000000 00000000").toHex());
}

TEST(BinaryIO, UnallocatedAndEmptyArrays)
{
    const QByteArray unalloc = hex("03200000");
    EXPECT_EQ(encode(Variant::fromArray(VArray(VarType::Long))), unalloc);
    const Variant u = decode(unalloc);
    EXPECT_EQ(u.varType(), 0x2003);
    EXPECT_FALSE(u.array().isAllocated());

    const QByteArray empty = hex("0820 0100 00000000 00000000");
    EXPECT_EQ(encode(Variant::fromArray(VArray::vector(VarType::String, 0, -1))), empty);
    const Variant e = decode(empty);
    EXPECT_TRUE(e.array().isAllocated());
    EXPECT_EQ(e.array().ubound(), -1);
}

TEST(BinaryIO, LongTexts)
{
    for (int len : {65534, 65535, 70000}) {
        SCOPED_TRACE(::testing::Message() << len << " characters");
        const QString text(len, u'\u00E9');
        const QByteArray bytes = encode(Variant::fromString(text));
        if (len < 65535) {
            ASSERT_EQ(bytes.size(), 4 + len);
            EXPECT_EQ(bytes.left(4).toHex(), QByteArray("0800feff"));
        } else {
            ASSERT_EQ(bytes.size(), 8 + len);
            QByteArray head = hex("0800ffff");
            const uint32_t n = uint32_t(len);
            head.append(reinterpret_cast<const char*>(&n), 4);
            EXPECT_EQ(bytes.left(8).toHex(), head.toHex());
        }
        EXPECT_EQ(bytes.at(bytes.size() - 1), char(0xE9));
        EXPECT_EQ(decode(bytes).toString(), text);
    }
}

TEST(BinaryIO, NestedRoundTripOverADevice)
{
    VArray inner = VArray::propertyArray(3);
    inner.item(1) = Variant::fromDate(45000.25);
    inner.item(2) = Variant::fromArray(VArray(VarType::Double, {{0, 2}, {-1, 1}}));
    inner.item(3) = Variant::fromCurrency(-1.5);
    VArray props = VArray::propertyArray(4);
    props.item(1) = Variant::fromLong(-123456789);
    props.item(2) = Variant::fromArray(inner);
    props.item(3) = Variant::null();
    props.item(4) = Variant::fromString(QString(100000, u'z'));

    QTemporaryFile file;
    ASSERT_TRUE(file.open());
    {
        BinaryWriter w(file);
        w.writeElements(props);
        w.writeInteger(99); // something after the elements
        w.flush();
    }
    ASSERT_TRUE(file.seek(0));
    {
        BinaryReader r(file);
        const VArray back = r.readElements();
        EXPECT_EQ(back, props);
        EXPECT_EQ(r.remaining(), 2);
    }
    // The device stands right after the elements.
    EXPECT_EQ(file.size() - file.pos(), 2);
}

TEST(BinaryIO, ErrorsOfTheWriter)
{
    EXPECT_EQ(errorOf([] { encode(Variant::fromObject(nullptr)); }), 458);
    // A property array without element 1 cannot be written: N would promise a missing value.
    QByteArray out;
    EXPECT_EQ(errorOf([&] { BinaryWriter(out).writeElements(VArray::vector(VarType::Variant, 2, 3)); }), 9);
    EXPECT_TRUE(out.isEmpty());
    BinaryWriter(out).writeElements(VArray::vector(VarType::Variant, 1, 1));
    EXPECT_EQ(out.toHex(), hex("01000000 0000").toHex());
    QBuffer closed;
    EXPECT_EQ(errorOf([&] {
        BinaryWriter w(closed);
        w.writeLong(1);
        w.flush();
    }), 61);
}

TEST(BinaryIO, ErrorsOfTheReader)
{
    struct Row { const char* bytes; long error; };
    const Row rows[] = {
        {"0e00 0000000000000000", 458},                      // Decimal
        {"0900", 458},                                       // Object
        {"0940 0000", 458},                                  // by-reference flag
        {"1220", 458},                                       // unknown array element type
        {"0020 0000", 458},                                  // array of Empty
        {"0300 0102", 62},                                   // Long cut short
        {"0800 0500 616263", 62},                            // text shorter than its length
        {"0800 ffff 00000100 61", 62},                       // long text beyond the end
        {"0420 0100 e8030000 00000000 00000000", 62},        // 1000 Singles, 1 present
        {"0420 0100 ffffffff 00000000", 458},                // negative count
        {"0420 3d00", 458},                                  // 61 dimensions
        {"0420 0100 02000000 ffffff7f 0000000000000000", 458}, // upper bound past the 32-bit range
        {"0c20 0200 ffffff7f 00000000 ffffff7f 00000000", 62}, // huge element count
        {"", 62},
    };
    for (const Row& r : rows) {
        const QByteArray bytes = hex(QByteArray(r.bytes).replace(' ', "").constData());
        EXPECT_EQ(errorOf([&] { BinaryReader(bytes).readVariant(); }), r.error) << r.bytes;
    }
    // A file shorter than its count.
    EXPECT_EQ(errorOf([] { BinaryReader(hex("03000000 0200 0100")).readElements(); }), 62);
    EXPECT_EQ(errorOf([] { BinaryReader(hex("ffffff7f 0000")).readElements(); }), 62);
    EXPECT_EQ(errorOf([] { BinaryReader(hex("ffffffff")).readElements(); }), 458);

    // Nesting deeper than the cap.
    QByteArray deep;
    for (int i = 0; i <= binfmt::kMaxNesting; ++i)
        deep += hex("0c20 0100 01000000 00000000");
    deep += hex("0000");
    EXPECT_EQ(errorOf([&] { BinaryReader(deep).readVariant(); }), 458);
}

TEST(BinaryIO, NonCanonicalBooleansReadAsTrue)
{
    EXPECT_EQ(decode(hex("0b000100")), Variant::fromBoolean(true));
    const Variant a = decode(hex("0b20 0100 02000000 00000000 0100 0000"));
    EXPECT_EQ(a.array().at<int16_t>(0), -1);
}

// The head of a workspace file: N, marker, class code 10, version 1.1, chart count, lastarrange,
// then one record per chart window.
TEST(BinaryIO, WorkspaceHeadGolden)
{
    const QString chart = "C:\\charts\\IBM.cht";
    VArray ws = VArray::propertyArray(11);
    ws.item(1) = Variant::fromLong(-123456789);
    ws.item(2) = Variant::fromInteger(10);
    ws.item(3) = Variant::fromDouble(1.1);
    ws.item(4) = Variant::fromLong(1);
    ws.item(5) = Variant::fromInteger(2);
    ws.item(6) = Variant::fromString(chart);
    ws.item(7) = Variant::fromSingle(120);
    ws.item(8) = Variant::fromSingle(240);
    ws.item(9) = Variant::fromSingle(6000);
    ws.item(10) = Variant::fromSingle(4500);
    ws.item(11) = Variant::fromInteger(2);

    QByteArray out;
    BinaryWriter w(out);
    w.writeElements(ws);

    QByteArray expected = hex("0b000000"                       // N = 11
                              "0300 eb32a4f8"                  // marker -123456789
                              "0200 0a00"                      // class code 10
                              "0500 9a9999999999f13f"          // version 1.1
                              "0300 01000000"                  // one chart
                              "0200 0200"                      // lastarrange 2
                              "0800 1100");                    // file name, 17 bytes
    expected += "C:\\charts\\IBM.cht";
    expected += hex("0400 0000f042"                            // Top 120
                    "0400 00007043"                            // Left 240
                    "0400 0080bb45"                            // Width 6000
                    "0400 00a08c45"                            // Height 4500
                    "0200 0200");                              // maximised
    EXPECT_EQ(out.toHex(), expected.toHex());
    EXPECT_EQ(out.size(), 34 + 32 * 1 + chart.size());
    EXPECT_EQ(BinaryReader(out).readElements(), ws);
}

// The head of a prediction template: version, kind text, element count without type word, then
// the elements, starting with the marker, class code 110 and the class version.
TEST(BinaryIO, PredictionTemplateHeadGolden)
{
    VArray elems = VArray::propertyArray(3);
    elems.item(1) = Variant::fromLong(-123456789);
    elems.item(2) = Variant::fromInteger(110);
    elems.item(3) = Variant::fromDouble(1.8);

    const QByteArray out = templateFile("PredictionTemplate", elems);
    QByteArray expected = hex("0200 0200 0800 1200");
    expected += "PredictionTemplate";
    expected += hex("03000000 0300 eb32a4f8 0200 6e00 0500 cdcccccccccc fc3f");
    EXPECT_EQ(out.toHex(), expected.toHex());
    ASSERT_EQ(out.mid(26, 4), hex("03000000"));

    BinaryReader r(out);
    EXPECT_EQ(r.readVariant(), Variant::fromInteger(2));
    EXPECT_EQ(r.readVariant(), Variant::fromString("PredictionTemplate"));
    EXPECT_EQ(r.readElements(), elems);
    EXPECT_TRUE(r.atEnd());
}

TEST(BinaryIO, BareValuesOfTheCatalogueFiles)
{
    QByteArray out;
    BinaryWriter w(out);
    w.writeInteger(3);
    w.writeText(QString::fromUtf16(u"Moving Average \u2013 simple"));
    w.writeSingle(14.0f);
    w.writeBoolean(true);
    w.writeByte(9);
    w.writeDouble(-0.5);
    QByteArray expected = hex("0300 1700");
    expected += "Moving Average \x96 simple";
    expected += hex("00006041 ffff 09 000000000000e0bf");
    EXPECT_EQ(out.toHex(), expected.toHex());

    BinaryReader r(out);
    EXPECT_EQ(r.readInteger(), 3);
    EXPECT_EQ(r.readText(), QString::fromUtf16(u"Moving Average \u2013 simple"));
    EXPECT_EQ(r.readSingle(), 14.0f);
    EXPECT_TRUE(r.readBoolean());
    EXPECT_EQ(r.readByte(), 9);
    EXPECT_EQ(r.readDouble(), -0.5);
    EXPECT_EQ(errorOf([&] { r.readInteger(); }), 62);
}

// Table columns of the catalogue files: elements only, a two-dimensional column position by
// position (the first index, the row, varying fastest).
TEST(BinaryIO, ElementsOnlyOfFixedColumns)
{
    VArray codes(VarType::Integer, {{0, 2}, {0, 1}}); // rows 0..2, positions 0..1
    for (int32_t pos = 0; pos <= 1; ++pos)
        for (int32_t row = 0; row <= 2; ++row)
            codes.at<int16_t>(row, pos) = int16_t(10 * pos + row);
    VArray names = VArray::vector(VarType::String, 0, 1);
    names.strings() = {"", "RSI"};

    QByteArray out;
    BinaryWriter w(out);
    w.writeArrayElements(codes);
    w.writeArrayElements(names);
    EXPECT_EQ(out.toHex(), hex("0000 0100 0200 0a00 0b00 0c00 0000 0300525349").toHex());

    VArray codes2(VarType::Integer, {{0, 2}, {0, 1}});
    VArray names2 = VArray::vector(VarType::String, 0, 1);
    BinaryReader r(out);
    r.readArrayElements(codes2);
    r.readArrayElements(names2);
    EXPECT_EQ(codes2, codes);
    EXPECT_EQ(names2, names);

    VArray big = VArray::vector(VarType::Single, 0, 99);
    EXPECT_EQ(errorOf([&] { BinaryReader(out).readArrayElements(big); }), 62);
    VArray unalloc(VarType::Long);
    EXPECT_EQ(errorOf([&] { BinaryReader(out).readArrayElements(unalloc); }), 9);
    EXPECT_EQ(errorOf([&] { BinaryWriter(out).writeArrayElements(unalloc); }), 9);
}

// Fixed-width text fields of the series files: cut or padded with blanks to the width, no length.
TEST(BinaryIO, FixedWidthTextFields)
{
    QByteArray out;
    BinaryWriter w(out);
    w.writeFixedText(u"TQR FORMAT", 10);
    w.writeFixedText(u"IBM", 6);
    w.writeFixedText(QString::fromUtf16(u"Caf\u00E9 au lait"), 4);
    w.writeFixedText(u"", 2);
    QByteArray expected("TQR FORMATIBM   Caf");
    expected += char(0xE9);
    expected += "  ";
    EXPECT_EQ(out.toHex(), expected.toHex());

    BinaryReader r(out);
    EXPECT_EQ(r.readFixedText(10), QStringLiteral("TQR FORMAT"));
    EXPECT_EQ(r.readFixedText(6), QStringLiteral("IBM   "));
    EXPECT_EQ(r.readFixedText(4), QString::fromUtf16(u"Caf\u00E9"));
    EXPECT_EQ(errorOf([&] { r.readFixedText(3); }), 62);
}

// The head of a trading-strategy template has the prediction template's layout with its own
// kind text; a template of the first format starts with the kind text itself.
TEST(BinaryIO, StrategyTemplateHeadsOfBothFormats)
{
    VArray elems = VArray::propertyArray(2);
    elems.item(1) = Variant::fromLong(-123456789);
    elems.item(2) = Variant::fromArray(VArray::fromBytes("\x01\x02"));

    const QByteArray out = templateFile("TrdStrategyTemplate", elems);
    QByteArray expected = hex("0200 0200 0800 1300");
    expected += "TrdStrategyTemplate";
    expected += hex("02000000 0300 eb32a4f8 1120 0100 02000000 00000000 0102");
    EXPECT_EQ(out.toHex(), expected.toHex());
    EXPECT_EQ(out.mid(27, 4), hex("02000000"));

    QByteArray v1 = hex("0800 1300");
    v1 += "TrdStrategyTemplate";
    v1 += hex("01000000 0700 00000000d0d5e140");
    BinaryReader r(v1);
    EXPECT_EQ(r.readVariant(), Variant::fromString("TrdStrategyTemplate"));
    const VArray back = r.readElements();
    EXPECT_EQ(back.item(1), Variant::fromDate(36526.5));
    EXPECT_TRUE(r.atEnd());
}
