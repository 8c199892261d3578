#include "core/helpers/PriceNames.h"

#include <gtest/gtest.h>

#include <functional>

using namespace corv::QORTEX1;

namespace {

struct Case {
    const char* name;
    bool expected;
};

void check(const char* test, const std::function<bool(const QString&)>& f, std::initializer_list<Case> cases)
{
    for (const Case& c : cases)
        EXPECT_EQ(f(QString::fromUtf8(c.name)), c.expected) << test << "(\"" << c.name << "\")";
}

} // namespace

TEST(PriceNamesTest, PriceColumns)
{
    check("IsClose", IsClose,
          {{"Close", true}, {"close", true}, {"C", true}, {"c", true}, {"Price", true},
           {"Asset Value", true}, {"assetvalue", true}, {" Close", false}, {"Close ", false},
           {"Adj Close", false}, {"", false}});
    check("IsOpen", IsOpen,
          {{"Open", true}, {"o", true}, {"Open Interest", false}, {"OpenInt", false}, {"OI", false},
           {"", false}});
    check("IsHigh", IsHigh, {{"High", true}, {"h", true}, {"Highs", false}, {"", false}});
    check("IsLow", IsLow, {{"LOW", true}, {"l", true}, {"Lo", false}, {"", false}});
    check("IsOpenInterest", IsOpenInterest,
          {{"Open Interest", true}, {"OpenInt", true}, {"OI", true}, {"open int", true},
           {"open int.", true}, {"OpenInterest2", true}, {"O.I.", false}, {"Open", false},
           {"", false}});
    check("IsVolume", IsVolume,
          {{"Volume", true}, {"Volume2", true}, {"Volumes", true}, {"Vol", true}, {"v", true},
           {"Vol.", false}, {"Bid Volume", false}, {"", false}});
}

TEST(PriceNamesTest, DateAndTimeColumns)
{
    check("IsDateColumn", IsDateColumn,
          {{"Date", true}, {"TradeDate", true}, {"DateTime", true}, {"Update", true},
           {"Validated", true}, {"Time", false}, {"", false}});
    check("IsTimeColumn", IsTimeColumn,
          {{"Time", true}, {"TimeStamp", true}, {"Bar Time", true}, {"DateTime", false},
           {"Date", false}, {"", false}});
}

TEST(PriceNamesTest, BidAskStatisticsCompareExactly)
{
    check("IsBidAskSumStat", IsBidAskSumStat,
          {{"Bid Volume", true}, {"# Bid Trades", true}, {"# Outside Ask Trades", true},
           {"Inside Ask Volume", true}, {"bid volume", false}, {"Bid  Volume", false},
           {"Avg Bid Trade Volume", false}, {"", false}});
    check("IsBidAskAvgStat", IsBidAskAvgStat,
          {{"Avg Bid Trade Volume", true}, {"Avg Inside Ask Trade Volume", true},
           {"Bid Volume", false}, {"avg bid trade volume", false}, {"", false}});
    // None of the bid/ask names passes a price test.
    for (const char* n : {"Bid Volume", "# Bid Trades", "Avg Bid Trade Volume", "Outside Ask Volume"}) {
        const QString s = QString::fromLatin1(n);
        EXPECT_FALSE(IsVolume(s) || IsOpen(s) || IsClose(s) || IsOpenInterest(s)) << n;
    }
}
