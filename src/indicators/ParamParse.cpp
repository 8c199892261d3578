#include "indicators/ParamParse.h"

#include "core/err/Error.h"
#include "core/err/ProcFrame.h"
#include "core/helpers/Globals.h"
#include "core/rt/Convert.h"
#include "core/rt/DateTime.h"
#include "core/rt/Missing.h"

#include <cmath>

namespace corv::QORTEX1 {

namespace {

constexpr int kTimeCode = 1;
const QString kTo = QStringLiteral(" to ");

QChar listSeparator()
{
    const QString& s = QORTEX1::globals().ListSeparator;
    return s.isEmpty() ? QLatin1Char(',') : s.at(0);
}

// A text's number when it is one (locale-aware, leading blanks allowed), else `fallback`.
float numberOr(const QString& text, float fallback)
{
    return rt::IsNumeric(text) ? rt::CSng(text) : fallback;
}

// Splits off the bracket form: returns the body and sets `name`.
QString splitBracket(const QString& text, QString& name)
{
    const qsizetype p = text.indexOf(QLatin1Char('['));
    if (p < 0)
        return text;
    // The blank before "[" belongs to the form; the last character is taken as the "]".
    name = text.left(std::max<qsizetype>(0, p - 1));
    return text.mid(p + 1, std::max<qsizetype>(0, text.size() - p - 2));
}

// A time range's end as the decimal text of its number or its time of day.
QString timeEndText(const QString& piece, bool asNumber)
{
    return rt::CStr(asNumber ? rt::CDbl(piece) : rt::CDate(piece));
}

// Replaces every " to " by the list separator; for the time code, both ends become numbers
// first, so their colons do not read as colon ranges.
QString joinRanges(QString body, QChar sep, bool timeCode)
{
    for (qsizetype q = body.indexOf(kTo); q >= 0; q = body.indexOf(kTo)) {
        QString left = body.left(q);
        QString right = body.mid(q + kTo.size());
        if (timeCode) {
            const bool asNumber = rt::IsNumeric(left);
            left = timeEndText(left, asNumber);
            right = timeEndText(right, asNumber);
        }
        body = left + sep + right;
    }
    return body;
}

rt::Variant valueOf(float v, int code, bool timeformatflag)
{
    if (code == kTimeCode)
        return timeformatflag ? rt::Variant::fromDate(double(v)) : rt::Variant::fromSingle(v);
    if (isRealParamCode(code))
        return rt::Variant::fromSingle(v);
    return rt::Variant::fromLong(rt::CLng(double(v)));
}

void appendSingle(rt::Collection& out, const QString& item, int code, bool timeformatflag)
{
    const float v = item == QLatin1String("*") ? kMissingFloat : numberOr(item, 0.0f);
    out.add(valueOf(v, code, timeformatflag));
}

void appendColonRange(rt::Collection& out, const QString& item, qsizetype c1, int code, bool timeformatflag)
{
    const qsizetype c2 = item.indexOf(QLatin1Char(':'), c1 + 1);
    const float start = c1 > 0 ? numberOr(item.left(c1), 0.0f) : 0.0f;
    const QString endText = (c2 > 0 && c2 - c1 > 1) ? item.mid(c1 + 1, c2 - c1 - 1) : item.mid(c1 + 1);
    const float end = numberOr(endText, start);
    float increment = 1.0f;
    if (c2 > 0 && c2 < item.size() - 1)
        increment = numberOr(item.mid(c2 + 1), 1.0f);
    if (increment == 0.0f)
        increment = 1.0f;

    int32_t produced = 0;
    for (float x = start; increment > 0 ? x <= end : x >= end;) {
        // Each value passes through its shortest text, as the user would have typed it.
        out.add(valueOf(rt::CSng(rt::CStrSingle(x)), code, timeformatflag));
        if (++produced > kMaxRangeValues)
            err::raise(7, QStringLiteral("The range \"%1\" gives too many values").arg(item));
        const float next = x + increment;
        if (!std::isfinite(next))
            err::raise(6);
        if (next == x)
            break;
        x = next;
    }
}

} // namespace

bool isRealParamCode(int code)
{
    switch (code) {
    case 10: case 11: case 12: case 42: case 46: case 52: case 54: case 62: case 63: case 90: case 91: case 92:
        return true;
    default:
        return false;
    }
}

rt::Collection ind_param_parse(const QString& paramtext, int16_t paramcode, bool timeformatflag)
{
    CORV_PROC("QORTEX1", "ind_param_parse");
    if (paramtext.size() > 32767)
        err::raise(6);
    const QChar sep = listSeparator();
    QString name;
    const QString body = joinRanges(splitBracket(paramtext, name), sep, paramcode == kTimeCode);
    const int code = paramcode % 100;

    rt::Collection out;
    if (body.isEmpty())
        return out;
    if (!name.isEmpty())
        out.add(rt::Variant::fromString(name));
    for (const QString& item : body.split(sep)) {
        const qsizetype c1 = item.indexOf(QLatin1Char(':'));
        if (c1 < 0)
            appendSingle(out, item, code, timeformatflag);
        else
            appendColonRange(out, item, c1, code, timeformatflag);
    }
    return out;
}

} // namespace corv::QORTEX1
