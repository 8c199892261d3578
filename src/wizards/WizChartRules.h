#pragma once
// The rules of the new-chart wizard's pages, without windows: the periodicity's frequency value,
// the bar-size check, the proposed first date, the page texts, the ticker buttons and the
// template path.

#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>

namespace corv::WizChartRules {

// The periodicity options, in the order the wizard tests them.
enum Periodicity : int { Daily = 0, Weekly = 1, Monthly = 2, Intraday = 3 };

inline constexpr int32_t kRangeBars = 24;
inline const QString kCaption = QStringLiteral("Chart Wizard");
inline const QString kNoTemplate = QStringLiteral("(No Template)");

// Earliest and latest dates of the wizards' date boxes (1 January 1930, 31 December 2099).
double earliestDate();
double latestDate();

// The frequency value of the page. With numericTest a bar size that is not numeric leaves the
// unit's code alone; without it the text is taken as a number (the check has passed).
double pageFrequency(Periodicity option, int32_t unitCode, const QString& barSizeText, bool numericTest);

// The bar-size check: empty when the size is valid, else the message to show.
QString barSizeMessage(Periodicity option, int32_t unitCode, const QString& barSizeText);

// The first date the page proposes.
struct FirstDate {
    bool keep = false;   // the user chose the shown date: nothing changes
    bool warn = false;   // the computer date lies outside the date box's range
    float date = 0;      // the date to show and remember (OldDefaultDate)
};
// `remembered` is the default first date of the frequency's base code (0 for none).
FirstDate firstDateLoaded(double shownDate, float OldDefaultDate, double remembered, double today);
QString dateRangeWarning();

// The index of the remembered first date of a frequency value: the value rounded to the nearest
// whole number (ties to even).
int defaultDateIndex(double freq);

// The instrument page's heading and its tag for a category.
QString instrumentLabelText(int16_t category);
QString instrumentLabelTag(int16_t category);

// The add-ticker caption of a real-time server; `fits` tells whether the server's caption fits.
QString addTickerCaption(int16_t server, const QString& serverName);

// The add and remove buttons are offered.
bool tickerButtonsEnabled(int16_t server, const QString& markets, int16_t endOfDayFlag, double freq);

// The template file of a tree node: its ancestors' texts (outermost first) and its own.
QString templatePath(const QString& appPath, const QStringList& nodeTexts);

// The page checks' texts.
QString noTemplateMessage();
QString categoryChangeQuestion(const QString& newCategoryText, int16_t lastCat);
QString noInstrumentMessage(const QString& tag);
QString noInstrumentAvailableMessage(const QString& tag);

} // namespace corv::WizChartRules

namespace corv::WizChartRules {

// Page layout, in twips of the page panel.
struct TRect {
    double left = 0, top = 0, width = 0, height = 0;
    double right() const { return left + width; }
    double bottom() const { return top + height; }
};
struct PageControls {
    TRect TreeView1, Intro_Picture, Intro_Image, Periodicity_Label, SSOption1[4], BarSizeText, Combo1, DateLabel,
        SSDateCombo1, Category_Label, Category_List, Instrument_Label, ssOption2[2], Check1, Instrument_List, Label1,
        AddNewTicker_Button, RemoveTicker_Button;
};
enum class Wrapped { Periodicity_Label, Category_Label, Instrument_Label };
// Lays out the controls of the four pages for a panel of W x H in a window F wide. `wrapHeight`
// gives the height a word-wrapped heading takes at a width; `label1Shown` is asked after the add
// button is placed (the note is enabled and visible).
void pageLayout(PageControls& c, double W, double H, double F, bool BarSizeFlag, bool addEnabled, bool label1Shown,
                const std::function<double(Wrapped, double width)>& wrapHeight,
                const std::function<void()>& placeAddCaption);

} // namespace corv::WizChartRules
