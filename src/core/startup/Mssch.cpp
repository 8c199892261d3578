#include "core/startup/Mssch.h"

#include "core/err/Error.h"
#include "core/err/ErrorReporter.h"
#include "core/err/ErrorTitleStack.h"
#include "core/err/Guard.h"
#include "core/err/ProcFrame.h"
#include "core/helpers/Progress.h"
#include "core/platform/FileSys.h"
#include "core/platform/Folders.h"
#include "core/rt/Clock.h"
#include "core/rt/Convert.h"
#include "core/startup/AppMod.h"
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

} // namespace

void mssch()
{
    CORV_PROC("QORTEX1", "mssch");
    StartupGlobals& g = startupGlobals();
    err::TitleScope marker(QStringLiteral("main"));
    auto set = [&](const char* m) { marker.set(QString::fromLatin1(m)); };

    bool ended = false;
    auto end = [&] {
        ended = true;
        steps().endProgram();
    };

    // main
    step([&] {
        steps().CryptoSetup();
        g.MSGBOXTITLE = QStringLiteral("Corvane Trader");
        ui::setProgramTitle(g.MSGBOXTITLE);
        g.ProgramStartTime = rt::Date() + rt::Time();
        if (steps().previousInstance() && steps().GetKVXrdhwnd32() != 0) {
            if (steps().splashVisible())
                steps().hideSplash();
            ui::MsgBox(kPreviousInstance, ui::vbExclamation, g.MSGBOXTITLE);
            end();
        }
    });
    if (ended)
        return;

    int16_t savedPointer = 0;
    set("main2");
    step([&] {
        steps().quanetInit();
        savedPointer = HourGlassBegin();
        const double tx = ui::twipsPerPixelX();
        const double ty = ui::twipsPerPixelY();
        const double screenW = steps().GetSystemMetrics2(0, 0);
        const double screenH = steps().GetSystemMetrics2(1, 0);
        g.DeskTopLeft = float(tx * steps().GetSystemMetrics2(76, 0));
        g.DeskTopTop = float(ty * steps().GetSystemMetrics2(77, 0));
        g.DeskTopWidth = float(tx * steps().GetSystemMetrics2(78, long(std::lround(screenW))));
        g.DeskTopHeight = float(ty * steps().GetSystemMetrics2(79, long(std::lround(screenH))));
    });

    set("main3");
    step([&] { g.ini_read_flag = steps().INI_Read(); });

    set("main4");
    step([&] {
        g.AppPath = appMod::dropTrailingSeparator(platform::Folders::AppPath());
        g.DownloadPath = g.AppPath + QLatin1Char('/') + QLatin1String(kDownloadFolder);
        g.DownloadDataPath = g.AppPath + QLatin1Char('/') + QLatin1String(kDownloadDataFolder);
    });

    set("main5");
    step([&] {
        g.windir = appMod::dropTrailingSeparator(platform::Folders::windir());
        g.winsys = appMod::dropTrailingSeparator(platform::Folders::winsys());
        if (!steps().tradeStationHelperPresent(g.winsys)) {
            ui::MsgBox(QStringLiteral("The Corvane Trader Setup program did not install the file "
                                      "omega16.exe to the directory '")
                           + g.winsys
                           + QStringLiteral("'.  Please uninstall and then reinstall Corvane Trader "
                                            "to fix this problem."),
                       ui::vbOKOnly);
            end();
        }
    });
    if (ended)
        return;

    set("main6");
    step([&] { steps().SetupOmega(); });

    set("main7");
    step([&] {
        const startup::OsVersion v = steps().osVersion();
        const QString t = osTypeOf(v.platformId, v.major, v.minor);
        if (!t.isEmpty())
            g.OSType = t;
    });

    set("main8");
    bool Hidden = false;
    bool tradeStation5 = false;
    QString FileName, Symbol, name, CurrentTicker;
    step([&] {
        Hidden = false;
        g.TradeStationExport = false;
        FileName.clear();
        QString cmd = steps().commandLine();
        if (!cmd.isEmpty()) {
            cmd = cleanCommandLine(cmd);
            if (g.DistributedGAClientHidden) {
                Hidden = true;
            } else if (cmd.contains(QStringLiteral("Setup"))) {
                g.TradeStationExport = true;
                Hidden = false;
                QStringList info;
                tradeStation5 = cmd.contains(QStringLiteral("32"));
                if (tradeStation5) {
                    steps().setTradeStation5(true);
                    info = steps().OmegaImportInfo32();
                    for (QString& s : info)
                        s = cleanImportText(s);
                } else {
                    steps().setTradeStation5(false);
                    info = steps().oleImportInfo();
                }
                while (info.size() < 4)
                    info << QString();
                FileName = info.at(0);
                Symbol = info.at(1);
                name = info.at(2);
                CurrentTicker = info.at(3);
            } else {
                FileName = cmd;
            }
            if (!FileName.isEmpty())
                FileName = steps().GetOmegaExportFileName(FileName);
        }
        DoEventsLog(QStringLiteral("Main3"));
        g.HelpFile = g.AppPath + QStringLiteral("/tutor.hlp");
    });

    set("main9");
    step([&] {
        steps().loadMainform();
        steps().setMainformEnabled(false);
    });

    set("main10");
    step([&] {
        if (!Hidden) {
            steps().setSplashTopmost(true);
            steps().showMainform();
            steps().setSplashTopmost(false);
            DoEventsLog(QStringLiteral("Main4"));
        }
        const QRectF r = steps().mainformTwips();
        if (r.left() < 0) {
            g.mainformmaxwidth = float(r.width() + 2 * r.left());
            g.MainFormMaxLeft = 0;
        } else {
            g.mainformmaxwidth = float(r.width());
            g.MainFormMaxLeft = float(r.left());
        }
        if (r.top() < 0) {
            g.mainformmaxheight = float(r.height() + 2 * r.top());
            g.mainformmaxtop = 0;
        } else {
            g.mainformmaxheight = float(r.height());
            g.mainformmaxtop = float(r.top());
        }
    });

    set("main11");
    step([&] {
        ensureFolder(g.DownloadPath);
        ensureFolder(g.DownloadDataPath);
        steps().writeDownloadSettings();
    });

    set("main12");
    step([&] { steps().readListSeparator(); });

    set("main13");
    step([&] {
        steps().showStatusCaption(QStringLiteral("Mapping Indicators"));
        steps().Load_Ind_Info();
        steps().hideStatusCaption();
    });

    set("main14");
    step([&] {
        steps().WizardOptions_Initialize_Pred();
        steps().WizardOptions_Initialize_Trd();
        steps().WizardOptions_Initialize_Ind();
    });

    set("main15");
    step([&] {
        steps().Load_Custom_Indicators();
        steps().hideStatusCaption();
    });

    set("main16");
    step([&] {
        steps().GlobalPointValues_Load();
        if (steps().splashVisible()) {
            steps().setMainformEnabled(true);
            steps().hideSplash();
        }
        steps().unloadSplash();
    });

    set("main17");
    set("main175");
    set("main18");
    step([&] { steps().SetDefaultFiles(); });
    step([&] { steps().setMainformEnabled(true); });

    set("main19");
    set("main20");
    step([&] {
        if (!Hidden) {
            if (steps().tutorMenuChecked()) {
                steps().setTutorMenuChecked(false);
                steps().Help_InteractiveTutor_Click();
            }
            steps().RealTimeCheck();
            steps().SetTutor(1);
            steps().setShowVideosChecked(steps().ShowVideosOnStartup() != 0);
        }
    });

    set("main21");
    set("main22");
    step([&] {
        if (FileName.isEmpty() && !g.ini_read_flag)
            FileName = g.AppPath + QStringLiteral("/charts/Example 1 - Colors and Simple Indicators.cht");
    });

    if (g.TradeStationExport) {
        // Answer the TradeStation import request.
        step([&] {
            if (FileName.isEmpty())
                return;
            steps().setMakeFileNoWarning(true);
            bool opened = false;
            try {
                opened = steps().openChart(FileName, Symbol, !Hidden);
            } catch (...) {
                steps().setMakeFileNoWarning(false);
                throw;
            }
            steps().setMakeFileNoWarning(false);
            if (!opened)
                return;
            steps().addChartCount();
            if (!Hidden)
                steps().SetExampleHelp(FileName, false);
            qint16 lookback = 0;
            if (steps().OmegaImportDependency(name, CurrentTicker)) {
                const QString ticker = exportTickerName(CurrentTicker).trimmed();
                const QString path = platform::FileSys::findCaseInsensitive(
                    g.AppPath + QStringLiteral("/Omega/") + ticker + QStringLiteral(".CSV"));
                QFile f(path);
                if (path.isEmpty() || !f.open(QIODevice::ReadOnly | QIODevice::Text))
                    err::raise(53, QStringLiteral("File not found: ") + ticker + QStringLiteral(".CSV"));
                QTextStream in(&f);
                QString line;
                for (int i = 0; i < 3; ++i) {
                    if (in.atEnd())
                        err::raise(62); // input past end of file
                    line = in.readLine();
                }
                lookback = lookbackFromLine(line);
            }
            // The answer goes back through the link the request came from.
            if (tradeStation5)
                steps().KVXrdLookback32(lookback);
            else
                steps().oleSetLookback(lookback);
            steps().minimiseChart();
        });
        step([&] {
            DoEventsLog(QStringLiteral("Main5"));
            if (tradeStation5)
                steps().KVXrdImportDone32();
            else
                steps().oleImportDone();
            steps().minimiseMainform();
        });
    } else if (!FileName.isEmpty()) {
        step([&] {
            DoEventsLog(QStringLiteral("Main6"));
            const QString ext = FileName.right(4).toUpper();
            if (ext == QStringLiteral(".WRK"))
                steps().WorkSpaceOpen(FileName);
            else if (ext == QStringLiteral(".CHT"))
                openChartFile(FileName, Hidden);
        });
    } else {
        step([&] {
            const QStringList copies = pendingAutosaveCopies(g.AppPath);
            if (copies.isEmpty() || g.DistributedGAClient)
                return;
            for (const QString& file : copies) {
                const int answer = ui::MsgBox(autosaveQuestion(file),
                                              ui::vbYesNo, g.MSGBOXTITLE);
                if (answer == ui::vbYes) {
                    DoEventsLog(QStringLiteral("Main7"));
                    openChartFile(file, Hidden);
                }
                platform::FileSys::setReadOnly(file, false);
            }
        });
    }

    set("main23");
    step([&] {
        HourGlassEnd(savedPointer);
        if (steps().ShowVideosOnStartup() != 0)
            steps().VideoHelpOnStartup();
    });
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
