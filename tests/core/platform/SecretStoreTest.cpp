#include "core/AppContext.h"
#include "core/platform/SecretStore.h"

#include <QDirIterator>
#include <QFile>

#include <gtest/gtest.h>

namespace corv::platform {
namespace {

// A primary store that works or refuses everything, and counts its calls.
class FakeStore : public SecretStore {
public:
    explicit FakeStore(bool works)
        : works_(works)
    {
    }
    std::optional<QString> read(const QString& s, const QString& k) override
    {
        ++reads;
        return works_ ? inner.read(s, k) : std::nullopt;
    }
    bool write(const QString& s, const QString& k, const QString& v) override
    {
        ++writes;
        return works_ && inner.write(s, k, v);
    }
    bool remove(const QString& s, const QString& k) override { return works_ && inner.remove(s, k); }
    QString backendName() const override { return "fake"; }

    SessionSecretStore inner;
    int reads = 0;
    int writes = 0;

private:
    bool works_;
};

TEST(SecretStore, SessionStore)
{
    SessionSecretStore s;
    EXPECT_FALSE(s.read("Corvane Trader", "pw").has_value());
    EXPECT_TRUE(s.write("Corvane Trader", "pw", "secret"));
    EXPECT_TRUE(s.write("Corvane", "Trader/pw", "other"));
    EXPECT_EQ(s.read("Corvane Trader", "pw").value(), "secret");
    EXPECT_EQ(s.read("Corvane", "Trader/pw").value(), "other");
    EXPECT_TRUE(s.write("Corvane Trader", "pw", ""));
    EXPECT_EQ(s.read("Corvane Trader", "pw").value(), ""); // an empty secret is still a secret
    EXPECT_TRUE(s.remove("Corvane Trader", "pw"));
    EXPECT_FALSE(s.read("Corvane Trader", "pw").has_value());
    EXPECT_TRUE(s.remove("Corvane Trader", "pw"));
}

TEST(SecretStore, FallsBackToSessionWhenThePrimaryRefuses)
{
    auto primary = std::make_shared<FakeStore>(false);
    FallbackSecretStore s(primary);
    EXPECT_EQ(s.backendName(), "fake");
    EXPECT_TRUE(s.write("svc", "key", "pw1"));
    EXPECT_EQ(s.backendName(), "session");
    EXPECT_EQ(s.read("svc", "key").value(), "pw1");
    EXPECT_TRUE(s.write("svc", "key", "pw2"));
    EXPECT_EQ(primary->writes, 1); // not asked again after it refused
    EXPECT_EQ(s.read("svc", "key").value(), "pw2");
    EXPECT_TRUE(s.remove("svc", "key"));
    EXPECT_FALSE(s.read("svc", "key").has_value());
}

TEST(SecretStore, UsesThePrimaryWhileItWorks)
{
    auto primary = std::make_shared<FakeStore>(true);
    FallbackSecretStore s(primary);
    EXPECT_TRUE(s.write("svc", "key", "pw"));
    EXPECT_EQ(primary->inner.read("svc", "key").value(), "pw");
    EXPECT_EQ(s.read("svc", "key").value(), "pw");
    EXPECT_EQ(primary->reads, 1);
    EXPECT_TRUE(s.remove("svc", "key"));
    EXPECT_FALSE(primary->inner.read("svc", "key").has_value());
    EXPECT_EQ(s.backendName(), "fake");
}

TEST(SecretStore, ContextServiceAndNothingOnDisk)
{
    ScopedAppContext ctx;
    auto fake = std::make_shared<FakeStore>(true);
    SecretStore::install(fake);
    EXPECT_EQ(&SecretStore::current(), fake.get());

    ScopedAppContext inner;
    if (!SecretStore::keyringBuiltIn()) {
        EXPECT_EQ(SecretStore::current().backendName(), "session");
    }
    const QString secret = "Sup3r-Secret-Passw0rd";
    ASSERT_TRUE(SecretStore::current().write("Corvane Trader", "IntegratedTradingAccountPassword",
                                             secret));
    EXPECT_EQ(SecretStore::current().read("Corvane Trader", "IntegratedTradingAccountPassword").value(),
              secret);
    SecretStore::current().remove("Corvane Trader", "IntegratedTradingAccountPassword");
    // Nothing below the program's folders holds the secret.
    QDirIterator it(inner.root(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        QFile f(it.next());
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_FALSE(f.readAll().contains(secret.toUtf8())) << f.fileName().toStdString();
    }
}

} // namespace
} // namespace corv::platform
