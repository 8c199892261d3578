#include "core/rt/BinaryIO.h"

#include "core/err/Error.h"
#include "core/platform/Ansi.h"
#include "core/rt/BinaryFormat.h"

#include <QIODevice>
#include <QtEndian>

#include <algorithm>
#include <cstring>
#include <limits>

namespace corv::rt {

namespace {

constexpr qint64 kChunk = 64 * 1024;

[[noreturn]] void unsupported(const char* what)
{
    err::raise(binfmt::kErrUnsupportedType,
               QStringLiteral("Variable uses an Automation type not supported in Visual Basic (%1)")
                   .arg(QString::fromLatin1(what)));
}

// Arrays of every element type the run time has arrays of can be stored (not Empty, Null,
// Object or Error).
bool isStorableElementType(uint16_t t)
{
    return VArray::isArrayElementType(VarType(t));
}

// Elements read one by one into a vector that grows with them; room for at most kCollectAhead
// elements is taken before they are read.
constexpr int64_t kCollectAhead = 4096;

template <class T, class ReadOne>
std::vector<T> collect(int64_t count, ReadOne readOne)
{
    std::vector<T> items;
    items.reserve(size_t(std::min(count, kCollectAhead)));
    for (int64_t i = 0; i < count; ++i)
        items.push_back(readOne());
    return items;
}

// Smallest number of bytes one element of the type takes in a file.
int minElementBytes(VarType t)
{
    const int size = VArray::elementSize(t);
    return size > 0 ? size : 2; // a text length or a type word
}

} // namespace

// ---------------------------------------------------------------------------------------------
// BinaryWriter

BinaryWriter::BinaryWriter(QByteArray& out)
    : sink_(&out)
{
}

BinaryWriter::BinaryWriter(QIODevice& device)
    : sink_(&own_), device_(&device)
{
    own_.reserve(kChunk * 2);
}

BinaryWriter::~BinaryWriter()
{
    if (device_ && !own_.isEmpty())
        device_->write(own_);
}

char* BinaryWriter::reserve(qint64 n)
{
    const qsizetype old = sink_->size();
    const qsizetype want = old + qsizetype(n);
    if (want > sink_->capacity())
        sink_->reserve(std::max<qsizetype>(want, sink_->capacity() * 2));
    sink_->resize(want);
    written_ += n;
    return sink_->data() + old;
}

void BinaryWriter::maybeFlush()
{
    if (device_ && own_.size() >= kChunk)
        flush();
}

void BinaryWriter::flush()
{
    if (!device_ || own_.isEmpty())
        return;
    const qint64 n = own_.size();
    const qint64 put = device_->write(own_.constData(), n);
    own_.resize(0);
    if (put != n)
        err::raise(binfmt::kErrWriteFailed);
}

template <class T>
void BinaryWriter::writePod(T v)
{
    const T le = qToLittleEndian(v);
    std::memcpy(reserve(sizeof(T)), &le, sizeof(T));
}

template <class T>
void BinaryWriter::writeBlock(const T* data, int64_t count)
{
    const qint64 bytes = qint64(count) * qint64(sizeof(T));
#if Q_BYTE_ORDER == Q_LITTLE_ENDIAN
    writeRaw(data, bytes);
#else
    char* out = reserve(bytes);
    for (int64_t i = 0; i < count; ++i) {
        const T le = qToLittleEndian(data[i]);
        std::memcpy(out + i * qint64(sizeof(T)), &le, sizeof(T));
    }
    maybeFlush();
#endif
}

void BinaryWriter::writeInteger(int16_t v) { writePod(v); maybeFlush(); }
void BinaryWriter::writeLong(int32_t v) { writePod(v); maybeFlush(); }
void BinaryWriter::writeSingle(float v) { writePod(v); maybeFlush(); }
void BinaryWriter::writeDouble(double v) { writePod(v); maybeFlush(); }
void BinaryWriter::writeBoolean(bool v) { writePod(v ? binfmt::kTrueWord : binfmt::kFalseWord); maybeFlush(); }
void BinaryWriter::writeByte(uint8_t v) { *reserve(1) = char(v); maybeFlush(); }

void BinaryWriter::writeRaw(const void* data, qint64 size)
{
    if (size <= 0)
        return;
    if (device_ && size >= kChunk) {
        flush();
        const qint64 put = device_->write(static_cast<const char*>(data), size);
        written_ += size;
        if (put != size)
            err::raise(binfmt::kErrWriteFailed);
        return;
    }
    std::memcpy(reserve(size), data, size_t(size));
    maybeFlush();
}

void BinaryWriter::writeText(QStringView text)
{
    const qint64 n = text.size();
    if (n <= binfmt::kMaxShortText) {
        writePod(uint16_t(n));
    } else {
        writePod(binfmt::kLongTextEscape);
        writePod(uint32_t(n));
    }
    ansi::encodeInto(text, reserve(n));
    maybeFlush();
}

void BinaryWriter::writeFixedText(QStringView text, int width)
{
    if (width <= 0)
        return;
    const QStringView kept = text.left(width);
    char* out = reserve(width);
    ansi::encodeInto(kept, out);
    std::memset(out + kept.size(), ' ', size_t(width - kept.size()));
    maybeFlush();
}

void BinaryWriter::writeVariant(const Variant& v)
{
    writeVariantAt(v, 0);
}

void BinaryWriter::writeVariantAt(const Variant& v, int depth)
{
    switch (v.type()) {
    case VarType::Empty: writePod(binfmt::kEmpty); break;
    case VarType::Null: writePod(binfmt::kNull); break;
    case VarType::Integer: writePod(binfmt::kInteger); writePod(v.toInteger()); break;
    case VarType::Long: writePod(binfmt::kLong); writePod(v.toLong()); break;
    case VarType::Single: writePod(binfmt::kSingle); writePod(v.toSingle()); break;
    case VarType::Double: writePod(binfmt::kDouble); writePod(v.toDouble()); break;
    case VarType::Currency: writePod(binfmt::kCurrency); writePod(v.toCurrencyScaled()); break;
    case VarType::Date: writePod(binfmt::kDate); writePod(v.toDate()); break;
    case VarType::String:
        writePod(binfmt::kString);
        writeText(v.toString());
        break;
    case VarType::Error: writePod(binfmt::kError); writePod(v.errorNumber()); break;
    case VarType::Boolean: writePod(binfmt::kBoolean); writePod(v.toBool() ? binfmt::kTrueWord : binfmt::kFalseWord); break;
    case VarType::Byte: writePod(binfmt::kByte); writePod(v.toByte()); break;
    case VarType::Array:
        writePod(uint16_t(v.varType()));
        writeArrayAt(v.array(), depth + 1);
        break;
    default:
        unsupported("object");
    }
    maybeFlush();
}

void BinaryWriter::writeArray(const VArray& array)
{
    writeArrayAt(array, 1);
}

void BinaryWriter::writeArrayAt(const VArray& a, int depth)
{
    if (depth > binfmt::kMaxNesting)
        unsupported("arrays nested too deeply");
    if (!isStorableElementType(uint16_t(a.elementType())))
        unsupported("array element type");
    if (!a.isAllocated()) {
        writePod(uint16_t(0));
        return;
    }
    writePod(uint16_t(a.dims()));
    for (const Bounds& b : a.bounds()) {
        writePod(int32_t(b.count()));
        writePod(b.lower);
    }
    writeElementsOf(a, depth);
}

void BinaryWriter::writeArrayElements(const VArray& array)
{
    if (!array.isAllocated())
        err::raise(9);
    if (!isStorableElementType(uint16_t(array.elementType())))
        unsupported("array element type");
    writeElementsOf(array, 1);
}

void BinaryWriter::writeElementsOf(const VArray& a, int depth)
{
    const int64_t n = a.size();
    switch (a.elementType()) {
    case VarType::Integer: writeBlock(a.data<int16_t>(), n); break;
    case VarType::Long: writeBlock(a.data<int32_t>(), n); break;
    case VarType::Single: writeBlock(a.data<float>(), n); break;
    case VarType::Double:
    case VarType::Date: writeBlock(a.data<double>(), n); break;
    case VarType::Currency: writeBlock(a.data<int64_t>(), n); break;
    case VarType::Byte: writeRaw(a.data<uint8_t>(), n); break;
    case VarType::Boolean: {
        const int16_t* p = a.data<int16_t>();
        for (int64_t i = 0; i < n; ++i)
            writePod(p[i] ? binfmt::kTrueWord : binfmt::kFalseWord);
        maybeFlush();
        break;
    }
    case VarType::String:
        for (const QString& s : a.strings())
            writeText(s);
        break;
    default:
        for (const Variant& v : a.variants())
            writeVariantAt(v, depth);
        break;
    }
}

void BinaryWriter::writeElements(const VArray& props)
{
    const int32_t n = props.ubound();
    // Elements 1..N must all exist, or N would promise more values than follow.
    if (n >= 1 && props.lbound() > 1)
        err::raise(9);
    writeLong(n);
    for (int32_t i = 1; i <= n; ++i)
        writeVariantAt(props.item(i), 0);
}

// ---------------------------------------------------------------------------------------------
// BinaryReader

BinaryReader::BinaryReader(QByteArrayView data)
    : cur_(data.data()), end_(data.data() + data.size())
{
}

BinaryReader::BinaryReader(QIODevice& device)
    : device_(&device)
{
}

BinaryReader::~BinaryReader()
{
    // Give back what was buffered but not used, so the device stands after the last value.
    if (device_ && !device_->isSequential() && end_ > cur_)
        device_->seek(device_->pos() - (end_ - cur_));
}

qint64 BinaryReader::deviceLeft() const
{
    if (!device_)
        return 0;
    if (device_->isSequential())
        return std::max<qint64>(0, device_->bytesAvailable());
    return std::max<qint64>(0, device_->size() - device_->pos());
}

qint64 BinaryReader::remaining() const
{
    return (end_ - cur_) + deviceLeft();
}

void BinaryReader::pastEnd() const
{
    err::raise(binfmt::kErrPastEnd);
}

void BinaryReader::need(qint64 n) const
{
    if (n < 0 || n > remaining())
        pastEnd();
}

void BinaryReader::refill(qint64 n)
{
    // Called with the buffer used up.
    buf_ = device_->read(std::max(n, kChunk));
    cur_ = buf_.constData();
    end_ = cur_ + buf_.size();
    if (buf_.size() < n)
        pastEnd();
}

void BinaryReader::readRaw(void* out, qint64 size)
{
    if (size <= 0)
        return;
    const qint64 have = end_ - cur_;
    if (size <= have) {
        std::memcpy(out, cur_, size_t(size));
        cur_ += size;
        consumed_ += size;
        return;
    }
    need(size);
    char* dst = static_cast<char*>(out);
    if (have > 0)
        std::memcpy(dst, cur_, size_t(have));
    cur_ = end_;
    dst += have;
    const qint64 rest = size - have;
    if (rest >= kChunk) {
        if (device_->read(dst, rest) != rest)
            pastEnd();
    } else {
        refill(rest);
        std::memcpy(dst, cur_, size_t(rest));
        cur_ += rest;
    }
    consumed_ += size;
}

template <class T>
T BinaryReader::readPod()
{
    T v;
    if (end_ - cur_ >= qint64(sizeof(T))) {
        std::memcpy(&v, cur_, sizeof(T));
        cur_ += sizeof(T);
        consumed_ += sizeof(T);
    } else {
        readRaw(&v, sizeof(T));
    }
    return qFromLittleEndian(v);
}

uint16_t BinaryReader::readWord() { return readPod<uint16_t>(); }
int16_t BinaryReader::readInteger() { return readPod<int16_t>(); }
int32_t BinaryReader::readLong() { return readPod<int32_t>(); }
float BinaryReader::readSingle() { return readPod<float>(); }
double BinaryReader::readDouble() { return readPod<double>(); }
bool BinaryReader::readBoolean() { return readPod<uint16_t>() != 0; }
uint8_t BinaryReader::readByte() { return readPod<uint8_t>(); }

QString BinaryReader::readText()
{
    qint64 n = readWord();
    if (n == binfmt::kLongTextEscape)
        n = readPod<uint32_t>();
    need(n);
    QString out(qsizetype(n), Qt::Uninitialized);
    auto* dst = reinterpret_cast<char16_t*>(out.data());
    if (end_ - cur_ >= n) {
        ansi::decodeInto(cur_, n, dst);
        cur_ += n;
        consumed_ += n;
    } else {
        QByteArray bytes(qsizetype(n), Qt::Uninitialized);
        readRaw(bytes.data(), n);
        ansi::decodeInto(bytes.constData(), n, dst);
    }
    return out;
}

QString BinaryReader::readFixedText(int width)
{
    if (width <= 0)
        return QString();
    need(width);
    QByteArray bytes(width, Qt::Uninitialized);
    readRaw(bytes.data(), width);
    return ansi::decode(bytes);
}

Variant BinaryReader::readVariant()
{
    return readVariantAt(0);
}

Variant BinaryReader::readVariantAt(int depth)
{
    const uint16_t w = readWord();
    if (w & binfmt::kArray) {
        const uint16_t t = uint16_t(w & ~binfmt::kArray);
        if (!isStorableElementType(t))
            unsupported("array type word");
        return Variant::fromArray(readArrayAt(VarType(t), depth + 1));
    }
    switch (w) {
    case binfmt::kEmpty: return Variant();
    case binfmt::kNull: return Variant::null();
    case binfmt::kInteger: return Variant::fromInteger(readPod<int16_t>());
    case binfmt::kLong: return Variant::fromLong(readPod<int32_t>());
    case binfmt::kSingle: return Variant::fromSingle(readPod<float>());
    case binfmt::kDouble: return Variant::fromDouble(readPod<double>());
    case binfmt::kCurrency: return Variant::fromCurrencyScaled(readPod<int64_t>());
    case binfmt::kDate: return Variant::fromDate(readPod<double>());
    case binfmt::kString: return Variant::fromString(readText());
    case binfmt::kError: return Variant::fromError(readPod<int32_t>());
    case binfmt::kBoolean: return Variant::fromBoolean(readPod<uint16_t>() != 0);
    case binfmt::kByte: return Variant::fromByte(readPod<uint8_t>());
    default:
        unsupported("type word");
    }
}

VArray BinaryReader::readArray(VarType elementType)
{
    if (!isStorableElementType(uint16_t(elementType)))
        unsupported("array element type");
    return readArrayAt(elementType, 1);
}

VArray BinaryReader::readArrayAt(VarType t, int depth)
{
    if (depth > binfmt::kMaxNesting)
        unsupported("arrays nested too deeply");
    const int dims = readWord();
    if (dims == 0)
        return VArray(t);
    if (dims > binfmt::kMaxDimensions)
        unsupported("array descriptor");
    need(qint64(dims) * 8);
    std::vector<Bounds> bounds(static_cast<size_t>(dims));
    bool anyZero = false;
    for (Bounds& b : bounds) {
        const int32_t count = readPod<int32_t>();
        const int32_t lower = readPod<int32_t>();
        if (count < 0 || int64_t(lower) + count - 1 > std::numeric_limits<int32_t>::max())
            unsupported("array descriptor");
        b.lower = lower;
        b.upper = int32_t(int64_t(lower) + count - 1);
        anyZero = anyZero || count == 0;
    }
    // Every element takes at least minElementBytes in the file: refuse counts the rest of the
    // input cannot hold before allocating anything.
    const int minBytes = minElementBytes(t);
    const int64_t limit = remaining() / minBytes;
    int64_t total = anyZero ? 0 : 1;
    if (!anyZero) {
        for (const Bounds& b : bounds) {
            const int64_t c = b.count();
            if (total > limit / c)
                pastEnd();
            total *= c;
        }
    }
    // Variants and Strings take far more memory than the two bytes an element takes at least in
    // the file: they are collected as they are read, so that a count that the rest of the file
    // does not back costs no more memory than the values actually read.
    if (t == VarType::Variant)
        return VArray::fromVariants(bounds, collect<Variant>(total, [&] { return readVariantAt(depth); }));
    if (t == VarType::String)
        return VArray::fromStrings(bounds, collect<QString>(total, [&] { return readText(); }));
    VArray a(t, std::span<const Bounds>(bounds));
    readElementsInto(a, depth);
    return a;
}

void BinaryReader::readArrayElements(VArray& a)
{
    if (!a.isAllocated())
        err::raise(9);
    if (!isStorableElementType(uint16_t(a.elementType())))
        unsupported("array element type");
    if (a.size() > remaining() / minElementBytes(a.elementType()))
        pastEnd();
    readElementsInto(a, 1);
}

void BinaryReader::readElementsInto(VArray& a, int depth)
{
    const int64_t total = a.size();
    if (total == 0)
        return;
    const VarType t = a.elementType();

    auto readBlock = [&](auto* p) {
        using T = std::remove_pointer_t<decltype(p)>;
        readRaw(p, total * qint64(sizeof(T)));
#if Q_BYTE_ORDER != Q_LITTLE_ENDIAN
        for (int64_t i = 0; i < total; ++i)
            p[i] = qFromLittleEndian(p[i]);
#endif
    };
    switch (t) {
    case VarType::Integer: readBlock(a.data<int16_t>()); break;
    case VarType::Boolean: {
        int16_t* p = a.data<int16_t>();
        readBlock(p);
        for (int64_t i = 0; i < total; ++i)
            p[i] = p[i] ? -1 : 0;
        break;
    }
    case VarType::Long: readBlock(a.data<int32_t>()); break;
    case VarType::Single: readBlock(a.data<float>()); break;
    case VarType::Double:
    case VarType::Date: readBlock(a.data<double>()); break;
    case VarType::Currency: readBlock(a.data<int64_t>()); break;
    case VarType::Byte: readRaw(a.data<uint8_t>(), total); break;
    case VarType::String:
        for (QString& s : a.strings())
            s = readText();
        break;
    default:
        for (Variant& v : a.variants())
            v = readVariantAt(depth);
        break;
    }
}

VArray BinaryReader::readElements()
{
    const int32_t n = readLong();
    if (n < 0)
        unsupported("element count");
    return readElements(n);
}

VArray BinaryReader::readElements(int32_t n)
{
    if (n < 0)
        unsupported("element count");
    need(qint64(n) * 2); // every tagged value has its type word
    int64_t index = 0; // element 0 is not stored: it stays Empty
    std::vector<Variant> items = collect<Variant>(int64_t(n) + 1, [&] {
        return index++ == 0 ? Variant() : readVariantAt(0);
    });
    const Bounds bounds[] = {{0, n}};
    return VArray::fromVariants(bounds, std::move(items));
}

} // namespace corv::rt
