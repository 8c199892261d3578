#include "core/helpers/NameSuffix.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>

using namespace corv;
using namespace corv::QORTEX1;

TEST(NameSuffixTest, NumberAndRoot)
{
    struct Row {
        const char* name;
        int32_t number;
        const char* root;
    } rows[] = {
        {"RSI #12", 12, "RSI"},
        {"RSI", 1, "RSI"},
        {"RSI #", 1, "RSI #"},
        {"RSI #1x", 1, "RSI #1x"},
        {"#5", 1, "#5"},
        {"", 1, ""},
        {"RSI#12", 12, "RS"},
        {"A #5 ", 5, "A #5 "},
        {"Close #2", 2, "Close"},
        {"Trading Strategy #3", 3, "Trading Strategy"},
        {"123", 1, "123"},
    };
    for (const Row& r : rows) {
        const QString name = QString::fromLatin1(r.name);
        EXPECT_EQ(zzz_stripuniquenum(name), r.number) << r.name;
        EXPECT_EQ(zzz_striprootname(name), QString::fromLatin1(r.root)) << r.name;
    }
    EXPECT_EQ(test::errorOf([] { zzz_stripuniquenum("X #99999999999"); }), 6);
}

TEST(NameSuffixTest, ExtraText)
{
    struct Row {
        const char* text;
        const char* extra;
        const char* replaced; // with " #4"
    } rows[] = {
        {"Prediction #3", " #3", "Prediction #4"},
        {"Prediction", "", "Prediction #4"},
        {"123", "", "123 #4"},
        {"#3", "#3", "#3 #4"},
        {"", "", " #4"},
        {"Prediction #", " #", "Prediction #4"},
    };
    for (const Row& r : rows) {
        const QString text = QString::fromLatin1(r.text);
        EXPECT_EQ(GetExtraText(text), QString::fromLatin1(r.extra)) << r.text;
        EXPECT_EQ(SetExtraText(text, " #4"), QString::fromLatin1(r.replaced)) << r.text;
    }
}

TEST(NameSuffixTest, TradingStrategyUniqueName)
{
    // Numbers carried by the strategies on the page; the lowest free one is the answer.
    std::set<int32_t> taken;
    int32_t askedType = 0;
    QString askedName;
    auto lowestFree = [&](int32_t type, const QString& name) {
        askedType = type;
        askedName = name;
        int32_t n = 1;
        while (taken.count(n))
            ++n;
        return n;
    };

    QString name;
    EXPECT_EQ(GetTradingStrategyUniqueName(name, lowestFree), "Trading Strategy");
    EXPECT_EQ(name, "Trading Strategy");
    EXPECT_EQ(askedType, 180);
    EXPECT_EQ(askedName, "Trading Strategy");

    taken = {1};
    name.clear();
    EXPECT_EQ(GetTradingStrategyUniqueName(name, lowestFree), "Trading Strategy #2");
    taken = {1, 3};
    EXPECT_EQ(GetTradingStrategyUniqueName(name, lowestFree), "Trading Strategy #2");

    taken = {};
    QString mine = "My Rules #3";
    EXPECT_EQ(GetTradingStrategyUniqueName(mine, lowestFree), "My Rules");
    EXPECT_EQ(mine, "My Rules #3");
}

namespace {

struct FakeCluster {
    int32_t GetUniqueObjectNumber(int32_t type, const QString& name) { return type == 180 && name == "Trading Strategy" ? 3 : 1; }
};

struct FakeChart {
    std::shared_ptr<FakeCluster> data = std::make_shared<FakeCluster>();
};

} // namespace

TEST(NameSuffixTest, TradingStrategyUniqueNameOnAChart)
{
    FakeChart chart;
    QString name;
    EXPECT_EQ(GetTradingStrategyUniqueName(name, chart), "Trading Strategy #3");
}
