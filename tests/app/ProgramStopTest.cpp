// The main program started as a child process in a fresh program folder that holds none of the
// delivered files: the first start runs without an error, and a stop signal of the system ends
// the program through its normal shutdown (settings written, lock files removed).
#include "TestSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <csignal>
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

TEST(ProgramStop, StopSignalEndsAFirstStartThroughTheNormalShutdown)
{
    const struct {
        const char* name;
        int signal;
    } rows[] = {{"SIGTERM", SIGTERM}, {"SIGINT", SIGINT}};
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        QTemporaryDir tmp;
        ASSERT_TRUE(tmp.isValid());
        const QString app = tmp.filePath("app");
        const QString run = tmp.filePath("run");
        ASSERT_TRUE(QDir().mkpath(app));
        ASSERT_TRUE(QDir().mkpath(run));
        ASSERT_TRUE(QFile::setPermissions(run, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner));

        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("CORV_APPPATH", app);
        env.remove("CORV_WINDIR");
        env.remove("CORV_WINSYS");
        env.insert("XDG_RUNTIME_DIR", run); // where the program keeps its lock files
        env.insert("HOME", tmp.path());
        env.insert("QT_QPA_PLATFORM", "offscreen");
        QProcess program;
        program.setProcessEnvironment(env);
        program.setProgram(QStringLiteral(CORV_PROGRAM));
        program.start();
        ASSERT_TRUE(program.waitForStarted(10000));

        // The main window's lock marks a loaded main window; the working copy of the download list
        // marks the start-up's download step done.
        const QString mainWindowLock = run + "/Corvtrader.mainwindow.lock";
        const QString instanceLock = run + "/Corvtrader.instance.lock";
        const QString downloadList = app + "/Download/Data/mstrmir.tqr";
        const bool loaded = corv::test::waitFor(
            [&] { return QFileInfo::exists(mainWindowLock) && QFileInfo::exists(downloadList); }, 30000);
        if (!loaded)
            program.kill();
        ASSERT_TRUE(loaded) << program.readAll().toStdString();
        ASSERT_TRUE(QFileInfo::exists(instanceLock));
        // The main window's command channel: a socket only its user can reach.
        const QString channel = run + QStringLiteral("/Corvtrader.%1.command").arg(::getuid());
        struct stat st {};
        ASSERT_EQ(::stat(QFile::encodeName(channel).constData(), &st), 0);
        EXPECT_TRUE(S_ISSOCK(st.st_mode));
        EXPECT_EQ(st.st_mode & 0777, 0600u);

        ASSERT_EQ(::kill(pid_t(program.processId()), r.signal), 0);
        ASSERT_TRUE(program.waitForFinished(30000));
        EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(program.exitCode(), 0);
        EXPECT_FALSE(QFileInfo::exists(mainWindowLock));
        EXPECT_FALSE(QFileInfo::exists(instanceLock));
        EXPECT_FALSE(QFileInfo::exists(channel));
        // The settings of the main window's unload.
        EXPECT_TRUE(corv::test::readAll(app + "/kvxparam.ini").contains("InterActiveTutor="));
        EXPECT_TRUE(corv::test::readAll(app + "/windows/corvtrader.ini").contains("Directory=" + app.toUtf8()));
        // The first start made what it needs and reported no error.
        EXPECT_EQ(corv::test::readAll(downloadList), QByteArray("1\r\n"));
        EXPECT_FALSE(QFileInfo::exists(app + "/Error Report Files"));
    }
}
