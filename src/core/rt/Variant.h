#pragma once
// The tagged value of the run time.
//
// A Variant holds one value of a fixed kind, named by the run time's 16-bit type word:
// Empty 0, Null 1, Integer 2 (int16), Long 3 (int32), Single 4, Double 5, Currency 6 (int64
// scaled by 10,000), Date 7 (days since 1899-12-30), String 8, Object 9, Error 10, Boolean 11,
// Byte 17, and arrays 0x2000 + element type (a VArray; arrays of Variant are 0x200C).
//
// Whoever stores a value chooses its kind explicitly (`fromInteger`, `fromLong`, ...); there are
// no implicit constructors. Readers convert any kind as the run time does (`toLong`, `toDouble`,
// ...), raising 13 "Type mismatch", 6 "Overflow" or 94 "Invalid use of Null".
//
// Arrays have value semantics, as in the run time: copying a Variant shares the array until one
// copy changes it (`arrayMut` detaches).

#include <QString>

#include <cstdint>
#include <memory>

namespace corv::rt {

class VArray;

// Base of the objects that a Variant can hold (the run time's object references).
class Object {
public:
    virtual ~Object() = default;
};

enum class VarType : uint16_t {
    Empty = 0,
    Null = 1,
    Integer = 2,
    Long = 3,
    Single = 4,
    Double = 5,
    Currency = 6,
    Date = 7,
    String = 8,
    Object = 9,
    Error = 10,
    Boolean = 11,
    Variant = 12, // element type of arrays of tagged values only
    Byte = 17,
    Array = 0x2000, // flag; the low bits give the element type
};

constexpr uint16_t kArrayFlag = 0x2000;

// Name of a type word as TypeName() gives it ("Integer", "Long", "Variant()", ...).
QString typeName(uint16_t varType);

class Variant {
public:
    Variant() = default; // Empty
    Variant(const Variant&) = default;
    Variant(Variant&&) noexcept = default;
    Variant& operator=(const Variant&) = default;
    Variant& operator=(Variant&&) noexcept = default;
    ~Variant() = default;

    static Variant empty() { return {}; }
    static Variant null();
    static Variant fromInteger(int16_t v);
    static Variant fromLong(int32_t v);
    static Variant fromSingle(float v);
    static Variant fromDouble(double v);
    // Currency from its scaled form (value × 10,000).
    static Variant fromCurrencyScaled(int64_t scaled);
    // Currency from a number, rounded to 4 decimals (ties to even); 6 when out of range.
    static Variant fromCurrency(double v);
    static Variant fromDate(double serial);
    static Variant fromString(const QString& v);
    static Variant fromBoolean(bool v);
    static Variant fromByte(uint8_t v);
    static Variant fromError(int32_t number); // CVErr(number)
    static Variant fromObject(std::shared_ptr<Object> obj); // Nothing when obj is null
    static Variant fromArray(VArray array);

    // The kind; Array for any array (see varType / arrayElementType).
    VarType type() const { return type_; }
    // The full type word as VarType() gives it: 0x2000 + element type for arrays.
    uint16_t varType() const;

    bool isEmpty() const { return type_ == VarType::Empty; }
    bool isNull() const { return type_ == VarType::Null; }
    bool isArray() const { return type_ == VarType::Array; }
    bool isObject() const { return type_ == VarType::Object; }
    bool isString() const { return type_ == VarType::String; }
    bool isNothing() const { return type_ == VarType::Object && !obj_; }
    // IsNumeric(): numeric kinds, Boolean and Empty; Strings that read as numbers.
    bool isNumeric() const;

    // Conversions of the run time. Empty is 0 / "" / False; Null raises 94; Strings are read
    // under the regional settings (13 when not numeric); integers round half to even (6 on
    // overflow); Objects, Errors and arrays raise 13 (Errors convert to String only).
    double toDouble() const;
    float toSingle() const;
    int32_t toLong() const;
    int16_t toInteger() const;
    uint8_t toByte() const;
    bool toBool() const;
    // The serial: numbers are taken as serials; text as CDate reads it (a date or time under the
    // regional settings, else a number; 13 when it is neither).
    double toDate() const;
    int64_t toCurrencyScaled() const; // value × 10,000
    QString toString() const;

    // The raw Error number (13 unless the kind is Error).
    int32_t errorNumber() const;

    // The object (null for Nothing); 13 unless the kind is Object.
    std::shared_ptr<Object> object() const;
    template <class T>
    std::shared_ptr<T> objectAs() const
    {
        return std::dynamic_pointer_cast<T>(object());
    }

    // The array; 13 unless the Variant holds one. arrayMut() makes this Variant's copy unique.
    const VArray& array() const;
    VArray& arrayMut();
    // Element type of the array (13 unless the Variant holds one).
    VarType arrayElementType() const;

    // Same kind and same value (arrays: same element type, bounds and elements; objects: same
    // instance). Not the run time's "=" operator.
    bool operator==(const Variant& other) const;
    bool operator!=(const Variant& other) const { return !(*this == other); }

private:
    explicit Variant(VarType type)
        : type_(type)
    {
    }
    // The value of the kinds that hold a whole number exactly (Empty, Boolean, Byte, Integer,
    // Long); false for the others.
    bool wholeValue(int32_t& out) const;

    VarType type_ = VarType::Empty;
    union {
        int16_t i16;
        int32_t i32;
        float f;
        double d;
        int64_t i64;
        bool b;
        uint8_t u8;
    } v_ {};
    QString str_;
    std::shared_ptr<Object> obj_;
    std::shared_ptr<VArray> arr_;
};

} // namespace corv::rt
