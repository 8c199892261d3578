// The chart window's plain rules: the selector boxes' order and page entries, the recent pages'
// memory, the frequency box's entries, the default chart name and the frequency change's texts.

#include "chart/ChartLoadRules.h"
#include "chart/ChartPageRules.h"
#include "chart/FrequencyChangeRules.h"
#include "core/AppContext.h"
#include "core/helpers/Frequency.h"
#include "core/rt/Variant.h"

#include "../support/TestSupport.h"

#include <gtest/gtest.h>

namespace corv::test {
namespace {

using namespace chartpages;

TEST(ChartPageRules, BoxesSortByCharacterCodesWithPageNumbers)
{
    struct Row {
        const char* name;
        QStringList pages;
        QStringList texts;
        std::vector<int16_t> items;
        std::vector<int16_t> entries; // page 1..n
    };
    const Row rows[] = {
        {"reverse order", {"C", "B", "A"}, {"A", "B", "C"}, {3, 2, 1}, {2, 1, 0}},
        {"equal symbols: the later page first", {"B", "A", "B"}, {"A", "B", "B"}, {2, 3, 1}, {2, 0, 1}},
        {"lower case after upper case", {"abc", "XYZ", "Abc"}, {"Abc", "XYZ", "abc"}, {3, 2, 1}, {2, 1, 0}},
        {"equal to the first entry goes first", {"M", "A", "A"}, {"A", "A", "M"}, {3, 2, 1}, {2, 1, 0}},
        {"one page", {"X"}, {"X"}, {1}, {0}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const BoxEntries box = buildBox(row.pages);
        EXPECT_EQ(box.texts, row.texts);
        EXPECT_EQ(box.pages, row.items);
        const auto e = pageEntries(box, int(row.pages.size()));
        EXPECT_EQ(std::vector<int16_t>(e.begin() + 1, e.end()), row.entries);
    }
}

TEST(ChartPageRules, TickerAndSymbolLookUp)
{
    const QStringList symbols{"IBM", "msft", "IBM"};
    EXPECT_EQ(pageOfSymbol(symbols, "IBM"), 1);
    EXPECT_EQ(pageOfSymbol(symbols, "MSFT"), 0); // exact
    EXPECT_EQ(pageOfTicker(symbols, "ibm"), 1);
    EXPECT_EQ(pageOfTicker(symbols, "MSFT"), 2);
    EXPECT_EQ(pageOfTicker(symbols, "AAPL"), 0);
    EXPECT_EQ(tickerNotFoundText("C:/charts/a.cht", "AAPL"),
              "The chart 'C:/charts/a.cht' does not contain a chart page based upon the instrument whose ticker "
              "symbol is 'AAPL'.");
    EXPECT_EQ(symbolNotFoundText("ZZ"), "Ticker symbol 'ZZ' not found in current group of instruments");
    EXPECT_EQ(nameNotFoundText("Zed"), "'Zed' not found in current group of instruments");
}

TEST(ChartPageRules, RecentPagesKeepTenNewestFirst)
{
    rt::Collection recent;
    std::vector<bool> overflows;
    for (int16_t p = 2; p <= 12; ++p) {
        overflows.push_back(visitRecentPage(recent, p));
        if (overflows.back())
            dropOldestRecentPage(recent);
    }
    // Ten switches fill the memory; the eleventh overflows and drops page 2.
    EXPECT_EQ(std::count(overflows.begin(), overflows.end(), true), 1);
    EXPECT_TRUE(overflows.back());
    ASSERT_EQ(recent.count(), 10);
    EXPECT_EQ(recent.item(1).toInteger(), 12);
    EXPECT_EQ(recent.item(10).toInteger(), 3);
    // Back to a page already remembered: it moves to the front, nothing overflows.
    EXPECT_FALSE(visitRecentPage(recent, 5));
    EXPECT_EQ(recent.item(1).toInteger(), 5);
    EXPECT_EQ(recent.count(), 10);
}

TEST(ChartPageRules, ReleaseAndRecalculationConditions)
{
    EXPECT_TRUE(mayReleaseLeftPage(true, false, 0, false, 0));
    EXPECT_FALSE(mayReleaseLeftPage(false, false, 0, false, 0)); // actively trading
    EXPECT_FALSE(mayReleaseLeftPage(true, true, 0, false, 0));   // portfolio view
    EXPECT_FALSE(mayReleaseLeftPage(true, false, 1, false, 0));  // an alert
    EXPECT_FALSE(mayReleaseLeftPage(true, false, 0, true, 0));   // all pages loaded
    EXPECT_FALSE(mayReleaseLeftPage(true, false, 0, false, 2));  // QuoteCom
    EXPECT_FALSE(mayReleaseLeftPage(true, false, 0, false, 7));  // eSignal
    EXPECT_TRUE(mayReleaseLeftPage(true, false, 0, false, 6));
    EXPECT_TRUE(switchRecalculates(true, false, 0, false));
    EXPECT_FALSE(switchRecalculates(true, false, 0, true));
    EXPECT_TRUE(afterHoursShown(true, 14));
    EXPECT_TRUE(afterHoursShown(true, QORTEX1::FrequencyNew_Create(14, 5)));
    EXPECT_FALSE(afterHoursShown(true, QORTEX1::FrequencyNew_Create(21, 30)));
    EXPECT_FALSE(afterHoursShown(false, 6));
}

TEST(ChartLoadRules, FrequencyEntries)
{
    struct Row {
        const char* name;
        bool tick;
        int server;
        const char* serverName;
        double maxFreq;
        std::vector<int32_t> codes;
    };
    const Row rows[] = {
        {"daily data", true, 0, "", 6, {24, 22, 27, 21, 14, 7, 6, 5, 4}},
        {"weekly data", true, 0, "", 5, {24, 22, 27, 21, 14, 7, 5, 4}},
        {"intraday data", true, 0, "", 27, {24, 22, 27, 21, 14, 7, 6, 5, 4}},
        {"no tick data", false, 0, "", 6, {14, 7, 6, 5, 4}},
        {"hub of Velnor", true, 6, "the velNor hub", 6, {14, 7, 6, 5, 4}},
        {"Velnor not the hub", true, 2, "VELNOR", 6, {24, 22, 27, 21, 14, 7, 6, 5, 4}},
        {"monthly data", true, 0, "", 4, {24, 22, 27, 21, 14, 7, 4}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        std::vector<int32_t> codes;
        for (const auto& e : chartload::frequencyEntries(row.tick, row.server, row.serverName, row.maxFreq))
            codes.push_back(e.code);
        EXPECT_EQ(codes, row.codes);
    }
    QStringList texts;
    for (const auto& e : chartload::frequencyEntries(true, 0, {}, 6))
        texts << e.text;
    EXPECT_EQ(texts, QStringList({"Range Bars", "Volume Bars", "Tick Bars", "Second Bars", "Minute Bars",
                                  "Hour Bars", "Daily Bars", "Weekly Bars", "Monthly Bars"}));
    EXPECT_EQ(chartload::effectiveMaxDataFrequency(0, 6), 6);
    EXPECT_EQ(chartload::effectiveMaxDataFrequency(0, QORTEX1::FrequencyNew_Create(14, 5)), 27);
    EXPECT_EQ(chartload::effectiveMaxDataFrequency(5, 14), 5);
    EXPECT_EQ(chartload::barSizeText(5), "5");
    EXPECT_EQ(chartload::barSizeText(0.25), "0.25");
}

TEST(ChartLoadRules, DefaultNameTakesTheFirstFreeNumber)
{
    QStringList open{"Stock Chart #1.cht", "Stock Chart #2.cht"};
    const auto taken = [&](const QString& n) { return open.contains(n); };
    EXPECT_EQ(chartload::defaultChartName("Stock", taken), "Stock Chart #3.cht");
    open.removeAll("Stock Chart #1.cht");
    EXPECT_EQ(chartload::defaultChartName("Stock", taken), "Stock Chart #1.cht");
    EXPECT_EQ(chartload::defaultChartName("Future", taken), "Future Chart #1.cht");
}

TEST(FrequencyChangeRules, ChangeDetection)
{
    ScopedAppContext ctx{ScopedAppContext::KeepFolders};
    const double fiveMinutes = QORTEX1::FrequencyNew_Create(14, 5);
    struct Row {
        const char* name;
        int32_t base;
        const char* text;
        bool check;
        double freq;
        bool ah;
        bool base_, size, hours;
    };
    const Row rows[] = {
        {"nothing", 14, "5", false, fiveMinutes, false, false, false, false},
        {"bar size", 14, "10", false, fiveMinutes, false, false, true, false},
        {"base", 7, "5", false, fiveMinutes, false, true, false, false},
        {"after hours", 14, "5", true, fiveMinutes, false, false, false, true},
        {"daily, text of 1", 6, "1", false, 6, false, false, false, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const freqchange::Change c = freqchange::detectChange(row.base, row.text, row.check, row.freq, row.ah);
        EXPECT_EQ(c.base, row.base_);
        EXPECT_EQ(c.barSize, row.size);
        EXPECT_EQ(c.afterHours, row.hours);
    }
}

TEST(FrequencyChangeRules, TextsByteForByte)
{
    using freqchange::Change;
    EXPECT_EQ(freqchange::otherInstrumentRefusal(27),
              "The current chart contains other instrument data and therefore can not be changed to a tick bar "
              "chart.  Other instrument data is not usable with tick bar charts since it is impossible to match bar "
              "expirations.");
    EXPECT_TRUE(freqchange::otherInstrumentRefusal(24).contains("a range bar chart.  "));
    EXPECT_TRUE(freqchange::otherInstrumentRefusal(22).contains("with volume bar charts"));
    EXPECT_TRUE(freqchange::otherInstrumentRefusal(14).isEmpty());

    const Change freq{true, false, false}, hours{false, false, true}, both{false, true, true};
    EXPECT_EQ(freqchange::saveFirstQuestion(freq),
              "Changing chart frequencies will lose your changes to the current frequency.  Would you like to save "
              "your changes first?");
    EXPECT_EQ(freqchange::saveFirstQuestion(hours),
              "Adding/Removing after hours data will lose your changes to the current chart data configuration.  "
              "Would you like to save your changes first?");
    EXPECT_EQ(freqchange::saveFirstQuestion(both),
              "Changing chart frequencies and after hours data will lose your changes to the current "
              "frequency/data.  Would you like to save your changes first?");

    const QString intradayToDaily = freqchange::retrainNotice(freq, QORTEX1::FrequencyNew_Create(14, 5), 6, true);
    EXPECT_EQ(intradayToDaily,
              "The frequency is being changed for a chart that contains predictions and/or trading strategies.  All "
              "predictions and trading strategies will be retrained/rebacktested at the new frequency.\r\rNote that "
              "if your chart contains time flags or other intraday indicators, changing to a non-intraday frequency "
              "may cause some indicators, predictions, trading strategies or alerts to no longer work and therefore "
              "have no data available.\r\rIn addition to retraining and rebacktesting, would you also like to "
              "reoptimize predictions and trading strategies?");
    EXPECT_EQ(freqchange::retrainNotice(hours, 6, 6, false),
              "After hours data is being added/removed for a chart that contains predictions and/or trading "
              "strategies.  All predictions and trading strategies will be retrained/rebacktested with the new "
              "data.");
    EXPECT_EQ(freqchange::retrainNotice(both, 6, 14, false),
              "The frequency and after hours data is being changed for a chart that contains predictions and/or "
              "trading strategies.  All predictions and trading strategies will be retrained/rebacktested at the new "
              "frequency and with the new data.");
}

TEST(FrequencyChangeRules, RetrainScanStopsAtTheFirstOptimisedNode)
{
    freqchange::RetrainScan scan;
    EXPECT_TRUE(freqchange::scanSource(scan, 100, true)); // an indicator is passed over
    EXPECT_FALSE(scan.retrain);
    EXPECT_TRUE(freqchange::scanSource(scan, 180, false));
    EXPECT_TRUE(scan.retrain);
    EXPECT_FALSE(scan.reoptimise);
    EXPECT_FALSE(freqchange::scanSource(scan, 110, true));
    EXPECT_TRUE(scan.reoptimise);
}

} // namespace
} // namespace corv::test
