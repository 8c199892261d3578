#include "core/AppContext.h"
#include "core/platform/Folders.h"
#include "core/platform/Profile.h"
#include "core/rt/Convert.h"
#include "core/rt/DateTime.h"
#include "core/rt/Format.h"
#include "core/rt/Regional.h"

#include "TestSupport.h"

#include <QDir>

#include <gtest/gtest.h>

using namespace corv;
using namespace corv::rt;

namespace {

class RegionalTest : public ::testing::Test {
protected:
    ScopedAppContext ctx; // temporary program and Windows folders

    void writeWinIni(const QByteArray& bytes, const char* name = "win.ini")
    {
        const QString dir = platform::Folders::windir();
        ASSERT_TRUE(QDir().mkpath(dir));
        ASSERT_TRUE(test::writeAll(dir + "/" + QString::fromLatin1(name), bytes));
        platform::Profile::clearCache();
    }
};

} // namespace

TEST_F(RegionalTest, EnglishUsDefaultsWithoutWinIni)
{
    const RegionalSettings& rs = Regional::get();
    EXPECT_EQ(rs.decimal, QStringLiteral("."));
    EXPECT_EQ(rs.thousand, QStringLiteral(","));
    EXPECT_EQ(rs.list, QStringLiteral(","));
    EXPECT_EQ(rs.shortDate, QStringLiteral("M/d/yyyy"));
    EXPECT_EQ(rs.timeFormat, QStringLiteral("h:mm:ss tt"));
    EXPECT_EQ(rs.am, QStringLiteral("AM"));
    EXPECT_EQ(rs.pm, QStringLiteral("PM"));
    EXPECT_EQ(rs.currency, QStringLiteral("$"));
    EXPECT_EQ(rs.iDate, 0);
    EXPECT_EQ(rs.iCurrDigits, 2);
    EXPECT_EQ(CStrDate(36526.75), QStringLiteral("1/1/2000 6:00:00 PM"));
}

TEST_F(RegionalTest, WinIniIntlOverridesEverything)
{
    writeWinIni("[windows]\r\nload=\r\n"
                "[Intl]\r\n"
                "sDecimal=,\r\n"
                "sThousand=.\r\n"
                "sList=;\r\n"
                "sShortDate=dd.MM.yyyy\r\n"
                "sLongDate=dddd, d. MMMM yyyy\r\n"
                "sTimeFormat=HH:mm:ss\r\n"
                "s1159=\r\n"
                "s2359=\r\n"
                "sCurrency=kr\r\n"
                "iCurrDigits=3\r\n"
                "iCurrency=3\r\n"
                "iNegCurr=8\r\n");
    Regional::reload();
    const RegionalSettings& rs = Regional::get();
    EXPECT_EQ(rs.list, QStringLiteral(";"));
    EXPECT_EQ(rs.dateSeparator, QStringLiteral("."));
    EXPECT_EQ(rs.timeSeparator, QStringLiteral(":"));
    EXPECT_EQ(rs.iDate, 1);
    EXPECT_EQ(rs.iTime, 1);
    EXPECT_EQ(CStr(1.5), QStringLiteral("1,5"));
    EXPECT_EQ(CDbl("1.234,5"), 1234.5);
    EXPECT_EQ(CStrDate(36526.75), QStringLiteral("01.01.2000 18:00:00"));
    EXPECT_EQ(CStrDate(0.75), QStringLiteral("18:00:00"));
    EXPECT_EQ(CDate("2.1.2000"), DateSerial(2000, 1, 2));
    EXPECT_EQ(Format(1234.5, "Currency"), QStringLiteral("1.234,500 kr"));
    EXPECT_EQ(Format(-1234.5, "Currency"), QStringLiteral("-1.234,500 kr"));
    EXPECT_EQ(FormatDate(36540, "Long Date"), QStringLiteral("Saturday, 15. January 2000"));
    EXPECT_EQ(FormatDate(36540.75, "mm/dd/yyyy hh:nn"), QStringLiteral("01.15.2000 18:00"));
}

TEST_F(RegionalTest, OldStyleKeysBuildTheFormats)
{
    writeWinIni("[intl]\nIDATE=1\nsDate=-\niTime=1\niTLZero=1\nsTime=.\n", "WIN.INI");
    Regional::reload();
    const RegionalSettings& rs = Regional::get();
    EXPECT_EQ(rs.shortDate, QStringLiteral("d-M-yyyy"));
    EXPECT_EQ(rs.timeFormat, QStringLiteral("HH.mm.ss"));
    EXPECT_EQ(CStrDate(36526.25), QStringLiteral("1-1-2000 06.00.00"));
    EXPECT_EQ(CDate("2-1-2000 6.30"), DateSerial(2000, 1, 2) + 0.25 + 1.0 / 48);
}

TEST_F(RegionalTest, BadValuesKeepTheDefaults)
{
    writeWinIni("[Intl]\nsDecimal=\niNegCurr=99\niCurrDigits=x\niDate=7\n");
    Regional::reload();
    const RegionalSettings& rs = Regional::get();
    EXPECT_EQ(rs.decimal, QStringLiteral("."));
    EXPECT_EQ(rs.iNegCurr, 0);
    EXPECT_EQ(rs.iCurrDigits, 2);
    EXPECT_EQ(rs.iDate, 0);
    EXPECT_EQ(rs.shortDate, QStringLiteral("M/d/yyyy"));
}

TEST_F(RegionalTest, LoadedOnceUntilReload)
{
    EXPECT_EQ(CStr(0.5), QStringLiteral("0.5"));
    writeWinIni("[Intl]\nsDecimal=,\n");
    EXPECT_EQ(CStr(0.5), QStringLiteral("0.5"));
    Regional::reload();
    EXPECT_EQ(CStr(0.5), QStringLiteral("0,5"));
    {
        // A fresh context reads its own Windows folder.
        ScopedAppContext inner;
        EXPECT_EQ(CStr(0.5), QStringLiteral("0.5"));
    }
    EXPECT_EQ(CStr(0.5), QStringLiteral("0,5"));
}
