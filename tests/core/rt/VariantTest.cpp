#include "core/AppContext.h"
#include "core/err/Error.h"
#include "core/rt/Regional.h"
#include "core/rt/Arr.h"
#include "core/rt/DateTime.h"
#include "core/rt/VArray.h"
#include "core/rt/Variant.h"

#include "TestSupport.h"

#include <gtest/gtest.h>

#include <functional>

using namespace corv;
using namespace corv::rt;

namespace {

using corv::test::errorOf;

struct Thing : Object {
    int n = 7;
};

} // namespace

TEST(Variant, TypeWords)
{
    EXPECT_EQ(Variant().varType(), 0);
    EXPECT_EQ(Variant::null().varType(), 1);
    EXPECT_EQ(Variant::fromInteger(1).varType(), 2);
    EXPECT_EQ(Variant::fromLong(1).varType(), 3);
    EXPECT_EQ(Variant::fromSingle(1).varType(), 4);
    EXPECT_EQ(Variant::fromDouble(1).varType(), 5);
    EXPECT_EQ(Variant::fromCurrency(1).varType(), 6);
    EXPECT_EQ(Variant::fromDate(1).varType(), 7);
    EXPECT_EQ(Variant::fromString("a").varType(), 8);
    EXPECT_EQ(Variant::fromObject(nullptr).varType(), 9);
    EXPECT_EQ(Variant::fromError(5).varType(), 10);
    EXPECT_EQ(Variant::fromBoolean(true).varType(), 11);
    EXPECT_EQ(Variant::fromByte(1).varType(), 17);
    EXPECT_EQ(Variant::fromArray(VArray::propertyArray(3)).varType(), 0x200C);
    EXPECT_EQ(Variant::fromArray(VArray(VarType::Single)).varType(), 0x2004);
    EXPECT_EQ(typeName(0x2004), "Single()");
}

TEST(Variant, NumericConversionsRoundHalfToEven)
{
    struct Row { double in; int32_t lng; int16_t integer; };
    const Row rows[] = {{0.5, 0, 0}, {1.5, 2, 2}, {2.5, 2, 2}, {-2.5, -2, -2}, {3.4999, 3, 3}, {-0.5, 0, 0}};
    for (const Row& r : rows) {
        EXPECT_EQ(Variant::fromDouble(r.in).toLong(), r.lng) << r.in;
        EXPECT_EQ(Variant::fromDouble(r.in).toInteger(), r.integer) << r.in;
    }
    EXPECT_EQ(Variant::fromLong(40000).toDouble(), 40000.0);
    EXPECT_EQ(Variant::fromBoolean(true).toLong(), -1);
    EXPECT_EQ(Variant::fromBoolean(true).toDouble(), -1.0);
    EXPECT_EQ(Variant::fromSingle(1.5f).toInteger(), 2);
    EXPECT_EQ(Variant::fromCurrency(2.5).toLong(), 2);
    EXPECT_EQ(Variant::fromCurrency(1.23456).toCurrencyScaled(), 12346);
    EXPECT_EQ(Variant::fromByte(200).toInteger(), 200);
    EXPECT_TRUE(Variant::fromDouble(0.1).toBool());
    EXPECT_FALSE(Variant::fromLong(0).toBool());
}

TEST(Variant, Errors)
{
    EXPECT_EQ(errorOf([] { Variant::fromLong(40000).toInteger(); }), 6);
    EXPECT_EQ(errorOf([] { Variant::fromDouble(3e9).toLong(); }), 6);
    EXPECT_EQ(errorOf([] { Variant::fromDouble(1e39).toSingle(); }), 6);
    EXPECT_EQ(errorOf([] { Variant::fromInteger(-1).toByte(); }), 6);
    EXPECT_EQ(errorOf([] { Variant::null().toDouble(); }), 94);
    EXPECT_EQ(errorOf([] { Variant::null().toLong(); }), 94);
    EXPECT_EQ(errorOf([] { Variant::null().toString(); }), 94);
    EXPECT_EQ(errorOf([] { Variant::null().toBool(); }), 94);
    EXPECT_EQ(errorOf([] { Variant::fromString("abc").toDouble(); }), 13);
    EXPECT_EQ(errorOf([] { Variant::fromString("abc").toBool(); }), 13);
    EXPECT_EQ(errorOf([] { Variant::fromObject(nullptr).toLong(); }), 13);
    EXPECT_EQ(errorOf([] { Variant::fromArray(VArray::propertyArray(1)).toDouble(); }), 13);
    EXPECT_EQ(errorOf([] { Variant::fromLong(1).array(); }), 13);
    EXPECT_EQ(errorOf([] { Variant::fromError(5).toDouble(); }), 13);
}

TEST(Variant, EmptyIsZeroAndEmptyText)
{
    const Variant e;
    EXPECT_EQ(e.toDouble(), 0.0);
    EXPECT_EQ(e.toLong(), 0);
    EXPECT_FALSE(e.toBool());
    EXPECT_EQ(e.toString(), QString());
    EXPECT_TRUE(e.isNumeric());
}

TEST(Variant, TextConversions)
{
    struct Row { Variant v; const char* text; };
    const Row rows[] = {
        {Variant::fromDouble(0.1 + 0.2), "0.3"},
        {Variant::fromDouble(1.0 / 3.0), "0.333333333333333"},
        {Variant::fromDouble(1e16), "1E+16"},
        {Variant::fromSingle(1.1f), "1.1"},
        {Variant::fromSingle(1.0f / 3.0f), "0.3333333"},
        {Variant::fromInteger(-12), "-12"},
        {Variant::fromLong(123456789), "123456789"},
        {Variant::fromBoolean(true), "True"},
        {Variant::fromBoolean(false), "False"},
        {Variant::fromByte(255), "255"},
        {Variant::fromCurrency(-12.5), "-12.5"},
        {Variant::fromCurrencyScaled(10000), "1"},
        {Variant::fromDate(36526.5), "1/1/2000 12:00:00 PM"},
        {Variant::fromDate(36526.0), "1/1/2000"},
        {Variant::fromError(5), "Error 5"},
        {Variant::fromString("x"), "x"},
    };
    for (const Row& r : rows)
        EXPECT_EQ(r.v.toString(), QString::fromUtf8(r.text)) << r.text;

    EXPECT_DOUBLE_EQ(Variant::fromString(" 1,234.5 ").toDouble(), 1234.5);
    EXPECT_EQ(Variant::fromString("2.5").toLong(), 2);
    EXPECT_EQ(Variant::fromString("3.5").toInteger(), 4);
    EXPECT_TRUE(Variant::fromString("true").toBool());
    EXPECT_FALSE(Variant::fromString("0").toBool());
    EXPECT_TRUE(Variant::fromString("-1").toBool());
    EXPECT_TRUE(Variant::fromString("12").isNumeric());
    EXPECT_FALSE(Variant::fromString("12a").isNumeric());
    EXPECT_FALSE(Variant::null().isNumeric());
}

TEST(Variant, ObjectsAndEquality)
{
    auto t = std::make_shared<Thing>();
    const Variant v = Variant::fromObject(t);
    EXPECT_TRUE(v.isObject());
    EXPECT_FALSE(v.isNothing());
    ASSERT_TRUE(v.objectAs<Thing>());
    EXPECT_EQ(v.objectAs<Thing>()->n, 7);
    EXPECT_TRUE(Variant::fromObject(nullptr).isNothing());
    EXPECT_EQ(v, Variant::fromObject(t));
    EXPECT_NE(v, Variant::fromObject(std::make_shared<Thing>()));
    EXPECT_NE(Variant::fromInteger(1), Variant::fromLong(1));
    EXPECT_EQ(Variant::fromString("a"), Variant::fromString("a"));
}

TEST(Variant, ArraysHaveValueSemantics)
{
    Variant a = Variant::fromArray(VArray::vector(VarType::Long, 1, 3));
    Variant b = a;
    b.arrayMut().set(2, Variant::fromLong(5));
    EXPECT_EQ(a.array().get(2).toLong(), 0);
    EXPECT_EQ(b.array().get(2).toLong(), 5);
    EXPECT_NE(a, b);
    a.arrayMut().set(2, Variant::fromLong(5));
    EXPECT_EQ(a, b);
    EXPECT_EQ(a.arrayElementType(), VarType::Long);
}

TEST(Arr, BoundsAndAllocation)
{
    const Variant v = Variant::fromArray(VArray(VarType::Double, {{-2, 5}, {1, 3}}));
    EXPECT_TRUE(arr::isArray(v));
    EXPECT_TRUE(arr::isAllocated(v));
    EXPECT_EQ(arr::lbound(v), -2);
    EXPECT_EQ(arr::ubound(v), 5);
    EXPECT_EQ(arr::ubound(v, 2), 3);
    EXPECT_EQ(arr::count(v, 1), 8);
    EXPECT_EQ(errorOf([&] { arr::ubound(v, 3); }), 9);

    const Variant un = Variant::fromArray(VArray(VarType::String));
    EXPECT_TRUE(arr::isArray(un));
    EXPECT_FALSE(arr::isAllocated(un));
    EXPECT_EQ(errorOf([&] { arr::lbound(un); }), 9);
    EXPECT_EQ(errorOf([] { arr::lbound(Variant::fromLong(1)); }), 13);
    EXPECT_FALSE(arr::isArray(Variant::fromLong(1)));
}

TEST(Arr, SplitAndJoin)
{
    struct Row { const char* text; const char* delim; int limit; QStringList parts; };
    const Row rows[] = {
        {"a,b,,c", ",", -1, {"a", "b", "", "c"}},
        {"a,b,c", ",", 2, {"a", "b,c"}},
        {"", ",", -1, {}},
        {"abc", "", -1, {"abc"}},
        {"a::b", "::", -1, {"a", "b"}},
        {",", ",", -1, {"", ""}},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(::testing::Message() << '"' << r.text << "\" split on \"" << r.delim << "\" limit " << r.limit);
        const VArray a = arr::split(QString::fromUtf8(r.text), QString::fromUtf8(r.delim), r.limit);
        EXPECT_EQ(a.lbound(), 0);
        EXPECT_EQ(a.ubound(), r.parts.size() - 1);
        QStringList got(a.strings().begin(), a.strings().end());
        EXPECT_EQ(got, r.parts);
        if (!r.parts.isEmpty()) {
            EXPECT_EQ(arr::join(a, QString::fromUtf8(r.delim)), QString::fromUtf8(r.text));
        }
    }
    VArray mixed = VArray::vector(VarType::Variant, 1, 3);
    mixed.item(1) = Variant::fromInteger(1);
    mixed.item(2) = Variant::fromDouble(2.5);
    mixed.item(3) = Variant::fromBoolean(true);
    EXPECT_EQ(arr::join(mixed, "|"), "1|2.5|True");
    EXPECT_EQ(errorOf([] { arr::join(VArray(VarType::String, {{0, 1}, {0, 1}})); }), 5);
}

TEST(Variant, TextFollowsTheRegionalSettings)
{
    ScopedAppContext ctx{ScopedAppContext::KeepFolders};
    RegionalSettings rs;
    rs.decimal = ",";
    rs.thousand = ".";
    Regional::set(rs);
    EXPECT_EQ(Variant::fromDouble(2.5).toString(), "2,5");
    EXPECT_EQ(Variant::fromSingle(0.25f).toString(), "0,25");
    EXPECT_EQ(Variant::fromCurrency(-1.25).toString(), "-1,25");
    EXPECT_DOUBLE_EQ(Variant::fromString("1,5").toDouble(), 1.5);
    EXPECT_EQ(Variant::fromString("2,5").toLong(), 2);
}

// Text given where a date is wanted is read as CDate reads it; numbers are serials.
TEST(Variant, ToDateReadsDateTextLikeCDate)
{
    ScopedAppContext ctx{ScopedAppContext::KeepFolders};
    struct Row { Variant v; double serial; };
    const Row rows[] = {
        {Variant::fromString("1/1/1990"), 32874},
        {Variant::fromString("Jan 15, 2000 3:04:05 PM"), 36540 + 54245.0 / 86400.0},
        {Variant::fromString("9:30:00 AM"), 0.3958333333333333},
        {Variant::fromString("2000-01-15"), 36540},
        {Variant::fromString("36540.5"), 36540.5}, // not a date text: the number
        {Variant::fromString(" 36540 "), 36540},
        {Variant::fromDouble(36540.25), 36540.25},
        {Variant::fromDate(-1.25), -1.25},
        {Variant::fromLong(2), 2},
        {Variant(), 0},
    };
    for (const Row& r : rows)
        EXPECT_NEAR(r.v.toDate(), r.serial, 1e-9) << r.v.toString().toStdString();
    EXPECT_EQ(errorOf([] { Variant::fromString("13/13/2000").toDate(); }), 13);
    EXPECT_EQ(errorOf([] { Variant::fromString("abc").toDate(); }), 13);
    EXPECT_EQ(errorOf([] { Variant::null().toDate(); }), 94);

    // Assigning text to an element of a Date array converts it the same way.
    VArray d = VArray::vector(VarType::Date, 0, 0);
    d.set(0, Variant::fromString("1/15/2000"));
    EXPECT_EQ(d.get(0), Variant::fromDate(36540));

    // Under day-first settings the day comes first.
    RegionalSettings rs;
    rs.iDate = 1;
    rs.shortDate = "dd/MM/yyyy";
    Regional::set(rs);
    EXPECT_EQ(Variant::fromString("2/1/2000").toDate(), DateSerial(2000, 1, 2));
}

TEST(Variant, WholeKindsConvertExactly)
{
    struct Row { const char* name; Variant v; int32_t whole; };
    const Row rows[] = {
        {"Empty", Variant(), 0},
        {"Boolean True", Variant::fromBoolean(true), -1},
        {"Byte 255", Variant::fromByte(255), 255},
        {"Integer -32768", Variant::fromInteger(-32768), -32768},
        {"Long -7", Variant::fromLong(-7), -7},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        EXPECT_EQ(r.v.toLong(), r.whole);
        EXPECT_EQ(r.v.toInteger(), r.whole);
        EXPECT_EQ(r.v.toSingle(), float(r.whole));
        EXPECT_EQ(r.v.toCurrencyScaled(), int64_t(r.whole) * 10000);
        EXPECT_EQ(r.v.toBool(), r.whole != 0);
    }
    EXPECT_EQ(Variant::fromByte(7).toByte(), 7);
    EXPECT_EQ(errorOf([] { Variant::fromBoolean(true).toByte(); }), 6);
    EXPECT_EQ(errorOf([] { Variant::fromLong(256).toByte(); }), 6);
    EXPECT_EQ(Variant::fromLong(16777217).toSingle(), 16777216.0f);
}
