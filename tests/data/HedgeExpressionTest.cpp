// The ticker expression of a synthetic instrument: every form it takes, and random expressions.

#include "data/HedgeExpression.h"

#include <gtest/gtest.h>

#include <random>

namespace corv::test {
namespace {

struct Row {
    const char* name;
    QString expression;
    std::vector<HedgeTerm> terms;
};

TEST(HedgeExpressionTest, EveryForm)
{
    const std::vector<Row> rows{
        {"difference", "[AAA-BBB]", {{"AAA", 1, false}, {"BBB", -1, false}}},
        {"numbers multiply the sign", "[2*AAA-3*BBB]", {{"AAA", 2, false}, {"BBB", -3, false}}},
        {"number after the ticker", "[AAA*2-BBB]", {{"AAA", 2, false}, {"BBB", -1, false}}},
        {"ticker times ticker keeps the second", "[AAA*BBB]", {{"BBB", 1, false}}},
        {"a number alone repeats the ticker", "[AAA+2]", {{"AAA", 1, false}, {"AAA", 2, false}}},
        {"quotient", "[AAA/BBB]", {{"AAA", 1, false}, {"BBB", 1, true}}},
        {"no precedence",
         "[AAA+BBB/CCC-DDD]",
         {{"AAA", 1, false}, {"BBB", 1, false}, {"CCC", 1, true}, {"DDD", -1, false}}},
        {"leading number lost at the division", "[1/AAA]", {{"AAA", 1, true}}},
        {"division by a constant", "[AAA/2]", {{"AAA", 1, false}, {"AAA", 2, true}}},
        {"leading minus", "[-AAA]", {{"AAA", -1, false}}},
        {"minus after division keeps the division", "[AAA/-BBB]", {{"AAA", 1, false}, {"BBB", -1, true}}},
        {"spaces around segments", "[ AAA - BBB ]", {{"AAA", 1, false}, {"BBB", -1, false}}},
        {"constants multiply", "[2*3*AAA]", {{"AAA", 6, false}}},
        {"decimal constant", "[0.5*AAA]", {{"AAA", 0.5f, false}}},
        {"quoted ticker holds operators", "[\"AA-B\"+CCC]", {{"AA-B", 1, false}, {"CCC", 1, false}}},
        {"quoted ticker with a slash", "[\"A/B\"/C]", {{"A/B", 1, false}, {"C", 1, true}}},
        {"unclosed quote stays in the segment", "[\"AA-B]", {{"\"AA", 1, false}, {"B", -1, false}}},
        {"case and inner spaces kept", "[Brk A+x]", {{"Brk A", 1, false}, {"x", 1, false}}},
        {"empty", "[]", {}},
        {"constant alone", "[2]", {}},
        {"no ticker after the product", "[AAA*-2]", {}},
        {"only an opening bracket", "[", {}},
        {"nothing", "", {}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(ParseTickerExpression(row.expression), row.terms);
    }
}

// Random expressions never fail and give at most one term per character.
TEST(HedgeExpressionTest, RandomExpressionsNeverFail)
{
    std::mt19937 rng(4711);
    const QString alphabet = QStringLiteral("AB9.  *+-/\"[]e&H");
    for (int n = 0; n < 5000; ++n) {
        QString s = rng() % 8 ? QStringLiteral("[") : QString();
        const int len = int(rng() % 14);
        for (int i = 0; i < len; ++i)
            s += alphabet[int(rng() % alphabet.size())];
        if (rng() % 8)
            s += QLatin1Char(']');
        SCOPED_TRACE(s.toStdString());
        EXPECT_LE(ParseTickerExpression(s).size(), size_t(s.size()));
    }
}

} // namespace
} // namespace corv::test
