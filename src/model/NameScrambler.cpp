#include "model/NameScrambler.h"

#include "core/err/Error.h"
#include "core/err/ProcFrame.h"
#include "core/helpers/Globals.h"
#include "core/platform/Ansi.h"
#include "core/rt/Clock.h"
#include "core/rt/VArray.h"

#include <tqrind32/tqrind32.h>

#include <algorithm>
#include <random>

namespace corv::QORTEX1 {

namespace {

// The shift of the settings-text scrambler: key modulo this, plus the position, plus the addend.
constexpr int32_t kShiftModulus = 7;
constexpr int32_t kShiftAddend = 1;

QString shiftCharacters(const QString& text, int32_t code, int direction)
{
    const QByteArray in = rt::ansi::encode(text);
    QByteArray out(in.size(), '\0');
    const int32_t base = code % kShiftModulus + kShiftAddend;
    for (qsizetype i = 0; i < in.size(); ++i) {
        const int32_t c = int32_t(uint8_t(in[i])) + direction * (base + int32_t(i) + 1);
        if (c < 0 || c > 255)
            err::raise(5);
        out[i] = char(c);
    }
    return rt::ansi::decode(out);
}

} // namespace

void fillCryptoKeys(const std::function<double()>& uniform)
{
    auto& g = QORTEX1::globals();
    // Seeded from the clock in milliseconds, as a new run should have new keys.
    const auto millis = uint64_t(std::max(0.0, rt::Clock::current().now()) * 86400000.0);
    std::mt19937 engine(uint32_t(millis ^ (millis >> 32)));
    std::uniform_real_distribution<double> dist(0.0, 1.0);
    for (auto& key : g.CryptoRndNums) {
        const double u = uniform ? uniform() : dist(engine);
        key = std::clamp(int32_t(u * 100.0), 0, 99);
    }
    g.CryptoRndNumIndex = 0;
}

int32_t CryptoRnd()
{
    auto& g = QORTEX1::globals();
    g.CryptoRndNumIndex = (g.CryptoRndNumIndex + 1) % QORTEX1::Globals::kCryptoKeyCount;
    return g.CryptoRndNums[size_t(g.CryptoRndNumIndex)];
}

rt::Variant Crypto(const QString& StartStr, int32_t code)
{
    CORV_PROC("QORTEX1", "Crypto");
    if (StartStr.isEmpty())
        return rt::Variant::fromArray(rt::VArray(rt::VarType::Byte));
    // The name and one blank: the library writes n bytes and its terminating zero over the blank.
    QByteArray bytes = rt::ansi::encode(StartStr + QLatin1Char(' '));
    const auto n = int32_t(bytes.size() - 1);
    kicking_upside_pigeon(rt::ansi::encode(StartStr).constData(), code, bytes.data(), n);
    bytes.truncate(n);
    return rt::Variant::fromArray(rt::VArray::fromBytes(bytes));
}

QString DeCrypto(const rt::Variant& StartStr, int32_t code)
{
    CORV_PROC("QORTEX1", "DeCrypto");
    QByteArray bytes;
    if (StartStr.isString())
        bytes = rt::ansi::encode(StartStr.toString());
    else if (StartStr.isArray() && StartStr.array().elementType() == rt::VarType::Byte)
        bytes = StartStr.array().isAllocated() ? StartStr.array().toBytes() : QByteArray();
    else if (!StartStr.isEmpty() && !StartStr.isArray() && !StartStr.isObject())
        bytes = rt::ansi::encode(StartStr.toString());
    if (bytes.isEmpty())
        return {};
    const auto n = int32_t(bytes.size());
    bytes.append('\0');
    QByteArray out(n + 1, ' ');
    kicking_downside_pigeon(bytes.constData(), code, out.data(), n);
    // Key -1 copies up to a zero byte; the text ends there.
    const qsizetype end = out.indexOf('\0');
    return rt::ansi::decode(QByteArrayView(out.constData(), end < 0 ? n : std::min<qsizetype>(end, n)));
}

QString CryptoString(const QString& StartStr, int32_t code)
{
    CORV_PROC("QORTEX1", "CryptoString");
    return shiftCharacters(StartStr, code, +1);
}

QString DeCryptoString(const QString& StartStr, int32_t code)
{
    CORV_PROC("QORTEX1", "DeCryptoString");
    return shiftCharacters(StartStr, code, -1);
}

} // namespace corv::QORTEX1
