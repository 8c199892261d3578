#pragma once
// The rules of the template parameter-mapping dialog, apart from its window: kinds of
// parameter-type codes, the code that stands for a group, range texts and the checks of OK.

#include <QString>

#include <cstdint>
#include <vector>

namespace corv::ParamMapRules {

inline constexpr const char* kTitle = "Modify Parameter's display properties";

enum class CodeKind { TradingStrategy, Date, DataSeries, Numeric, SeriesOrNumber };
CodeKind kindOf(int32_t code);

// One row of the advanced dialog's parameter list.
struct MapRow {
    QString label;       // "Component"
    QString paramNum;    // "Param #": a number as text, or "Hidden"
    QString name;        // "Name"
    QString typeText;    // "Parameter Type"
    QString defaultText; // "Default Value"
    QString range;       // "Optimization Range"
    int16_t code = 0;    // the row's parameter-type code
};

// The rows mapped to `paramNum` (their "Param #" equals it), in list order (0-based indices).
std::vector<size_t> mappingGroup(const std::vector<MapRow>& rows, const QString& paramNum);
// The code of row `sel` (0-based), or the data-series code of its group standing in for a
// series-or-number code.
int16_t effectiveCode(const std::vector<MapRow>& rows, size_t sel, const QString& paramNum);

// The two ends of a range text "low to high".
struct RangeEnds {
    QString low;
    QString high;
};
RangeEnds splitRange(const QString& range);

// Whether a parameter of code PCode may share its number with a member of code LocalPCode: the
// message that refuses it, or empty.
QString compatibilityMessage(int32_t PCode, int32_t LocalPCode);

// The state of the dialog when OK is pressed.
struct AcceptState {
    bool hidden = false;
    QString paramName;
    QString paramNum;
    bool defaultChecked = false;
    QString defaultText;
    QString rangeLow;
    QString rangeHigh;
};
// The message that refuses OK, or empty when the dialog may close.
QString acceptMessage(const std::vector<MapRow>& rows, size_t sel, const AcceptState& s);

// The outcome of choosing the number N for row `sel` (0-based): a refusal, or the name, default,
// range and list of labels the dialog shows for the group of N.
struct NumberChoice {
    QString message;           // the refusing message; empty when the number is taken
    QString name;              // the name shown
    QString defaultText;       // the default shown
    bool setRange = false;     // the range boxes receive low and high
    bool clearRange = false;   // the range boxes are emptied and disabled
    RangeEnds range;
    std::vector<QString> list; // the labels that share N, row `sel` first
};
// `defaultChecked` is the state of "Default &Value:", `name` and `defaultText` what the dialog
// shows before the choice.
NumberChoice chooseNumber(const std::vector<MapRow>& rows, size_t sel, const QString& N, bool defaultChecked,
                          const QString& name, const QString& defaultText);

// The message of a group whose default does not suit the chosen parameter.
QString defaultMessage(const QString& N, const QString& typeText);
// The first member of the group of N that does not accept `value`: its refusing message, or empty.
QString valueRefusal(const std::vector<MapRow>& rows, const QString& N, const QString& value);

} // namespace corv::ParamMapRules
