// The command channel: texts in order on one connection, hostile byte streams (fixed seeds)
// delivered as exactly the lines within the cap, never a crash.
#include "core/platform/CommandChannel.h"

#include "core/AppContext.h"
#include "core/platform/Ansi.h"

#include "../../support/TestSupport.h"

#include <QCoreApplication>
#include <QLocalSocket>

#include <gtest/gtest.h>

#include <random>

namespace corv::test {
namespace {

using platform::CommandChannel;

QString programName(const char* what)
{
    return QStringLiteral("CorvChannelTest%1%2").arg(QCoreApplication::applicationPid()).arg(QLatin1String(what));
}

// The texts a byte stream carries: every line within the cap; a line past the cap ends the stream.
QStringList expectedTexts(const QByteArray& stream)
{
    QStringList out;
    qsizetype start = 0;
    for (;;) {
        const qsizetype end = stream.indexOf('\n', start);
        const qsizetype length = (end < 0 ? stream.size() : end) - start;
        if (length > CommandChannel::kMaxCommandBytes || end < 0)
            return out;
        out << rt::ansi::decode(stream.mid(start, length));
        start = end + 1;
    }
}

TEST(CommandChannel, HostileStreamsGiveExactlyTheLinesWithinTheCap)
{
    ScopedAppContext ctx;
    CommandChannel channel;
    ASSERT_TRUE(channel.listen(programName("fuzz")));
    QStringList got;
    channel.onCommand([&](const QString& t) { got << t; });
    std::mt19937 rng(20261218);
    for (int round = 0; round < 300; ++round) {
        SCOPED_TRACE(round);
        QByteArray stream;
        const int parts = int(rng() % 6);
        for (int p = 0; p < parts; ++p) {
            const int kind = int(rng() % 4);
            const int length = kind == 3 ? CommandChannel::kMaxCommandBytes + int(rng() % 3) - 1 : int(rng() % 40);
            for (int i = 0; i < length; ++i)
                stream.append(char(rng() % 256));
            if (rng() % 5)
                stream.append('\n');
        }
        got.clear();
        QLocalSocket client;
        client.connectToServer(channel.path());
        ASSERT_TRUE(client.waitForConnected(3000));
        // Written in random pieces.
        for (qsizetype at = 0; at < stream.size();) {
            const qsizetype n = std::min<qsizetype>(stream.size() - at, 1 + rng() % 700);
            client.write(stream.mid(at, n));
            client.flush();
            at += n;
        }
        client.disconnectFromServer();
        const QStringList expected = expectedTexts(stream);
        ASSERT_TRUE(waitFor([&] { return got.size() >= expected.size(); }, 5000));
        // Nothing further arrives.
        waitFor([] { return false; }, 5);
        EXPECT_EQ(got, expected);
    }
}

TEST(CommandChannel, PeerOfTheSameUserIsServed)
{
    ScopedAppContext ctx;
    CommandChannel channel;
    ASSERT_TRUE(channel.listen(programName("peer")));
    QStringList got;
    channel.onCommand([&](const QString& t) { got << t; });
    ASSERT_TRUE(CommandChannel::send(programName("peer"), QStringLiteral("Export32!@#1000115!@#930")));
    ASSERT_TRUE(waitFor([&] { return got.size() == 1; }, 5000));
    EXPECT_EQ(got.first(), "Export32!@#1000115!@#930");
    EXPECT_EQ(channel.refusedPeers(), 0);
    EXPECT_EQ(CommandChannel::peerUid(-1), -1);
    // Nobody listening: the send fails.
    EXPECT_FALSE(CommandChannel::send(programName("nobody"), QStringLiteral("RTProc"), 200));
}

} // namespace
} // namespace corv::test
