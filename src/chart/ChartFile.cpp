#include "chart/ChartFile.h"

#include "core/err/Error.h"
#include "core/rt/BinaryFormat.h"
#include "core/rt/BinaryIO.h"

#include <QBuffer>
#include <QIODevice>

namespace corv::ChartFile {

namespace {

// Refuses an upper bound that no chart array can have, before anything is sized by it.
void checkUpperBound(int32_t n, qint64 remaining)
{
    if (n < 0)
        err::raise(rt::binfmt::kErrUnsupportedType, QStringLiteral("Invalid element count in chart file"));
    if (n > kMaxElements)
        err::raise(6, QStringLiteral("Overflow: a chart file holds at most 32767 elements"));
    if (qint64(n) * 2 > remaining) // every tagged value has its type word
        err::raise(rt::binfmt::kErrPastEnd);
}

} // namespace

QByteArray encode(const rt::VArray& props)
{
    QByteArray out;
    rt::BinaryWriter w(out);
    w.writeElements(props);
    return out;
}

void write(QIODevice& device, const rt::VArray& props)
{
    rt::BinaryWriter w(device);
    w.writeElements(props);
    w.flush();
}

int32_t readUpperBound(QIODevice& device)
{
    rt::BinaryReader r(device);
    return r.readLong();
}

rt::VArray readElements(QIODevice& device, int32_t n, const ReadHooks& hooks)
{
    const qint64 start = device.pos();
    rt::BinaryReader r(device);
    checkUpperBound(n, r.remaining());
    rt::VArray props = rt::VArray::propertyArray(n);
    for (int32_t i = 1; i <= n; ++i) {
        if (hooks.before)
            hooks.before();
        props.item(i) = r.readVariant();
        if (hooks.after)
            hooks.after(start + r.consumed());
    }
    return props;
}

rt::VArray decode(const QByteArray& bytes)
{
    QBuffer buf;
    buf.setData(bytes);
    buf.open(QIODevice::ReadOnly);
    const int32_t n = readUpperBound(buf);
    return readElements(buf, n);
}

} // namespace corv::ChartFile
