#include "core/AppContext.h"
#include "core/program/CrashGuard.h"
#include "core/err/Guard.h"

#include <gtest/gtest.h>

#include <QFile>

#include <csignal>

using namespace corv;

namespace {

int readThrough(volatile int* p)
{
    return *p;
}

volatile int quotient = 0;

// Recurses until the stack runs out; the array keeps each frame large and the sum keeps the
// call from becoming a loop.
int recurseForever(int depth)
{
    if (depth < 0)
        return 0; // never: the stack runs out first
    volatile char frame[1024];
    frame[0] = char(depth);
    return recurseForever(depth + 1) + frame[0];
}

// The operands pass through volatile locals so that the compiler can neither fold the division
// nor drop it.
void divide(int a, int b)
{
    volatile int dividend = a;
    volatile int divisor = b;
    quotient = dividend / divisor;
}

TEST(CrashGuard, NullPointerReadBecomesPendingError)
{
    ScopedAppContext ctx(ScopedAppContext::KeepFolders);
    CORV_PROC("IndicatorObject", "CallUserLibrary");
    const int depth = err::frameDepth();
    ExceptionMod::SetIndicatorExceptionHandler("MyInd", "Calc", "/usr/lib/libmine.so");
    const bool ran = err::tryRun([] {
        err::callGuarded([] {
            CORV_PROC("UserLib", "Calc"); // a frame the fault leaves behind
            volatile int* p = nullptr;
            (void)readThrough(p);
        });
    });
    ExceptionMod::ReSetExceptionHandler();
    EXPECT_FALSE(ran);
    EXPECT_EQ(err::Err().Number, 65535);
    EXPECT_EQ(err::Err().Description, "Exception: Access Violation");
    EXPECT_EQ(err::frameDepth(), depth);
    EXPECT_EQ(ExceptionMod::globals().ExceptionText,
              "An exception error occurred when calculating the MyInd indicator.  This error occurred calling "
              "Calc located in /usr/lib/libmine.so.   Contact the provider of this Indicator for help with this "
              "exception error.");
}

TEST(CrashGuard, IntegerDivisionByZeroAndTwoCallsInARow)
{
    ScopedAppContext ctx(ScopedAppContext::KeepFolders);
    ExceptionMod::SetIndicatorExceptionHandler("A", "f", "a.so");
    err::tryRun([] { err::callGuarded([] { divide(1, 0); }); });
    EXPECT_EQ(err::Err().Number, 65535);
    EXPECT_EQ(err::Err().Description, "Exception: Integer Divide By Zero");

    ExceptionMod::SetIndicatorExceptionHandler("B", "g", "b.so");
    int result = 0;
    EXPECT_TRUE(err::tryRun([&] { err::callGuarded([&] { divide(6, 3);
            result = quotient; }); }));
    EXPECT_EQ(result, 2);
    ExceptionMod::ReSetExceptionHandler();
    EXPECT_TRUE(ExceptionMod::globals().ExceptionText.contains("the B indicator"));
}

TEST(CrashGuard, HandlersAreOnlyInstalledWhileArmed)
{
    struct sigaction before{};
    sigaction(SIGSEGV, nullptr, &before);
    err::callGuarded([] {});
    struct sigaction after{};
    sigaction(SIGSEGV, nullptr, &after);
    EXPECT_EQ(before.sa_handler, after.sa_handler);
}

TEST(CrashGuard, ExceptionsOfTheCallPassThrough)
{
    EXPECT_THROW(err::callGuarded([] { err::raise(5, "plain"); }), err::RuntimeError);
}

TEST(CrashGuard, FaultDescriptions)
{
    EXPECT_EQ(err::faultDescription(SIGFPE, FPE_FLTDIV), "Exception: Float Divide By Zero");
    EXPECT_EQ(err::faultDescription(SIGILL, ILL_ILLOPC), "Exception: Illegal Instruction");
    EXPECT_EQ(err::faultDescription(SIGILL, ILL_PRVOPC), "Exception: Priv Instruction");
    EXPECT_EQ(err::faultDescription(SIGBUS, BUS_ADRALN), "Exception: Datatype Misalignment");
    EXPECT_EQ(err::faultDescription(SIGUSR1, 0), "Unknown Exception");
}

TEST(CrashGuardDeathTest, FaultOutsideGuardWritesReportAndEnds)
{
    GTEST_FLAG_SET(death_test_style, "fast"); // the child must see this test's folders
    ScopedAppContext ctx;
    const QString folder = ctx.root() + "/app/Error Report Files/";
    EXPECT_EXIT(
        {
            err::installFatalFaultHandler();
            volatile int* p = nullptr;
            (void)readThrough(p);
        },
        ::testing::ExitedWithCode(128 + SIGSEGV), "Exception: Access Violation");
    QFile f(folder + "Error.txt");
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray text = f.readAll();
    EXPECT_TRUE(text.contains("Error 65535: Exception: Access Violation")) << text.toStdString();
}

TEST(CrashGuardDeathTest, StackOverflowOutsideGuardWritesReportAndEnds)
{
    GTEST_FLAG_SET(death_test_style, "fast");
    ScopedAppContext ctx;
    const QString folder = ctx.root() + "/app/Error Report Files/";
    EXPECT_EXIT(
        {
            err::installFatalFaultHandler();
            (void)recurseForever(0);
        },
        ::testing::ExitedWithCode(128 + SIGSEGV), "Error 65535: Exception: Access Violation");
    EXPECT_TRUE(QFile::exists(folder + "Error.txt"));
    EXPECT_TRUE(QFile::exists(folder + "Stack2.txt"));
}

} // namespace
