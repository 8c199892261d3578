#include "wizards/WizChartRules.h"

#include "core/helpers/Frequency.h"
#include "core/rt/Convert.h"
#include "core/rt/DateTime.h"
#include "core/settings/DirectoryList.h"

#include <cmath>

namespace corv::WizChartRules {

double earliestDate()
{
    return rt::DateSerial(1930, 1, 1);
}

double latestDate()
{
    return rt::DateSerial(2099, 12, 31);
}

double pageFrequency(Periodicity option, int32_t unitCode, const QString& barSizeText, bool numericTest)
{
    switch (option) {
    case Daily:
        return 6;
    case Weekly:
        return 5;
    case Monthly:
        return 4;
    case Intraday:
        break;
    }
    if (numericTest && !rt::IsNumeric(barSizeText))
        return unitCode;
    int32_t code = unitCode;
    double size = rt::CDbl(barSizeText);
    return QORTEX1::FrequencyNew_Create(code, size);
}

QString barSizeMessage(Periodicity option, int32_t unitCode, const QString& barSizeText)
{
    if (option != Intraday)
        return {};
    if (!rt::IsNumeric(barSizeText))
        return "The intraday bar size must be a numeric value.";
    const double v = rt::CDbl(barSizeText);
    if (!(v > 0))
        return "The intraday bar size must be a numeric value greater than zero.";
    // A size beyond the 32-bit whole numbers cannot be a whole bar count: it fails as not whole.
    if (unitCode != kRangeBars && (v > 2147483647.0 || double(rt::CLng(v)) != v))
        return "The intraday bar size must be an integar value.";
    return {};
}

FirstDate firstDateLoaded(double shownDate, float OldDefaultDate, double remembered, double today)
{
    FirstDate f;
    if (float(shownDate) != OldDefaultDate && OldDefaultDate != 0) {
        f.keep = true;
        f.date = OldDefaultDate;
        return f;
    }
    f.date = float(remembered);
    const auto outside = [](double d) { return d < earliestDate() || d > latestDate(); };
    if (outside(f.date)) {
        if (outside(today - 21)) {
            f.warn = true;
            f.date = float((earliestDate() + latestDate()) / 2);
        } else {
            f.date = float(today - 21);
        }
    }
    return f;
}

QString dateRangeWarning()
{
    return QString("Warning: The computer date settings are outside the current valid chart range (1930 to %1).  "
                   "Please set your computer date within this range.")
        .arg(rt::Year(latestDate()));
}

int defaultDateIndex(double freq)
{
    return int(std::nearbyint(freq));
}

QString instrumentLabelText(int16_t category)
{
    const QString singular = FileModule::GetCategoryText(category, false, false);
    return "Select the " + singular + (singular.endsWith('x') ? "(es)" : "(s)") + " that you wish to chart.";
}

QString instrumentLabelTag(int16_t category)
{
    return FileModule::GetCategoryText(category, true, false);
}

QString addTickerCaption(int16_t server, const QString& serverName)
{
    switch (server) {
    case 7:
        return "Add New eSignal Ticker Symbol";
    case 2:
        return "Add New QuoteCom Ticker Symbol";
    case 6:
        return "Add New " + serverName + " Ticker Symbol";
    default:
        return "Add New Ticker Symbol";
    }
}

bool tickerButtonsEnabled(int16_t server, const QString& markets, int16_t endOfDayFlag, double freq)
{
    const bool customTickers = (server == 6 && !markets.isEmpty()) || server == 7 || server == 2;
    return customTickers && (freq > 6 || endOfDayFlag != 0);
}

QString templatePath(const QString& appPath, const QStringList& nodeTexts)
{
    return appPath + "/Template/" + nodeTexts.join('/') + ".cht";
}

QString noTemplateMessage()
{
    return "No chart template has been selected.  You must select either a chart template or " + kNoTemplate + ".";
}

QString categoryChangeQuestion(const QString& newCategoryText, int16_t lastCat)
{
    return "Selecting the " + newCategoryText + " category will remove all the items previously selected in the " +
           FileModule::GetCategoryText(lastCat, true, true) + " category.  Do you wish to continue?";
}

QString noInstrumentMessage(const QString& tag)
{
    return "You must select one or more " + tag + " before proceeding";
}

QString noInstrumentAvailableMessage(const QString& tag)
{
    return "You must select one or more " + tag + " before proceeding.  None of the currently mapped " + tag +
           " are available at the chart periodicty you have selected.  You will need to use the Back button to "
           "change to a different chart periodicty.";
}

} // namespace corv::WizChartRules

namespace corv::WizChartRules {

void pageLayout(PageControls& c, double W, double H, double F, bool BarSizeFlag, bool addEnabled, bool label1Shown,
                const std::function<double(Wrapped, double width)>& wrapHeight,
                const std::function<void()>& placeAddCaption)
{
    // Template page.
    c.TreeView1.width = W - c.TreeView1.left;
    c.TreeView1.height = H - c.TreeView1.top;
    // Periodicity page.
    c.Intro_Picture.height = H;
    c.Intro_Image = {0, 0, F > 5505 ? 1155 + (F - 5505) / 4 : 1155, H};
    c.Periodicity_Label.left = c.Intro_Image.width + 280;
    c.DateLabel.left = c.Periodicity_Label.left;
    c.Periodicity_Label.width = W - c.Periodicity_Label.left;
    c.Periodicity_Label.height = wrapHeight(Wrapped::Periodicity_Label, c.Periodicity_Label.width);
    const double X = c.Periodicity_Label.left + (W - c.Periodicity_Label.left - c.SSOption1[3].width -
                                                 c.Combo1.width - c.BarSizeText.width) / 3;
    for (TRect& o : c.SSOption1)
        o.left = X;
    if (BarSizeFlag) {
        c.BarSizeText.left = X + c.SSOption1[3].width + 60;
        c.BarSizeText.top = c.Combo1.top;
        c.Combo1.left = c.BarSizeText.left + c.BarSizeText.width + 60;
    } else {
        c.Combo1.left = X + c.SSOption1[3].width + 60;
    }
    c.DateLabel.top = (c.SSOption1[2].top + c.SSOption1[2].height + H) / 2 - c.DateLabel.height;
    const double R = c.Intro_Image.left + c.Intro_Image.width;
    c.SSDateCombo1.left = R + 540 + (W - R - c.SSDateCombo1.width) / 3;
    c.SSDateCombo1.top = c.DateLabel.top + 360;
    // Category page.
    c.Category_Label.width = W - c.Category_Label.left;
    c.Category_Label.height = wrapHeight(Wrapped::Category_Label, c.Category_Label.width);
    c.Category_List.left = c.Category_Label.left + (c.Category_Label.width - c.Category_List.width) / 2;
    c.Category_List.top = c.Category_Label.top + c.Category_Label.height + 180;
    c.Category_List.height = H - c.Category_List.top;
    // Instruments page.
    c.Instrument_Label.width = W;
    c.Instrument_Label.height = wrapHeight(Wrapped::Instrument_Label, W);
    c.ssOption2[0].left = c.Instrument_Label.left;
    c.ssOption2[0].top = c.Instrument_Label.top + c.Instrument_Label.height + 180;
    c.ssOption2[1].left = c.ssOption2[0].left + c.ssOption2[0].width +
                          (W - c.Check1.width - c.ssOption2[0].width - c.ssOption2[1].width) / 3;
    c.ssOption2[1].top = c.ssOption2[0].top;
    c.Check1.left = W - c.Check1.width;
    c.Check1.top = c.ssOption2[0].top;
    c.Instrument_List.left = c.Instrument_Label.left;
    c.Instrument_List.top = c.ssOption2[0].top + c.ssOption2[0].height + 60;
    c.Instrument_List.width = W;
    double adjust = addEnabled ? c.AddNewTicker_Button.height + 30 : 0;
    c.AddNewTicker_Button.left = c.Instrument_Label.left;
    c.AddNewTicker_Button.top = H - c.AddNewTicker_Button.height;
    c.AddNewTicker_Button.width = W - 120 - c.RemoveTicker_Button.width;
    c.RemoveTicker_Button.left = c.AddNewTicker_Button.left + c.AddNewTicker_Button.width + 120;
    c.RemoveTicker_Button.top = H - c.AddNewTicker_Button.height;
    placeAddCaption();
    c.Label1.top = H - adjust - c.Label1.height - 30;
    if (label1Shown)
        adjust += c.Label1.height + 30;
    c.Instrument_List.height = H - adjust - c.Instrument_List.top - 30;
}

} // namespace corv::WizChartRules
