#include "core/settings/SettingsText.h"

#include "core/platform/Folders.h"
#include "core/platform/Profile.h"
#include "core/rt/Convert.h"
#include "core/rt/Regional.h"

#include <cmath>
#include <cstdlib>
#include <string>

namespace corv::QORTEX1::settings {

using platform::Profile;

QString mainSettingsFile()
{
    return platform::Folders::AppPath() + QStringLiteral("/kvxparam.ini");
}

QString readKey(const QString& section, const QString& key, const QString& def, const QString& file)
{
    return Profile::GetPrivateProfileString(section, key, def, file, Profile::kBufferSize);
}

void writeKey(const QString& section, const QString& key, const QString& value, const QString& file)
{
    // The result of a write is not examined: a file that cannot be written loses the settings.
    Profile::WritePrivateProfileString(section, key, value, file);
}

bool flagFromText(const QString& text)
{
    return text.left(5).toUpper() != QLatin1String("FALSE");
}

QString flagText(bool value)
{
    return value ? QStringLiteral("True") : QStringLiteral("False");
}

bool takeWhole16(const QString& text, int16_t& value)
{
    if (!rt::IsNumeric(text))
        return false;
    value = rt::CInt(rt::CDbl(text));
    return true;
}

bool takeWhole32(const QString& text, int32_t& value)
{
    if (!rt::IsNumeric(text))
        return false;
    value = rt::CLng(rt::CDbl(text));
    return true;
}

bool takeWhole32ViaSingle(const QString& text, int32_t& value)
{
    if (!rt::IsNumeric(text))
        return false;
    value = rt::CLng(double(rt::CSng(rt::CDbl(text))));
    return true;
}

namespace {

// "." as the decimal point and no zero before it (" .5", "-.5"), as Str prints a number.
QString withPoint(QString s)
{
    const QString dec = rt::Regional::get().decimal;
    if (dec != QLatin1String("."))
        s.replace(dec, QLatin1String("."));
    if (s.startsWith(QLatin1String("0.")))
        s.remove(0, 1);
    else if (s.startsWith(QLatin1String("-0.")))
        s.remove(1, 1);
    return s;
}

} // namespace

QString strNumber(double value)
{
    const QString s = withPoint(rt::CStr(value));
    return value < 0 ? s : QLatin1Char(' ') + s;
}

QString strSingle(float value)
{
    const QString s = withPoint(rt::CStrSingle(value));
    return value < 0 ? s : QLatin1Char(' ') + s;
}

QString numberListText(double a, double b, double c, double d)
{
    return strNumber(a) + QLatin1Char(';') + strNumber(b) + QLatin1Char(';') + strNumber(c) +
           QLatin1Char(';') + strNumber(d);
}

QString singleListText(float a, float b, float c, float d)
{
    return strSingle(a) + QLatin1Char(';') + strSingle(b) + QLatin1Char(';') + strSingle(c) +
           QLatin1Char(';') + strSingle(d);
}

double leadingNumber(const QString& text)
{
    int i = 0;
    const int n = int(text.size());
    while (i < n && (text[i] == QLatin1Char(' ') || text[i] == QLatin1Char('\t')))
        ++i;
    std::string s;
    if (i < n && (text[i] == QLatin1Char('-') || text[i] == QLatin1Char('+')))
        s += char(text[i++].unicode());
    // Appends the ASCII digits from position k on; true when there was one.
    auto takeDigits = [&](int& k, std::string& out) {
        const int from = k;
        while (k < n && text[k].isDigit() && text[k].unicode() < 128)
            out += char(text[k++].unicode());
        return k > from;
    };
    bool digits = takeDigits(i, s);
    if (i < n && text[i] == QLatin1Char('.')) {
        s += '.';
        ++i;
        digits = takeDigits(i, s) || digits;
    }
    if (!digits)
        return 0;
    if (i < n && (text[i] == QLatin1Char('E') || text[i] == QLatin1Char('e'))) {
        int j = i + 1;
        std::string e = "e";
        if (j < n && (text[j] == QLatin1Char('-') || text[j] == QLatin1Char('+')))
            e += char(text[j++].unicode());
        if (takeDigits(j, e))
            s += e;
    }
    const double v = std::strtod(s.c_str(), nullptr);
    return std::isfinite(v) ? v : 0;
}

} // namespace corv::QORTEX1::settings
