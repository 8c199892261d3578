#include "mainwindow/WorkspaceFile.h"

#include "core/err/Error.h"
#include "core/platform/FileSys.h"
#include "core/rt/BinaryIO.h"

#include <QFileInfo>
#include <QIODevice>

#include <algorithm>
#include <span>

namespace corv::WorkspaceFile {

using rt::Variant;

namespace {

constexpr int kHeadCells = 5;
constexpr int kRecordCells = 6;

// The cell's value as a whole number; false (and nothing changed) for a value that is no number.
template <class T, class Conv>
bool wholeOf(const Variant& v, T& out, Conv conv)
{
    if (v.isArray() || v.isObject() || v.isEmpty() || v.isNull())
        return false;
    try {
        out = conv(v);
        return true;
    } catch (const err::RuntimeError&) {
        return false;
    }
}

// The cell as text ("" for what has none: arrays, objects).
QString textOf(const Variant& v)
{
    if (v.isArray() || v.isObject())
        return {};
    try {
        return v.toString();
    } catch (const err::RuntimeError&) {
        return {};
    }
}

} // namespace

rt::VArray toArray(const Workspace& ws)
{
    const int32_t count = int32_t(ws.charts.size());
    rt::VArray a = rt::VArray::propertyArray(kRecordCells * count + kHeadCells);
    a.set(1, Variant::fromLong(kMarker));
    a.set(2, Variant::fromInteger(kClassCode));
    a.set(3, Variant::fromDouble(kVersion));
    a.set(4, Variant::fromLong(count));
    a.set(5, Variant::fromInteger(ws.lastarrange));
    int32_t i = kHeadCells + 1;
    for (const ChartPlace& c : ws.charts) {
        a.set(i++, Variant::fromString(c.file));
        a.set(i++, Variant::fromSingle(c.top));
        a.set(i++, Variant::fromSingle(c.left));
        a.set(i++, Variant::fromSingle(c.width));
        a.set(i++, Variant::fromSingle(c.height));
        a.set(i++, Variant::fromInteger(c.windowState));
    }
    return a;
}

QByteArray encode(const Workspace& ws)
{
    QByteArray out;
    rt::BinaryWriter w(out);
    w.writeElements(toArray(ws));
    w.flush();
    return out;
}

Cells readCells(QIODevice& file, const std::function<void()>& perCell, const std::function<void(qint64)>& progress)
{
    Cells got;
    rt::BinaryReader r(file);
    got.declared = r.readLong();
    if (got.declared < 0)
        err::raise(458, QStringLiteral("the workspace declares a negative number of cells"));
    // Every cell takes at least its two-byte type word: a count the rest of the file cannot hold
    // is kept for the report, and only what is there is read.
    const qint64 room = r.remaining() / 2;
    const int32_t cap = int32_t(std::min<qint64>(got.declared, room));
    std::vector<Variant> cells;
    cells.reserve(size_t(cap));
    for (int32_t i = 1; i <= got.declared; ++i) {
        if (perCell)
            perCell();
        try {
            cells.push_back(r.readVariant());
        } catch (const err::RuntimeError& e) {
            got.damage = QStringLiteral("cell %1 of %2: %3").arg(i).arg(got.declared).arg(e.description());
            break;
        }
        if (progress)
            progress(file.pos());
    }
    cells.insert(cells.begin(), Variant());
    const rt::Bounds bounds{0, int32_t(cells.size()) - 1};
    got.cells = rt::VArray::fromVariants(std::span<const rt::Bounds>(&bounds, 1), std::move(cells));
    return got;
}

Restore restore(const rt::VArray& cells)
{
    Restore out;
    const int32_t n = cells.isAllocated() ? cells.ubound() : 0;
    const auto cell = [&](int32_t i) { return i >= 1 && i <= n ? cells.item(i) : Variant(); };
    int32_t marker = 0;
    if (!wholeOf(cell(1), marker, [](const Variant& v) { return v.toLong(); }) || marker != kMarker) {
        out.head = Head::BadMarker;
        return out;
    }
    int16_t classCode = 0;
    out.classText = textOf(cell(2));
    if (!wholeOf(cell(2), classCode, [](const Variant& v) { return v.toInteger(); }) || classCode != kClassCode) {
        out.head = Head::BadClass;
        return out;
    }
    double version = 0;
    out.versionText = textOf(cell(3));
    if (!wholeOf(cell(3), version, [](const Variant& v) { return v.toDouble(); }) || (version != 1 && version != kVersion)) {
        out.head = Head::BadVersion;
        return out;
    }
    int32_t count = 0;
    if (!wholeOf(cell(4), count, [](const Variant& v) { return v.toLong(); }) || count < 0)
        count = 0;
    int32_t at = 5;
    if (version >= kVersion) {
        out.hasArrange = true;
        if (!wholeOf(cell(5), out.lastarrange, [](const Variant& v) { return v.toInteger(); }))
            out.lastarrange = 0;
        at = 6;
    }
    for (int32_t k = 0; k < count; ++k, at += kRecordCells) {
        ChartPlace c;
        bool whole = at <= n && !cell(at).isArray() && !cell(at).isObject();
        if (whole)
            c.file = textOf(cell(at));
        float* geometry[] = {&c.top, &c.left, &c.width, &c.height};
        for (int g = 0; whole && g < 4; ++g) {
            int32_t v = 0;
            whole = wholeOf(cell(at + 1 + g), v, [](const Variant& x) { return x.toLong(); });
            *geometry[g] = float(v);
        }
        if (whole) {
            int16_t state = 0;
            whole = wholeOf(cell(at + 5), state, [](const Variant& x) { return x.toInteger(); });
            c.windowState = int16_t(state);
        }
        if (!whole) {
            // The cells ran out or hold the wrong kind: this record and those after it cannot be
            // placed. Each is named by its file when that much was read.
            int32_t j = k;
            for (; j < count && at + (j - k) * kRecordCells <= n; ++j) {
                const QString text = textOf(cell(at + (j - k) * kRecordCells));
                out.unreadable << (text.isEmpty() ? QStringLiteral("chart %1").arg(j + 1) : text);
            }
            if (j + 1 == count)
                out.unreadable << QStringLiteral("chart %1").arg(count);
            else if (j < count)
                out.unreadable << QStringLiteral("charts %1 to %2").arg(j + 1).arg(count);
            break;
        }
        out.charts.push_back(std::move(c));
    }
    return out;
}

QString findChart(const QString& stored, const QString& workspaceFile)
{
    if (stored.isEmpty())
        return {};
    const QString inside = platform::FileSys::toInternal(stored);
    if (QFileInfo(inside).isFile())
        return inside;
    const QString name = platform::FileSys::fileName(stored);
    const QString folder = platform::FileSys::folderOf(platform::FileSys::toInternal(workspaceFile));
    if (name.isEmpty())
        return {};
    const QString beside = (folder.isEmpty() ? QString() : folder + QLatin1Char('/')) + name;
    return QFileInfo(beside).isFile() ? beside : QString();
}

} // namespace corv::WorkspaceFile
