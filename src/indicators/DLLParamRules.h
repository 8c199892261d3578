#pragma once
// The rules of the dialog that edits one row of a user-defined indicator's parameter list (one
// routine parameter of a user library, or one input or the output of a worksheet indicator):
// the texts it offers with the codes they stand for, the row texts the indicator wizard keeps,
// and the checks of its OK button.
//
// Codes: the declaration kinds are what SetupDLL receives in ParamTypes (ByVal odd, the ByRef
// kind of the same type one higher), the use index is the use code of ParamUse, and a value
// type is 100 for a series plus the range code of an accepted number (9500 for the date).

#include <QString>

#include <array>
#include <cstdint>

namespace corv::DLLParamRules {

struct Choice {
    const char* text;
    int16_t code;
};

// The eight declaration types in list order, with their declaration kinds.
const std::array<Choice, 8>& declarationTypes();
// The 23 value ranges in list order, with their range codes.
const std::array<Choice, 23>& valueRanges();

// The five uses: option caption and the row text of the wizard's parameter list (an input's
// row text is "Input(" + name + ")").
struct Use {
    const char* caption;
    const char* rowText;
};
const std::array<Use, 5>& uses();
inline constexpr int kInput = 0;
inline constexpr int kOutput = 1;
inline constexpr int kNumberOfValues = 2;
inline constexpr int kDate = 3;
inline constexpr int kIgnore = 4;

// The row text of a use; an input's is "Input(" + name + ")".
QString useRowText(int use, const QString& inputName);

// The declaration kind of a declaration text, 0 for any other text.
int16_t declarationCode(const QString& text);
// The range code of a range text, 0 for any other text.
int16_t rangeCode(const QString& text);

// The value-type text of an input: "Time Series", "Numeric Value(" + range + ")", both joined
// by " or " (series first), or empty.
QString valueTypeText(bool series, bool number, const QString& range);
// The value-type code of a row: for an input 100 when its text holds "Time Series" plus the
// range code of its "Numeric Value(...)"; 9500 for the date; 0 for the other uses.
int32_t valueTypeCode(int use, const QString& valueType);
// The text between the first "(" and the last character ("Input(Close)" gives "Close").
QString innerText(const QString& text);

// Worksheet column names "A" .. "IV", blanks around them and letter case aside.
bool columnNameValid(const QString& column);
// A column as the wizard keeps it: blanks around it dropped, upper case.
QString columnText(const QString& column);
// A start row reads as a number from 1 to 65536 (fractions pass).
bool startRowValid(const QString& startRow);

// What the dialog holds when OK is pressed. `use` is -1 when no option is chosen.
enum class Mode { UserLibrary, ExcelInput, ExcelOutput };
struct Entries {
    Mode mode = Mode::UserLibrary;
    int use = -1;
    QString inputName;
    bool series = false;
    bool number = false;
    QString declaration;
    bool numberOfValuesAllowed = false; // the array form of the call
    QString startRow;
    QString column;
};

// The message of the first check that fails, in the order the dialog checks; empty when every
// check passes.
QString checkEntries(const Entries& e);

} // namespace corv::DLLParamRules
