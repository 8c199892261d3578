#include "TestSupport.h"

#include "core/AppContext.h"
#include "core/err/Error.h"
#include "core/helpers/Globals.h"
#include "core/platform/Ansi.h"
#include "core/rt/Clock.h"
#include "core/rt/VArray.h"
#include "model/NameScrambler.h"

#include <gtest/gtest.h>

#include <set>

using namespace corv;

namespace {

QByteArray storedBytes(const rt::Variant& v)
{
    EXPECT_TRUE(v.isArray());
    EXPECT_EQ(v.varType(), 0x2000 + 17);
    return v.array().isAllocated() ? v.array().toBytes() : QByteArray();
}

} // namespace

TEST(NameScrambler, ScramblesToTheLibraryBytes)
{
    ScopedAppContext ctx{ScopedAppContext::KeepFolders};
    // Saved charts depend on these bytes.
    EXPECT_EQ(storedBytes(QORTEX1::Crypto(QStringLiteral("Close"), 10)).toHex(), "5084798e6c");
    EXPECT_EQ(storedBytes(QORTEX1::Crypto(QStringLiteral("Close"), 0)).toHex(), "4673727a68");
}

TEST(NameScrambler, RoundTripsEveryKeyAndLength)
{
    ScopedAppContext ctx{ScopedAppContext::KeepFolders};
    const QStringList names = {QStringLiteral("C"), QStringLiteral("Close"), QStringLiteral("Ind Close #2"),
                               QStringLiteral("Caf\u00e9 \u20ac 12,5"), QString(300, QLatin1Char('z'))};
    for (int key = 0; key <= 99; ++key) {
        for (const QString& name : names) {
            SCOPED_TRACE(key);
            const rt::Variant s = QORTEX1::Crypto(name, key);
            EXPECT_EQ(storedBytes(s).size(), name.size());
            EXPECT_EQ(QORTEX1::DeCrypto(s, key), name);
        }
    }
}

TEST(NameScrambler, EmptyNamesAndOtherStoredKinds)
{
    ScopedAppContext ctx{ScopedAppContext::KeepFolders};
    const rt::Variant empty = QORTEX1::Crypto(QString(), 42);
    EXPECT_EQ(empty.varType(), 0x2000 + 17);
    EXPECT_FALSE(empty.array().isAllocated());
    EXPECT_EQ(QORTEX1::DeCrypto(empty, 42), QString());
    EXPECT_EQ(QORTEX1::DeCrypto(rt::Variant(), 42), QString());
    EXPECT_EQ(QORTEX1::DeCrypto(rt::Variant::fromArray(rt::VArray::fromBytes({})), 42), QString());
    // A String in the name's place: each ANSI byte is one scrambled byte.
    const QByteArray scrambled = storedBytes(QORTEX1::Crypto(QStringLiteral("Open"), 7));
    EXPECT_EQ(QORTEX1::DeCrypto(rt::Variant::fromString(rt::ansi::decode(scrambled)), 7), QStringLiteral("Open"));
    // Key -1 leaves the stored text as it is.
    EXPECT_EQ(QORTEX1::DeCrypto(rt::Variant::fromString(QStringLiteral("Plain")), -1), QStringLiteral("Plain"));
    // Another kind of value never crashes the reader.
    EXPECT_EQ(QORTEX1::DeCrypto(rt::Variant::fromArray(rt::VArray::vector(rt::VarType::Long, 0, 3)), 5), QString());
}

TEST(NameScrambler, KeyCycleOf83)
{
    ScopedAppContext ctx{ScopedAppContext::KeepFolders};
    int n = 0;
    QORTEX1::fillCryptoKeys([&] { return double(n++ % 83) / 83.0 + 0.004; });
    const auto& keys = QORTEX1::globals().CryptoRndNums;
    EXPECT_EQ(keys[0], 0);
    EXPECT_EQ(keys[1], 1);
    EXPECT_EQ(keys[82], 99);
    std::vector<int32_t> got;
    for (int i = 0; i < 84; ++i)
        got.push_back(QORTEX1::CryptoRnd());
    EXPECT_EQ(got[0], keys[1]);
    EXPECT_EQ(got[81], keys[82]);
    EXPECT_EQ(got[82], keys[0]);
    EXPECT_EQ(got[83], got[0]);

    // The clock-seeded table: every key from 0 to 99, and a new table for another seed.
    rt::installFakeClock(46000.25);
    QORTEX1::fillCryptoKeys();
    const auto first = keys;
    for (int32_t k : first) {
        EXPECT_GE(k, 0);
        EXPECT_LE(k, 99);
    }
    EXPECT_EQ(QORTEX1::CryptoRnd(), first[1]);
    rt::installFakeClock(46000.75);
    QORTEX1::fillCryptoKeys();
    EXPECT_NE(keys, first);
}

TEST(NameScrambler, SettingsTextShift)
{
    ScopedAppContext ctx{ScopedAppContext::KeepFolders};
    // Key 11: shift (11 mod 7) + 1 + i = 5 + i.
    EXPECT_EQ(QORTEX1::CryptoString(QStringLiteral("abc"), 11), QStringLiteral("gik"));
    EXPECT_EQ(QORTEX1::DeCryptoString(QStringLiteral("gik"), 11), QStringLiteral("abc"));
    EXPECT_EQ(QORTEX1::CryptoString(QString(), 3), QString());
    for (int key = 3; key < 40; ++key) {
        const QString password = QStringLiteral("s3cr\u00e9t-P@ss");
        EXPECT_EQ(QORTEX1::DeCryptoString(QORTEX1::CryptoString(password, key), key), password);
    }
    // A text the shift did not produce can go below code 0: error 5, no crash.
    try {
        QORTEX1::DeCryptoString(QString(QChar(1)), 3);
        ADD_FAILURE() << "no error";
    } catch (const err::RuntimeError& e) {
        EXPECT_EQ(e.number(), 5);
    }
}
