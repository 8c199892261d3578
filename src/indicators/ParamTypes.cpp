#include "indicators/ParamTypes.h"

#include "core/AppContext.h"
#include "core/err/ProcFrame.h"

#include <algorithm>
#include <initializer_list>

namespace corv::QORTEX1 {

const std::array<ParamType, kParamTypeRows> kParamTypes = {{
    {0, "Indicator", ""},
    {1, "Time", ""},
    {2, "Integer Number >= 1", ""},
    {10, "Real Number >= 0.0", ""},
    {11, "0.0 <= Percentage <= 100.0", ""},
    {12, "Real Number > 2", ""},
    {13, "1 <= Integer Number <= 3", ""},
    {14, "1 <= Integer Number <= 4", ""},
    {15, "1 <= Integer Number <= 5", ""},
    {16, "1 <= Integer Number <= 6", ""},
    {17, "1 <= Integer Number <= 8", ""},
    {18, "Int >= 1", "Lead Periods"},
    {19, "1 <= Integer Number <= 10", ""},
    {20, "Int >= 1", "Simple MovAvg Size"},
    {22, "Int >= 1", "LinWgt MovAvg Size"},
    {24, "Int >= 1", "VolWgt MovAvg Size"},
    {26, "Int >= 1", "Range/Max/Min Window Size"},
    {28, "Int >= 2", "StndDev/Variance Window Size"},
    {29, "Int >= 2", "Skewness/Kurtosis Window Size"},
    {30, "Int >= 3", "Linear Regression Window Size"},
    {31, "Integer", "Linear Regression Periods Ahead"},
    {32, "Integer Number >= 1", "Summation Window Size"},
    {33, "Integer Number >= 0", "Lag Periods"},
    {34, "Integer Number >= 1", "Lag Periods"},
    {36, "Integer Number >= 1", "Change Periods"},
    {38, "Integer Number >= 1", "Change Analysis Window Size"},
    {40, "Integer Number >= 2", "Bollinger Band Window Size"},
    {42, "Real > 0.0", "Bollinger Band Multiplier"},
    {43, "Integer Number >= 1", "RSI Window Size"},
    {44, "Integer Number >= 2", "CCI Window Size"},
    {46, "Real > 0.0", "CCI Multiplier"},
    {48, "Integer Number >= 1", "Stochastic Window Size"},
    {49, "Integer Number >= 1", "Stochastic Smoothing Periods"},
    {50, "Integer Number >= 1", "Exp MovAvg Periods"},
    {52, "Real > 0.0", "MovAvg Envelope Fraction"},
    {54, "Real > 0.0", "Trailing Reversal Percent"},
    {60, "Integer Number >= 0", "# Positions Back"},
    {61, "Integer Number >= 1", "# Positions Back"},
    {62, "Real > 0", "Points"},
    {63, "Real > 0", "Percent"},
    {64, "Integer Number >= 1", "Bars"},
    {70, "Integer >= Max Lag", ""},
    {71, "1 <= Integer <= Max Lag + 1", ""},
    {72, "1 <= Integer <= Window Size", ""},
    {73, "1 <= Integer <= Window Size - 1", ""},
    {81, "Integer Number >= 1", ""},
    {82, "Integer Number >= 2", ""},
    {83, "Integer Number >= 3", ""},
    {84, "Integer Number >= 4", ""},
    {85, "Integer Number >= 5", ""},
    {86, "Integer Number >= 6", ""},
    {87, "Integer Number >= 8", ""},
    {89, "Integer Number >= 10", ""},
    {90, "Real Number", ""},
    {91, "0.0 < Real Number < 1.0", ""},
    {92, "Real Number != 0", ""},
    {93, "Percent", ""},
    {98, "Integer Number >= 0", ""},
    {99, "Integer Number", ""},
    {100, "Time Series", ""},
    {200, "Opening Price", ""},
    {300, "High Price", ""},
    {400, "Low Price", ""},
    {500, "Closing Price", ""},
    {600, "Volume", ""},
    {700, "Open Interest", ""},
    {800, "Call Volume", ""},
    {900, "Put Volume", ""},
    {1000, "Call Open Interest", ""},
    {1100, "Put Open Interest", ""},
    {1200, "Advancing Issues", ""},
    {1300, "Declining Issues", ""},
    {1400, "Unchanged Issues", ""},
    {1500, "Total Issues", ""},
    {1600, "New Highs", ""},
    {1700, "New Lows", ""},
    {1800, "Volume of Advancing Issues", ""},
    {1900, "Volume of Declining Issues", ""},
    {2000, "Fed Funds Rate", ""},
    {2100, "Prime Rate", ""},
    {2200, "Discount Rate", ""},
    {2300, "Reserve Requirements", ""},
    {2400, "Total Volume", ""},
    {2500, "Total Short Sales", ""},
    {2600, "Member Short Sales", ""},
    {2700, "Public Short Sales", ""},
    {2800, "Specialist Short Sales", ""},
    {2900, "Total Short Interest", ""},
    {9000, "Simple Variable", ""},
    {9200, "Boolean Variable", ""},
    {9500, "Date Variable", ""},
    {20000, "Trading Strategy", ""},
    {20100, "Trading Strategy", ""},
    {20200, "Trading Strategy", ""},
    {20300, "Trading Strategy", ""},
    {20400, "Trading Strategy", ""},
    {20500, "Trading Strategy", ""},
    {20600, "Trading Strategy", ""},
}};

ParamTypeTable& paramTypeTable()
{
    return AppContext::current().state<ParamTypeTable>();
}

void Load_Parameter_Types()
{
    CORV_PROC("QORTEX1", "Load_Parameter_Types");
    ParamTypeTable& t = paramTypeTable();
    t.number_types = 1;
    for (int row = 1; row <= kParamTypeRows; ++row) {
        t.number_types = int16_t(row);
        const ParamType& p = kParamTypes[size_t(row - 1)];
        t.type_code[size_t(row)] = p.code;
        t.type_text[size_t(row)] = QString::fromLatin1(p.text);
        t.type_text2[size_t(row)] = QString::fromLatin1(p.text2);
    }
}

int paramTypeRow(int code)
{
    for (int row = 1; row <= kParamTypeRows; ++row)
        if (kParamTypes[size_t(row - 1)].code == code)
            return row;
    return 0;
}

namespace {

using Codes = std::initializer_list<int>;

bool in(int code, Codes set)
{
    return std::find(set.begin(), set.end(), code) != set.end();
}

// The groups of numeric codes the merge speaks of.
constexpr Codes kBounded = {13, 14, 15, 16, 17, 19};
constexpr Codes kI1 = {18, 20, 22, 24, 26, 31, 32, 34, 36, 38, 43, 48, 49, 50, 61, 64, 81};
constexpr Codes kI2 = {28, 29, 40, 44, 82};
constexpr Codes kI3 = {30, 83};
constexpr Codes kI4Plus = {84, 85, 86, 87, 89};
constexpr Codes kRPlus = {42, 46, 52, 54, 62, 63};
constexpr Codes kZ0 = {60, 98};
constexpr Codes kStrategies = {20000, 20100, 20200, 20300, 20400, 20500, 20600};

bool boundedUpTo(int a, int lastBound) // 13.. the bounded codes below lastBound
{
    return in(a, kBounded) && a < lastBound;
}
bool anyInteger1Plus(int a) // the bounded codes and the integers of at least 1, 2, 3, 4+
{
    return in(a, kBounded) || in(a, kI1) || in(a, kI2) || in(a, kI3) || in(a, kI4Plus);
}
bool integerAbove1(int a) // bounded, I2, I3, I4+ (what is stricter than "at least 1")
{
    return in(a, kBounded) || in(a, kI2) || in(a, kI3) || in(a, kI4Plus);
}

// The decision table: true with `result` set when b is one of its rows.
bool byTable(int a, int b, int& result)
{
    auto pick = [&](bool takeA, bool take18) {
        result = takeA ? a : take18 ? 18 : b;
        return true;
    };
    if (b == 13 || b == 89 || b == 91 || in(b, kStrategies))
        return pick(false, false);
    if (in(b, kBounded))
        return pick(boundedUpTo(a, b), false);
    if (in(b, kI1))
        return pick(integerAbove1(a), false);
    if (in(b, kI2))
        return pick(in(a, kI3) || in(a, kI4Plus), false);
    if (in(b, kI3))
        return pick(in(a, kI4Plus), false);
    if (in(b, {84, 85, 86, 87}))
        return pick(in(a, kI4Plus) && a > b, false);
    if (in(b, kRPlus))
        return pick(anyInteger1Plus(a) || a == 91, in(a, kZ0) || a == 99);
    if (in(b, kZ0))
        return pick(anyInteger1Plus(a), false);
    if (b == 90)
        return pick(anyInteger1Plus(a) || in(a, kRPlus) || in(a, kZ0) || a == 91 || a == 92 || a == 99, false);
    if (b == 92)
        return pick(anyInteger1Plus(a) || in(a, kRPlus) || a == 91, in(a, kZ0) || a == 99);
    if (b == 99)
        return pick(anyInteger1Plus(a) || in(a, kZ0), false);
    return false;
}

} // namespace

int16_t zzz_more_restrictive(int16_t a, int16_t b)
{
    CORV_PROC("QORTEX1", "zzz_more_restrictive");
    int result = b;
    if (byTable(a, b, result))
        return int16_t(result);
    if (a < 100)
        return a;
    if (numericPart(a) == 0)
        return numericPart(b) != 0 ? a : b;
    if (numericPart(b) == 0)
        return b;
    return int16_t(100 + zzz_more_restrictive(int16_t(numericPart(a)), int16_t(numericPart(b))));
}

} // namespace corv::QORTEX1
