#include "core/settings/MainSettings.h"

#include "core/err/Guard.h"
#include "core/err/ProcFrame.h"
#include "core/helpers/Globals.h"
#include "core/platform/FileSys.h"
#include "core/platform/Folders.h"
#include "core/platform/Profile.h"
#include "core/rt/Clock.h"
#include "core/rt/Convert.h"
#include "core/settings/AddOnTemplateSettings.h"
#include "core/settings/LayoutSettings.h"
#include "core/settings/ProgramSection.h"
#include "core/settings/SettingsLinks.h"
#include "core/settings/SettingsSections.h"
#include "core/settings/SettingsText.h"
#include "core/settings/DirectoryList.h"
#include "core/settings/OrderSettings.h"
#include "core/settings/RealTimeSettings.h"

namespace corv::QORTEX1 {

namespace {

using namespace settings;

const QString kSection = QString::fromLatin1(kProgramSection);

// The program's video folder: "\Video", then "\Videos" (the second wins) when it holds a program.
void findProgramVideos()
{
    Globals& g = globals();
    const QString app = platform::Folders::AppPath();
    for (const char* sub : {"/Video", "/Videos"}) {
        err::ignoreErrors([&] {
            const QString folder = app + QString::fromLatin1(sub);
            if (!platform::FileSys::list(folder + QStringLiteral("/*.exe")).isEmpty())
                g.VideoPath2 = folder;
        });
    }
}

void readInstallRecord()
{
    const QString rec = QString::fromLatin1(kInstallRecord);
    QString from = readKey(kSection, QStringLiteral("InstalledFrom"), QString(), rec);
    if (from.endsWith(QLatin1Char('\\')) || from.endsWith(QLatin1Char('/')))
        from.chop(1);
    FileModule::directoryGlobals().installedfrompath = from;

    QString video = readKey(kSection, QStringLiteral("VideoPath"), QString(), rec);
    if (video.endsWith(QLatin1Char('\\')) || video.endsWith(QLatin1Char('/')))
        video += QStringLiteral("Video");
    else if (!video.isEmpty())
        video += QStringLiteral("\\Video");
    globals().VideoPath = video;
}

} // namespace

void settingsDefaults()
{
    Globals& g = globals();
    OrderModule::SettingsGlobals& o = OrderModule::settingsGlobals();
    RealTime::SettingsGlobals& rtg = RealTime::settingsGlobals();
    g.InterActiveTutor = 1;
    g.ShowVideoofDayFlag = 1;
    g.ShowVideosOnStartup = 1;
    g.VideoofDay = 0;
    g.VideoPath.clear();
    g.VideoPath2.clear();
    for (QString& r : g.recentfile)
        r.clear();
    const QSizeF screen = settingsLinks().screenTwips();
    g.WindowLeft = 0;
    g.WindowTop = 0;
    g.WindowHeight = rt::CLng(screen.height() * 0.95);
    g.WindowWidth = rt::CLng(screen.width());
    g.WindowMinMaxState = 2;
    g.DefaultBackColor = 0;
    g.DefaultForeColor = 15132390;
    g.DefaultGridColor = 8421504;
    g.DefaultPriceColor = 65280;
    g.DefaultVolumeColor = 192;
    g.DefaultXaxisGridFlag = true;
    g.DefaultYaxisGridFlag = true;
    g.DefaultIncreaseColor = 16711680;
    g.DefaultDecreaseColor = 255;
    g.DefaultUpperRangeColor = 12582912;
    g.DefaultLowerRangeColor = 192;
    g.DefaultIncreaseDecreaseGradientFlag = true;
    g.DefaultIncreaseDecreaseGradientBars = 14;
    g.DefaultUpperLowerGradientFlag = true;
    g.DefaultupperlowerGradientBars = 14;
    o.PopupMsgFlag = true;
    o.PlaySoundFlag = true;
    o.SoundFile = QStringLiteral("BONK.WAV");
    g.AllowTickbyTick = true;
    g.LimitNeedsTickBelow = true;
    // Saved placements: none, except the sizes of the prediction and trading wizards.
    for (const WindowStateKey& k : windowStateKeys())
        g.*(k.member) = DialogPosition{};
    g.WizPred = DialogPosition{0, 0, 13590, 6045};
    g.WizTrd = DialogPosition{0, 0, 8610, 5655};
    // Column lists: no saved widths; wizard complexities 0.
    for (const ColumnListKey& k : columnListKeys())
        g.*(k.count) = 0;
    Qortex2::globals().TradingWizardDefaultComplexity = 0;
    Qortex2::globals().PredictionWizardDefaultComplexity = 0;
    Qortex2::globals().IndicatorWizardDefaultComplexity = 0;
    rtg.RTAutoReconnect = true;
    rtg.RTUseTS2000IniFlag = false;
    g.RetrainSensitivity = 2;
    g.AutoSaveMode = 1;
    rtg.eSignalTimeOut = 30;
    g.PaperTradingMethod = 2;
    setDefaultDateTables(rt::Date());
    g.InsertPredictionSignal = -1;
    g.ListWalkforwards = 0;
    g.ListBothPredictionSeries = 1;
    g.RoundingFlag = false;
    g.HideOutOfSampleDateInterface = true;
    o.ITLogLevel = 1;
    addOnTemplateSettings().GlobalAddOnTemplatePassword = QString::fromLatin1(kDefaultAddOnTemplatePassword);
}

bool INI_Read()
{
    CORV_PROC("QORTEX1", "INI_Read");
    settingsDefaults();
    readInstallRecord();
    findProgramVideos();

    const QString file = mainSettingsFile();
    const QString tutor = readKey(kSection, QStringLiteral("InterActiveTutor"), QString(), file);
    if (tutor.isEmpty())
        return false; // first run: nothing else of the main settings file is read

    readProgramSection(file, tutor);
    readMainWindowKeys(file);
    readWindowStates(file);
    readOptionSections(file);
    readWizardDefaults(file);
    return true;
}

void INI_Write()
{
    CORV_PROC("QORTEX1", "INI_Write");
    settingsLinks().BinSave_Categories();
    platform::Profile::Batch batch;
    writeKey(kSection, QStringLiteral("Directory"), platform::Folders::AppPath(), QString::fromLatin1(kInstallRecord));
    const QString file = mainSettingsFile();
    writeAdvancedOptions(file);
    writeProgramSection(file);
    writeMainWindowKeys(file);
    writeWindowStates(file);
    writeOptionSections(file);
    writeWizardDefaults(file);
    batch.flush();
}

} // namespace corv::QORTEX1
