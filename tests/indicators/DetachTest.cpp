#include "IndicatorTestSupport.h"
#include "TestSupport.h"

#include "core/AppContext.h"
#include "indicators/IndicatorObject.h"
#include "model/ColumnObject.h"

#include <gtest/gtest.h>

using namespace corv;
using namespace corv::test;

namespace {

class Detach : public IndicatorTest {};

} // namespace

TEST_F(Detach, LeavesAreCutInnerIndicatorsKept)
{
    auto a = indicator("A", {100, 20}, {item(refTo(prices)), n(5)});
    auto b = indicator("B", {20}, {n(3)}); // only the dummy input
    auto root = indicator("R", {100, 100}, {item(refTo(a)), item(refTo(b))});
    EXPECT_EQ(attachedInputs(*root), "11");
    EXPECT_TRUE(root->SetSourceToNothing());
    EXPECT_EQ(attachedInputs(*root), "11"); // the references to inner indicators stay
    EXPECT_EQ(attachedInputs(*a), "0");
    EXPECT_EQ(attachedInputs(*b), "0");
    EXPECT_FALSE(root->SetSourceToNothing()); // nothing attached any more

    // Behind IgnoreSetParamSpace the input is a leaf.
    auto c = indicator("C", {100, 20}, {item(refTo(prices)), n(5)});
    c->IgnoreSetParamSpace = true;
    auto top = indicator("T", {100}, {item(refTo(c))});
    EXPECT_TRUE(top->SetSourceToNothing());
    EXPECT_EQ(attachedInputs(*top), "0");
    EXPECT_EQ(attachedInputs(*c), "1");
}

TEST_F(Detach, StrategyGroupsAndTrailingExtraColumn)
{
    auto strategy = makeStrategy();
    struct Row {
        int32_t code;
        const char* before;
    };
    for (const Row& row : {Row{20000, "1111"}, Row{20100, "11111"}, Row{20600, "111111111"}}) {
        SCOPED_TRACE(row.code);
        auto ind = indicator("I", {row.code, 100}, {strategyOutputs(strategy), item(refTo(prices))});
        // A trailing extra column behind the groups.
        ind->data().AddInput(refTo(prices), QStringLiteral("extra column"), 0, 0);
        const QString before = QString::fromLatin1(row.before) + QLatin1Char('1');
        EXPECT_EQ(attachedInputs(*ind), before);
        EXPECT_TRUE(ind->SetSourceToNothing());
        EXPECT_EQ(attachedInputs(*ind), QString(before.size(), QLatin1Char('0')));
    }
}

TEST_F(Detach, ExtraColumnsHandedDownOrCut)
{
    auto a = indicator("A", {20}, {n(4)});
    auto b = indicator("B", {100, 20}, {item(refTo(prices)), n(2)});
    auto root = indicator("R", {100, 100}, {item(refTo(a)), item(refTo(b))});
    auto otherPrices = makePrices();
    std::shared_ptr<OutputObject> other = refTo(otherPrices);
    root->SetCustomExtraCols(other, false);
    EXPECT_EQ(root->indextracol, other);
    EXPECT_EQ(a->indextracol, other);
    // A, without series parameters, reads the new extra column as its only input.
    ASSERT_EQ(a->data().NumberInputs(), 1);
    EXPECT_EQ(a->data().InputSource(rt::Variant::fromInteger(1))->Source, otherPrices);
    EXPECT_EQ(a->data().InputColumn(rt::Variant::fromInteger(1))->name, "extracol");
    EXPECT_EQ(b->data().InputSource(rt::Variant::fromInteger(1))->Source, prices); // its own input stays

    std::shared_ptr<OutputObject> none;
    root->SetCustomExtraCols(none, true);
    EXPECT_EQ(attachedInputs(*a), "0");
    EXPECT_EQ(attachedInputs(*b), "1");
    EXPECT_EQ(root->indextracol, other); // left as it was
}
