#include "model/detail/Neighbours.h"

#include "core/helpers/DatesRounding.h"
#include "core/helpers/Frequency.h"
#include "core/helpers/Globals.h"
#include "core/helpers/NameSuffix.h"
#include "core/helpers/Progress.h"
#include "core/startup/StartupState.h"

namespace corv::modeldetail {

QString frequencyText(double frequency)
{
    // At most 15 significant digits, no trailing zeros ("6" for daily, "13.999999999995" for
    // 5-minute bars); independent of the regional settings, so that keys never change with them.
    return QString::number(frequency, 'g', 15);
}

bool frequencyAtLeastAsFine(double freq1, double freq2)
{
    // Works on copies: the cluster's own values are not rewritten by the in/out rule.
    return QORTEX1::FrequencyNew_GreaterThanEqualFrequencyCheck(freq1, freq2);
}

double convertOldFrequency(double frequency) { return QORTEX1::FrequencyNew_ConvertOldFrequency(frequency); }

float displayRounding(float value) { return QORTEX1::KVXRounding(value); }

void clearErrorFlag() { Qortex2::ClearErrorFlag(); }

QString extraText(const QString& text) { return QORTEX1::GetExtraText(text); }
QString rootName(const QString& name) { return QORTEX1::zzz_striprootname(name); }
int32_t uniqueNumber(const QString& name) { return QORTEX1::zzz_stripuniquenum(name); }

bool roundingFlag() { return QORTEX1::globals().RoundingFlag; }
double newIndicatorFrequency() { return QORTEX1::globals().NewIndicatorfrequency; }
QString msgBoxTitle() { return QORTEX1::startupGlobals().MSGBOXTITLE; }
bool globalCantRestore() { return QORTEX1::globals().GlobalCantRestore; }
void setGlobalChartPageClusterChangedFlag() { Qortex2::globals().GlobalChartPageClusterChangedFlag = true; }
bool developmentRun() { return QORTEX1::startupGlobals().DevelopmentRunFlag; }
int32_t globalChartPageCount() { return QORTEX1::globals().refreshnumberchartpages; }
int32_t& chartPageCheckRefreshId() { return QORTEX1::globals().LastChartPageError_RefreshId; }

} // namespace corv::modeldetail
