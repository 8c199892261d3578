#pragma once
// The ticker expression of a synthetic instrument: text in square brackets joining tickers and
// numbers with "*", "+", "-" and "/", such as [2*AAA/BBB], read strictly from left to right
// into terms (ticker, multiplier, division flag). There is no precedence and no bracketing: a
// number multiplies the multiplier of the term being read, "-" starts a term of multiplier -1,
// "/" a term that divides what stands before it. A ticker holding an operator is written between
// double quotes. Nothing is checked: every segment that is not a number is a ticker.

#include <QString>

#include <vector>

namespace corv {

struct HedgeTerm {
    QString ticker;
    float multiplier = 1.0f;
    bool division = false;
    bool operator==(const HedgeTerm&) const = default;
};

// The terms of an expression whose first character is "[" (the closing bracket is never read).
std::vector<HedgeTerm> ParseTickerExpression(const QString& HedgeTicker);

} // namespace corv
