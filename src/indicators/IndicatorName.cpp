// The display name of an indicator node: its abbreviation (a library indicator also its file and
// routine, a custom indicator its template's name) and, in parentheses, its inputs' display names
// and its parameter values.

#include "indicators/IndicatorObject.h"

#include "core/err/Error.h"
#include "core/err/ProcFrame.h"
#include "core/helpers/Globals.h"
#include "core/rt/Format.h"
#include "core/rt/Missing.h"
#include "indicators/SaveObject.h"
#include "indicators/StrategyLayout.h"
#include "model/OutputObject.h"
#include "model/datacluster.h"

namespace corv {

namespace {

constexpr int32_t kTimeParamCode = 1;

QString listSeparator()
{
    const QString& s = QORTEX1::globals().ListSeparator;
    return s.isEmpty() ? QStringLiteral(",") : s.left(1);
}

QString abbreviation(int16_t indicator)
{
    const auto& abbr = QORTEX1::globals().indabbr;
    if (indicator < 0 || size_t(indicator) >= abbr.size())
        err::raise(9, QStringLiteral("The indicator catalogue has no entry %1").arg(indicator));
    return abbr[size_t(indicator)];
}

// A parameter value that is no input: "*" for the missing value, else a date or a number.
QString valueText(float v, bool asDate)
{
    if (v == kMissingFloat)
        return QStringLiteral("*");
    return asDate ? rt::FormatDate(double(v)) : rt::Format(v);
}

QString inputName(datacluster& dc, int32_t k)
{
    if (k < 1 || k > dc.NumberInputs())
        err::raise(9, QStringLiteral("The indicator has no input %1").arg(k));
    return dc.InputSource(rt::Variant::fromLong(k))->name();
}

int32_t sourceIdOf(datacluster& dc, int32_t k)
{
    const auto ref = dc.InputSource(rt::Variant::fromLong(k));
    return ref && ref->Source ? ref->Source->uniqueid : 0;
}

float paramAt(const std::vector<float>& params, int32_t i)
{
    if (i < 1 || size_t(i) >= params.size())
        err::raise(9);
    return params[size_t(i)];
}

} // namespace

void IndicatorObject::zzz_setname()
{
    CORV_PROC("IndicatorObject", "zzz_setname");
    if (SaveObjFlag) {
        name = customName();
        data().ChangeOutput(1, name);
        return;
    }
    const int16_t code = catalogueFunctionCode();
    name = code >= 10000 ? libraryName() : catalogueName(code);
}

QString IndicatorObject::catalogueName(int16_t)
{
    QString out = abbreviation(indicator);
    if (NumberOfParameters == 0)
        return out;
    datacluster& dc = data();
    const QString sep = listSeparator();
    int32_t numcolumns = 0;
    out += QLatin1Char('(');
    for (int32_t i = 1; i <= NumberOfParameters; ++i) {
        if (i > 1)
            out += sep;
        const float v = paramAt(params, i);
        const int32_t code = GetLocalParamCode(int16_t(i));
        if (v != kSeriesMarker) {
            out += valueText(v, code == kTimeParamCode);
            continue;
        }
        ++numcolumns;
        out += inputName(dc, numcolumns);
        if (code >= strategylayout::kFirstStrategyCode) {
            // The further inputs taken from the same strategy are named once.
            const int32_t sourceid = sourceIdOf(dc, numcolumns);
            while (numcolumns < dc.NumberInputs() && sourceIdOf(dc, numcolumns) == sourceid)
                ++numcolumns;
            --numcolumns;
        }
    }
    return out + QLatin1Char(')');
}

QString IndicatorObject::libraryName()
{
    datacluster& dc = data();
    const QString sep = listSeparator();
    QString out = abbreviation(indicator) + QLatin1Char('(') + DLLFileName + sep + DLLProcedureName;
    int32_t numcolumns = 0;
    for (int32_t i = 1; i <= NumberOfParameters; ++i) {
        const int32_t use = GetDLLParameterUse(int16_t(i));
        if (use != 0 && use != 3)
            continue;
        out += sep;
        const float v = paramAt(params, i);
        out += v == kSeriesMarker ? inputName(dc, ++numcolumns) : valueText(v, false);
    }
    return out + QLatin1Char(')');
}

QString IndicatorObject::customName()
{
    if (!SaveObj)
        err::raise(91, QStringLiteral("The custom indicator has no template record"));
    QString out = SaveObj->name;
    if (SaveIndPtr.empty())
        return out;
    const auto& q = QORTEX1::globals();
    const QString sep = listSeparator();
    out += QLatin1Char('(');
    for (size_t i = 1; i <= SaveIndPtr.size(); ++i) {
        if (i > 1)
            out += sep;
        const auto inner = GetSaveIndPtr(int16_t(i), 1);
        if (i > SaveParamNum.size() || SaveParamNum[i - 1].empty() || i > SaveColNum.size() || SaveColNum[i - 1].empty())
            err::raise(9);
        const int16_t p = SaveParamNum[i - 1][0];
        const float v = inner->GetParam(p).toSingle();
        if (v == kSeriesMarker) {
            out += inputName(inner->data(), SaveColNum[i - 1][0]);
            continue;
        }
        bool asDate = false;
        if (inner->catalogueFunctionCode() < 10000) {
            const auto& codes = q.param_code;
            if (inner->indicator < 0 || size_t(inner->indicator) >= codes.size() || p < 0 ||
                size_t(p) >= codes[size_t(inner->indicator)].size())
                err::raise(9);
            asDate = codes[size_t(inner->indicator)][size_t(p)] == kTimeParamCode;
        }
        out += valueText(v, asDate);
    }
    return out + QLatin1Char(')');
}

} // namespace corv
