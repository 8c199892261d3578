#include "core/rt/Variant.h"

#include "core/err/Error.h"
#include "core/rt/Convert.h"
#include "core/rt/DateTime.h"
#include "core/rt/Regional.h"
#include "core/rt/VArray.h"

#include <cmath>
#include <limits>

namespace corv::rt {

namespace {

constexpr long kErrOverflow = 6;
constexpr long kErrTypeMismatch = 13;
constexpr long kErrInvalidNull = 94;

[[noreturn]] void mismatch() { err::raise(kErrTypeMismatch); }

int64_t currencyFromDouble(double v)
{
    const double scaled = roundHalfEven(v * 10000.0);
    // The Currency range is +-922,337,203,685,477.5807.
    if (!(scaled >= -9223372036854775808.0 && scaled < 9223372036854775808.0))
        err::raise(kErrOverflow);
    return static_cast<int64_t>(scaled);
}

// Currency as text: up to four decimals, trailing zeros dropped.
QString currencyText(int64_t scaled)
{
    const bool neg = scaled < 0;
    const uint64_t mag = neg ? uint64_t(0) - uint64_t(scaled) : uint64_t(scaled);
    QString text = QString::number(mag / 10000);
    uint64_t frac = mag % 10000;
    if (frac != 0) {
        QString digits = QString::number(frac).rightJustified(4, u'0');
        while (digits.endsWith(u'0'))
            digits.chop(1);
        text += Regional::get().decimal + digits;
    }
    return neg ? u'-' + text : text;
}

bool boolFromText(const QString& text)
{
    const QString t = text.trimmed();
    if (t.compare(u"True", Qt::CaseInsensitive) == 0)
        return true;
    if (t.compare(u"False", Qt::CaseInsensitive) == 0)
        return false;
    double d = 0;
    if (!tryParseNumber(text, d))
        mismatch();
    return d != 0;
}

} // namespace

QString typeName(uint16_t varType)
{
    if (varType & kArrayFlag)
        return typeName(uint16_t(varType & ~kArrayFlag)) + QStringLiteral("()");
    switch (VarType(varType)) {
    case VarType::Empty: return QStringLiteral("Empty");
    case VarType::Null: return QStringLiteral("Null");
    case VarType::Integer: return QStringLiteral("Integer");
    case VarType::Long: return QStringLiteral("Long");
    case VarType::Single: return QStringLiteral("Single");
    case VarType::Double: return QStringLiteral("Double");
    case VarType::Currency: return QStringLiteral("Currency");
    case VarType::Date: return QStringLiteral("Date");
    case VarType::String: return QStringLiteral("String");
    case VarType::Object: return QStringLiteral("Object");
    case VarType::Error: return QStringLiteral("Error");
    case VarType::Boolean: return QStringLiteral("Boolean");
    case VarType::Variant: return QStringLiteral("Variant");
    case VarType::Byte: return QStringLiteral("Byte");
    default: return QStringLiteral("Unknown");
    }
}

Variant Variant::null() { return Variant(VarType::Null); }

Variant Variant::fromInteger(int16_t x)
{
    Variant v(VarType::Integer);
    v.v_.i16 = x;
    return v;
}

Variant Variant::fromLong(int32_t x)
{
    Variant v(VarType::Long);
    v.v_.i32 = x;
    return v;
}

Variant Variant::fromSingle(float x)
{
    Variant v(VarType::Single);
    v.v_.f = x;
    return v;
}

Variant Variant::fromDouble(double x)
{
    Variant v(VarType::Double);
    v.v_.d = x;
    return v;
}

Variant Variant::fromCurrencyScaled(int64_t scaled)
{
    Variant v(VarType::Currency);
    v.v_.i64 = scaled;
    return v;
}

Variant Variant::fromCurrency(double x) { return fromCurrencyScaled(currencyFromDouble(x)); }

Variant Variant::fromDate(double serial)
{
    Variant v(VarType::Date);
    v.v_.d = serial;
    return v;
}

Variant Variant::fromString(const QString& x)
{
    Variant v(VarType::String);
    v.str_ = x;
    return v;
}

Variant Variant::fromBoolean(bool x)
{
    Variant v(VarType::Boolean);
    v.v_.b = x;
    return v;
}

Variant Variant::fromByte(uint8_t x)
{
    Variant v(VarType::Byte);
    v.v_.u8 = x;
    return v;
}

Variant Variant::fromError(int32_t number)
{
    Variant v(VarType::Error);
    v.v_.i32 = number;
    return v;
}

Variant Variant::fromObject(std::shared_ptr<Object> obj)
{
    Variant v(VarType::Object);
    v.obj_ = std::move(obj);
    return v;
}

Variant Variant::fromArray(VArray array)
{
    Variant v(VarType::Array);
    v.arr_ = std::make_shared<VArray>(std::move(array));
    return v;
}

uint16_t Variant::varType() const
{
    if (type_ == VarType::Array)
        return arr_->varType();
    return uint16_t(type_);
}

bool Variant::isNumeric() const
{
    switch (type_) {
    case VarType::Empty:
    case VarType::Integer:
    case VarType::Long:
    case VarType::Single:
    case VarType::Double:
    case VarType::Currency:
    case VarType::Boolean:
    case VarType::Byte:
        return true;
    case VarType::String:
        return IsNumeric(str_);
    default:
        return false;
    }
}

double Variant::toDouble() const
{
    switch (type_) {
    case VarType::Empty: return 0.0;
    case VarType::Null: err::raise(kErrInvalidNull);
    case VarType::Integer: return v_.i16;
    case VarType::Long: return v_.i32;
    case VarType::Single: return v_.f;
    case VarType::Double:
    case VarType::Date: return v_.d;
    case VarType::Currency: return double(v_.i64) / 10000.0;
    case VarType::Boolean: return v_.b ? -1.0 : 0.0;
    case VarType::Byte: return v_.u8;
    case VarType::String: return CDbl(str_);
    default: mismatch();
    }
}

bool Variant::wholeValue(int32_t& out) const
{
    switch (type_) {
    case VarType::Empty: out = 0; return true;
    case VarType::Boolean: out = v_.b ? -1 : 0; return true;
    case VarType::Byte: out = v_.u8; return true;
    case VarType::Integer: out = v_.i16; return true;
    case VarType::Long: out = v_.i32; return true;
    default: return false;
    }
}

float Variant::toSingle() const
{
    if (type_ == VarType::Single)
        return v_.f;
    int32_t w = 0;
    if (wholeValue(w))
        return float(w);
    return CSng(toDouble());
}

int32_t Variant::toLong() const
{
    int32_t w = 0;
    if (wholeValue(w))
        return w;
    return CLng(toDouble());
}

int16_t Variant::toInteger() const
{
    int32_t w = 0;
    if (wholeValue(w))
        return CInt(double(w)); // 6 for a Long beyond the Integer range
    return CInt(toDouble());
}

uint8_t Variant::toByte() const
{
    int32_t w = 0;
    if (wholeValue(w))
        return CByte(double(w)); // 6 for True (-1) and values beyond 0..255
    return CByte(toDouble());
}

bool Variant::toBool() const
{
    int32_t w = 0;
    if (wholeValue(w))
        return w != 0;
    switch (type_) {
    case VarType::String: return boolFromText(str_);
    case VarType::Currency: return v_.i64 != 0;
    default: return toDouble() != 0.0;
    }
}

double Variant::toDate() const
{
    // Text is read as CDate reads it: a date or time under the regional settings, else a
    // number taken as a serial. Numbers and dates share the serial form.
    if (type_ == VarType::String) {
        double serial = 0;
        if (tryParseDate(str_, serial))
            return serial;
    }
    return toDouble();
}

int64_t Variant::toCurrencyScaled() const
{
    if (type_ == VarType::Currency)
        return v_.i64;
    int32_t w = 0;
    if (wholeValue(w))
        return int64_t(w) * 10000;
    return currencyFromDouble(toDouble());
}

QString Variant::toString() const
{
    switch (type_) {
    case VarType::Empty: return QString();
    case VarType::Null: err::raise(kErrInvalidNull);
    case VarType::Integer: return QString::number(v_.i16);
    case VarType::Long: return QString::number(v_.i32);
    case VarType::Byte: return QString::number(v_.u8);
    case VarType::Single: return CStrSingle(v_.f);
    case VarType::Double: return CStr(v_.d);
    case VarType::Currency: return currencyText(v_.i64);
    case VarType::Date: return CStrDate(v_.d);
    case VarType::Boolean: return v_.b ? QStringLiteral("True") : QStringLiteral("False");
    case VarType::String: return str_;
    case VarType::Error: return QStringLiteral("Error ") + QString::number(v_.i32);
    default: mismatch();
    }
}

int32_t Variant::errorNumber() const
{
    if (type_ != VarType::Error)
        mismatch();
    return v_.i32;
}

std::shared_ptr<Object> Variant::object() const
{
    if (type_ != VarType::Object)
        mismatch();
    return obj_;
}

const VArray& Variant::array() const
{
    if (type_ != VarType::Array)
        mismatch();
    return *arr_;
}

VArray& Variant::arrayMut()
{
    if (type_ != VarType::Array)
        mismatch();
    if (arr_.use_count() > 1)
        arr_ = std::make_shared<VArray>(*arr_);
    return *arr_;
}

VarType Variant::arrayElementType() const
{
    return array().elementType();
}

bool Variant::operator==(const Variant& other) const
{
    if (type_ != other.type_)
        return false;
    switch (type_) {
    case VarType::Empty:
    case VarType::Null: return true;
    case VarType::Integer: return v_.i16 == other.v_.i16;
    case VarType::Long:
    case VarType::Error: return v_.i32 == other.v_.i32;
    case VarType::Single: return v_.f == other.v_.f;
    case VarType::Double:
    case VarType::Date: return v_.d == other.v_.d;
    case VarType::Currency: return v_.i64 == other.v_.i64;
    case VarType::Boolean: return v_.b == other.v_.b;
    case VarType::Byte: return v_.u8 == other.v_.u8;
    case VarType::String: return str_ == other.str_;
    case VarType::Object: return obj_ == other.obj_;
    case VarType::Array: return arr_ == other.arr_ || *arr_ == *other.arr_;
    default: return false;
    }
}

} // namespace corv::rt
