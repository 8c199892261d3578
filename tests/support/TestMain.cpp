#include "core/program/DesktopServices.h"

#include <QApplication>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    // Windows and dialogs are exercised through their real widgets without a display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    ::testing::InitGoogleMock(&argc, argv);
    // Death tests re-run the binary, which keeps the Qt application out of the forked child.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    QApplication app(argc, argv);
    // Failures reach the error handler and message boxes are real ones, as in the program.
    corv::installDesktopServices();
    return RUN_ALL_TESTS();
}
