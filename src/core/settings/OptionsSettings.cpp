#include "core/settings/OptionsSettings.h"

#include "core/err/ErrorTitleStack.h"
#include "core/helpers/Globals.h"
#include "core/rt/Convert.h"
#include "core/settings/AddOnTemplateSettings.h"
#include "core/settings/RegistryHelpers.h"
#include "core/settings/SettingsSections.h"
#include "core/settings/SettingsText.h"
#include "core/settings/MetastockSettings.h"
#include "core/settings/OrderSettings.h"
#include "core/settings/RealTimeSettings.h"

namespace corv::QORTEX1 {

namespace options {

bool trueSets(const QString& text, bool current)
{
    return text.toUpper() == QLatin1String("TRUE") ? true : current;
}

bool trueOrElse(const QString& text)
{
    return text.toUpper() == QLatin1String("TRUE");
}

bool falseOrElse(const QString& text)
{
    return text.toUpper() != QLatin1String("FALSE");
}

bool exactWords(const QString& text, bool current)
{
    if (text == QLatin1String("True"))
        return true;
    if (text == QLatin1String("False"))
        return false;
    return current;
}

} // namespace options

namespace settings {

namespace {

const QString kOptions = QStringLiteral("Options");
const QString kQuoteCom = QStringLiteral("QuoteCom");
const QString kM3 = QStringLiteral("M3");
const QString kOmega = QStringLiteral("Omega Options");
const QString kAdvanced = QStringLiteral("Advanced Options");

QString rd(const QString& section, const char* key, const QString& def, const QString& file)
{
    return readKey(section, QString::fromLatin1(key), def, file);
}

void wr(const QString& section, const char* key, const QString& value, const QString& file)
{
    writeKey(section, QString::fromLatin1(key), value, file);
}

// "Number, whole, rounded" into a 16-bit variable.
void rounded16(const QString& text, int16_t& v)
{
    takeWhole16(text, v);
}

// "Number, whole": converted directly to a whole number (halves to even as well).
void whole32(const QString& text, int32_t& v)
{
    takeWhole32(text, v);
}

} // namespace

void readOptionSections(const QString& file)
{
    Globals& g = globals();
    RealTime::SettingsGlobals& rtg = RealTime::settingsGlobals();

    // --- Options
    {
        int16_t v = g.InsertPredictionSignal;
        if (takeWhole16(rd(kOptions, "InsertPredictionSignal", QString::number(v), file), v))
            g.InsertPredictionSignal = v;
    }
    rounded16(rd(kOptions, "ListWalkforwards", QString::number(g.ListWalkforwards), file), g.ListWalkforwards);
    rounded16(rd(kOptions, "ListBothPredictionSeries_2", QString::number(g.ListBothPredictionSeries), file),
              g.ListBothPredictionSeries);
    g.HideOutOfSampleDateInterface = options::falseOrElse(rd(kOptions, "SimpleDateInterface", QStringLiteral("True"), file));
    rounded16(rd(kOptions, "RetrainSensitivity", QString::number(g.RetrainSensitivity), file), g.RetrainSensitivity);
    rounded16(rd(kOptions, "AutoSaveMode", QString::number(g.AutoSaveMode), file), g.AutoSaveMode);
    {
        const QString t = rd(kOptions, "NoChartUpdateOption", QString::number(g.NoChartUpdateOption), file);
        if (rt::IsNumeric(t))
            g.NoChartUpdateOption = rt::CLng(rt::CDbl(t)) != 0 ? -1 : 0;
    }
    {
        const QString t = rd(kOptions, "TradeStationDelay", QStringLiteral("0.25"), file);
        if (rt::IsNumeric(t))
            rtg.RTTradeStationDelay = rt::CDbl(t);
    }

    // --- QuoteCom
    rtg.RTAutoReconnect = options::exactWords(rd(kQuoteCom, "AutoReconnect", QStringLiteral("0"), file),
                                              rtg.RTAutoReconnect);
    rounded16(rd(kQuoteCom, "ReplaceData", QStringLiteral("0"), file), rtg.RTReplaceData);

    // --- M3: the registry first, the settings file only when the registry gives nothing
    QString m3 = Registry::QueryValue(QString::fromLatin1(kM3RegistryKey), QStringLiteral("Directory"));
    if (m3.isEmpty())
        m3 = rd(kM3, "M3Path", QStringLiteral("C:\\M3\\"), file);
    if (!m3.endsWith(QLatin1Char('\\')) && !m3.endsWith(QLatin1Char('/')))
        m3 += QLatin1Char('\\');
    g.UMDSPath = m3;
    rtg.RTUMDSFlag = options::trueSets(rd(kM3, "M3On", QStringLiteral("False"), file), rtg.RTUMDSFlag);

    // --- Omega Options
    rtg.RTOmegaRTFlag = options::trueSets(rd(kOmega, "OmegaGSRT", QStringLiteral("False"), file), rtg.RTOmegaRTFlag);

    // --- Advanced Options
    g.LimitNeedsTickBelow = !options::trueOrElse(rd(kAdvanced, "LimitIfTouched", QStringLiteral("False"), file));
    ErrorMod::Globals& em = ErrorMod::globals();
    em.CrashSound = rd(kAdvanced, "CrashSound", QString(), file);
    em.CrashSoundRepeat = options::trueSets(rd(kAdvanced, "CrashSoundRepeat", QStringLiteral("False"), file),
                                            em.CrashSoundRepeat);
    g.OptimizationOutputFileFlag = options::trueSets(rd(kAdvanced, "OPTIMIZATIONOUTPUT", QStringLiteral("False"), file),
                                                     g.OptimizationOutputFileFlag);
    g.RoundingFlag = options::falseOrElse(rd(kAdvanced, "ROUNDING", QStringLiteral("False"), file));
    g.AllowTickbyTick = options::trueSets(rd(kAdvanced, "TICKBYTICK", QStringLiteral("False"), file), g.AllowTickbyTick);
    Metastock::SettingsGlobals& ms = Metastock::settingsGlobals();
    ms.NewMetaStock = options::trueSets(rd(kAdvanced, "METASTOCK", QStringLiteral("False"), file), ms.NewMetaStock);
    g.GlobalShowExcelIndicators = options::trueSets(rd(kAdvanced, "SHOWEXCELINDICATORS", QStringLiteral("False"), file),
                                                    g.GlobalShowExcelIndicators);
    if (options::trueSets(rd(kAdvanced, "UNLOADCUSTOMDLLS", QStringLiteral("False"), file), g.GlobalUnloadCustomDLLs != 0))
        g.GlobalUnloadCustomDLLs = -1;
    whole32(rd(kAdvanced, "eSignalTimeOut", QStringLiteral("30"), file), rtg.eSignalTimeOut);
    whole32(rd(kAdvanced, "PaperTradingMethod", QStringLiteral("2"), file), g.PaperTradingMethod);
    g.AllowCCMObjective = true;
    {
        OrderModule::SettingsGlobals& o = OrderModule::settingsGlobals();
        int16_t level = 0;
        if (takeWhole16(rd(kAdvanced, "IntTradingLog", QString::number(o.ITLogLevel), file), level))
            o.ITLogLevel = level;
    }
    rtg.RTUseTS2000IniFlag = options::trueOrElse(rd(kAdvanced, "TS2000i", QStringLiteral("False"), file));

    // --- Add-On Indicators
    addOnTemplateSettings().GlobalAddOnTemplatePassword =
        rd(QString::fromLatin1(kAddOnSection), kAddOnTemplatePasswordKey,
           QString::fromLatin1(kDefaultAddOnTemplatePassword), file);
}

void writeAdvancedOptions(const QString& file)
{
    const Globals& g = globals();
    const RealTime::SettingsGlobals& rtg = RealTime::settingsGlobals();
    wr(kAdvanced, "UNLOADCUSTOMDLLS", flagText(g.GlobalUnloadCustomDLLs != 0), file);
    wr(kAdvanced, "PaperTradingMethod", rt::CStr(g.PaperTradingMethod), file);
    wr(kAdvanced, "eSignalTimeOut", rt::CStr(rtg.eSignalTimeOut), file);
    wr(kAdvanced, "TS2000i", flagText(rtg.RTUseTS2000IniFlag), file);
    wr(kAdvanced, "LimitIfTouched", flagText(!g.LimitNeedsTickBelow), file);
    wr(kAdvanced, "OPTIMIZATIONOUTPUT", flagText(g.OptimizationOutputFileFlag), file);
    wr(kAdvanced, "ROUNDING", flagText(g.RoundingFlag), file);
    // Written only while on: the program never writes "False" under these keys.
    if (g.AllowTickbyTick)
        wr(kAdvanced, "TICKBYTICK", flagText(true), file);
    if (Metastock::settingsGlobals().NewMetaStock)
        wr(kAdvanced, "METASTOCK", flagText(true), file);
    if (g.GlobalShowExcelIndicators)
        wr(kAdvanced, "SHOWEXCELINDICATORS", flagText(true), file);
    wr(kAdvanced, "IntTradingLog", rt::CStr(OrderModule::settingsGlobals().ITLogLevel), file);
}

void writeOptionSections(const QString& file)
{
    const Globals& g = globals();
    const RealTime::SettingsGlobals& rtg = RealTime::settingsGlobals();
    wr(kOptions, "InsertPredictionSignal", QString::number(g.InsertPredictionSignal), file);
    wr(kOptions, "ListWalkforwards", rt::CStr(g.ListWalkforwards), file);
    wr(kOptions, "ListBothPredictionSeries_2", rt::CStr(g.ListBothPredictionSeries), file);
    wr(kOptions, "SimpleDateInterface", flagText(g.HideOutOfSampleDateInterface), file);
    wr(kOptions, "RetrainSensitivity", rt::CStr(g.RetrainSensitivity), file);
    wr(kOptions, "AutoSaveMode", rt::CStr(g.AutoSaveMode), file);
    wr(kOptions, "NoChartUpdateOption", QString::number(g.NoChartUpdateOption != 0 ? -1 : 0), file);
    wr(kOptions, "TradeStationDelay", rt::CStr(rtg.RTTradeStationDelay), file);

    wr(kQuoteCom, "AutoReconnect", flagText(rtg.RTAutoReconnect), file);
    wr(kQuoteCom, "ReplaceData", rt::CStr(rtg.RTReplaceData), file);

    wr(kM3, "M3Path", g.UMDSPath, file);
    wr(kM3, "M3On", flagText(rtg.RTUMDSFlag), file);

    wr(kOmega, "OmegaGSRT", flagText(rtg.RTOmegaRTFlag), file);
}

} // namespace settings

} // namespace corv::QORTEX1
