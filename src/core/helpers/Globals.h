#pragma once
// Program-wide state of the central modules QORTEX1 and Qortex2.
//
// One shared instance per AppContext: `AppContext::current().state<QORTEX1::Globals>()` (or the
// shorthand QORTEX1::globals()). Everything starts at zero, false, empty or nothing; the settings
// reader assigns its defaults at start-up (they are not applied here). Used by the user-interface
// thread only, without locks.
//
// Geometry is in twips. Booleans are bool. "Object" variables whose class belongs to another part
// of the program are kept as QPointer<QObject> (windows) or shared_ptr<void> (other objects);
// their owners cast them back.
//
// Some variables of the two modules live with the code that owns them, so that every reader sees
// one instance:
// - LastDoEventsTime is ui::PumpState::LastDoEventsTime (core/ui/Pump.h); the mouse pointer is
//   ui::mousePointer() (core/ui/Cursor.h);
// - AppPath, windir and winsys are platform::Folders::AppPath(), windir() and winsys();
// - the values the start-up routine writes (MSGBOXTITLE, ProgramStartTime, ini_read_flag,
//   DeskTopLeft .. DeskTopHeight, DownloadPath, DownloadDataPath, OSType, TradeStationExport,
//   MainFormMaxLeft .. mainformmaxheight, DistributedGAClient, DistributedGAClientHidden,
//   MainFormUnloaded) are QORTEX1::startupGlobals(), and Qortex2's GlobalReleaseLabel is
//   Qortex2::GlobalReleaseLabel() (core/startup/StartupState.h).

#include "core/helpers/CatalogueTables.h"
#include "core/rt/KeyedList.h"
#include "core/rt/Variant.h"

#include <QObject>
#include <QPointer>
#include <QString>

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

namespace corv::QORTEX1 {

// A remembered dialog position: left and top relative to the main window (the alerts window:
// absolute), width and height; a width or height of 0 means none.
struct DialogPosition {
    float left = 0;
    float top = 0;
    float width = 0;
    float height = 0;
    bool operator==(const DialogPosition&) const = default;
};

// Per-frequency tables indexed by the frequency number 1 .. 27 (index 0 unused).
inline constexpr int kFrequencyIndexCount = 28;

struct Globals : IndicatorTable, CategoryTable {
    // --- Start-up, loading and shutdown ---
    bool MainformLoadedFlag = false;
    int32_t WindowLeft = 0;
    int32_t WindowTop = 0;
    int32_t WindowHeight = 0;
    int32_t WindowWidth = 0;
    int16_t WindowMinMaxState = 0;
    bool FormUnloadingFlag = false;
    bool CloseAllFlag = false;
    bool AlertFormLoaded = false;
    int16_t lastwindowstate = 0;
    int16_t pretutorwindowstate = 0;
    float pretutorleft = 0;
    float pretutortop = 0;
    float pretutorwidth = 0;
    float pretutorheight = 0;
    QString project_name;
    std::array<QString, 4> recentfile; // newest first
    QString ListSeparator;

    // --- Folders and titles ---
    QString UMDSPath;
    QString LastPath;
    QString VideoPath;
    QString VideoPath2;

    // --- Remembered dialog positions (section "WindowStates"; see windowStateKeys()) ---
    DialogPosition DirList;
    DialogPosition DownloadForm;
    DialogPosition ConfigureForm;
    DialogPosition HideDataForm;
    DialogPosition ParameterForm1;
    DialogPosition ParameterForm2;
    DialogPosition ParameterForm3;
    DialogPosition ParameterForm4;
    DialogPosition PredStatsForm;
    DialogPosition TradingStatsForm;
    DialogPosition WizChart;
    DialogPosition WizData;
    DialogPosition WizDwnld;
    DialogPosition WizExport;
    DialogPosition WizInd;
    DialogPosition WizPred;
    DialogPosition WizTrd;
    DialogPosition ModifyData;
    DialogPosition WizAlert;
    DialogPosition DataWindow;
    DialogPosition AlertWindow;
    DialogPosition WizTemp;
    DialogPosition Tutor;

    // --- Nodes being created or loaded, rounding, restore state ---
    double NewIndicatorfrequency = 0;
    bool NewIndicatorAfterHoursFlag = false;
    bool RoundingFlag = false;
    bool GlobalCantRestore = false;

    // --- Chart cursor ---
    int16_t Cursor_Mode = 0;
    int16_t OldCursor_Mode = 0;
    bool DataWindow_Mode = false;
    int32_t DrawingStyle = 0;
    QPointer<QObject> CurrentChart;

    // --- Message pump and chart-page bookkeeping ---
    int32_t LastChartPageError_RefreshId = 0;
    int32_t refreshnumberchartpages = 0;
    bool ManualRecalcFlag = false;
    // True only while the chart pop-up's Recalculate Chart runs a chart's full refresh.
    bool GlobalRecalculateFlag = false;
    int16_t NoChartUpdateOption = 0;
    int32_t FileCollectIDCount = 0;
    bool FileCollect_RealTime_FileObjs_Flag = false;
    std::shared_ptr<rt::Collection> FileCollect_RealTime_FileObjs;
    std::shared_ptr<rt::Collection> CDROMTickers;
    std::shared_ptr<rt::Collection> CDROMCategory;

    // --- Real-time server ---
    int16_t RealTimeServer = 0; // 2 QuoteCom, 4 TradeStation, 5 M3, 6 feed hub, 7 eSignal
    QString RealTimeServerName;
    QString RealTimeServer_Markets;
    int16_t RealTimeServer_EndofDayFlag = 0;
    QPointer<QObject> RTLink;
    bool RTLinkLoaded = false;
    bool AllowTickbyTick = false;
    std::shared_ptr<void> omega32class;
    std::shared_ptr<void> omega32obj;
    int16_t TempMaxCorrectFile = 0;

    // --- Options from the settings file ---
    bool AllowCCMObjective = false;
    bool AllowIntegratedTrading = false;
    int32_t PaperTradingMethod = 0;
    bool LimitNeedsTickBelow = false;
    int32_t GlobalUnloadCustomDLLs = 0;
    bool GlobalShowExcelIndicators = false;
    bool OptimizationOutputFileFlag = false;
    int16_t AutoSaveMode = 0;
    int16_t RetrainSensitivity = 0;
    int16_t InsertPredictionSignal = 0; // flag: -1 on, 0 off
    int16_t ListWalkforwards = 0;
    int16_t ListBothPredictionSeries = 0;
    bool HideOutOfSampleDateInterface = false;
    bool DataAppendFlag = false;
    bool IndicatorLeadofOpenFlag = false;
    bool TradingStrategyLeadofOpenFlag = false;
    int16_t OptimizeChoice = 0;
    int16_t InterActiveTutor = 0;
    int16_t ShowVideoofDayFlag = 0;
    int16_t ShowVideosOnStartup = 0;
    int16_t VideoofDay = 0;

    // --- Chart defaults ---
    int32_t DefaultForeColor = 0;
    int32_t DefaultBackColor = 0;
    int32_t DefaultGridColor = 0;
    int32_t DefaultIncreaseColor = 0;
    int32_t DefaultDecreaseColor = 0;
    int32_t DefaultUpperRangeColor = 0;
    int32_t DefaultLowerRangeColor = 0;
    int32_t DefaultPriceColor = 0;
    int32_t DefaultVolumeColor = 0;
    bool DefaultIncreaseDecreaseGradientFlag = false;
    bool DefaultUpperLowerGradientFlag = false;
    int32_t DefaultIncreaseDecreaseGradientBars = 0;
    int32_t DefaultupperlowerGradientBars = 0;
    bool DefaultXaxisGridFlag = false;
    bool DefaultYaxisGridFlag = false;
    std::array<double, kFrequencyIndexCount> DefaultFirstDateLoaded{};
    std::array<double, kFrequencyIndexCount> DefaultFirstDateDisplayed{};
    std::array<double, kFrequencyIndexCount> DefaultLastDateLoaded{};
    std::array<double, kFrequencyIndexCount> DefaultLastDateDisplayed{};
    std::array<int16_t, kFrequencyIndexCount> DefaultFirstDateLoadedFlag{};
    std::array<int16_t, kFrequencyIndexCount> DefaultFirstDateDisplayedFlag{};
    std::array<int16_t, kFrequencyIndexCount> DefaultLastDateLoadedFlag{};
    std::array<int16_t, kFrequencyIndexCount> DefaultLastDateDisplayedFlag{};

    // --- List columns (widths at positions 1 .. count; element 0 unused) ---
    std::vector<int32_t> WizTrdColumnWidths;
    int32_t WizTrdNumColumns = 0;
    std::vector<int32_t> WizPredColumnWidths;
    int32_t WizPredNumColumns = 0;
    std::vector<int32_t> AlertListColumnWidths;
    int32_t AlertListNumColumns = 0;
    std::vector<int32_t> PositionsListColumnWidths;
    int32_t PositionsListNumColumns = 0;
    std::vector<int32_t> OpenOrdersListColumnWidths;
    int32_t OpenOrdersListNumColumns = 0;
    std::vector<int32_t> FilledOrdersListColumnWidths;
    int32_t FilledOrdersListNumColumns = 0;
    std::vector<int32_t> CanceledOrdersListColumnWidths;
    int32_t CanceledOrdersListNumColumns = 0;
    std::vector<int32_t> AllOrdersListColumnWidths;
    int32_t AllOrdersListNumColumns = 0;

    // --- Indicator catalogue: the columns of IndicatorTable (per indicator 0 .. number_indicators;
    // parameters 0 .. 13 of an indicator as param_xxx[indicator][parameter]) and of
    // CategoryTable (categories at positions 1 .. number_categories), inherited ---
    static constexpr int kParamsPerIndicator = kParamPositions;
    // Parameter types at positions 1 .. number_types (element 0 unused).
    int16_t number_types = 0;
    std::vector<QString> type_text;
    std::vector<QString> type_text2;
    std::vector<int16_t> type_code;

    // --- Custom indicators and templates ---
    std::shared_ptr<rt::Collection> GlobalSaveInd;
    std::shared_ptr<rt::Collection> GlobalNotSave;
    bool GlobalSaveIndFlag = false;
    std::shared_ptr<rt::Collection> GlobalDLLCantLoadList;
    int32_t MaxIndIndex = 0;
    bool IndicatorObjectSaveAsTemplateFlag = false;
    int32_t GlobalIndicatorRestoreLevel = 0;
    QString GlobalIndicatorRestoreMsgTxt1;
    QString GlobalIndicatorRestoreMsgTxt2;
    // Set while a chart loads when one of its custom indicators took the record of a template
    // restored before; the command that opened the chart refreshes its names and clears it.
    bool GlobalIndicatorRestoredFlag = false;
    bool TradeObjectPropertyLetFlag = false;
    static constexpr int kCryptoKeyCount = 83;
    std::array<int32_t, kCryptoKeyCount> CryptoRndNums{}; // positions 0 .. 82
    int32_t CryptoRndNumIndex = 0;

    // --- Point values (positions 1 .. NumGlobalPointValuesAllocated; element 0 unused) ---
    int32_t NumGlobalPointValues = 0;
    int32_t NumGlobalPointValuesAllocated = 0;
    std::vector<QString> GlobalPointValueTickers;
    std::vector<float> GlobalPointValues;
    float GlobalOldPointValue = 0;

    // --- Retraining causes ---
    bool StockSplitRetrainFlag = false;
    bool TradePositionRetrainFlag = false;
    bool LessDataRetrainFlag = false;
    bool CheckSumRetrainFlag = false;
    bool SkipPredRetrainFlag = false;

    // --- Operating-system version record, filled once at start-up ---
    struct OSVersionInfo {
        int32_t dwOSVersionInfoSize = 0;
        int32_t dwMajorVersion = 0;
        int32_t dwMinorVersion = 0;
        int32_t dwBuildNumber = 0;
        int32_t dwPlatformId = 0;
        QString szCSDVersion; // 128 characters
    };
    OSVersionInfo OSInfo;
};

// The module's state in the current AppContext.
Globals& globals();

// One remembered dialog position with its key in section "WindowStates" of kvxparam.ini.
struct WindowStateKey {
    const char* key;                 // settings key, as written ("WizardInterFaceOptionsForm")
    DialogPosition Globals::*member; // the quadruple it fills
};

// The keys of section "WindowStates" that hold remembered positions, in settings order.
const std::vector<WindowStateKey>& windowStateKeys();

// The settings text of a position: the four numbers joined by ";" ("300;200;4800;3600").
QString positionText(const DialogPosition& pos);

} // namespace corv::QORTEX1

namespace corv::Qortex2 {

struct Globals {
    // --- Chart state ---
    bool FileSave_SaveDataValuesFlag = false;
    bool GlobalChartPageClusterChangedFlag = false;
    QString CurrentTicker;
    double CheckFirstDateLoaded = 0;
    double CheckFirstDateDisplayed = 0;
    double CheckLastDateLoaded = 0;
    double CheckLastDateDisplayed = 0;
    // Blank-separated ticker lists.
    QString DataNotBacktoFirstDateLoadedTickers;
    QString DataNotUptoLastDateLoadedTickers;
    QString DataNotPastFirstDateLoadedTickers;
    QString DataNotBeforeLastDateLoadedTickers;
    QString DataNotBacktoFirstDateDisplayedTickers;
    QString DataNotUptoLastDateDisplayedTickers;
    QString DataNotPastFirstDateDisplayedTickers;
    QString DataNotBeforeLastDateDisplayedTickers;
    QPointer<QObject> Alertform;
    int32_t defWindowProc = 0;

    // --- Templates and retraining ---
    bool ChartTemplateFlag = false;
    bool FrequencyChangeRetrainFlag = false;
    bool FrequencyChangeReoptimizeFlag = false;

    // --- Wizard options ---
    int16_t TradingWizardDefaultComplexity = 0;
    int16_t PredictionWizardDefaultComplexity = 0;
    int16_t IndicatorWizardDefaultComplexity = 0;
    std::shared_ptr<rt::Collection> TrdDefaultOptionValues;
    std::shared_ptr<rt::Collection> TrdDefaultOptionNames;
    std::shared_ptr<rt::Collection> TrdOptionCategoryNames;
    std::shared_ptr<rt::Collection> TrdOptionCategoryExpanded;
    std::shared_ptr<rt::Collection> TrdOptionNames;
    std::shared_ptr<rt::Collection> TrdOptionCategory;
    std::shared_ptr<rt::Collection> TrdOptionVersion;
    std::shared_ptr<rt::Collection> TrdResetOptionValues;
    std::shared_ptr<rt::Collection> PredDefaultOptionValues;
    std::shared_ptr<rt::Collection> PredDefaultOptionNames;
    std::shared_ptr<rt::Collection> PredOptionCategoryNames;
    std::shared_ptr<rt::Collection> PredOptionCategoryExpanded;
    std::shared_ptr<rt::Collection> PredOptionNames;
    std::shared_ptr<rt::Collection> PredOptionCategory;
    std::shared_ptr<rt::Collection> PredOptionVersion;
    std::shared_ptr<rt::Collection> PredResetOptionValues;
    std::shared_ptr<rt::Collection> IndDefaultOptionValues;
    std::shared_ptr<rt::Collection> IndDefaultOptionNames;
    std::shared_ptr<rt::Collection> IndOptionCategoryNames;
    std::shared_ptr<rt::Collection> IndOptionCategoryExpanded;
    std::shared_ptr<rt::Collection> IndOptionNames;
    std::shared_ptr<rt::Collection> IndOptionCategory;
    std::shared_ptr<rt::Collection> IndOptionVersion;
    std::shared_ptr<rt::Collection> IndResetOptionValues;
};

// The module's state in the current AppContext.
Globals& globals();

} // namespace corv::Qortex2
