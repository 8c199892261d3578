#include "core/rt/VArray.h"

#include "core/err/Error.h"

#include <algorithm>
#include <cstring>
#include <limits>

namespace corv::rt {

namespace {

constexpr long kErrOutOfMemory = 7;
constexpr long kErrSubscript = 9;
constexpr long kErrTypeMismatch = 13;

// Keeps any one array below what a 32-bit element count can address.
constexpr int64_t kMaxElements = std::numeric_limits<int32_t>::max();

} // namespace

void VArray::raiseTypeMismatch()
{
    err::raise(kErrTypeMismatch);
}

bool VArray::isArrayElementType(VarType t)
{
    switch (t) {
    case VarType::Integer:
    case VarType::Long:
    case VarType::Single:
    case VarType::Double:
    case VarType::Currency:
    case VarType::Date:
    case VarType::String:
    case VarType::Boolean:
    case VarType::Variant:
    case VarType::Byte:
        return true;
    default:
        return false;
    }
}

int VArray::elementSize(VarType t)
{
    switch (t) {
    case VarType::Integer:
    case VarType::Boolean:
        return 2;
    case VarType::Long:
    case VarType::Single:
        return 4;
    case VarType::Double:
    case VarType::Date:
    case VarType::Currency:
        return 8;
    case VarType::Byte:
        return 1;
    default:
        return 0;
    }
}

VArray::Storage VArray::makeStorage(VarType t)
{
    switch (t) {
    case VarType::Integer:
    case VarType::Boolean:
        return std::vector<int16_t>();
    case VarType::Long:
        return std::vector<int32_t>();
    case VarType::Single:
        return std::vector<float>();
    case VarType::Double:
    case VarType::Date:
        return std::vector<double>();
    case VarType::Currency:
        return std::vector<int64_t>();
    case VarType::Byte:
        return std::vector<uint8_t>();
    case VarType::String:
        return std::vector<QString>();
    case VarType::Variant:
        return std::vector<Variant>();
    default:
        err::raise(kErrTypeMismatch);
    }
}

VArray::VArray(VarType elementType)
    : elementType_(elementType), data_(makeStorage(elementType))
{
}

VArray::VArray(VarType elementType, std::initializer_list<Bounds> bounds)
    : VArray(elementType, std::span<const Bounds>(bounds.begin(), bounds.size()))
{
}

VArray::VArray(VarType elementType, std::span<const Bounds> bounds)
    : VArray(elementType)
{
    redim(bounds);
}

VArray VArray::vector(VarType elementType, int32_t lower, int32_t upper)
{
    return VArray(elementType, {Bounds{lower, upper}});
}

VArray VArray::propertyArray(int32_t n)
{
    return VArray(VarType::Variant, {Bounds{0, n}});
}

VArray VArray::fromBytes(const QByteArray& bytes)
{
    VArray a(VarType::Byte, {Bounds{0, int32_t(bytes.size()) - 1}});
    if (!bytes.isEmpty())
        std::memcpy(a.data<uint8_t>(), bytes.constData(), size_t(bytes.size()));
    return a;
}

template <class T>
VArray VArray::adopt(VarType t, std::span<const Bounds> bounds, std::vector<T>&& items)
{
    VArray a(t);
    const int64_t n = checkedSize(bounds);
    if (n != int64_t(items.size()))
        err::raise(kErrSubscript);
    a.bounds_.assign(bounds.begin(), bounds.end());
    a.size_ = n;
    a.data_ = std::move(items);
    return a;
}

VArray VArray::fromVariants(std::span<const Bounds> bounds, std::vector<Variant>&& items)
{
    return adopt(VarType::Variant, bounds, std::move(items));
}

VArray VArray::fromStrings(std::span<const Bounds> bounds, std::vector<QString>&& items)
{
    return adopt(VarType::String, bounds, std::move(items));
}

int64_t VArray::checkedSize(std::span<const Bounds> bounds)
{
    if (bounds.empty() || bounds.size() > size_t(kMaxDims))
        err::raise(kErrSubscript);
    bool anyZero = false;
    for (const Bounds& b : bounds) {
        if (b.count() < 0)
            err::raise(kErrSubscript);
        anyZero = anyZero || b.count() == 0;
    }
    if (anyZero)
        return 0;
    int64_t total = 1;
    for (const Bounds& b : bounds) {
        const int64_t n = b.count();
        if (total > kMaxElements / n)
            err::raise(kErrOutOfMemory);
        total *= n;
    }
    return total;
}

void VArray::resizeStorage(int64_t n)
{
    std::visit([n](auto& v) {
        using V = std::decay_t<decltype(v)>;
        V fresh;
        fresh.resize(size_t(n));
        v.swap(fresh);
    }, data_);
}

void VArray::redim(std::span<const Bounds> bounds)
{
    const int64_t n = checkedSize(bounds);
    try {
        resizeStorage(n);
    } catch (const std::bad_alloc&) {
        err::raise(kErrOutOfMemory);
    }
    bounds_.assign(bounds.begin(), bounds.end());
    size_ = n;
}

void VArray::redimPreserve(std::span<const Bounds> bounds)
{
    if (!isAllocated()) {
        redim(bounds);
        return;
    }
    if (bounds.size() != bounds_.size())
        err::raise(kErrSubscript);
    for (size_t d = 0; d + 1 < bounds.size(); ++d) {
        if (bounds[d] != bounds_[d])
            err::raise(kErrSubscript);
    }
    if (bounds.back().lower != bounds_.back().lower)
        err::raise(kErrSubscript);
    const int64_t n = checkedSize(bounds);
    // With the first index varying fastest, changing the last dimension only appends or cuts
    // whole slices at the end of storage.
    try {
        std::visit([n](auto& v) { v.resize(size_t(n)); }, data_);
    } catch (const std::bad_alloc&) {
        err::raise(kErrOutOfMemory);
    }
    bounds_.assign(bounds.begin(), bounds.end());
    size_ = n;
}

void VArray::erase()
{
    bounds_.clear();
    size_ = 0;
    resizeStorage(0);
}

int32_t VArray::lbound(int dim) const
{
    if (dim < 1 || dim > dims())
        err::raise(kErrSubscript);
    return bounds_[size_t(dim - 1)].lower;
}

int32_t VArray::ubound(int dim) const
{
    if (dim < 1 || dim > dims())
        err::raise(kErrSubscript);
    return bounds_[size_t(dim - 1)].upper;
}

int64_t VArray::offset(int32_t i) const
{
    if (bounds_.size() != 1)
        err::raise(kErrSubscript);
    const Bounds& b = bounds_[0];
    if (i < b.lower || i > b.upper)
        err::raise(kErrSubscript);
    return int64_t(i) - b.lower;
}

int64_t VArray::offset(int32_t i, int32_t j) const
{
    const int32_t idx[2] = {i, j};
    return offset(std::span<const int32_t>(idx, 2));
}

int64_t VArray::offset(std::span<const int32_t> index) const
{
    if (index.size() != bounds_.size() || index.empty())
        err::raise(kErrSubscript);
    int64_t off = 0;
    int64_t stride = 1;
    for (size_t d = 0; d < index.size(); ++d) {
        const Bounds& b = bounds_[d];
        if (index[d] < b.lower || index[d] > b.upper)
            err::raise(kErrSubscript);
        off += (int64_t(index[d]) - b.lower) * stride;
        stride *= b.count();
    }
    return off;
}

Variant VArray::getAt(int64_t off) const
{
    if (off < 0 || off >= size_)
        err::raise(kErrSubscript);
    const auto k = size_t(off);
    switch (elementType_) {
    case VarType::Integer:
        return Variant::fromInteger(storage<int16_t>()[k]);
    case VarType::Boolean:
        return Variant::fromBoolean(storage<int16_t>()[k] != 0);
    case VarType::Long:
        return Variant::fromLong(storage<int32_t>()[k]);
    case VarType::Single:
        return Variant::fromSingle(storage<float>()[k]);
    case VarType::Double:
        return Variant::fromDouble(storage<double>()[k]);
    case VarType::Date:
        return Variant::fromDate(storage<double>()[k]);
    case VarType::Currency:
        return Variant::fromCurrencyScaled(storage<int64_t>()[k]);
    case VarType::Byte:
        return Variant::fromByte(storage<uint8_t>()[k]);
    case VarType::String:
        return Variant::fromString(storage<QString>()[k]);
    default:
        return storage<Variant>()[k];
    }
}

void VArray::setAt(int64_t off, const Variant& value)
{
    if (off < 0 || off >= size_)
        err::raise(kErrSubscript);
    const auto k = size_t(off);
    switch (elementType_) {
    case VarType::Integer:
        storage<int16_t>()[k] = value.toInteger();
        break;
    case VarType::Boolean:
        storage<int16_t>()[k] = value.toBool() ? -1 : 0;
        break;
    case VarType::Long:
        storage<int32_t>()[k] = value.toLong();
        break;
    case VarType::Single:
        storage<float>()[k] = value.toSingle();
        break;
    case VarType::Double:
        storage<double>()[k] = value.toDouble();
        break;
    case VarType::Date:
        storage<double>()[k] = value.toDate();
        break;
    case VarType::Currency:
        storage<int64_t>()[k] = value.toCurrencyScaled();
        break;
    case VarType::Byte:
        storage<uint8_t>()[k] = value.toByte();
        break;
    case VarType::String:
        storage<QString>()[k] = value.toString();
        break;
    default:
        storage<Variant>()[k] = value;
        break;
    }
}

QByteArray VArray::toBytes() const
{
    const auto& v = storage<uint8_t>();
    return QByteArray(reinterpret_cast<const char*>(v.data()), qsizetype(v.size()));
}

bool VArray::operator==(const VArray& other) const
{
    return elementType_ == other.elementType_ && bounds_ == other.bounds_ && data_ == other.data_;
}

} // namespace corv::rt
