#include "indicators/ParamMapRules.h"

#include "core/rt/Convert.h"
#include "indicators/ParamTypes.h"
#include "indicators/ParamValidation.h"

namespace corv::ParamMapRules {

CodeKind kindOf(int32_t code)
{
    if (code >= 20000)
        return CodeKind::TradingStrategy;
    if (code == 9500)
        return CodeKind::Date;
    if (code % 100 == 0)
        return CodeKind::DataSeries;
    if (code >= 1 && code <= 99)
        return CodeKind::Numeric;
    return CodeKind::SeriesOrNumber;
}

std::vector<size_t> mappingGroup(const std::vector<MapRow>& rows, const QString& paramNum)
{
    std::vector<size_t> group;
    for (size_t k = 0; k < rows.size(); ++k)
        if (rows[k].paramNum == paramNum)
            group.push_back(k);
    return group;
}

int16_t effectiveCode(const std::vector<MapRow>& rows, size_t sel, const QString& paramNum)
{
    const int16_t PCode = rows.at(sel).code;
    if (PCode == 9500 || PCode > 20000)
        return PCode;
    for (size_t k : mappingGroup(rows, paramNum)) {
        if (PCode < 100 || PCode % 100 == 0)
            return PCode;
        if (rows[k].code % 100 == 0)
            return rows[k].code;
    }
    return PCode;
}

RangeEnds splitRange(const QString& range)
{
    const qsizetype at = range.indexOf(QStringLiteral("to"));
    if (at < 0)
        return {range, QString()};
    const qsizetype p = at + 1; // 1-based
    const qsizetype L = range.size();
    return {range.left(std::max<qsizetype>(0, p - 2)), range.right(std::max<qsizetype>(0, L - p - 2))};
}

QString compatibilityMessage(int32_t PCode, int32_t LocalPCode)
{
    const QString prefix = QStringLiteral("You may not select this Parameter Number because it currently maps to ");
    const bool strategy = LocalPCode >= 20000;
    const bool date = LocalPCode == 9500;
    if (PCode >= 20000)
        return strategy ? QString() : prefix + QStringLiteral("a non-Trading Strategy parameter.");
    if (PCode == 9500)
        return date ? QString() : prefix + QStringLiteral("a non-Date parameter.");
    if (PCode % 100 == 0)
        return LocalPCode < 100 || strategy || date ? prefix + QStringLiteral("a non-Data Series parameter.") : QString();
    if (PCode < 100)
        return LocalPCode % 100 == 0 || strategy || date
                   ? prefix + QStringLiteral("a Data Series, Trading Strategy, or Date parameter.")
                   : QString();
    return strategy || date ? prefix + QStringLiteral("a Trading Strategy or Date parameter.") : QString();
}

QString acceptMessage(const std::vector<MapRow>& rows, size_t sel, const AcceptState& s)
{
    if (s.paramName.contains(QLatin1Char('=')))
        return QStringLiteral("The selected Parameter Name may not have a '=' in the name.");
    if (!s.hidden && s.paramName.isEmpty())
        return QStringLiteral("You must enter the Parameter Name that will be displayed to the user to continue.");
    if (!s.hidden && s.paramNum.isEmpty())
        return QStringLiteral("You must enter the Parameter Number to continue.");
    const int16_t PCode = rows.at(sel).code;
    if (s.hidden && !rt::IsNumeric(s.defaultText) && PCode != 9500)
        return QStringLiteral("You can not hide a parameter that has a non-numeric default value.");
    if (s.hidden && !s.defaultChecked)
        return QStringLiteral("You must enter a default value for a hidden parameter.");
    if (s.defaultChecked && s.defaultText.isEmpty())
        return QStringLiteral("You must enter a default value.");
    if (s.hidden)
        return {};
    const auto refuse = [&](const MapRow& row, const char* which) {
        return QStringLiteral("The %1 optimization range value that you selected does not satisfy the parameter ")
                   .arg(QLatin1String(which)) +
               row.label + QLatin1Char('(') + row.typeText + QStringLiteral("), which is mapped to this parameter number.");
    };
    const auto check = [&](const MapRow& row, int16_t code) -> QString {
        if (!QORTEX1::valid_param_value(s.rangeLow, code, false))
            return refuse(row, "first");
        if (!QORTEX1::valid_param_value(s.rangeHigh, code, false))
            return refuse(row, "second");
        return {};
    };
    if (QString m = check(rows.at(sel), PCode); !m.isEmpty())
        return m;
    for (size_t k : mappingGroup(rows, s.paramNum))
        if (QString m = check(rows[k], rows[k].code); !m.isEmpty())
            return m;
    return {};
}

NumberChoice chooseNumber(const std::vector<MapRow>& rows, size_t sel, const QString& N, bool defaultChecked,
                          const QString& name, const QString& defaultText)
{
    NumberChoice out;
    const int16_t PCode = rows.at(sel).code;
    size_t ParamRangeIndex = sel;
    int16_t ParamRangePCode = PCode;
    const std::vector<size_t> group = mappingGroup(rows, N);
    for (size_t i : group) {
        const int16_t LocalPCode = rows[i].code;
        out.message = compatibilityMessage(PCode, LocalPCode);
        if (!out.message.isEmpty())
            return out;
        if (QORTEX1::zzz_more_restrictive(LocalPCode, ParamRangePCode) != ParamRangePCode) {
            ParamRangeIndex = i;
            ParamRangePCode = LocalPCode;
        }
    }
    out.name = name;
    out.defaultText = defaultText;
    if (!group.empty()) {
        const MapRow& first = rows[group.front()];
        if ((defaultChecked && !QORTEX1::valid_param_value(first.defaultText, PCode, false)) ||
            (rt::IsNumeric(first.defaultText) && PCode % 100 == 0)) {
            out.message = defaultMessage(N, rows[sel].typeText);
            return out;
        }
        out.name = first.name;
        out.defaultText = first.defaultText;
        if (first.range.isEmpty()) {
            out.clearRange = true;
        } else {
            out.setRange = true;
            out.range = splitRange(first.range);
            if (!QORTEX1::valid_param_value(out.range.low, PCode, false) ||
                !QORTEX1::valid_param_value(out.range.high, PCode, false))
                out.range = splitRange(rows[ParamRangeIndex].range);
        }
    }
    if (out.name.isEmpty()) {
        out.name = rows[sel].label;
        out.defaultText = rows[sel].defaultText;
    }
    out.list.push_back(rows[sel].label);
    for (size_t i : group)
        if (i != sel)
            out.list.push_back(rows[i].label);
    return out;
}

QString defaultMessage(const QString& N, const QString& typeText)
{
    return QStringLiteral("This parameter can not be mapped to ") + N.trimmed() +
           QStringLiteral(" because the default value is not valid for this parameter.  In order to map this parameter "
                          "to the selected parameter number the default value must be in the domain: ") +
           typeText;
}

QString valueRefusal(const std::vector<MapRow>& rows, const QString& N, const QString& value)
{
    for (size_t i : mappingGroup(rows, N))
        if (!QORTEX1::valid_param_value(value, rows[i].code, false))
            return QStringLiteral("The value that you selected does not satisfy the parameter ") + rows[i].label +
                   QLatin1Char('(') + rows[i].typeText + QStringLiteral("), which is mapped to this parameter number.");
    return {};
}

} // namespace corv::ParamMapRules
