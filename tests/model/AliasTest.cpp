// Alias map: node and column substitutions, unset maps, keys by identity.

#include "core/AppContext.h"
#include "model/ColumnObject.h"
#include "model/DateColumnObject.h"
#include "model/Node.h"
#include "model/ObjAlias.h"
#include "../support/TestSupport.h"

#include <gtest/gtest.h>

namespace corv::test {
namespace {

class AliasTest : public ::testing::Test {
protected:
    ScopedAppContext ctx{ScopedAppContext::KeepFolders};
};

TEST_F(AliasTest, UnsetMapReturnsEverythingUnchanged)
{
    ObjAlias map;
    auto n = std::make_shared<Node>();
    auto zero = std::make_shared<Node>();
    zero->uniqueid = 0;
    auto c = std::make_shared<ColumnObject>();
    EXPECT_FALSE(map.isSet());
    EXPECT_EQ(map.GetObjectAlias(n), n);
    EXPECT_EQ(map.GetObjectAlias(zero), zero);
    EXPECT_EQ(map.GetColumnAlias(c), c);
    EXPECT_EQ(map.GetObjectAlias(nullptr), nullptr);
}

TEST_F(AliasTest, SetMapReplacesOnlyTheOldNodeAndSecondSetReplacesTheFirst)
{
    auto oldNode = std::make_shared<Node>();
    auto other = std::make_shared<Node>();
    auto copy = std::make_shared<Node>();
    auto copy2 = std::make_shared<Node>();
    auto oldCol = std::make_shared<ColumnObject>();
    auto newCol = std::make_shared<ColumnObject>();

    ObjAlias map;
    map.SetColumnAlias(oldCol, newCol);
    map.SetObjectAlias(oldNode, copy);
    EXPECT_TRUE(map.isSet());
    EXPECT_EQ(map.OldObjUniqueId, oldNode->uniqueid);
    EXPECT_EQ(map.GetObjectAlias(oldNode), copy);
    EXPECT_EQ(map.GetObjectAlias(other), other);

    map.SetObjectAlias(other, copy2);
    EXPECT_EQ(map.GetObjectAlias(oldNode), oldNode);
    EXPECT_EQ(map.GetObjectAlias(other), copy2);
    EXPECT_EQ(map.GetColumnAlias(oldCol), newCol); // the column entries stay
}

TEST_F(AliasTest, ColumnsMapWithoutNodeSubstitutionAndByIdentityText)
{
    auto oldCol = std::make_shared<ColumnObject>();
    auto newCol = std::make_shared<ColumnObject>();
    auto oldDates = std::make_shared<DateColumnObject>();
    auto newDates = std::make_shared<DateColumnObject>();
    auto stranger = std::make_shared<ColumnObject>();

    ObjAlias map;
    map.SetColumnAlias(oldCol, newCol);
    map.SetColumnAlias(oldDates, newDates);
    EXPECT_FALSE(map.isSet());
    EXPECT_EQ(map.GetColumnAlias(oldCol), newCol);
    EXPECT_EQ(map.GetColumnAlias(oldDates), newDates);
    EXPECT_EQ(map.GetColumnAlias(stranger), stranger);
    // An object that is no column comes back unchanged from the generic form.
    auto node = std::make_shared<Node>();
    EXPECT_EQ(map.GetColumnAlias(std::shared_ptr<rt::Object>(node)), std::shared_ptr<rt::Object>(node));
    EXPECT_EQ(map.GetColumnAlias(std::shared_ptr<rt::Object>(oldCol)), std::shared_ptr<rt::Object>(newCol));

    // Keys are plain decimal text: a column with identity 1734 is found under "1734".
    auto a = std::make_shared<ColumnObject>();
    a->uniqueid = 1734;
    auto b = std::make_shared<ColumnObject>();
    map.SetColumnAlias(a, b);
    auto probe = std::make_shared<ColumnObject>();
    probe->uniqueid = 1734;
    EXPECT_EQ(map.GetColumnAlias(probe), b);
}

TEST_F(AliasTest, MappingAColumnTwiceIsRefused)
{
    auto oldCol = std::make_shared<ColumnObject>();
    ObjAlias map;
    map.SetColumnAlias(oldCol, std::make_shared<ColumnObject>());
    EXPECT_EQ(errorOf([&] { map.SetColumnAlias(oldCol, std::make_shared<ColumnObject>()); }), 457);
}

TEST_F(AliasTest, MapHoldsItsNewNodeAndColumns)
{
    ObjAlias map;
    std::weak_ptr<Node> copy;
    std::weak_ptr<ColumnObject> col;
    {
        auto c = std::make_shared<Node>();
        auto n = std::make_shared<ColumnObject>();
        copy = c;
        col = n;
        map.SetObjectAlias(std::make_shared<Node>(), c);
        map.SetColumnAlias(std::make_shared<ColumnObject>(), n);
    }
    EXPECT_FALSE(copy.expired());
    EXPECT_FALSE(col.expired());
}

} // namespace
} // namespace corv::test
