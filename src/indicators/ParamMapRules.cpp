#include "indicators/ParamMapRules.h"

#include "core/rt/Convert.h"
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

} // namespace corv::ParamMapRules
