#include "indicators/ParamValidation.h"

#include "core/err/Error.h"
#include "core/err/ProcFrame.h"
#include "core/rt/Convert.h"
#include "core/rt/DateTime.h"
#include "core/ui/MessageBox.h"

#include <cmath>
#include <limits>
#include <optional>

namespace corv::QORTEX1 {

namespace {

enum class Test { None, Time, Whole, WholeRounded, Real64, Real32 };

struct Rule {
    Test test = Test::None;
    double low = -std::numeric_limits<double>::infinity();
    double high = std::numeric_limits<double>::infinity();
    bool lowOpen = false;  // low < x instead of low <= x
    bool highOpen = false; // x < high instead of x <= high
    bool nonZero = false;
    const char* message = nullptr;
};

constexpr double kInf = std::numeric_limits<double>::infinity();

#define CORV_INVALID "Invalid parameter value.  Parameter value must be "

Rule wholeAtLeast(int low, const char* message) { return {Test::Whole, double(low), kInf, false, false, false, message}; }

Rule ruleOf(int code)
{
    switch (code) {
    case 1: return {Test::Time, 0, 1, false, true, false, CORV_INVALID "a time value between 12:00:00 AM and 11:59:59 PM."};
    case 2: case 19:
        return {Test::Whole, 1, 10, false, false, false, CORV_INVALID "an integer value greater than or equal to 1 and less than or equal to 10."};
    case 13: return {Test::Whole, 1, 3, false, false, false, CORV_INVALID "an integer value greater than or equal to 1 and less than or equal to 3."};
    case 14: return {Test::Whole, 1, 4, false, false, false, CORV_INVALID "an integer value greater than or equal to 1 and less than or equal to 4."};
    case 15: return {Test::Whole, 1, 5, false, false, false, CORV_INVALID "an integer value greater than or equal to 1 and less than or equal to 5."};
    case 16: return {Test::Whole, 1, 6, false, false, false, CORV_INVALID "an integer value greater than or equal to 1 and less than or equal to 6."};
    case 17: return {Test::Whole, 1, 8, false, false, false, CORV_INVALID "an integer value greater than or equal to 1 and less than or equal to 8."};
    case 18: case 20: case 22: case 24: case 26: case 32: case 34: case 36: case 38: case 43: case 48: case 49:
    case 61: case 64: case 81:
        return wholeAtLeast(1, CORV_INVALID "an integer value greater than or equal to 1.");
    case 50: return {Test::WholeRounded, 1, kInf, false, false, false, CORV_INVALID "an integer value greater than or equal to 1."};
    case 28: case 29: case 40: case 44: case 82: return wholeAtLeast(2, CORV_INVALID "an integer value greater than or equal to 2.");
    case 30: case 83: return wholeAtLeast(3, CORV_INVALID "an integer value greater than or equal to 3.");
    case 84: return wholeAtLeast(4, CORV_INVALID "an integer value greater than or equal to 4.");
    case 85: return wholeAtLeast(5, CORV_INVALID "an integer value greater than or equal to 5.");
    case 86: return wholeAtLeast(6, CORV_INVALID "an integer value greater than or equal to 6.");
    case 87: return wholeAtLeast(8, CORV_INVALID "an integer value greater than or equal to 8.");
    case 89: return wholeAtLeast(10, CORV_INVALID "an integer value greater than or equal to 10.");
    case 33: case 60: case 98: return wholeAtLeast(0, CORV_INVALID "an integer value greater than or equal to 0.");
    case 31: case 70: case 71: case 72: case 73: case 99:
        return {Test::Whole, -kInf, kInf, false, false, false, CORV_INVALID "an integer value."};
    case 10: return {Test::Real64, 0, kInf, false, false, false, CORV_INVALID "a real value greater than or equal to 0.0."};
    case 11: return {Test::Real32, 0, 100, false, false, false, CORV_INVALID "a real value greater than or equal to 0.0 and less than or equal to 100.0."};
    case 12: return {Test::Real64, 2, kInf, true, false, false, CORV_INVALID "a real value greater than 2.0."};
    case 42: case 46: case 52: case 54: case 62: case 63:
        return {Test::Real64, 0, kInf, true, false, false, CORV_INVALID "a real value greater than 0.0."};
    case 90: return {Test::Real64, -kInf, kInf, false, false, false, CORV_INVALID "a real numeric value."};
    case 91: return {Test::Real64, 0, 1, true, true, false, CORV_INVALID "a real value greater than 0.0 and less than 1.0."};
    case 92: return {Test::Real64, -kInf, kInf, false, false, true, CORV_INVALID "a real value not equal to 0.0."};
    default: return {};
    }
}

#undef CORV_INVALID

// The value the rule's test compares, or nothing when the text does not convert.
std::optional<double> convert(const QString& text, Test test)
{
    double d = 0;
    switch (test) {
    case Test::None: return 0.0;
    case Test::Time:
        if (!rt::tryParseDate(text, d))
            return std::nullopt;
        return d;
    case Test::Real64:
    case Test::Real32:
    case Test::Whole:
    case Test::WholeRounded: break;
    }
    if (!rt::tryParseNumber(text, d))
        return std::nullopt;
    if (test == Test::Real64)
        return d;
    if (std::fabs(d) > double(std::numeric_limits<float>::max()))
        return std::nullopt;
    const auto f = float(d);
    if (test == Test::Real32)
        return double(f);
    const double n = rt::roundHalfEven(d);
    if (n < -32768.0 || n > 32767.0)
        return std::nullopt;
    // A whole number: the float and the 16-bit integer agree, the difference taken in float.
    if (test == Test::Whole && float(f - float(n)) != 0.0f)
        return std::nullopt;
    return n;
}

bool passes(const Rule& r, double x)
{
    if (r.lowOpen ? !(x > r.low) : !(x >= r.low))
        return false;
    if (r.highOpen ? !(x < r.high) : !(x <= r.high))
        return false;
    return !(r.nonZero && x == 0.0);
}

} // namespace

bool valid_param_value(const QString& text, int16_t paramcode, bool msgflag)
{
    CORV_PROC("QORTEX1", "valid_param_value");
    const Rule rule = ruleOf(paramcode);
    if (rule.test == Test::None)
        return true;
    const std::optional<double> x = convert(text, rule.test);
    if (x && passes(rule, *x))
        return true;
    if (msgflag)
        ui::MsgBox(QString::fromLatin1(rule.message), ui::vbOKOnly);
    return false;
}

} // namespace corv::QORTEX1
