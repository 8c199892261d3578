#include "core/rt/Arr.h"

#include "core/err/Error.h"

namespace corv::rt::arr {

bool isArray(const Variant& v)
{
    return v.isArray();
}

bool isAllocated(const Variant& v)
{
    return v.isArray() && v.array().isAllocated();
}

int32_t lbound(const Variant& v, int dim)
{
    return v.array().lbound(dim);
}

int32_t ubound(const Variant& v, int dim)
{
    return v.array().ubound(dim);
}

int64_t count(const Variant& v, int dim)
{
    if (!isAllocated(v) || dim < 1 || dim > v.array().dims())
        return 0;
    return v.array().bounds()[size_t(dim - 1)].count();
}

VArray split(const QString& text, const QString& delimiter, int32_t limit)
{
    QStringList parts;
    if (text.isEmpty() || limit == 0) {
        // nothing
    } else if (delimiter.isEmpty() || limit == 1) {
        parts << text;
    } else {
        qsizetype from = 0;
        while (true) {
            if (limit > 0 && parts.size() == limit - 1) {
                parts << text.mid(from);
                break;
            }
            const qsizetype at = text.indexOf(delimiter, from);
            if (at < 0) {
                parts << text.mid(from);
                break;
            }
            parts << text.mid(from, at - from);
            from = at + delimiter.size();
        }
    }
    VArray out = VArray::vector(VarType::String, 0, int32_t(parts.size()) - 1);
    auto& s = out.strings();
    for (qsizetype i = 0; i < parts.size(); ++i)
        s[size_t(i)] = parts[i];
    return out;
}

QString join(const VArray& array, const QString& delimiter)
{
    if (!array.isAllocated())
        err::raise(9);
    if (array.dims() != 1)
        err::raise(5);
    QString out;
    for (int64_t k = 0; k < array.size(); ++k) {
        if (k > 0)
            out += delimiter;
        out += array.getAt(k).toString();
    }
    return out;
}

} // namespace corv::rt::arr
