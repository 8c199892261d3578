#include "model/NameScrambler.h"

#include "core/AppContext.h"
#include "core/rt/Ansi.h"
#include "core/rt/VArray.h"

namespace corv::QORTEX1 {

namespace {

struct ScramblerState {
    int32_t CryptoRndNumIndex = 0;
};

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
    auto& s = AppContext::current().state<ScramblerState>();
    s.CryptoRndNumIndex = (s.CryptoRndNumIndex + 1) % 83;
    return keyAt(s.CryptoRndNumIndex);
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
