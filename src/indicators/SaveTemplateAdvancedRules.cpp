#include "indicators/SaveTemplateAdvancedRules.h"

#include "core/rt/Convert.h"
#include "core/rt/DateTime.h"
#include "core/rt/Missing.h"
#include "core/rt/Strings.h"
#include "indicators/ParamSpace.h"
#include "indicators/SaveObject.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>
#include <cmath>
#include <initializer_list>

namespace corv::SaveTemplateAdvancedRules {

namespace {

bool among(int32_t code, std::initializer_list<int32_t> codes)
{
    return std::find(codes.begin(), codes.end(), code) != codes.end();
}

bool isHidden(const QString& paramNum)
{
    return paramNum == QLatin1String(kHidden);
}

// A displayed row's number (0 for "Hidden" or a text that is no number).
int numberOf(const QString& paramNum)
{
    return isHidden(paramNum) || !rt::IsNumeric(paramNum) ? 0 : int(rt::Val(paramNum));
}

// Whether a file matches the text as a name pattern (a name without a folder is looked up in
// the current folder).
bool helpFileExists(const QString& text)
{
    if (text.trimmed().isEmpty())
        return false;
    const QFileInfo info(text);
    return !QDir(info.path()).entryList({info.fileName()}, QDir::Files).isEmpty();
}

} // namespace

QString typeText(int32_t code)
{
    if (among(code, {60, 98}))
        return QStringLiteral("Integer >= 0");
    if (among(code, {18, 20, 22, 24, 26, 31, 32, 34, 36, 38, 43, 48, 49, 50, 61, 64, 81}))
        return QStringLiteral("Integer >= 1");
    if (among(code, {28, 29, 40, 44, 82}))
        return QStringLiteral("Integer >= 2");
    if (among(code, {30, 83}))
        return QStringLiteral("Integer >= 3");
    struct Single {
        int32_t code;
        const char* text;
    };
    static const Single singles[] = {
        {84, "Integer >= 4"}, {85, "Integer >= 5"}, {86, "Integer >= 6"}, {87, "Integer >= 8"},
        {89, "Integer >= 10"}, {99, "Integer"}, {13, "1 <= Integer <= 3"}, {14, "1 <= Integer <= 4"},
        {15, "1 <= Integer <= 5"}, {16, "1 <= Integer <= 6"}, {17, "1 <= Integer <= 8"}, {19, "1 <= Integer <= 10"},
        {90, "Real Number"}, {91, "0.0 < Real Number < 1.0"}, {92, "Real Number not equal to 0"},
        {10, "Real Number >= 0.0"}, {11, "0.0 <= Percentage <= 100.0"}, {12, "Real Number > 2.0"},
    };
    for (const auto& s : singles)
        if (s.code == code)
            return QString::fromLatin1(s.text);
    if (among(code, {42, 46, 52, 54, 62, 63}))
        return QStringLiteral("Real Number > 0.0");
    if (among(code, {20000, 20100, 20200, 20300, 20400, 20500, 20600}))
        return QStringLiteral("Trading Strategy");
    if (code % 100 == 0)
        return QStringLiteral("Data Stream or Prediction");
    return QStringLiteral("Data Stream, Prediction, or Numeric Value");
}

QString defaultText(int16_t code, const rt::Variant& value)
{
    if (code == 1) {
        double serial = 0;
        if (value.isNumeric())
            serial = value.toDouble();
        else if (!rt::tryParseDate(value.toString(), serial))
            return value.toString();
        return rt::CStrDate(serial);
    }
    if (code == 9500)
        return QStringLiteral("Date");
    if (value.isNumeric() && value.toDouble() == kMissingDate)
        return QStringLiteral("*");
    return value.toString();
}

QString loadRange(int16_t code, const QString& stored, const rt::Variant& current)
{
    if (code % 100 == 0)
        return {};
    if (!stored.isEmpty())
        return stored;
    if (!current.isObject() && current.isNumeric())
        return QORTEX1::ind_get_paramspace(code, rt::CSng(current.toDouble()));
    return {};
}

QString checkOK(const OptionsState& s)
{
    if (s.usePassword && s.password.isEmpty())
        return QStringLiteral("You must enter the Password of the indicator to be saved/modified before continuing.");
    if (s.useHelpFile && !helpFileExists(s.helpFile))
        return QStringLiteral("You must enter a valid HelpFile for the indicator to be saved/modified before continuing.");
    // A topic beyond the 16-bit range does not fit the record's topic number: refused as well.
    if (s.useHelpFile && (!rt::IsNumeric(s.topic) || std::abs(rt::CDbl(s.topic)) > 32767.5))
        return QStringLiteral("You must enter a valid HelpFile Topic for the indicator to be saved/modified before "
                              "continuing.");
    if (s.usePassword)
        for (const QChar c : s.password)
            if (rt::Asc(QString(c)) > 128)
                return QLatin1Char('\'') + c + QStringLiteral("' is not a valid password character.");
    return {};
}

void closeGaps(std::vector<QString>& paramNums)
{
    const int n = int(paramNums.size());
    for (int i = 1; i <= n; ++i) {
        bool lowered = true;
        while (lowered) {
            lowered = false;
            if (std::any_of(paramNums.begin(), paramNums.end(), [&](const QString& p) { return numberOf(p) == i; }))
                break;
            for (QString& p : paramNums)
                if (numberOf(p) > i) {
                    p = QString::number(numberOf(p) - 1);
                    lowered = true;
                }
        }
    }
}

rt::Variant valueOfDefault(int16_t code, const QString& text)
{
    if (code == 1) {
        // A time-of-day row without a readable time keeps its text.
        double serial = 0;
        return rt::tryParseDate(text, serial) ? rt::Variant::fromDouble(serial) : rt::Variant::fromString(text);
    }
    if (text == QLatin1String("*"))
        return rt::Variant::fromDouble(kMissingDate);
    return rt::Variant::fromString(text);
}

void writeRecord(SaveObject& SObject, const OptionsState& s, std::vector<ListRow> rows)
{
    SObject.Password = s.usePassword ? s.password : QString();
    SObject.HelpFile = s.useHelpFile ? s.helpFile : QString();
    SObject.helpid = s.useHelpFile ? rt::CInt(s.topic) : int16_t(-1);
    std::vector<QString> nums;
    for (const auto& r : rows)
        nums.push_back(r.paramNum);
    closeGaps(nums);
    SObject.Setup(int16_t(rows.size()));
    for (size_t k = 0; k < rows.size(); ++k) {
        const ListRow& r = rows[k];
        const bool hidden = isHidden(nums[k]);
        SObject.SetParams(r.tag, hidden ? int16_t(0) : int16_t(numberOf(nums[k])), hidden ? QString() : r.name, r.code,
                          valueOfDefault(r.code, r.defaultText), hidden ? QString() : r.range);
    }
}

QString sortableNumber(const QString& paramNum)
{
    return isHidden(paramNum) ? paramNum : QStringLiteral("%1").arg(numberOf(paramNum), 14, 10, QLatin1Char('0'));
}

QString plainNumber(const QString& paramNum)
{
    return isHidden(paramNum) ? paramNum : QString::number(numberOf(paramNum));
}

bool applyMapResult(std::vector<ListRow>& rows, size_t sel, const MapResult& r)
{
    ListRow& row = rows.at(sel);
    if (r.hidden) {
        const bool changed = !isHidden(row.paramNum) || row.defaultText != r.defaultText;
        row.paramNum = QString::fromLatin1(kHidden);
        row.name.clear();
        row.defaultText = r.defaultText;
        row.range.clear();
        return changed;
    }
    const bool changed = isHidden(row.paramNum) || row.paramNum != r.paramNum;
    row.paramNum = r.paramNum;
    for (ListRow& member : rows) {
        if (member.paramNum != r.paramNum)
            continue;
        member.name = r.paramName;
        member.defaultText = r.defaultChecked ? r.defaultText : QString();
        member.range = r.rangeEnabled ? r.rangeLow + QStringLiteral(" to ") + r.rangeHigh : QString();
    }
    return changed;
}

} // namespace corv::SaveTemplateAdvancedRules
