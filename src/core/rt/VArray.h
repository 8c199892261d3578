#pragma once
// Arrays of the run time: 1 to 60 dimensions, each with its own lower and upper bound, elements
// of one type, stored contiguously with the first index varying fastest (the run time's storage
// order, which is also the order of the binary file form).
//
// Typed arrays keep their elements in their native form (a Single array is a float block), so
// that bulk I/O and numeric code use them directly through data<T>(). Arrays of Variant hold
// Variants. An array declared without bounds (`Dim a() As Long`) is unallocated: dims() is 0 and
// every bound or element access raises 9 "Subscript out of range".
//
// Element storage by element type: Integer int16_t, Long int32_t, Single float, Double and Date
// double, Currency int64_t (scaled by 10,000), Boolean int16_t (-1 / 0), Byte uint8_t,
// String QString, Variant Variant.

#include "core/rt/Variant.h"

#include <QByteArray>

#include <cstdint>
#include <initializer_list>
#include <span>
#include <variant>
#include <vector>

namespace corv::rt {

struct Bounds {
    int32_t lower = 0;
    int32_t upper = -1;
    int64_t count() const { return int64_t(upper) - int64_t(lower) + 1; }
    bool operator==(const Bounds&) const = default;
};

class VArray {
public:
    static constexpr int kMaxDims = 60;

    // An unallocated array of Variant.
    VArray() = default;
    // An unallocated array of the element type (13 for a type that has no arrays).
    explicit VArray(VarType elementType);
    // An allocated array (ReDim): every element is the type's zero (0, "", False, Empty).
    VArray(VarType elementType, std::initializer_list<Bounds> bounds);
    VArray(VarType elementType, std::span<const Bounds> bounds);

    // A one-dimensional array lower..upper.
    static VArray vector(VarType elementType, int32_t lower, int32_t upper);
    // A property array: Variant 0..n, every element Empty.
    static VArray propertyArray(int32_t n);
    // A Byte array 0..size-1 holding the bytes (an empty block gives the allocated 0..-1).
    static VArray fromBytes(const QByteArray& bytes);
    // An allocated array of Variants / Strings taking over elements given in storage order; 9
    // when their number does not match the bounds. For readers that collect the elements first.
    static VArray fromVariants(std::span<const Bounds> bounds, std::vector<Variant>&& items);
    static VArray fromStrings(std::span<const Bounds> bounds, std::vector<QString>&& items);

    VarType elementType() const { return elementType_; }
    uint16_t varType() const { return kArrayFlag | uint16_t(elementType_); }
    bool isAllocated() const { return !bounds_.empty(); }
    int dims() const { return int(bounds_.size()); }
    const std::vector<Bounds>& bounds() const { return bounds_; }
    // LBound / UBound of dimension dim (1-based); 9 when unallocated or dim is out of range.
    int32_t lbound(int dim = 1) const;
    int32_t ubound(int dim = 1) const;
    // Number of elements over all dimensions (0 when unallocated).
    int64_t size() const { return size_; }

    // ReDim: new bounds, elements reset. Errors: 9 for more than kMaxDims or no dimension,
    // 9 when an upper bound is below lower - 1, 7 "Out of memory" beyond what can be held.
    void redim(std::span<const Bounds> bounds);
    void redim(std::initializer_list<Bounds> bounds) { redim(std::span<const Bounds>(bounds.begin(), bounds.size())); }
    // ReDim Preserve: only the upper bound of the last dimension may change (9 otherwise);
    // elements that stay in range keep their values. An unallocated array is simply ReDimmed.
    void redimPreserve(std::span<const Bounds> bounds);
    void redimPreserve(std::initializer_list<Bounds> bounds) { redimPreserve(std::span<const Bounds>(bounds.begin(), bounds.size())); }
    // Erase: back to unallocated.
    void erase();

    // Offset of an element in storage order; 9 when the index count or any index is out of range.
    int64_t offset(std::span<const int32_t> index) const;
    int64_t offset(int32_t i) const;
    int64_t offset(int32_t i, int32_t j) const;

    // Element as a Variant of the element type (for Variant arrays, the element itself).
    Variant get(int32_t i) const { return getAt(offset(i)); }
    Variant get(int32_t i, int32_t j) const { return getAt(offset(i, j)); }
    Variant get(std::span<const int32_t> index) const { return getAt(offset(index)); }
    // Assignment to an element: the value is converted to the element type as the run time
    // converts on assignment (CInt, CLng, CStr ...; 13 / 6 / 94 as those raise).
    void set(int32_t i, const Variant& value) { setAt(offset(i), value); }
    void set(int32_t i, int32_t j, const Variant& value) { setAt(offset(i, j), value); }
    void set(std::span<const int32_t> index, const Variant& value) { setAt(offset(index), value); }
    Variant getAt(int64_t offset) const;
    void setAt(int64_t offset, const Variant& value);

    // Elements of a Variant array, by reference (13 for other arrays).
    Variant& item(int32_t i) { return variants()[size_t(offset(i))]; }
    const Variant& item(int32_t i) const { return variants()[size_t(offset(i))]; }
    Variant& item(int32_t i, int32_t j) { return variants()[size_t(offset(i, j))]; }
    const Variant& item(int32_t i, int32_t j) const { return variants()[size_t(offset(i, j))]; }

    // Typed storage. T must match the storage of the element type (13 otherwise).
    template <class T>
    T* data() { return storage<T>().data(); }
    template <class T>
    const T* data() const { return storage<T>().data(); }
    template <class T>
    T& at(int32_t i) { return storage<T>()[size_t(offset(i))]; }
    template <class T>
    const T& at(int32_t i) const { return storage<T>()[size_t(offset(i))]; }
    template <class T>
    T& at(int32_t i, int32_t j) { return storage<T>()[size_t(offset(i, j))]; }
    template <class T>
    const T& at(int32_t i, int32_t j) const { return storage<T>()[size_t(offset(i, j))]; }

    std::vector<Variant>& variants() { return storage<Variant>(); }
    const std::vector<Variant>& variants() const { return storage<Variant>(); }
    std::vector<QString>& strings() { return storage<QString>(); }
    const std::vector<QString>& strings() const { return storage<QString>(); }

    // The bytes of a Byte array (13 for other arrays).
    QByteArray toBytes() const;

    // Same element type, bounds and elements.
    bool operator==(const VArray& other) const;
    bool operator!=(const VArray& other) const { return !(*this == other); }

    // Whether the element type can form an array, and the bytes of one element in a typed block
    // (0 for String and Variant).
    static bool isArrayElementType(VarType t);
    static int elementSize(VarType t);

    template <class T>
    std::vector<T>& storage()
    {
        if (auto* p = std::get_if<std::vector<T>>(&data_))
            return *p;
        raiseTypeMismatch();
    }
    template <class T>
    const std::vector<T>& storage() const
    {
        if (auto* p = std::get_if<std::vector<T>>(&data_))
            return *p;
        raiseTypeMismatch();
    }

private:
    using Storage = std::variant<std::vector<Variant>, std::vector<int16_t>, std::vector<int32_t>,
                                 std::vector<float>, std::vector<double>, std::vector<int64_t>,
                                 std::vector<uint8_t>, std::vector<QString>>;

    [[noreturn]] static void raiseTypeMismatch();
    static Storage makeStorage(VarType t);
    static int64_t checkedSize(std::span<const Bounds> bounds);
    template <class T>
    static VArray adopt(VarType t, std::span<const Bounds> bounds, std::vector<T>&& items);
    void resizeStorage(int64_t n);

    VarType elementType_ = VarType::Variant;
    std::vector<Bounds> bounds_;
    int64_t size_ = 0;
    Storage data_;
};

} // namespace corv::rt
