// Corvtrader: the main program.
#include "AppSettingsLinks.h"
#include "AppStartupSteps.h"

#include "core/AppContext.h"
#include "core/program/ErrorHandler.h"
#include "core/forms/ErrorReportForm.h"
#include "core/program/AppMod.h"
#include "core/program/DesktopServices.h"
#include "core/program/Mssch.h"
#include "core/ui/Guarded.h"
#include "core/ui/StopSignals.h"
#include "data/InstType.h"
#include "data/DataSourceRecreate.h"
#include "dialogs/HelpMod.h"
#include "dialogs/RenameForm.h"
#include "indicators/IndicatorObject.h"
#include "mainwindow/Mainform.h"
#include "trading/TradeObject.h"

#include <memory>

int main(int argc, char** argv)
{
    using namespace corv;
    ui::GuardedApplication app(argc, argv);
    app.setApplicationName(QStringLiteral("Corvtrader"));
    app.setQuitOnLastWindowClosed(false); // the main window's unload ends the program

    installDesktopServices();
    AppContext& ctx = AppContext::current();
    ctx.setService<err::ErrorDialogService>(std::make_shared<ErrorReportDialogService>());
    // Saved data sources are found again in the instrument catalogue when a chart is restored,
    // and the catalogue drops a cached data-source node when its last reference ends.
    ObjectModule::RegisterDataSourceRecreation();
    // An example chart keeps the data saved in it without asking.
    ObjectModule::makeFileHooks().IsExampleChart = HelpMod::IsExampleChart;
    ObjectModule::RegisterIndicatorClass();
    ObjectModule::RegisterTradeClass();
    installInputBoxes();
    InstType::installCacheRelease();
    auto steps = std::make_shared<AppStartupSteps>();
    ctx.setService<startup::StartupSteps>(steps);
    ctx.setService<QORTEX1::SettingsLinks>(
        std::make_shared<AppSettingsLinks>([weak = std::weak_ptr<AppStartupSteps>(steps)] {
            auto s = weak.lock();
            return s ? s->mainform() : nullptr;
        }));

    // A stop request of the system (SIGTERM, SIGINT) ends the program as closing its main window
    // does: settings written, lock files removed. Before the main window exists there is nothing
    // to save, and the end of the start-up releases what it holds.
    auto stopSignals = std::make_unique<ui::StopSignals>([weak = std::weak_ptr<AppStartupSteps>(steps)](int) {
        const auto s = weak.lock();
        if (Mainform* m = s ? s->mainform() : nullptr)
            m->close();
        else
            QORTEX1::MainEnd();
    });

    QStringList args = QCoreApplication::arguments();
    if (!args.isEmpty())
        args.removeFirst();
    appMod::Main(args.join(QLatin1Char(' ')));
    const int status = app.exec();
    stopSignals.reset();
    // The windows go before the application object does.
    ctx.setService<QORTEX1::SettingsLinks>(nullptr);
    steps.reset();
    ctx.setService<startup::StartupSteps>(nullptr);
    ctx.setService<err::ErrorDialogService>(nullptr);
    return status;
}
