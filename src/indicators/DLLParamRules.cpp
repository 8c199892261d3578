#include "indicators/DLLParamRules.h"

#include "core/rt/Convert.h"
#include "core/rt/Strings.h"

namespace corv::DLLParamRules {

namespace {

const QString kSeries = QStringLiteral("Time Series");
const QString kNumber = QStringLiteral("Numeric Value(");
const QString kOr = QStringLiteral(" or ");

template <size_t N>
int16_t codeOf(const std::array<Choice, N>& choices, const QString& text)
{
    for (const Choice& c : choices)
        if (text == QLatin1String(c.text))
            return c.code;
    return 0;
}

// The range code of "Numeric Value(" + range + ")", 0 for any other text.
int16_t numberCode(const QString& text)
{
    if (!text.startsWith(kNumber) || !text.endsWith(QLatin1Char(')')))
        return 0;
    return rangeCode(text.mid(kNumber.size(), text.size() - kNumber.size() - 1));
}

} // namespace

const std::array<Choice, 8>& declarationTypes()
{
    static const std::array<Choice, 8> t{{
        {"ByVal Integer (int)", 7},
        {"ByVal Long (long)", 5},
        {"ByVal Single (float)", 3},
        {"ByVal Double (double)", 1},
        {"ByRef Integer (int *)", 8},
        {"ByRef Long (long *)", 6},
        {"ByRef Single (float *)", 4},
        {"ByRef Double (double *)", 2},
    }};
    return t;
}

const std::array<Choice, 23>& valueRanges()
{
    static const std::array<Choice, 23> t{{
        {"Real Number", 90},
        {"Real Number not equal to 0", 92},
        {"Real Number > 0.0", 42},
        {"Real Number >= 0.0", 10},
        {"Real Number > 2.0", 12},
        {"Integer", 99},
        {"Integer >= 0", 98},
        {"Integer >= 1", 18},
        {"Integer >= 2", 28},
        {"Integer >= 3", 30},
        {"Integer >= 4", 84},
        {"Integer >= 5", 85},
        {"Integer >= 6", 86},
        {"Integer >= 8", 87},
        {"Integer >= 10", 89},
        {"1 <= Integer <= 3", 13},
        {"1 <= Integer <= 4", 14},
        {"1 <= Integer <= 5", 15},
        {"1 <= Integer <= 6", 16},
        {"1 <= Integer <= 8", 17},
        {"1 <= Integer <= 10", 19},
        {"0.0 <= Percentage <= 100.0", 11},
        {"Time", 1},
    }};
    return t;
}

const std::array<Use, 5>& uses()
{
    static const std::array<Use, 5> t{{
        {"As an Indicator &Input named:", "Input"},
        {"As the Indicator O&utput", "Output"},
        {"As the number of &values in Time Series input(s)", "# of Bars"},
        {"As the &Date", "Date"},
        {"Ignore the &parameter", "Ignore"},
    }};
    return t;
}

QString useRowText(int use, const QString& inputName)
{
    const QString text = QLatin1String(uses().at(size_t(use)).rowText);
    return use == kInput ? text + QLatin1Char('(') + inputName + QLatin1Char(')') : text;
}

int16_t declarationCode(const QString& text) { return codeOf(declarationTypes(), text); }

int16_t rangeCode(const QString& text) { return codeOf(valueRanges(), text); }

QString valueTypeText(bool series, bool number, const QString& range)
{
    const QString numberText = kNumber + range + QLatin1Char(')');
    if (series && number)
        return kSeries + kOr + numberText;
    if (series)
        return kSeries;
    return number ? numberText : QString();
}

int32_t valueTypeCode(int use, const QString& valueType)
{
    if (use == kDate)
        return 9500;
    if (use != kInput)
        return 0;
    if (valueType == kSeries)
        return 100;
    if (valueType.startsWith(kSeries + kOr))
        return 100 + numberCode(valueType.mid(kSeries.size() + kOr.size()));
    return numberCode(valueType);
}

QString innerText(const QString& text)
{
    const qsizetype open = text.indexOf(QLatin1Char('('));
    const qsizetype from = open + 1;
    return text.mid(from, std::max<qsizetype>(text.size() - from - 1, 0));
}

QString columnText(const QString& column) { return rt::UCase(rt::Trim(column)); }

bool columnNameValid(const QString& column)
{
    const QString name = columnText(column);
    for (int p = 0; p <= 9; ++p) {
        for (int q = 1; q <= 26; ++q) {
            if (p == 9 && q == 23)
                return false;
            const QChar second(char16_t(64 + q));
            if (p == 0 ? name == QString(second) : name == QString(QChar(char16_t(64 + p))) + second)
                return true;
        }
    }
    return false;
}

bool startRowValid(const QString& startRow)
{
    double v = 0;
    return rt::tryParseNumber(startRow, v) && v >= 1 && v <= 65536;
}

QString checkEntries(const Entries& e)
{
    const auto inputChecks = [&]() -> QString {
        if (e.inputName.contains(QLatin1Char('=')))
            return QStringLiteral("The selected Indicator Input may not have a '=' in the name.");
        if (e.inputName.isEmpty())
            return QStringLiteral("The selected Indicator Input must have a valid name.");
        if (!e.series && !e.number)
            return QStringLiteral("The selected Indicator Input must have a valid value type (Time Series or Numeric "
                                  "Value).");
        return {};
    };
    const bool byRef = e.declaration.contains(QLatin1Char('*'));
    if (e.mode == Mode::UserLibrary) {
        if (e.use == kInput) {
            if (QString m = inputChecks(); !m.isEmpty())
                return m;
            if (e.series && !byRef && e.numberOfValuesAllowed)
                return QStringLiteral("The selected declaration type must be ByRef(*) when assigning a Time Series to a "
                                      "parameter of a DLL Array Call.");
        } else if (e.use == kOutput && !byRef) {
            return QStringLiteral("The selected declaration type must be ByRef(*) when assigning an Indicator Output to "
                                  "a parameter.");
        } else if (e.use == kDate && !byRef) {
            return QStringLiteral("The selected declaration type must be ByRef(*) when assigning a Date variable to a "
                                  "parameter.");
        }
        return {};
    }
    if (!startRowValid(e.startRow))
        return QStringLiteral("The Start Row must be a numeric value between 1 and 65536");
    if (!columnNameValid(e.column))
        return QStringLiteral("The Column must be between 'A' and 'IV'");
    if (e.mode == Mode::ExcelInput && e.use == kInput)
        return inputChecks();
    return {};
}

} // namespace corv::DLLParamRules
