#include "AppStartupSteps.h"

#include "adapters/link/TradeStationLink.h"
#include "chart/Graph_Window.h"
#include "core/err/Error.h"
#include "core/forms/Titlefrm.h"
#include "core/helpers/DialogPlacement.h"
#include "core/helpers/Paths.h"
#include "core/startup/UserLock.h"
#include "core/helpers/Globals.h"
#include "core/settings/DataDirList.h"
#include "core/settings/DownloadSettings.h"
#include "core/settings/MainSettings.h"
#include "core/settings/PointValues.h"
#include "core/ui/Twips.h"
#include "data/FileModule.h"
#include "dialogs/HelpMod.h"
#include "indicators/IndicatorCatalogue.h"
#include "mainwindow/Mainform.h"
#include "mainwindow/PlacementHost.h"
#include "model/ObjectModule.h"
#include "wizards/WizardOptions.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QMdiSubWindow>
#include <QScreen>
#include <QStandardPaths>

#include <cstdio>
#include <cstdlib>

namespace corv {

AppStartupSteps::AppStartupSteps() = default;

AppStartupSteps::~AppStartupSteps() = default;

Mainform& AppStartupSteps::main()
{
    if (!main_)
        err::raise(91);
    return *main_;
}

// --- splash window

void AppStartupSteps::showSplash()
{
    splash_ = std::make_unique<Titlefrm>();
    splash_->Form_Load();
    splash_->show();
}

bool AppStartupSteps::splashVisible()
{
    return splash_ && splash_->isVisible();
}

void AppStartupSteps::hideSplash()
{
    if (splash_)
        splash_->hide();
}

void AppStartupSteps::setSplashTopmost(bool topmost)
{
    if (!splash_ || !splash_->isVisible())
        return;
    splash_->setWindowFlag(Qt::WindowStaysOnTopHint, topmost);
    splash_->show(); // changing the flags hides the window
    if (topmost)
        splash_->raise();
}

void AppStartupSteps::unloadSplash()
{
    splash_.reset();
}

// --- program environment

QString AppStartupSteps::commandLine()
{
    QStringList args = QCoreApplication::arguments();
    if (!args.isEmpty())
        args.removeFirst();
    return args.join(QLatin1Char(' '));
}

namespace {

using startup::userLock;

const QString kInstanceLock = QStringLiteral("Corvtrader.instance.lock");
const QString kMainWindowLock = QStringLiteral("Corvtrader.mainwindow.lock");

} // namespace

bool AppStartupSteps::previousInstance()
{
    instanceLock_ = userLock(kInstanceLock);
    return !instanceLock_->tryLock(0);
}

qint64 AppStartupSteps::GetKVXrdhwnd32()
{
    if (const qint64 window = adapters::GetKVXrdhwnd32())
        return window;
    // The link library of this platform registers nothing between programs; a running main
    // program that has loaded its main window holds the main-window lock instead.
    return startup::userLockHolder(kMainWindowLock);
}

void AppStartupSteps::CryptoSetup()
{
    QORTEX1::CryptoSetup();
}

void AppStartupSteps::quanetInit()
{
    // The outside network engine needs no initialisation here; its result was never used.
}

long AppStartupSteps::GetSystemMetrics2(int metric, long fallback)
{
    switch (metric) {
    case 0: // screen width and height in pixels
    case 1: {
        const QScreen* s = QGuiApplication::primaryScreen();
        if (!s)
            return fallback;
        return metric == 0 ? s->geometry().width() : s->geometry().height();
    }
    default:
        return QORTEX1::GetSystemMetrics2(int32_t(metric), int32_t(fallback));
    }
}

startup::OsVersion AppStartupSteps::osVersion()
{
    return startup::OsVersion{2, 10, 0};
}

bool AppStartupSteps::tradeStationHelperPresent(const QString&)
{
    // TradeStation does not run on this platform: there is no helper file to look for.
    return true;
}

QString AppStartupSteps::GetOmegaExportFileName(const QString& name)
{
    return QORTEX1::GetOmegaExportFileName(name);
}

// --- settings files

bool AppStartupSteps::INI_Read()
{
    return QORTEX1::INI_Read();
}

void AppStartupSteps::writeDownloadSettings()
{
    QORTEX1::KVXRD_DL();
}

void AppStartupSteps::readListSeparator()
{
    QORTEX1::winini_read();
}

void AppStartupSteps::GlobalPointValues_Load()
{
    QORTEX1::GlobalPointValues_Load();
}

int AppStartupSteps::ShowVideosOnStartup()
{
    return QORTEX1::globals().ShowVideosOnStartup;
}

// --- TradeStation link

void AppStartupSteps::SetupOmega()
{
    FileModule::SetupOmega();
}

QStringList AppStartupSteps::OmegaImportInfo32()
{
    return adapters::OmegaImportInfo32();
}

QStringList AppStartupSteps::oleImportInfo()
{
    return FileModule::omegaLink().importInfo();
}

void AppStartupSteps::KVXrdLookback32(qint16 lookback)
{
    adapters::KVXrdLookback32(lookback);
}

void AppStartupSteps::oleSetLookback(qint16 lookback)
{
    FileModule::omegaLink().setLookback(lookback);
}

void AppStartupSteps::KVXrdImportDone32()
{
    adapters::KVXrdImportDone32();
}

void AppStartupSteps::oleImportDone()
{
    FileModule::omegaLink().importDone();
}

void AppStartupSteps::setTradeStation5(bool value)
{
    main().TradeStation5 = value;
}

// --- main window

void AppStartupSteps::loadMainform()
{
    main_ = std::make_unique<Mainform>();
    QORTEX1::setDialogPlacementHost(std::make_shared<MainformPlacementHost>(main_.get()));
    main_->MDIForm_Load();
    mainWindowLock_ = userLock(kMainWindowLock);
    mainWindowLock_->tryLock(0);
}

void AppStartupSteps::setMainformEnabled(bool enabled)
{
    main().setEnabled(enabled);
}

void AppStartupSteps::showMainform()
{
    main().show();
}

QRectF AppStartupSteps::mainformTwips()
{
    const QRect r = main().frameGeometry();
    const double tx = ui::twipsPerPixelX();
    const double ty = ui::twipsPerPixelY();
    return QRectF(r.x() * tx, r.y() * ty, r.width() * tx, r.height() * ty);
}

void AppStartupSteps::minimiseMainform()
{
    main().showMinimized();
}

void AppStartupSteps::showStatusCaption(const QString& text)
{
    main().StatusBar.ShowCaption(text);
}

void AppStartupSteps::hideStatusCaption()
{
    main().StatusBar.HideCaption();
}

void AppStartupSteps::addChartCount()
{
    ++main().ChartCount;
}

bool AppStartupSteps::WorkSpaceOpen(const QString& file)
{
    return main().WorkSpaceOpen(file);
}

// --- catalogues and tables

void AppStartupSteps::Load_Ind_Info()
{
    QORTEX1::Load_Ind_Info();
}

void AppStartupSteps::WizardOptions_Initialize_Pred()
{
    Qortex2::WizardOptions_Initialize_Pred();
}

void AppStartupSteps::WizardOptions_Initialize_Trd()
{
    Qortex2::WizardOptions_Initialize_Trd();
}

void AppStartupSteps::WizardOptions_Initialize_Ind()
{
    Qortex2::WizardOptions_Initialize_Ind();
}

void AppStartupSteps::Load_Custom_Indicators()
{
    QORTEX1::Load_Custom_Indicators();
}

void AppStartupSteps::SetDefaultFiles()
{
    FileModule::SetDefaultFiles();
}

void AppStartupSteps::RealTimeCheck()
{
    FileModule::RealTimeCheck();
}

// --- tutor and help

bool AppStartupSteps::tutorMenuChecked()
{
    return main().Help_InteractiveTutor->isChecked();
}

void AppStartupSteps::setTutorMenuChecked(bool checked)
{
    main().Help_InteractiveTutor->setChecked(checked);
}

void AppStartupSteps::Help_InteractiveTutor_Click()
{
    main().Help_InteractiveTutor_Click();
}

void AppStartupSteps::SetTutor(int topic)
{
    HelpMod::SetTutor(topic, main_.get(), false, false);
}

void AppStartupSteps::setShowVideosChecked(bool checked)
{
    main().Help_ShowVideosOnStartup->setChecked(checked);
}

void AppStartupSteps::VideoHelpOnStartup()
{
    HelpMod::VideoHelpOnStartup();
}

void AppStartupSteps::SetExampleHelp(const QString& file, bool secondary)
{
    HelpMod::SetExampleHelp(file, secondary);
}

// --- charts

bool AppStartupSteps::openChart(const QString& file, const QString& symbol, bool show)
{
    Graph_Window* g = main().newChartWindow();
    const bool opened = g->FileOpen(file, symbol, show, true);
    if (!opened) {
        if (auto* sub = qobject_cast<QMdiSubWindow*>(g->parentWidget()))
            sub->close();
        return false;
    }
    if (show)
        if (auto* sub = qobject_cast<QMdiSubWindow*>(g->parentWidget()))
            sub->show();
    return true;
}

void AppStartupSteps::setMakeFileNoWarning(bool on)
{
    ObjectModule::globals().MakeFile_NoWarning_Flag = on;
}

bool AppStartupSteps::OmegaImportDependency(const QString& name, const QString& ticker)
{
    Graph_Window* g = main().lastChartWindow();
    return g && g->OmegaImportDependency(name, ticker);
}

void AppStartupSteps::minimiseChart()
{
    if (Graph_Window* g = main().lastChartWindow())
        if (auto* sub = qobject_cast<QMdiSubWindow*>(g->parentWidget()))
            sub->showMinimized();
}

// --- shutdown

void AppStartupSteps::releaseTradeStationLinks()
{
    FileModule::globals().omegaLink.reset();
    FileModule::globals().omegaFileAccess.reset();
    mainWindowLock_.reset(); // the main window has unloaded
}

void AppStartupSteps::releaseInstrumentCollections()
{
    InstType::releaseCollections();
}

void AppStartupSteps::eraseInstrumentTable()
{
    InstType::eraseTable();
}

void AppStartupSteps::endProgram()
{
    mainWindowLock_.reset();
    if (instanceLock_)
        instanceLock_->unlock();
    std::fflush(nullptr);
    std::quick_exit(0);
}

} // namespace corv
