#pragma once
// The rules of a chart's frequency and after-hours change: whether a change is refused, what
// changed, and the texts of the questions and notices asked before the chart is rebuilt.

#include <QString>

#include <cstdint>

namespace corv::freqchange {

// What the selector asks for against what the chart has.
struct Change {
    bool base = false;       // another base frequency code
    bool barSize = false;    // another bar size (compared as Singles)
    bool afterHours = false; // the after-hours box differs from the chart's setting
    bool frequency() const { return base || barSize; }
    bool any() const { return base || barSize || afterHours; }
};

// chosenBase: the code of the chosen entry; barSizeText: the bar-size box's text (numeric);
// afterHoursChecked: the check box's value is 1.
Change detectChange(int32_t chosenBase, const QString& barSizeText, bool afterHoursChecked, double frequency,
                    bool afterHoursFlag);

// The refusal of a range (24), tick (27) or volume (22) bar chart with other-instrument data;
// empty for any other base.
QString otherInstrumentRefusal(int32_t chosenBase);

// The question whether to save unsaved changes first (Yes, No, Cancel).
QString saveFirstQuestion(const Change& c);

// The notice before predictions and strategies are retrained: the change's own text, the
// non-intraday note when an intraday chart goes to a base below 7, and with `reoptimise` the
// question whether to reoptimise as well.
QString retrainNotice(const Change& c, double frequency, int32_t chosenBase, bool reoptimise);

// What a node found behind the chart's series asks of the change.
struct RetrainScan {
    bool retrain = false;
    bool reoptimise = false;
};
// Adds one series' source node: a prediction (110) or trading strategy (180) retrains, and one
// with optimisation settings reoptimises. Answers false when the scan is to stop.
bool scanSource(RetrainScan& scan, int16_t objectType, bool optimisationSettings);

} // namespace corv::freqchange
