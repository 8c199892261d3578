// Bad input for the tagged-value reader: truncated, oversized and randomly changed bytes must give
// a clean run-time error (or a successful read), never a crash, an over-read or a huge allocation.
#include "core/err/Error.h"
#include "core/rt/BinaryIO.h"

#include <QBuffer>

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <random>

// The largest single allocation through operator new while `gTrackAllocations` is set: element
// storage of arrays goes through it.
namespace {
std::atomic<bool> gTrackAllocations{false};
std::atomic<size_t> gLargestAllocation{0};
} // namespace

void* operator new(std::size_t size)
{
    if (gTrackAllocations.load(std::memory_order_relaxed) && size > gLargestAllocation.load())
        gLargestAllocation.store(size);
    if (void* p = std::malloc(size ? size : 1))
        return p;
    throw std::bad_alloc();
}

void operator delete(void* p) noexcept
{
    std::free(p);
}

void operator delete(void* p, std::size_t) noexcept
{
    std::free(p);
}

using namespace corv;
using namespace corv::rt;

namespace {

class ValueMaker {
public:
    explicit ValueMaker(uint32_t seed) : rng_(seed) {}

    int pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng_); }

    QString text()
    {
        QString s;
        const int n = pick(4) == 0 ? 0 : pick(12);
        for (int i = 0; i < n; ++i)
            s += QChar(char16_t(0x20 + pick(0xE0)));
        return s;
    }

    Variant value(int depth)
    {
        switch (pick(depth < 3 ? 14 : 12)) {
        case 0: return Variant();
        case 1: return Variant::null();
        case 2: return Variant::fromInteger(int16_t(pick(65536) - 32768));
        case 3: return Variant::fromLong(int32_t(rng_()));
        case 4: return Variant::fromSingle(float(pick(100000)) / 7.0f);
        case 5: return Variant::fromDouble(double(rng_()) / 3.0);
        case 6: return Variant::fromCurrencyScaled(int64_t(rng_()) - 100000);
        case 7: return Variant::fromDate(40000.0 + pick(1000) / 8.0);
        case 8: return Variant::fromString(text());
        case 9: return Variant::fromBoolean(pick(2) == 0);
        case 10: return Variant::fromByte(uint8_t(pick(256)));
        case 11: return Variant::fromError(pick(1000));
        case 12: return Variant::fromArray(typedArray());
        default: return Variant::fromArray(variantArray(depth + 1));
        }
    }

    VArray typedArray()
    {
        static const VarType types[] = {VarType::Integer, VarType::Long, VarType::Single, VarType::Double,
                                        VarType::Currency, VarType::Date, VarType::String, VarType::Boolean,
                                        VarType::Byte};
        const VarType t = types[pick(9)];
        if (pick(8) == 0)
            return VArray(t);
        const int dims = 1 + pick(3);
        std::vector<Bounds> bounds;
        for (int d = 0; d < dims; ++d) {
            const int32_t lower = pick(5) - 2;
            bounds.push_back({lower, lower + pick(4) - 1});
        }
        VArray a(t, std::span<const Bounds>(bounds));
        for (int64_t k = 0; k < a.size(); ++k) {
            if (t == VarType::String)
                a.strings()[size_t(k)] = text();
            else
                a.setAt(k, Variant::fromInteger(int16_t(pick(200))));
        }
        return a;
    }

    VArray variantArray(int depth)
    {
        VArray a = VArray::propertyArray(pick(6));
        for (int32_t i = 1; i <= a.ubound(); ++i)
            a.item(i) = value(depth);
        return a;
    }

    std::mt19937& rng() { return rng_; }

private:
    std::mt19937 rng_;
};

QByteArray encodeElements(const VArray& props)
{
    QByteArray out;
    BinaryWriter w(out);
    w.writeElements(props);
    return out;
}

// Reads the elements from memory and from a device; both must agree. Returns the error number,
// or 0 for a successful read.
long tryRead(const QByteArray& bytes)
{
    long memError = 0;
    VArray fromMemory;
    try {
        BinaryReader r(bytes);
        fromMemory = r.readElements();
    } catch (const err::RuntimeError& e) {
        memError = e.number();
    }

    QByteArray copy = bytes;
    QBuffer buffer(&copy);
    buffer.open(QIODevice::ReadOnly);
    long devError = 0;
    VArray fromDevice;
    try {
        BinaryReader r(buffer);
        fromDevice = r.readElements();
    } catch (const err::RuntimeError& e) {
        devError = e.number();
    }
    EXPECT_EQ(memError, devError);
    if (memError == 0 && devError == 0) {
        // NaN patterns from mutated bytes compare unequal; compare the re-encoded bytes instead.
        EXPECT_EQ(encodeElements(fromMemory), encodeElements(fromDevice));
    }
    return memError;
}

} // namespace

TEST(BinaryIOFuzz, ValidValuesRoundTrip)
{
    ValueMaker maker(1234);
    for (int round = 0; round < 300; ++round) {
        const VArray props = maker.variantArray(0);
        const QByteArray bytes = encodeElements(props);
        BinaryReader r(bytes);
        const VArray back = r.readElements();
        EXPECT_EQ(encodeElements(back), bytes);
        EXPECT_TRUE(r.atEnd());
    }
}

TEST(BinaryIOFuzz, TruncatedInputsFailWithInputPastEnd)
{
    ValueMaker maker(42);
    int cases = 0;
    for (int round = 0; round < 60; ++round) {
        const QByteArray bytes = encodeElements(maker.variantArray(0));
        for (qsizetype cut = 0; cut < bytes.size(); cut += 1 + bytes.size() / 40) {
            // A proper prefix of the elements is never a complete file.
            EXPECT_EQ(tryRead(bytes.left(cut)), 62) << "round " << round << " cut " << cut;
            ++cases;
        }
    }
    EXPECT_GT(cases, 1000);
}

TEST(BinaryIOFuzz, MutatedInputsFailCleanly)
{
    ValueMaker maker(7);
    std::mt19937& rng = maker.rng();
    int failures = 0;
    for (int round = 0; round < 3000; ++round) {
        QByteArray bytes = encodeElements(maker.variantArray(0));
        const int kind = maker.pick(4);
        if (kind == 0) {
            // Flip a few random bytes.
            for (int k = 0, n = 1 + maker.pick(6); k < n; ++k)
                bytes[maker.pick(int(bytes.size()))] = char(rng());
        } else if (kind == 1 && bytes.size() >= 8) {
            // Oversize a count, a length or a bound.
            static const uint32_t huge[] = {0x7FFFFFFF, 0xFFFFFFFF, 0x80000000, 0x0000FFFF, 0x00010000, 0x3C};
            const uint32_t v = huge[maker.pick(6)];
            const int at = maker.pick(int(bytes.size()) - 3);
            std::memcpy(bytes.data() + at, &v, 4);
        } else if (kind == 2) {
            // Insert or remove a few bytes.
            const int at = maker.pick(int(bytes.size()));
            if (maker.pick(2) == 0)
                bytes.insert(at, QByteArray(1 + maker.pick(4), char(rng())));
            else
                bytes.remove(at, 1 + maker.pick(4));
        } else {
            // Pure noise behind a plausible count.
            QByteArray noise(4 + maker.pick(200), Qt::Uninitialized);
            for (char& c : noise)
                c = char(rng());
            noise[0] = char(maker.pick(40));
            noise[1] = noise[2] = noise[3] = 0;
            bytes = noise;
        }
        const long e = tryRead(bytes);
        if (e != 0) {
            ++failures;
            EXPECT_TRUE(e == 62 || e == 458 || e == 7) << "error " << e << " in round " << round;
        }
    }
    EXPECT_GT(failures, 1000);
}

// A count that the rest of the file could only back with the smallest elements, followed by one
// long text that uses up the bytes: the read fails with 62 without first making room for the
// whole count.
TEST(BinaryIOFuzz, CountsBackedByTooFewValuesAllocateLittle)
{
    constexpr int32_t kCount = 4000000;
    const qsizetype textBytes = qsizetype(kCount) * 2 - 8;

    auto longText = [&] {
        QByteArray t = QByteArray::fromHex("0800ffff");
        const uint32_t len = uint32_t(textBytes);
        t.append(reinterpret_cast<const char*>(&len), 4);
        t.append(QByteArray(textBytes, 'x'));
        return t;
    };
    // Top level: N, then the text.
    QByteArray top(reinterpret_cast<const char*>(&kCount), 4);
    top += longText();
    // Nested: one element, an array of Variant with the count.
    QByteArray nested = QByteArray::fromHex("01000000 0c20 0100");
    nested.append(reinterpret_cast<const char*>(&kCount), 4);
    nested += QByteArray::fromHex("00000000");
    nested += longText();

    const std::pair<const char*, const QByteArray*> forms[] = {{"top level", &top}, {"nested", &nested}};
    for (const auto& [name, bytes] : forms) {
        SCOPED_TRACE(name);
        gLargestAllocation = 0;
        gTrackAllocations = true;
        long error = 0;
        try {
            BinaryReader r(*bytes);
            r.readElements();
        } catch (const err::RuntimeError& e) {
            error = e.number();
        }
        gTrackAllocations = false;
        EXPECT_EQ(error, 62);
        EXPECT_LT(gLargestAllocation.load(), size_t(4) << 20) << "bytes " << bytes->size();
    }
}
