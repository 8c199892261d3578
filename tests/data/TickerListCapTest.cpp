// Ticker combination listings above the cap: the line is reported with its list and number and
// left out; the rest of the list is read as before.

#include "core/AppContext.h"
#include "core/helpers/Globals.h"
#include "core/platform/Folders.h"
#include "core/startup/StartupState.h"
#include "core/ui/MessageBox.h"
#include "data/CatalogueDirectories.h"
#include "data/InstType.h"
#include "data/TickerListFile.h"
#include "data/TickerSearch.h"
#include "../support/TestSupport.h"

#include <QDir>

#include <gtest/gtest.h>

namespace corv::test {
namespace {

QString groups(int count, int alternatives)
{
    QStringList alts;
    for (int i = 0; i < alternatives; ++i)
        alts << QString::number(i);
    QString pattern = QStringLiteral("T");
    for (int g = 0; g < count; ++g)
        pattern += QLatin1Char('{') + alts.join(QLatin1Char('|')) + QLatin1Char('}');
    return pattern;
}

TEST(TickerCombinationCap, CountsUpToTheCapAndSaturatesAbove)
{
    struct Row {
        const char* name;
        QString tick;
        qint64 count;
    } rows[] = {
        {"no complete group", "ES{H", 1},
        {"futures months and years", "ES{H|M|U|Z}{3|4|5}", 12},
        {"empty group counts once", "A{}{1|2}", 2},
        {"exactly the cap", groups(4, 10), 10000},
        {"one group over the cap", groups(4, 10) + "{a|b}", 10001},
        {"ten groups of ten", groups(10, 10), 10001},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const auto c = TickerList::parseCombination(row.tick);
        EXPECT_EQ(TickerList::combinationCount(c), row.count);
    }
}

class TickerCapListTest : public ::testing::Test {
protected:
    TickerCapListTest() : boxes(ui::ScriptedMessageBox::install())
    {
        QORTEX1::startupGlobals().MSGBOXTITLE = QStringLiteral("Corvane Trader");
        QORTEX1::globals().RealTimeServer = 2;
        folder = platform::Folders::AppPath() + QStringLiteral("/Servers/QuoteCom/");
        QDir().mkpath(folder);
    }

    QStringList tickers(const rt::Collection& indexes) const
    {
        QStringList out;
        for (const auto& i : indexes)
            out << InstType::record(i.toLong()).Symbol;
        return out;
    }

    ScopedAppContext ctx;
    std::shared_ptr<ui::ScriptedMessageBox> boxes;
    QString folder;
};

TEST_F(TickerCapListTest, TenGroupsOfTenAreReportedAndLeftOut)
{
    CORV_SHARED_FILE_OR_SKIP(repro, "repro/ticker-combination-10groups.lst");
    const auto read = GetFiles::GetRealTimeFiles(repro, 1, 2);
    EXPECT_EQ(read->count(), 0);
    ASSERT_EQ(boxes->calls.size(), 1u);
    EXPECT_EQ(boxes->calls[0].prompt,
              QStringLiteral("Line 1 of the ticker list ticker-combination-10groups.lst combines more than 10000 "
                             "tickers and is skipped."));
    EXPECT_EQ(boxes->calls[0].buttons, ui::vbOKOnly | ui::vbExclamation);
    EXPECT_EQ(boxes->calls[0].title, QString());
}

TEST_F(TickerCapListTest, TheOtherLinesOfTheListAreRead)
{
    ASSERT_TRUE(writeAll(folder + "STOCKS.LST", "AAA,First\r\n" + groups(5, 10).toLatin1() + ",Too many\r\n" +
                                                    groups(4, 10).toLatin1() + ",At the cap\r\nZZZ,Last\r\n"));
    const auto read = GetFiles::GetRealTimeFiles(folder + "STOCKS.LST", 1, 2);
    const QStringList names = tickers(*read);
    ASSERT_EQ(names.size(), 10002);
    EXPECT_EQ(names.front(), QStringLiteral("AAA"));
    EXPECT_EQ(names.at(1), QStringLiteral("T0000"));
    EXPECT_EQ(names.at(10000), QStringLiteral("T9999"));
    EXPECT_EQ(names.back(), QStringLiteral("ZZZ"));
    ASSERT_EQ(boxes->calls.size(), 1u);
    EXPECT_EQ(boxes->calls[0].prompt,
              QStringLiteral("Line 2 of the ticker list STOCKS.LST combines more than 10000 tickers and is skipped."));
}

TEST_F(TickerCapListTest, DeletingKeepsTheSkippedLineInTheList)
{
    const QByteArray big = groups(5, 10).toLatin1() + ",Too many\r\n";
    ASSERT_TRUE(writeAll(folder + "STOCKS.LST", big + "ABC,Alpha\r\n"));
    QORTEX1::globals().RealTimeServer_Markets = QStringLiteral(":STOCKS: ");
    boxes->answers = {ui::vbOK, ui::vbYes};
    EXPECT_TRUE(ObjectModule::SearchForTickerInLSTfiles("ABC", "", 2, true));
    ASSERT_EQ(boxes->calls.size(), 2u);
    EXPECT_EQ(boxes->calls[0].prompt,
              QStringLiteral("Line 1 of the ticker list STOCKS.LST combines more than 10000 tickers and is skipped."));
    EXPECT_EQ(readAll(folder + "STOCKS.LST"), big);
}

} // namespace
} // namespace corv::test
