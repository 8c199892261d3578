#include "core/program/DesktopServices.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    // Windows and dialogs are exercised through their real widgets without a display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // A runtime folder of this test process alone (local sockets live there), so that a test
    // that changes its permissions cannot disturb the tests running beside it.
    QTemporaryDir runtime(QDir::tempPath() + QStringLiteral("/corv-test-runtime-XXXXXX"));
    if (runtime.isValid()) {
        QFile::setPermissions(runtime.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime.path()));
    }
    ::testing::InitGoogleMock(&argc, argv);
    // Death tests re-run the binary, which keeps the Qt application out of the forked child.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    QApplication app(argc, argv);
    // Failures reach the error handler and message boxes are real ones, as in the program.
    corv::installDesktopServices();
    return RUN_ALL_TESTS();
}
