#include "core/err/Error.h"
#include "core/rt/VArray.h"

#include "TestSupport.h"

#include <gtest/gtest.h>

#include <functional>

using namespace corv;
using namespace corv::rt;

namespace {

using corv::test::errorOf;

} // namespace

TEST(VArray, UnallocatedState)
{
    VArray a(VarType::Long);
    EXPECT_FALSE(a.isAllocated());
    EXPECT_EQ(a.dims(), 0);
    EXPECT_EQ(a.size(), 0);
    EXPECT_EQ(errorOf([&] { a.lbound(); }), 9);
    EXPECT_EQ(errorOf([&] { a.ubound(); }), 9);
    EXPECT_EQ(errorOf([&] { a.get(0); }), 9);
    a.redimPreserve({{1, 2}});
    EXPECT_EQ(a.ubound(), 2);
    a.erase();
    EXPECT_FALSE(a.isAllocated());
    EXPECT_EQ(errorOf([] { VArray(VarType::Object); }), 13);
}

TEST(VArray, BoundsAndStorageOrderFirstIndexFastest)
{
    VArray a(VarType::Integer, {{1, 3}, {-1, 0}});
    EXPECT_EQ(a.dims(), 2);
    EXPECT_EQ(a.size(), 6);
    EXPECT_EQ(a.lbound(2), -1);
    EXPECT_EQ(a.ubound(2), 0);
    int16_t n = 0;
    for (int32_t j = -1; j <= 0; ++j)
        for (int32_t i = 1; i <= 3; ++i)
            a.set(i, j, Variant::fromInteger(n++));
    for (int16_t k = 0; k < 6; ++k)
        EXPECT_EQ(a.data<int16_t>()[k], k);
    EXPECT_EQ(a.offset(2, 0), 4);
    const int32_t idx[] = {3, -1};
    EXPECT_EQ(a.get(std::span<const int32_t>(idx)).toInteger(), 2);
}

TEST(VArray, IndexChecks)
{
    VArray a(VarType::Double, {{0, 4}});
    EXPECT_EQ(errorOf([&] { a.get(5); }), 9);
    EXPECT_EQ(errorOf([&] { a.get(-1); }), 9);
    EXPECT_EQ(errorOf([&] { a.get(1, 1); }), 9); // wrong number of indexes
    EXPECT_EQ(errorOf([&] { a.at<float>(0); }), 13); // wrong storage type
    EXPECT_EQ(errorOf([&] { a.item(0); }), 13);      // not a Variant array
    EXPECT_EQ(errorOf([] { VArray(VarType::Long, {{3, 1}}); }), 9);
    std::vector<Bounds> many(61, Bounds{0, 0});
    EXPECT_EQ(errorOf([&] { VArray(VarType::Long, std::span<const Bounds>(many)); }), 9);
    EXPECT_EQ(errorOf([] { VArray(VarType::Byte, {{0, 1 << 20}, {0, 1 << 20}}); }), 7);
}

TEST(VArray, ElementsTakeTheirTypeOnAssignment)
{
    VArray l = VArray::vector(VarType::Long, 0, 2);
    l.set(0, Variant::fromDouble(2.5));
    l.set(1, Variant::fromString("7"));
    EXPECT_EQ(l.get(0), Variant::fromLong(2));
    EXPECT_EQ(l.get(1), Variant::fromLong(7));
    EXPECT_EQ(errorOf([&] { l.set(2, Variant::fromString("x")); }), 13);
    EXPECT_EQ(errorOf([&] { l.set(2, Variant::null()); }), 94);

    VArray b = VArray::vector(VarType::Boolean, 0, 1);
    b.set(0, Variant::fromInteger(5));
    EXPECT_EQ(b.get(0), Variant::fromBoolean(true));
    EXPECT_EQ(b.at<int16_t>(0), -1);

    VArray s = VArray::vector(VarType::String, 0, 0);
    s.set(0, Variant::fromDouble(0.5));
    EXPECT_EQ(s.get(0), Variant::fromString("0.5"));

    VArray d = VArray::vector(VarType::Date, 0, 0);
    d.set(0, Variant::fromDouble(36526));
    EXPECT_EQ(d.get(0), Variant::fromDate(36526));

    VArray v = VArray::propertyArray(2);
    EXPECT_TRUE(v.item(0).isEmpty());
    v.set(1, Variant::fromSingle(1.5f));
    EXPECT_EQ(v.item(1), Variant::fromSingle(1.5f));
}

TEST(VArray, RedimPreserveChangesOnlyTheLastDimension)
{
    VArray a(VarType::Single, {{1, 2}, {0, 1}});
    a.at<float>(1, 0) = 1;
    a.at<float>(2, 0) = 2;
    a.at<float>(1, 1) = 3;
    a.at<float>(2, 1) = 4;
    a.redimPreserve({{1, 2}, {0, 2}});
    EXPECT_EQ(a.at<float>(2, 1), 4);
    EXPECT_EQ(a.at<float>(1, 2), 0);
    a.redimPreserve({{1, 2}, {0, 0}});
    EXPECT_EQ(a.size(), 2);
    EXPECT_EQ(a.at<float>(2, 0), 2);
    EXPECT_EQ(errorOf([&] { a.redimPreserve({{1, 3}, {0, 0}}); }), 9);
    EXPECT_EQ(errorOf([&] { a.redimPreserve({{1, 2}, {1, 1}}); }), 9);
    EXPECT_EQ(errorOf([&] { a.redimPreserve({{1, 2}}); }), 9);

    VArray s = VArray::vector(VarType::String, 0, 1);
    s.strings()[1] = "keep";
    s.redimPreserve({{0, 5}});
    EXPECT_EQ(s.strings()[1], "keep");
    s.redim({{0, 5}});
    EXPECT_EQ(s.strings()[1], QString());
}

TEST(VArray, LargeSingleArrayIsAFloatBlock)
{
    VArray a = VArray::vector(VarType::Single, 0, 999999);
    EXPECT_EQ(a.storage<float>().size(), 1000000u);
    a.data<float>()[999999] = 3.5f;
    EXPECT_EQ(a.get(999999), Variant::fromSingle(3.5f));
}

TEST(VArray, Bytes)
{
    const QByteArray bytes("\x01\xff\x00z", 4);
    const VArray a = VArray::fromBytes(bytes);
    EXPECT_EQ(a.varType(), 0x2011);
    EXPECT_EQ(a.ubound(), 3);
    EXPECT_EQ(a.toBytes(), bytes);
    EXPECT_EQ(VArray::fromBytes(QByteArray()).ubound(), -1);
}
