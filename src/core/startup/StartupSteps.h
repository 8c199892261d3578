#pragma once
// What the start-up routine asks of the rest of the program.
//
// The start-up (appMod::Main, QORTEX1::mssch, QORTEX1::MainEnd) runs its steps in a fixed order
// and reaches every other subsystem through this one interface: the main program installs the
// real implementation (wired to the main window, the catalogues, the settings files and the
// TradeStation stand-in), tests install a recording one. Install it with
// `AppContext::current().setService<startup::StartupSteps>(...)`.

#include <QRectF>
#include <QString>
#include <QStringList>

namespace corv::startup {

struct OsVersion {
    int platformId = 2; // 1 Windows 9x family, 2 NT family
    int major = 10;
    int minor = 0;
};

class StartupSteps {
public:
    virtual ~StartupSteps() = default;

    // --- splash window
    virtual void showSplash() = 0;                 // loads and shows it without waiting
    virtual bool splashVisible() = 0;
    virtual void hideSplash() = 0;
    virtual void setSplashTopmost(bool topmost) = 0;
    virtual void unloadSplash() = 0;

    // --- program environment
    virtual QString commandLine() = 0;
    virtual bool previousInstance() = 0;           // another instance of the program runs
    virtual qint64 GetKVXrdhwnd32() = 0;           // registered command window, 0 when none
    virtual void CryptoSetup() = 0;
    virtual void quanetInit() = 0;                 // outside network engine
    virtual long GetSystemMetrics2(int metric, long fallback) = 0;
    virtual OsVersion osVersion() = 0;
    // The TradeStation helper file omega16.exe in the system folder.
    virtual bool tradeStationHelperPresent(const QString& winsys) = 0;
    virtual QString GetOmegaExportFileName(const QString& name) = 0;

    // --- settings files
    virtual bool INI_Read() = 0;
    virtual void writeDownloadSettings() = 0;
    virtual void readListSeparator() = 0;
    virtual void GlobalPointValues_Load() = 0;
    virtual int ShowVideosOnStartup() = 0;

    // --- TradeStation link
    virtual void SetupOmega() = 0;
    // The four texts of a pending import request (file name, symbol, data name, ticker).
    virtual QStringList OmegaImportInfo32() = 0;   // through kvx-ro32, raw 120-character buffers
    virtual QStringList oleImportInfo() = 0;       // through the OLE link object
    virtual void KVXrdLookback32(qint16 lookback) = 0;
    virtual void oleSetLookback(qint16 lookback) = 0;
    virtual void KVXrdImportDone32() = 0;
    virtual void oleImportDone() = 0;
    virtual void setTradeStation5(bool value) = 0;

    // --- main window
    virtual void loadMainform() = 0;
    virtual void setMainformEnabled(bool enabled) = 0;
    virtual void showMainform() = 0;
    virtual QRectF mainformTwips() = 0;            // Left, Top, Width, Height
    virtual void minimiseMainform() = 0;
    virtual void showStatusCaption(const QString& text) = 0;
    virtual void hideStatusCaption() = 0;
    virtual void addChartCount() = 0;
    virtual bool WorkSpaceOpen(const QString& file) = 0;

    // --- catalogues and tables
    virtual void Load_Ind_Info() = 0;
    virtual void WizardOptions_Initialize_Pred() = 0;
    virtual void WizardOptions_Initialize_Trd() = 0;
    virtual void WizardOptions_Initialize_Ind() = 0;
    virtual void Load_Custom_Indicators() = 0;
    virtual void SetDefaultFiles() = 0;
    virtual void RealTimeCheck() = 0;

    // --- tutor and help
    virtual bool tutorMenuChecked() = 0;
    virtual void setTutorMenuChecked(bool checked) = 0;
    virtual void Help_InteractiveTutor_Click() = 0;
    virtual void SetTutor(int topic) = 0;          // for the main window, not on top, not forced
    virtual void setShowVideosChecked(bool checked) = 0;
    virtual void VideoHelpOnStartup() = 0;
    virtual void SetExampleHelp(const QString& file, bool secondary) = 0;

    // --- charts
    // Creates a chart window and opens the file in it (Graph_Window.FileOpen with the given
    // target symbol and show flag, not exporting, no template); true when the chart opened.
    virtual bool openChart(const QString& file, const QString& symbol, bool show) = 0;
    virtual void setMakeFileNoWarning(bool on) = 0;
    virtual bool OmegaImportDependency(const QString& name, const QString& ticker) = 0;
    virtual void minimiseChart() = 0;              // the chart window opened last

    // --- shutdown
    virtual void releaseTradeStationLinks() = 0;
    virtual void releaseInstrumentCollections() = 0;
    virtual void eraseInstrumentTable() = 0;

    // Ends the program at once (no further window events).
    virtual void endProgram() = 0;
};

// The installed steps; error 91 when none is installed.
StartupSteps& steps();

} // namespace corv::startup
