#include "core/rt/Clock.h"
#include "core/rt/DateTime.h"
#include "core/rt/Regional.h"
#include "ContextFixture.h"

#include <gtest/gtest.h>

#include <random>

using namespace corv;
using namespace corv::rt;

namespace {

using DateTimeQuickTest = corv::test::FreshContextTest;

// The quick reading must agree with the general one wherever it answers.
void expectAgrees(const QString& text)
{
    double quick = -1, general = -1;
    const int q = tryParseDateQuick(text, quick);
    const bool g = tryParseDate(text, general);
    if (q < 0)
        return;
    ASSERT_EQ(q == 1, g) << text.toStdString();
    if (g) {
        ASSERT_EQ(quick, general) << text.toStdString();
    }
}

} // namespace

TEST_F(DateTimeQuickTest, PlainFormsAreReadLikeTheGeneralConversion)
{
    installFakeClock(DateSerial(2026, 6, 15));
    struct Row {
        const char* text;
        int quick;      // answer of the quick reading
        double value;   // when read
    };
    const Row rows[] = {
        {"2020-01-02", 1, DateSerial(2020, 1, 2)},
        {"01/02/2020", 1, DateSerial(2020, 1, 2)},
        {"1/2/20", 1, DateSerial(2020, 1, 2)},
        {"1/2/30", 1, DateSerial(1930, 1, 2)},
        {"13/02/2020", 1, DateSerial(2020, 2, 13)}, // month-first fails, day-first fits
        {"2020.1.2", 1, DateSerial(2020, 1, 2)},
        {"09:30", 1, TimeSerial(9, 30, 0)},
        {"9:30:15", 1, TimeSerial(9, 30, 15)},
        {"24:00", 0, 0},
        {"20200102", 0, 0},
        {"2020", 0, 0},
        {"2/30/2020", 0, 0},
        {"1/2", -1, 0},
        {" 1/2/20", -1, 0},
        {"31-Dec-10", -1, 0},
        {"09:30:00.123", -1, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.text);
        double v = -1;
        EXPECT_EQ(tryParseDateQuick(QString::fromLatin1(row.text), v), row.quick);
        if (row.quick == 1) {
            EXPECT_EQ(v, row.value);
        }
        expectAgrees(QString::fromLatin1(row.text));
        double fast = -1, general = -1;
        EXPECT_EQ(tryParseDateFast(QString::fromLatin1(row.text), fast),
                  tryParseDate(QString::fromLatin1(row.text), general));
    }
}

TEST_F(DateTimeQuickTest, RandomDigitTextsAgreeUnderEveryDateOrder)
{
    installFakeClock(DateSerial(2026, 6, 15));
    const char alphabet[] = "0123456789/-.:";
    std::mt19937 rng(2903);
    for (int order = 0; order <= 2; ++order) {
        RegionalSettings rs;
        rs.iDate = order;
        Regional::set(rs);
        for (int k = 0; k < 4000; ++k) {
            QString text;
            const int len = 1 + int(rng() % 12);
            for (int i = 0; i < len; ++i)
                text += QLatin1Char(alphabet[rng() % (k % 2 ? 14 : 11)]);
            expectAgrees(text);
        }
    }
}

TEST_F(DateTimeQuickTest, TimeSeparatorAmongDateSeparatorsLeavesDatesToTheGeneralReading)
{
    RegionalSettings rs;
    rs.timeSeparator = ".";
    Regional::set(rs);
    double v = 0;
    EXPECT_EQ(tryParseDateQuick(QStringLiteral("1.2.20"), v), -1);
    expectAgrees(QStringLiteral("12:30"));
}
