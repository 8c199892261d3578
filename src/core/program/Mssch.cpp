#include "core/program/Mssch.h"

#include "core/err/Error.h"
#include "core/program/ErrorReporter.h"
#include "core/err/ErrorTitleStack.h"
#include "core/err/Guard.h"
#include "core/err/ProcFrame.h"
#include "core/helpers/Progress.h"
#include "core/platform/FileSys.h"
#include "core/platform/Folders.h"
#include "core/rt/Clock.h"
#include "core/rt/Convert.h"
#include "core/program/AppMod.h"
#include "core/startup/StartupState.h"
#include "core/startup/StartupSteps.h"
#include "core/ui/Cursor.h"
#include "core/ui/MessageBox.h"
#include "core/ui/Pump.h"
#include "core/ui/Twips.h"

#include <QFile>
#include <QTextStream>

#include <cmath>

namespace corv::QORTEX1 {

using startup::steps;

QString cleanCommandLine(const QString& commandLine)
{
    QString t = commandLine.trimmed();
    if (t.startsWith(QLatin1Char('"')))
        t.remove(0, 1);
    if (t.endsWith(QLatin1Char('"')))
        t.chop(1);
    return t;
}

QString exportTickerName(const QString& ticker)
{
    QString t = ticker;
    t.replace(QLatin1Char(' '), QLatin1Char('_'));
    t.replace(QLatin1Char('*'), QLatin1Char('!'));
    t.replace(QLatin1Char('.'), QLatin1Char('@'));
    t.replace(QLatin1Char('/'), QLatin1Char('%'));
    return t;
}

QString omegaLookbackFile(const QString& ticker)
{
    const QString name = platform::FileSys::safeName(exportTickerName(ticker).trimmed()) + QStringLiteral(".CSV");
    const QString path = appMod::dropTrailingSeparator(platform::Folders::AppPath()) + QStringLiteral("/Omega/") + name;
    const QString found = platform::FileSys::findCaseInsensitive(path);
    return found.isEmpty() ? path : found;
}

qint16 lookbackFromLine(const QString& line)
{
    if (rt::CDbl(line) == 1.0)
        return 0;
    return rt::CInt(line);
}

QString cleanImportText(const QString& buffer)
{
    QString t = buffer.trimmed();
    while (t.endsWith(QChar(0)))
        t.chop(1);
    return t;
}

QString autosaveQuestion(const QString& fullPath)
{
    return QStringLiteral("Corvane Trader has found the temporary chart file ") + fullPath
        + QStringLiteral(".  This temporary chart was saved prior to the last premature exit of the "
                         "Corvane Trader.  Would you like to load this chart and restart at the "
                         "point where this chart was saved?")
        + QStringLiteral("\r\r")
        + QStringLiteral("If you choose NO, you will not be prompted to reload the chart again, "
                         "however you can reload it manually using the File->Open menu item.");
}

QStringList pendingAutosaveCopies(const QString& appPath)
{
    return err::readOnlyAutosaveCopies(appPath);
}

QString osTypeOf(int platformId, int major, int minor)
{
    if (platformId == 2)
        return major >= 5 ? QStringLiteral("4") : QStringLiteral("2");
    if (platformId == 1)
        return (major >= 5 || (major == 4 && minor >= 10)) ? QStringLiteral("3") : QStringLiteral("1");
    return {};
}

namespace {

const QString kPreviousInstance = QStringLiteral(
    "Another instance of Corvane Trader is already running on this machine.  Only one instance of "
    "Corvane Trader can be running at any given time.");

// One start-up step under the routine's error path: a failure goes to the central handler as a
// failure of QORTEX1.mssch; Retry runs the step again.
template <class F>
void step(F&& f)
{
    err::guard(std::forward<F>(f));
}

// Creates a folder when none of that name exists; names compare without regard to case, as the
// program's folder names always have, so an existing "download" serves for "Download".
void ensureFolder(const QString& path)
{
    if (platform::FileSys::makeFolder(path).isEmpty())
        err::raise(75, QStringLiteral("Path/File access error: ") + path);
}

// Opens a chart named on the command line or an autosave copy.
void openChartFile(const QString& file, bool hidden)
{
    if (steps().openChart(file, QString(), true)) {
        steps().addChartCount();
        if (!hidden)
            steps().SetExampleHelp(file, false);
    }
}

// What the steps of one start-up share: the globals it fills, the answers of the command line
// and whether the start-up has ended the program.
struct StartRun {
    explicit StartRun(StartupGlobals& globals)
        : g(globals)
    {
    }

    StartupGlobals& g;
    bool ended = false;
    int16_t savedPointer = 0;
    bool Hidden = false;
    bool tradeStation5 = false;
    QString FileName, Symbol, name, CurrentTicker;

    void end()
    {
        ended = true;
        steps().endProgram();
    }
};

// "main": the program's title and start time; a second instance says so and ends.
void refuseSecondInstance(StartRun& s)
{
    steps().CryptoSetup();
    s.g.MSGBOXTITLE = QStringLiteral("Corvane Trader");
    ui::setProgramTitle(s.g.MSGBOXTITLE);
    s.g.ProgramStartTime = rt::Date() + rt::Time();
    if (steps().previousInstance() && steps().GetKVXrdhwnd32() != 0) {
        if (steps().splashVisible())
            steps().hideSplash();
        ui::MsgBox(kPreviousInstance, ui::vbExclamation, s.g.MSGBOXTITLE);
        s.end();
    }
}

// "main2": the hourglass, and the virtual desktop in twips.
void measureDesktop(StartRun& s)
{
    steps().quanetInit();
    s.savedPointer = HourGlassBegin();
    const double tx = ui::twipsPerPixelX();
    const double ty = ui::twipsPerPixelY();
    const double screenW = steps().GetSystemMetrics2(0, 0);
    const double screenH = steps().GetSystemMetrics2(1, 0);
    s.g.DeskTopLeft = float(tx * steps().GetSystemMetrics2(76, 0));
    s.g.DeskTopTop = float(ty * steps().GetSystemMetrics2(77, 0));
    s.g.DeskTopWidth = float(tx * steps().GetSystemMetrics2(78, long(std::lround(screenW))));
    s.g.DeskTopHeight = float(ty * steps().GetSystemMetrics2(79, long(std::lround(screenH))));
}

// "main4": the program folder and the download folders below it.
void recordProgramFolders(StartRun& s)
{
    s.g.AppPath = appMod::dropTrailingSeparator(platform::Folders::AppPath());
    s.g.DownloadPath = s.g.AppPath + QLatin1Char('/') + QLatin1String(kDownloadFolder);
    s.g.DownloadDataPath = s.g.AppPath + QLatin1Char('/') + QLatin1String(kDownloadDataFolder);
}

// "main5": the Windows and System folders; without the TradeStation helper the program ends.
void checkSystemFolders(StartRun& s)
{
    s.g.windir = appMod::dropTrailingSeparator(platform::Folders::windir());
    s.g.winsys = appMod::dropTrailingSeparator(platform::Folders::winsys());
    if (!steps().tradeStationHelperPresent(s.g.winsys)) {
        ui::MsgBox(QStringLiteral("The Corvane Trader Setup program did not install the file "
                                  "omega16.exe to the directory '")
                       + s.g.winsys
                       + QStringLiteral("'.  Please uninstall and then reinstall Corvane Trader "
                                        "to fix this problem."),
                   ui::vbOKOnly);
        s.end();
    }
}

// "main7": the kind of system.
void recordOsType(StartRun& s)
{
    const startup::OsVersion v = steps().osVersion();
    const QString t = osTypeOf(v.platformId, v.major, v.minor);
    if (!t.isEmpty())
        s.g.OSType = t;
}

// The four texts of a TradeStation import request, through the link the request names.
void readImportRequest(StartRun& s, const QString& cmd)
{
    s.g.TradeStationExport = true;
    s.Hidden = false;
    QStringList info;
    s.tradeStation5 = cmd.contains(QStringLiteral("32"));
    if (s.tradeStation5) {
        steps().setTradeStation5(true);
        info = steps().OmegaImportInfo32();
        for (QString& t : info)
            t = cleanImportText(t);
    } else {
        steps().setTradeStation5(false);
        info = steps().oleImportInfo();
    }
    while (info.size() < 4)
        info << QString();
    s.FileName = info.at(0);
    s.Symbol = info.at(1);
    s.name = info.at(2);
    s.CurrentTicker = info.at(3);
}

// "main8": the command line: a hidden client, an import request or a file to open.
void readCommandLine(StartRun& s)
{
    s.Hidden = false;
    s.g.TradeStationExport = false;
    s.FileName.clear();
    QString cmd = steps().commandLine();
    if (!cmd.isEmpty()) {
        cmd = cleanCommandLine(cmd);
        if (s.g.DistributedGAClientHidden)
            s.Hidden = true;
        else if (cmd.contains(QStringLiteral("Setup")))
            readImportRequest(s, cmd);
        else
            s.FileName = cmd;
        if (!s.FileName.isEmpty())
            s.FileName = steps().GetOmegaExportFileName(s.FileName);
    }
    DoEventsLog(QStringLiteral("Main3"));
    s.g.HelpFile = s.g.AppPath + QStringLiteral("/tutor.hlp");
}

// "main9": the main window loaded, disabled until the start-up is through.
void loadMainWindow()
{
    steps().loadMainform();
    steps().setMainformEnabled(false);
}

// "main10": the main window shown (unless hidden) and its extent within the desktop.
void showMainWindow(StartRun& s)
{
    if (!s.Hidden) {
        steps().setSplashTopmost(true);
        steps().showMainform();
        steps().setSplashTopmost(false);
        DoEventsLog(QStringLiteral("Main4"));
    }
    const QRectF r = steps().mainformTwips();
    if (r.left() < 0) {
        s.g.mainformmaxwidth = float(r.width() + 2 * r.left());
        s.g.MainFormMaxLeft = 0;
    } else {
        s.g.mainformmaxwidth = float(r.width());
        s.g.MainFormMaxLeft = float(r.left());
    }
    if (r.top() < 0) {
        s.g.mainformmaxheight = float(r.height() + 2 * r.top());
        s.g.mainformmaxtop = 0;
    } else {
        s.g.mainformmaxheight = float(r.height());
        s.g.mainformmaxtop = float(r.top());
    }
}

// "main11": the download folders and their settings.
void prepareDownloads(StartRun& s)
{
    ensureFolder(s.g.DownloadPath);
    ensureFolder(s.g.DownloadDataPath);
    steps().writeDownloadSettings();
}

// "main13": the indicator catalogue.
void mapIndicators()
{
    steps().showStatusCaption(QStringLiteral("Mapping Indicators"));
    steps().Load_Ind_Info();
    steps().hideStatusCaption();
}

// "main14": the wizards' default options.
void initialiseWizardOptions()
{
    steps().WizardOptions_Initialize_Pred();
    steps().WizardOptions_Initialize_Trd();
    steps().WizardOptions_Initialize_Ind();
}

// "main15": the user's own indicators.
void loadCustomIndicators()
{
    steps().Load_Custom_Indicators();
    steps().hideStatusCaption();
}

// "main16": the point values; the splash window goes.
void loadPointValuesAndCloseSplash()
{
    steps().GlobalPointValues_Load();
    if (steps().splashVisible()) {
        steps().setMainformEnabled(true);
        steps().hideSplash();
    }
    steps().unloadSplash();
}

// "main20": the tutor, the real-time check and the videos menu, unless hidden.
void startTutorAndRealTime(StartRun& s)
{
    if (s.Hidden)
        return;
    if (steps().tutorMenuChecked()) {
        steps().setTutorMenuChecked(false);
        steps().Help_InteractiveTutor_Click();
    }
    steps().RealTimeCheck();
    steps().SetTutor(1);
    steps().setShowVideosChecked(steps().ShowVideosOnStartup() != 0);
}

// "main22": the first run opens the first example chart when the command line names nothing.
void chooseFirstRunChart(StartRun& s)
{
    if (s.FileName.isEmpty() && !s.g.ini_read_flag)
        s.FileName = s.g.AppPath + QStringLiteral("/charts/Example 1 - Colors and Simple Indicators.cht");
}

// The look-back of the requested ticker from the third line of its export file.
qint16 importLookback(StartRun& s)
{
    if (!steps().OmegaImportDependency(s.name, s.CurrentTicker))
        return 0;
    const QString path = omegaLookbackFile(s.CurrentTicker);
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text))
        err::raise(53, QStringLiteral("File not found: ") + platform::FileSys::fileName(path));
    QTextStream in(&f);
    QString line;
    for (int i = 0; i < 3; ++i) {
        if (in.atEnd())
            err::raise(62); // input past end of file
        line = in.readLine();
    }
    return lookbackFromLine(line);
}

// The TradeStation import request: the chart opened and the look-back answered through the
// link the request came from.
void answerImportRequest(StartRun& s)
{
    if (s.FileName.isEmpty())
        return;
    steps().setMakeFileNoWarning(true);
    bool opened = false;
    try {
        opened = steps().openChart(s.FileName, s.Symbol, !s.Hidden);
    } catch (...) {
        steps().setMakeFileNoWarning(false);
        throw;
    }
    steps().setMakeFileNoWarning(false);
    if (!opened)
        return;
    steps().addChartCount();
    if (!s.Hidden)
        steps().SetExampleHelp(s.FileName, false);
    const qint16 lookback = importLookback(s);
    if (s.tradeStation5)
        steps().KVXrdLookback32(lookback);
    else
        steps().oleSetLookback(lookback);
    steps().minimiseChart();
}

// The import request is done; the main window goes to the task bar.
void finishImportRequest(StartRun& s)
{
    DoEventsLog(QStringLiteral("Main5"));
    if (s.tradeStation5)
        steps().KVXrdImportDone32();
    else
        steps().oleImportDone();
    steps().minimiseMainform();
}

// A workspace or chart named on the command line.
void openCommandLineFile(StartRun& s)
{
    DoEventsLog(QStringLiteral("Main6"));
    const QString ext = s.FileName.right(4).toUpper();
    if (ext == QStringLiteral(".WRK"))
        steps().WorkSpaceOpen(s.FileName);
    else if (ext == QStringLiteral(".CHT"))
        openChartFile(s.FileName, s.Hidden);
}

// The autosave copies of a premature exit, each offered once.
void offerAutosaveCopies(StartRun& s)
{
    const QStringList copies = pendingAutosaveCopies(s.g.AppPath);
    if (copies.isEmpty() || s.g.DistributedGAClient)
        return;
    for (const QString& file : copies) {
        const int answer = ui::MsgBox(autosaveQuestion(file), ui::vbYesNo, s.g.MSGBOXTITLE);
        if (answer == ui::vbYes) {
            DoEventsLog(QStringLiteral("Main7"));
            openChartFile(file, s.Hidden);
        }
        platform::FileSys::setReadOnly(file, false);
    }
}

// "main23": the hourglass goes; the videos of the day when asked for.
void finishStart(StartRun& s)
{
    HourGlassEnd(s.savedPointer);
    if (steps().ShowVideosOnStartup() != 0)
        steps().VideoHelpOnStartup();
}

} // namespace

// Each step runs under the routine's error path (a failure goes to the central handler as a
// failure of QORTEX1.mssch; Retry runs the step again) with its marker on the error-title stack.
void mssch()
{
    CORV_PROC("QORTEX1", "mssch");
    StartRun s(startupGlobals());
    err::TitleScope marker(QStringLiteral("main"));
    auto at = [&](const char* m) { marker.set(QString::fromLatin1(m)); };

    step([&] { refuseSecondInstance(s); });
    if (s.ended)
        return;
    at("main2");
    step([&] { measureDesktop(s); });
    at("main3");
    step([&] { s.g.ini_read_flag = steps().INI_Read(); });
    at("main4");
    step([&] { recordProgramFolders(s); });
    at("main5");
    step([&] { checkSystemFolders(s); });
    if (s.ended)
        return;
    at("main6");
    step([&] { steps().SetupOmega(); });
    at("main7");
    step([&] { recordOsType(s); });
    at("main8");
    step([&] { readCommandLine(s); });
    at("main9");
    step([&] { loadMainWindow(); });
    at("main10");
    step([&] { showMainWindow(s); });
    at("main11");
    step([&] { prepareDownloads(s); });
    at("main12");
    step([&] { steps().readListSeparator(); });
    at("main13");
    step([&] { mapIndicators(); });
    at("main14");
    step([&] { initialiseWizardOptions(); });
    at("main15");
    step([&] { loadCustomIndicators(); });
    at("main16");
    step([&] { loadPointValuesAndCloseSplash(); });
    at("main17");
    at("main175");
    at("main18");
    step([&] { steps().SetDefaultFiles(); });
    step([&] { steps().setMainformEnabled(true); });
    at("main19");
    at("main20");
    step([&] { startTutorAndRealTime(s); });
    at("main21");
    at("main22");
    step([&] { chooseFirstRunChart(s); });
    if (s.g.TradeStationExport) {
        step([&] { answerImportRequest(s); });
        step([&] { finishImportRequest(s); });
    } else if (!s.FileName.isEmpty()) {
        step([&] { openCommandLineFile(s); });
    } else {
        step([&] { offerAutosaveCopies(s); });
    }
    at("main23");
    step([&] { finishStart(s); });
}

void MainEnd()
{
    CORV_PROC("QORTEX1", "MainEnd");
    err::guard([] {
        startupGlobals().MainFormUnloaded = true;
        steps().releaseTradeStationLinks();
        DoEventsLog(QStringLiteral("MainEnd1"));
        steps().releaseInstrumentCollections();
        DoEventsLog(QStringLiteral("MainEnd2"));
        steps().eraseInstrumentTable();
        DoEventsLog(QStringLiteral("MainEnd3"));
    });
    steps().endProgram();
}

} // namespace corv::QORTEX1
