// GuardedApplication, the last line of defence: an event whose handler raises is reported
// through the error handler, and the answer is carried out, instead of the failure crossing Qt.
//
// A process holds one application object and the test program's own is made before any test
// runs, so the case runs in a child: this program started again with kChildVariable set, which
// runs the scenario before main and writes what it saw on one line.

#include "core/AppContext.h"
#include "core/err/ProcFrame.h"
#include "core/program/DesktopServices.h"
#include "core/program/ScriptedErrorDialog.h"
#include "core/ui/Guarded.h"

#include <QCoreApplication>
#include <QEvent>
#include <QProcess>
#include <QProcessEnvironment>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>

using namespace corv;

namespace {

const char* const kChildVariable = "CORV_GUARDED_APPLICATION_CHILD";

// Fails on its first `failures` events of the user type.
class Raiser : public QObject {
public:
    int failures = 0;
    int deliveries = 0;

protected:
    bool event(QEvent* e) override
    {
        if (e->type() != QEvent::User)
            return QObject::event(e);
        CORV_PROC("Raiser", "event");
        ++deliveries;
        if (failures > 0) {
            --failures;
            err::raise(5);
        }
        return true;
    }
};

int runChild()
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    int argc = 1;
    char name[] = "guarded";
    char* argv[] = {name, nullptr};
    ui::GuardedApplication app(argc, argv);
    installDesktopServices();
    auto dialog = err::ScriptedErrorDialog::install({err::Answer::Continue, err::Answer::Retry});
    Raiser r;
    QEvent first(QEvent::User), second(QEvent::User);
    // Continue: the delivery ends as if handled by nobody.
    r.failures = 1;
    const bool handledFirst = QCoreApplication::sendEvent(&r, &first);
    // Retry: the delivery runs again and goes through.
    r.failures = 1;
    const bool handledSecond = QCoreApplication::sendEvent(&r, &second);
    std::printf("asked %d, source %s, first %d, second %d, deliveries %d\n", int(dialog->calls.size()),
                dialog->calls.empty() ? "" : qPrintable(dialog->calls[0].facts.source), int(handledFirst),
                int(handledSecond), r.deliveries);
    return 0;
}

// In the child, the scenario runs before main and the process ends with it.
[[maybe_unused]] const bool kRunsAsChild = [] {
    if (!qEnvironmentVariableIsSet(kChildVariable))
        return false;
    const int status = runChild();
    std::fflush(stdout);
    std::_Exit(status);
}();

} // namespace

TEST(GuardedApplication, AnEventWhoseHandlerRaisesIsReportedAndTheAnswerCarriedOut)
{
    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QString::fromLatin1(kChildVariable), QStringLiteral("1"));
    child.setProcessEnvironment(env);
    child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--gtest_filter=-*")});
    ASSERT_TRUE(child.waitForFinished(60000));
    EXPECT_EQ(child.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(child.exitCode(), 0);
    EXPECT_EQ(child.readAllStandardOutput(),
              QByteArray("asked 2, source Raiser.event, first 0, second 1, deliveries 3\n"));
}
