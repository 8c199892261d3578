#pragma once
// The rules of the Save Template Advanced dialog, apart from its window: the texts of its
// parameter rows, the checks of OK, the closing of gaps in the template parameter numbers, the
// write-back of the rows into the template record and the taking over of a display-properties
// edit into the rows.

#include "core/rt/Variant.h"
#include "indicators/ParamMapRules.h"

#include <QString>

#include <cstdint>
#include <vector>

namespace corv {

class SaveObject;

namespace SaveTemplateAdvancedRules {

inline constexpr const char* kTitle = "Save Template Advanced";
inline constexpr const char* kHidden = "Hidden";

// One row of the parameter list with the parameter index it is written back to (its tag).
struct ListRow : ParamMapRules::MapRow {
    int16_t tag = 0;
};

// "Parameter Type" of a type code.
QString typeText(int32_t code);
// "Default Value" of a stored value: a time of day or date-time for code 1, "Date" for 9500,
// "*" for the missing value, else the value's text.
QString defaultText(int16_t code, const rt::Variant& value);
// "Optimization Range" at load: empty for series codes, else the stored range or, when none is
// stored and the current value is plain, the default range around it.
QString loadRange(int16_t code, const QString& stored, const rt::Variant& current);

// The checks of OK, in order: the message that refuses it, or empty.
struct OptionsState {
    bool usePassword = false;
    QString password;
    bool useHelpFile = false;
    QString helpFile;
    QString topic;
};
QString checkOK(const OptionsState& s);

// Lowers the displayed numbers so that they run from 1 without gaps ("Hidden" rows untouched).
void closeGaps(std::vector<QString>& paramNums);
// The value a default text is stored as for a type code.
rt::Variant valueOfDefault(int16_t code, const QString& text);
// Writes the options and every row into the record (Setup, then SetParams per row by its tag).
void writeRecord(SaveObject& SObject, const OptionsState& s, std::vector<ListRow> rows);

// The sort texts of "Param #": 14 digits with leading zeros while sorting, plain after.
QString sortableNumber(const QString& paramNum);
QString plainNumber(const QString& paramNum);

// What the display-properties dialog returned after OK.
struct MapResult {
    bool hidden = false;
    QString defaultText;
    bool defaultChecked = false;
    QString paramNum;
    QString paramName;
    bool rangeEnabled = false;
    QString rangeLow;
    QString rangeHigh;
};
// Takes the result into the rows (row `sel`, 0-based, and the rows of its number); answers
// whether the mapping changed.
bool applyMapResult(std::vector<ListRow>& rows, size_t sel, const MapResult& r);

} // namespace SaveTemplateAdvancedRules
} // namespace corv
