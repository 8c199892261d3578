#pragma once
// Writing and reading tagged values byte for byte (layout and choices: core/rt/BinaryFormat.h).
//
// BinaryWriter appends to a QByteArray or writes to a QIODevice through a buffer; call flush()
// (or let finish() do it) to see device errors, which raise 61. BinaryReader reads from bytes in
// memory or from a QIODevice; it never reads past the end of its input and never allocates more
// than the bytes that remain can hold. Bad input raises err::RuntimeError (62 past the end,
// 458 for what is not a tagged value).
//
// The top level of the program's files is a count followed by that many tagged values:
// writeElements / readElements handle that framing for a property array (elements 1..N of a
// Variant array 0..N whose element 0 is not stored).

#include "core/rt/VArray.h"
#include "core/rt/Variant.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>

#include <cstdint>

class QIODevice;

namespace corv::rt {

class BinaryWriter {
public:
    explicit BinaryWriter(QByteArray& out);
    explicit BinaryWriter(QIODevice& device);
    ~BinaryWriter(); // flushes what is buffered, ignoring errors
    BinaryWriter(const BinaryWriter&) = delete;
    BinaryWriter& operator=(const BinaryWriter&) = delete;

    // Bare values, no type word.
    void writeInteger(int16_t v);
    void writeLong(int32_t v);
    void writeSingle(float v);
    void writeDouble(double v);
    void writeBoolean(bool v); // 2 bytes
    void writeByte(uint8_t v);
    void writeText(QStringView text); // text length, then Windows-1252 bytes
    // A fixed-width text field (the run time's String * width): exactly `width` Windows-1252
    // bytes, the text cut to the width or padded with blanks, no length.
    void writeFixedText(QStringView text, int width);
    void writeRaw(const void* data, qint64 size);

    // A tagged value (type word and value). 458 for values that cannot be stored (objects).
    void writeVariant(const Variant& v);
    // An array without type word: descriptor and elements (a dynamic array variable).
    void writeArray(const VArray& array);
    // The elements only, in storage order, without type word or descriptor (a fixed-size array
    // variable, or a table column whose size the file gives elsewhere). 9 when unallocated.
    void writeArrayElements(const VArray& array);
    // Upper bound N of a property array as a Long, then its elements 1..N as tagged values.
    void writeElements(const VArray& props);

    // Hands buffered bytes to the device; 61 when the device takes fewer.
    void flush();
    qint64 bytesWritten() const { return written_; }

private:
    char* reserve(qint64 n); // space for n more bytes at the end of the buffer
    void maybeFlush();
    void writeVariantAt(const Variant& v, int depth);
    void writeArrayAt(const VArray& array, int depth);
    void writeElementsOf(const VArray& array, int depth);
    template <class T>
    void writePod(T v);
    template <class T>
    void writeBlock(const T* data, int64_t count);

    QByteArray own_;
    QByteArray* sink_;
    QIODevice* device_ = nullptr;
    qint64 written_ = 0;
};

class BinaryReader {
public:
    explicit BinaryReader(QByteArrayView data);
    // Reads from the device's current position. On destruction a random-access device is left
    // positioned just after the last value read.
    explicit BinaryReader(QIODevice& device);
    ~BinaryReader();
    BinaryReader(const BinaryReader&) = delete;
    BinaryReader& operator=(const BinaryReader&) = delete;

    int16_t readInteger();
    int32_t readLong();
    float readSingle();
    double readDouble();
    bool readBoolean();
    uint8_t readByte();
    QString readText();
    // A fixed-width text field of `width` bytes, padding included (62 when the input is shorter).
    QString readFixedText(int width);
    void readRaw(void* out, qint64 size);

    Variant readVariant();
    // An array of the element type without type word (descriptor and elements).
    VArray readArray(VarType elementType);
    // Fills an allocated array with its elements in storage order (the counterpart of
    // writeArrayElements); 62 when the input cannot hold them, 9 when the array is unallocated.
    void readArrayElements(VArray& array);
    // A Long N, then N tagged values: a Variant array 0..N with element 0 Empty. 458 when N is
    // negative, 62 when the input cannot hold N values.
    VArray readElements();
    // n tagged values into a Variant array 0..n with element 0 Empty.
    VArray readElements(int32_t n);

    // Bytes left in the input (for a sequential device: those available now).
    qint64 remaining() const;
    bool atEnd() const { return remaining() == 0; }
    // Bytes consumed since the reader was made.
    qint64 consumed() const { return consumed_; }

private:
    Variant readVariantAt(int depth);
    VArray readArrayAt(VarType elementType, int depth);
    void readElementsInto(VArray& a, int depth);
    uint16_t readWord();
    qint64 deviceLeft() const;
    [[noreturn]] void pastEnd() const;
    void need(qint64 n) const;
    void refill(qint64 n);
    template <class T>
    T readPod();

    QIODevice* device_ = nullptr;
    QByteArray buf_;
    const char* cur_ = nullptr;
    const char* end_ = nullptr;
    qint64 consumed_ = 0;
};

} // namespace corv::rt
