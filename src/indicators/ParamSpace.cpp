#include "indicators/ParamSpace.h"

#include "core/err/Error.h"
#include "core/err/ProcFrame.h"
#include "core/rt/DateTime.h"
#include "core/rt/Format.h"
#include "core/rt/Missing.h"
#include "core/rt/Convert.h"

#include <cmath>

namespace corv::QORTEX1 {

namespace {

// g(x): the general number format of the regional settings.
QString g(float x) { return rt::FormatSingle(x); }
QString g(double x) { return rt::Format(x); }

float doubled(float v)
{
    const float d = 2.0f * v;
    if (!std::isfinite(d))
        err::raise(6);
    return d;
}

QString range(const QString& low, const QString& high) { return low + QStringLiteral(" to ") + high; }

QString lowAt(int low, int16_t maxInteger) { return range(QString::number(low), g(double(maxInteger))); }

QString smallToAtLeast(float v, int floor)
{
    const QString low = v < 0.1f ? g(v) : g(0.1);
    const QString high = v > float(floor) ? g(v) : QString::number(floor);
    return range(low, high);
}

QString symmetric(float v)
{
    if (v == 0.0f)
        return QStringLiteral("-100 to 100");
    return range(g(doubled(-std::fabs(v))), g(doubled(std::fabs(v))));
}

} // namespace

QString ind_get_paramspace(int16_t paramcode, float paramval)
{
    CORV_PROC("QORTEX1", "ind_get_paramspace");
    const float v = paramval;
    int16_t M = 10;
    if (v > 10.0f)
        M = v > 32767.0f ? int16_t(32767) : rt::CInt(double(v));

    switch (paramcode) {
    case 1: {
        const QString t = rt::CStrDate(double(v));
        return range(t, t);
    }
    case 2: return QStringLiteral("1 to 8");
    case 10: return range(QStringLiteral("0"), g(doubled(v)));
    case 11: return QStringLiteral("0 to 100");
    case 12: return range(g(2.0001), g(double(M)));
    case 13: return QStringLiteral("1 to 3");
    case 14: return QStringLiteral("1 to 4");
    case 15: return QStringLiteral("1 to 5");
    case 16: return QStringLiteral("1 to 6");
    case 17: return QStringLiteral("1 to 8");
    case 19: return QStringLiteral("1 to 10");
    case 18: case 20: case 22: case 24: case 26: case 31: case 32: case 34: case 36: case 38: case 43: case 48:
    case 49: case 50: case 61: case 64: case 81:
        return lowAt(1, M);
    case 28: case 29: case 40: case 44: case 82: return lowAt(2, M);
    case 30: case 83: return lowAt(3, M);
    case 84: return lowAt(4, M);
    case 85: return lowAt(5, M);
    case 86: return lowAt(6, M);
    case 87: return lowAt(8, M);
    case 89: return lowAt(10, M);
    case 33: case 60: case 98: return lowAt(0, M);
    case 42: case 46: return smallToAtLeast(v, 5);
    case 52: return smallToAtLeast(v, 2);
    case 54: case 62: case 63: return smallToAtLeast(v, 25);
    case 70: case 71: case 72: case 73:
        // 2 * M in 16-bit arithmetic.
        if (M >= 16384)
            err::raise(6);
        return range(QStringLiteral("1"), g(double(2 * M)));
    case 90: case 92: case 99: return symmetric(v);
    case 91: return range(g(0.0001), g(0.9999));
    default:
        if (v == kMissingFloat)
            return QStringLiteral("* to *");
        return symmetric(v);
    }
}

} // namespace corv::QORTEX1
