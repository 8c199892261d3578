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

} // namespace corv::ParamMapRules
