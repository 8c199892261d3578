#include "chart/FrequencyChangeRules.h"

#include "core/helpers/Frequency.h"
#include "core/rt/Convert.h"
#include "model/Node.h"

namespace corv::freqchange {

namespace {
const QString kTwoReturns = QStringLiteral("\r\r");
} // namespace

Change detectChange(int32_t chosenBase, const QString& barSizeText, bool afterHoursChecked, double frequency,
                    bool afterHoursFlag)
{
    Change c;
    c.base = chosenBase != QORTEX1::FrequencyNew_GetBaseFrequency(frequency);
    c.barSize = rt::CSng(barSizeText) != rt::CSng(QORTEX1::FrequencyNew_GetBarSize(frequency));
    c.afterHours = afterHoursChecked != afterHoursFlag;
    return c;
}

QString otherInstrumentRefusal(int32_t chosenBase)
{
    QString kind;
    switch (chosenBase) {
    case 24: kind = QStringLiteral("range bar"); break;
    case 27: kind = QStringLiteral("tick bar"); break;
    case 22: kind = QStringLiteral("volume bar"); break;
    default: return {};
    }
    return QStringLiteral("The current chart contains other instrument data and therefore can not be changed to a ") +
           kind + QStringLiteral(" chart.  Other instrument data is not usable with ") + kind +
           QStringLiteral(" charts since it is impossible to match bar expirations.");
}

QString saveFirstQuestion(const Change& c)
{
    if (c.frequency() && c.afterHours)
        return QStringLiteral("Changing chart frequencies and after hours data will lose your changes to the current "
                              "frequency/data.  Would you like to save your changes first?");
    if (c.frequency())
        return QStringLiteral("Changing chart frequencies will lose your changes to the current frequency.  Would "
                              "you like to save your changes first?");
    return QStringLiteral("Adding/Removing after hours data will lose your changes to the current chart data "
                          "configuration.  Would you like to save your changes first?");
}

QString retrainNotice(const Change& c, double frequency, int32_t chosenBase, bool reoptimise)
{
    QString text;
    if (c.frequency() && c.afterHours)
        text = QStringLiteral("The frequency and after hours data is being changed for a chart that contains "
                              "predictions and/or trading strategies.  All predictions and trading strategies will "
                              "be retrained/rebacktested at the new frequency and with the new data.");
    else if (c.frequency())
        text = QStringLiteral("The frequency is being changed for a chart that contains predictions and/or trading "
                              "strategies.  All predictions and trading strategies will be retrained/rebacktested at "
                              "the new frequency.");
    else
        text = QStringLiteral("After hours data is being added/removed for a chart that contains predictions and/or "
                              "trading strategies.  All predictions and trading strategies will be "
                              "retrained/rebacktested with the new data.");
    if (frequency > 6 && chosenBase < 7)
        text += kTwoReturns +
                QStringLiteral("Note that if your chart contains time flags or other intraday indicators, changing to "
                               "a non-intraday frequency may cause some indicators, predictions, trading strategies "
                               "or alerts to no longer work and therefore have no data available.");
    if (reoptimise)
        text += kTwoReturns + QStringLiteral("In addition to retraining and rebacktesting, would you also like to "
                                             "reoptimize predictions and trading strategies?");
    return text;
}

bool scanSource(RetrainScan& scan, int16_t objectType, bool optimisationSettings)
{
    if (objectType != ObjType::kPrediction && objectType != ObjType::kTradingStrategy)
        return true;
    scan.retrain = true;
    if (optimisationSettings) {
        scan.reoptimise = true;
        return false;
    }
    return true;
}

} // namespace corv::freqchange
