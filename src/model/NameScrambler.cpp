#include "model/NameScrambler.h"

#include "core/helpers/Globals.h"
#include "core/platform/Ansi.h"
#include "core/rt/VArray.h"

namespace corv::QORTEX1 {

namespace {

int32_t keyAt(int32_t i) { return (i * 7919 + 1237) % 30011 + 1; }

uint8_t mask(int32_t key, qsizetype i) { return uint8_t((key * 31 + i * 17 + (key >> 8)) & 0xFF); }

QByteArray scramble(QByteArray bytes, int32_t key)
{
    for (qsizetype i = 0; i < bytes.size(); ++i)
        bytes[i] = char(uint8_t(bytes[i]) ^ mask(key, i));
    return bytes;
}

} // namespace

int32_t CryptoRnd()
{
    // The key cycle of the program-wide state; positions the catalogue loader left at 0 take a
    // key of our own.
    auto& g = QORTEX1::globals();
    g.CryptoRndNumIndex = (g.CryptoRndNumIndex + 1) % QORTEX1::Globals::kCryptoKeyCount;
    const int32_t key = g.CryptoRndNums[size_t(g.CryptoRndNumIndex)];
    return key != 0 ? key : keyAt(g.CryptoRndNumIndex);
}

rt::Variant Crypto(const QString& text, int32_t key)
{
    return rt::Variant::fromArray(rt::VArray::fromBytes(scramble(rt::ansi::encode(text), key)));
}

QString DeCrypto(const rt::Variant& stored, int32_t key)
{
    if (stored.isEmpty())
        return {};
    if (key == -1)
        return stored.isArray() ? rt::ansi::decode(stored.array().toBytes()) : stored.toString();
    const QByteArray bytes = stored.isArray() ? stored.array().toBytes() : rt::ansi::encode(stored.toString());
    return rt::ansi::decode(scramble(bytes, key));
}

} // namespace corv::QORTEX1
