#pragma once
// Shared fixture of the settings tests: a fresh program context with temporary program and
// Windows folders, a fixed clock, a fixed screen, a session secret store and recording links.

#include "core/AppContext.h"
#include "core/platform/Folders.h"
#include "core/platform/Profile.h"
#include "core/platform/SecretStore.h"
#include "core/platform/Ansi.h"
#include "core/rt/Clock.h"
#include "core/rt/DateTime.h"
#include "core/settings/SettingsLinks.h"

#include "../../support/TestSupport.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>

namespace corv::test {

class RecordingLinks : public QORTEX1::SettingsLinks {
public:
    QStringList calls;
    QORTEX1::RecentFileMenu lastMenu;
    void BinSave_Categories() override { calls << QStringLiteral("BinSave_Categories"); }
    QString DeCryptoString(const QString& text, int32_t code) override
    {
        calls << QStringLiteral("DeCryptoString %1").arg(code);
        QString out;
        for (QChar c : text)
            out += QChar(c.unicode() - 1);
        return out;
    }
    void SetupUserTimeZone() override { calls << QStringLiteral("SetupUserTimeZone"); }
    void SetDialDataDownloadDirectory(bool update) override
    {
        calls << QStringLiteral("SetDialDataDownloadDirectory %1").arg(update);
    }
    void GetKVXFeedFiles(const QString& category) override { calls << QStringLiteral("GetKVXFeedFiles ") + category; }
    void showRecentFileMenu(const QORTEX1::RecentFileMenu& menu) override
    {
        calls << QStringLiteral("showRecentFileMenu");
        lastMenu = menu;
    }
    QSizeF screenTwips() override { return QSizeF(19200, 14400); }
};

class SettingsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        QDir().mkpath(platform::Folders::AppPath());
        QDir().mkpath(platform::Folders::windir());
        today = rt::DateSerial(2026, 12, 17); // a Thursday
        clock = rt::installFakeClock(today);
        links = std::make_shared<RecordingLinks>();
        ctx.context().setService<QORTEX1::SettingsLinks>(links);
        secrets = std::make_shared<platform::SessionSecretStore>();
        platform::SecretStore::install(secrets);
    }

    QString app(const QString& name) const { return platform::Folders::AppPath() + QLatin1Char('/') + name; }
    QString win(const QString& name) const { return platform::Folders::windir() + QLatin1Char('/') + name; }
    QString iniPath() const { return app(QStringLiteral("kvxparam.ini")); }

    void writeFile(const QString& path, const QByteArray& bytes)
    {
        QDir().mkpath(QFileInfo(path).absolutePath());
        ASSERT_TRUE(writeAll(path, bytes));
        platform::Profile::clearCache();
    }
    QByteArray file(const QString& path) { return readAll(path); }

    ScopedAppContext ctx;
    double today = 0;
    std::shared_ptr<rt::FakeClock> clock;
    std::shared_ptr<RecordingLinks> links;
    std::shared_ptr<platform::SessionSecretStore> secrets;
};

} // namespace corv::test
