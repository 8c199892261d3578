#pragma once
// The start-up's steps as the main program carries them out: the splash window, the main
// window, the catalogues and tables, the settings hooks and the TradeStation stand-in.

#include "core/startup/StartupSteps.h"

#include <QLockFile>
#include <QPointer>

#include <memory>

namespace corv {

class Mainform;
class Titlefrm;

class AppStartupSteps : public startup::StartupSteps {
public:
    AppStartupSteps();
    ~AppStartupSteps() override;

    Mainform* mainform() const { return main_.get(); }

    void showSplash() override;
    bool splashVisible() override;
    void hideSplash() override;
    void setSplashTopmost(bool topmost) override;
    void unloadSplash() override;

    QString commandLine() override;
    bool previousInstance() override;
    qint64 GetKVXrdhwnd32() override;
    void CryptoSetup() override;
    void quanetInit() override;
    long GetSystemMetrics2(int metric, long fallback) override;
    startup::OsVersion osVersion() override;
    bool tradeStationHelperPresent(const QString& winsys) override;
    QString GetOmegaExportFileName(const QString& name) override;

    bool INI_Read() override;
    void writeDownloadSettings() override;
    void readListSeparator() override;
    void GlobalPointValues_Load() override;
    int ShowVideosOnStartup() override;

    void SetupOmega() override;
    QStringList OmegaImportInfo32() override;
    QStringList oleImportInfo() override;
    void KVXrdLookback32(qint16 lookback) override;
    void oleSetLookback(qint16 lookback) override;
    void KVXrdImportDone32() override;
    void oleImportDone() override;
    void setTradeStation5(bool value) override;

    void loadMainform() override;
    void setMainformEnabled(bool enabled) override;
    void showMainform() override;
    QRectF mainformTwips() override;
    void minimiseMainform() override;
    void showStatusCaption(const QString& text) override;
    void hideStatusCaption() override;
    void addChartCount() override;
    bool WorkSpaceOpen(const QString& file) override;

    void Load_Ind_Info() override;
    void WizardOptions_Initialize_Pred() override;
    void WizardOptions_Initialize_Trd() override;
    void WizardOptions_Initialize_Ind() override;
    void Load_Custom_Indicators() override;
    void SetDefaultFiles() override;
    void RealTimeCheck() override;

    bool tutorMenuChecked() override;
    void setTutorMenuChecked(bool checked) override;
    void Help_InteractiveTutor_Click() override;
    void SetTutor(int topic) override;
    void setShowVideosChecked(bool checked) override;
    void VideoHelpOnStartup() override;
    void SetExampleHelp(const QString& file, bool secondary) override;

    bool openChart(const QString& file, const QString& symbol, bool show) override;
    void setMakeFileNoWarning(bool on) override;
    bool OmegaImportDependency(const QString& name, const QString& ticker) override;
    void minimiseChart() override;

    void releaseTradeStationLinks() override;
    void releaseInstrumentCollections() override;
    void eraseInstrumentTable() override;
    void endProgram() override;

private:
    Mainform& main();

    std::unique_ptr<Titlefrm> splash_;
    std::unique_ptr<Mainform> main_;
    std::unique_ptr<QLockFile> instanceLock_;
    // Held from the main window's load to the end of the program: the mark by which a second
    // start sees a running main program (the registered command window of the link library).
    std::unique_ptr<QLockFile> mainWindowLock_;
};

} // namespace corv
