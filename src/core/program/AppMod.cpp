#include "core/program/AppMod.h"

#include <QDir>

#include "core/program/CrashGuard.h"
#include "core/err/ErrorTitleStack.h"
#include "core/err/Guard.h"
#include "core/err/ProcFrame.h"
#include "core/err/Trace.h"
#include "core/platform/Folders.h"
#include "core/program/Mssch.h"
#include "core/startup/ProgramVersion.h"
#include "core/startup/StartupState.h"
#include "core/startup/StartupSteps.h"
#include "core/helpers/Progress.h"

namespace corv::appMod {

QString dropTrailingSeparator(const QString& folder)
{
    if (folder.endsWith(QLatin1Char('\\')) || (folder.size() > 1 && folder.endsWith(QLatin1Char('/'))))
        return folder.left(folder.size() - 1);
    return folder;
}

void Main(const QString& commandLine)
{
    CORV_PROC("appMod", "Main");
    err::guard([&] {
        const QString traceLog = dropTrailingSeparator(platform::Folders::AppPath())
            + QStringLiteral("/trace.log");
        err::startTrace(err::tracingRequested(commandLine), traceLog);
        err::installFatalFaultHandler();
    });
    err::TitleScope title(QStringLiteral("appmod MN"));
    err::guard([] { Main_Init(); });
    err::guard([] { Mn2(); });
}

void Main_Init()
{
    CORV_PROC("appMod", "Main_Init");
    err::guard([] {
        err::TitleScope title(QStringLiteral("MNIT"));
        QORTEX1::StartupGlobals& g = QORTEX1::startupGlobals();
        g.AppPath = dropTrailingSeparator(platform::Folders::AppPath());
        g.windir = dropTrailingSeparator(platform::Folders::windir());
        g.winsys = dropTrailingSeparator(platform::Folders::winsys());
        g.DevelopmentRunFlag = qEnvironmentVariableIntValue("CORV_DEVELOPMENT_RUN") != 0;
        // The Windows and System folders are the program's own on this platform; the settings
        // files named without a folder live there, so they must exist.
        err::ignoreErrors([&] { QDir().mkpath(g.windir); }, [&] { QDir().mkpath(g.winsys); });
    });
}

void Mn2()
{
    CORV_PROC("appMod", "Mn2");
    err::TitleScope title(QStringLiteral("appmod MN2"));
    err::guard([] {
        const ProgramVersion v = programVersion();
        Qortex2::GlobalReleaseLabel() = ReleaseLabel(v.major, v.minor, v.revision);
    });
    err::guard([] { startup::steps().showSplash(); });
    err::guard([] { QORTEX1::DoEventsLog(QStringLiteral("Mn2")); });
    QORTEX1::mssch();
}

} // namespace corv::appMod
