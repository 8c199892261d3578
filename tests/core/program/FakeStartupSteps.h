#pragma once
// A recording stand-in for the start-up's outside steps: every call is logged as
// "<step>@<marker>", the marker being the top entry of the error-title stack.

#include "core/err/ErrorTitleStack.h"
#include "core/startup/StartupSteps.h"

#include <QStringList>

#include "../../support/TestSupport.h"

#include <ostream>

inline void PrintTo(const QStringList& l, std::ostream* os)
{
    *os << "{ ";
    for (const QString& s : l)
        *os << "\"" << s.toStdString() << "\" ";
    *os << '}';
}

namespace corv::test {

class FakeStartupSteps : public startup::StartupSteps {
public:
    QStringList log;
    // Answers.
    QString cmd;
    bool prevInstance = false;
    qint64 hwnd = 0;
    bool helperPresent = true;
    bool iniRead = true;
    int showVideos = 0;
    bool tutorChecked = false;
    bool chartOpens = true;
    bool dependency = false;
    bool splashShown = true;
    QStringList importInfo32;
    QStringList importInfoOle;
    QRectF mainRect{-60, -45, 15000, 11000};
    startup::OsVersion os;
    qint16 lastLookback = -1;
    bool ended = false;

    QString marker() const
    {
        const auto& g = ErrorMod::globals();
        if (g.ErrorTitleCount == 0)
            return {};
        QString t = g.ErrorTitleCollection[size_t(g.ErrorTitleCount)];
        return t.mid(12, t.size() - 13); // inside "Corvtrader [" .. "]"
    }
    void rec(const QString& what) { log << what + QLatin1Char('@') + marker(); }

    void showSplash() override { rec("showSplash"); splashShown = true; }
    bool splashVisible() override { return splashShown; }
    void hideSplash() override { rec("hideSplash"); splashShown = false; }
    void setSplashTopmost(bool t) override { rec(t ? "splashTopmost" : "splashNotTopmost"); }
    void unloadSplash() override { rec("unloadSplash"); splashShown = false; }
    QString commandLine() override { return cmd; }
    bool previousInstance() override { return prevInstance; }
    qint64 GetKVXrdhwnd32() override { return hwnd; }
    void CryptoSetup() override { rec("CryptoSetup"); }
    void quanetInit() override { rec("quanetInit"); }
    long GetSystemMetrics2(int metric, long fallback) override
    {
        switch (metric) {
        case 0: return 1024;
        case 1: return 768;
        case 76: return -1280;
        case 77: return 0;
        case 78: return 2304;
        case 79: return 1024;
        }
        return fallback;
    }
    startup::OsVersion osVersion() override { return os; }
    bool tradeStationHelperPresent(const QString&) override { rec("helperCheck"); return helperPresent; }
    QString GetOmegaExportFileName(const QString& name) override { rec("GetOmegaExportFileName:" + name); return name; }
    bool INI_Read() override { rec("INI_Read"); return iniRead; }
    void writeDownloadSettings() override { rec("writeDownloadSettings"); }
    void readListSeparator() override { rec("readListSeparator"); }
    void GlobalPointValues_Load() override { rec("GlobalPointValues_Load"); }
    int ShowVideosOnStartup() override { return showVideos; }
    void SetupOmega() override { rec("SetupOmega"); }
    QStringList OmegaImportInfo32() override { rec("OmegaImportInfo32"); return importInfo32; }
    QStringList oleImportInfo() override { rec("oleImportInfo"); return importInfoOle; }
    void KVXrdLookback32(qint16 v) override { rec(QStringLiteral("KVXrdLookback32:%1").arg(v)); lastLookback = v; }
    void oleSetLookback(qint16 v) override { rec(QStringLiteral("oleSetLookback:%1").arg(v)); lastLookback = v; }
    void KVXrdImportDone32() override { rec("KVXrdImportDone32"); }
    void oleImportDone() override { rec("oleImportDone"); }
    void setTradeStation5(bool v) override { rec(v ? "TradeStation5=True" : "TradeStation5=False"); }
    void loadMainform() override { rec("loadMainform"); }
    void setMainformEnabled(bool e) override { rec(e ? "enableMainform" : "disableMainform"); }
    void showMainform() override { rec("showMainform"); }
    QRectF mainformTwips() override { return mainRect; }
    void minimiseMainform() override { rec("minimiseMainform"); }
    void showStatusCaption(const QString& t) override { rec("caption:" + t); }
    void hideStatusCaption() override { rec("hideCaption"); }
    void addChartCount() override { rec("ChartCount+1"); }
    bool WorkSpaceOpen(const QString& f) override { rec("WorkSpaceOpen:" + f); return true; }
    void Load_Ind_Info() override { rec("Load_Ind_Info"); }
    void WizardOptions_Initialize_Pred() override { rec("WizardOptions_Initialize_Pred"); }
    void WizardOptions_Initialize_Trd() override { rec("WizardOptions_Initialize_Trd"); }
    void WizardOptions_Initialize_Ind() override { rec("WizardOptions_Initialize_Ind"); }
    void Load_Custom_Indicators() override { rec("Load_Custom_Indicators"); }
    void SetDefaultFiles() override { rec("SetDefaultFiles"); }
    void RealTimeCheck() override { rec("RealTimeCheck"); }
    bool tutorMenuChecked() override { return tutorChecked; }
    void setTutorMenuChecked(bool c) override { rec(c ? "tutorChecked" : "tutorUnchecked"); tutorChecked = c; }
    void Help_InteractiveTutor_Click() override { rec("Help_InteractiveTutor_Click"); tutorChecked = !tutorChecked; }
    void SetTutor(int topic) override { rec(QStringLiteral("SetTutor:%1").arg(topic)); }
    void setShowVideosChecked(bool c) override { rec(c ? "videosChecked" : "videosUnchecked"); }
    void VideoHelpOnStartup() override { rec("VideoHelpOnStartup"); }
    void SetExampleHelp(const QString& f, bool) override { rec("SetExampleHelp:" + f); }
    bool openChart(const QString& f, const QString& symbol, bool show) override
    {
        rec(QStringLiteral("openChart:%1|%2|%3").arg(f, symbol, show ? "show" : "hidden"));
        return chartOpens;
    }
    void setMakeFileNoWarning(bool on) override { rec(on ? "NoWarning=True" : "NoWarning=False"); }
    bool OmegaImportDependency(const QString& n, const QString& t) override { rec("OmegaImportDependency:" + n + "|" + t); return dependency; }
    void minimiseChart() override { rec("minimiseChart"); }
    void releaseTradeStationLinks() override { rec("releaseTradeStationLinks"); }
    void releaseInstrumentCollections() override { rec("releaseInstrumentCollections"); }
    void eraseInstrumentTable() override { rec("eraseInstrumentTable"); }
    void endProgram() override { rec("endProgram"); ended = true; }
};

} // namespace corv::test
