#include "core/err/Error.h"
#include "core/rt/KeyedList.h"

#include "TestSupport.h"

#include <gtest/gtest.h>

#include <functional>

using namespace corv;
using namespace corv::rt;

namespace {

using corv::test::errorOf;

QString order(const KeyedList<QString>& l)
{
    QString s;
    for (const QString& x : l)
        s += x;
    return s;
}

} // namespace

TEST(KeyedList, AddWithPositionsAndKeys)
{
    KeyedList<QString> l;
    l.add("a", "KeyA");
    l.add("c");
    l.add("b", "kb", 2);             // before index 2
    l.add("d", {}, {}, u"KEYA");      // after key (case-insensitive)
    l.add("e", {}, {}, l.count());   // after the last
    EXPECT_EQ(order(l), "adbce");
    EXPECT_EQ(l.count(), 5);
    EXPECT_EQ(l.item(QString("KB")), "b");
    EXPECT_EQ(l.item(1), "a");
    EXPECT_EQ(l.keyAt(1), "KeyA");
    EXPECT_EQ(l.findIndex("kb"), 3);
}

TEST(KeyedList, Errors)
{
    KeyedList<int> l;
    l.add(1, "one");
    l.add(2, "two");
    EXPECT_EQ(errorOf([&] { l.add(3, "ONE"); }), 457);
    EXPECT_EQ(errorOf([&] { l.item("three"); }), 5);
    EXPECT_EQ(errorOf([&] { l.remove("three"); }), 5);
    EXPECT_EQ(errorOf([&] { l.item(0); }), 9);
    EXPECT_EQ(errorOf([&] { l.item(3); }), 9);
    EXPECT_EQ(errorOf([&] { l.remove(3); }), 9);
    EXPECT_EQ(errorOf([&] { l.add(3, {}, 3); }), 9);
    EXPECT_EQ(errorOf([&] { l.add(3, {}, {}, 0); }), 9);
    EXPECT_EQ(errorOf([&] { l.add(3, {}, u"nokey"); }), 5);
    EXPECT_EQ(errorOf([&] { l.add(3, {}, 1, 1); }), 5);
    EXPECT_EQ(l.count(), 2); // failed adds leave the list as it was
    EXPECT_FALSE(l.contains("three"));
}

TEST(KeyedList, RemoveAndSilentFind)
{
    Collection c;
    c.add(Variant::fromLong(10), "a");
    c.add(Variant::fromLong(20), "b");
    c.add(Variant::fromLong(30));
    EXPECT_TRUE(c.contains("A"));
    ASSERT_NE(c.find("B"), nullptr);
    EXPECT_EQ(c.find("B")->toLong(), 20);
    EXPECT_EQ(c.find("z"), nullptr);
    EXPECT_EQ(c.findIndex("z"), 0);
    EXPECT_EQ(c.find(""), nullptr);

    c.remove("a");
    EXPECT_FALSE(c.contains("a"));
    EXPECT_EQ(c.item(1).toLong(), 20);
    c.add(Variant::fromLong(11), "A"); // the key is free again
    c.remove(1);
    EXPECT_FALSE(c.contains("b"));
    EXPECT_EQ(c.count(), 2);
    EXPECT_EQ(c.item("a").toLong(), 11);
    c.clear();
    EXPECT_EQ(c.count(), 0);
    EXPECT_FALSE(c.contains("a"));
}
