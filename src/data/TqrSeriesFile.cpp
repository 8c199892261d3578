#include "data/TqrSeriesFile.h"

#include "core/helpers/Frequency.h"
#include "core/rt/BinaryIO.h"
#include "core/rt/Convert.h"
#include "core/rt/Missing.h"

#include <QSaveFile>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

namespace corv::data {

namespace {

// Rows decoded per block read.
constexpr qint64 kBlockBytes = 1 << 20;

template <class T>
T load(const char* p)
{
    T v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

QString fixedText(const QByteArray& bytes, qsizetype at, int width)
{
    rt::BinaryReader r(QByteArrayView(bytes).sliced(at, width));
    return r.readFixedText(width);
}

} // namespace

bool TqrSeriesFile::readHeader(QIODevice& device, TqrHeader& header)
{
    const QByteArray fixed = device.read(kFixedHeaderBytes);
    if (fixed.size() < kFixedHeaderBytes)
        return false;
    if (fixedText(fixed, 0, kFormatBytes).toUpper() != QLatin1String("TQR FORMAT"))
        return false;
    header.release = load<float>(fixed.constData() + 10);
    if (header.release != 1.0f && header.release != 2.0f && header.release != 3.0f)
        return false;
    header.ticker = fixedText(fixed, 14, kTickerBytes);
    header.name = fixedText(fixed, 24, kNameBytes);
    header.numberColumns = load<std::int16_t>(fixed.constData() + 64);
    if (header.numberColumns < 1 || header.numberColumns > kMaxColumns)
        return false;
    const qint64 namesBytes = qint64(header.numberColumns) * kColumnNameBytes;
    const QByteArray names = device.read(namesBytes);
    if (names.size() < namesBytes)
        return false;
    header.columnNames.clear();
    header.columnNames.reserve(size_t(header.numberColumns));
    for (int i = 0; i < header.numberColumns; ++i)
        header.columnNames.push_back(fixedText(names, qsizetype(i) * kColumnNameBytes, kColumnNameBytes));
    header.dataOffset = kFixedHeaderBytes + namesBytes;
    header.FirstRequestedDate = 0;
    if (header.release == 3.0f) {
        const QByteArray first = device.read(8);
        if (first.size() < 8)
            return false;
        header.FirstRequestedDate = load<double>(first.constData());
        header.dataOffset += 8;
    }
    return true;
}

double TqrSeriesFile::frequencyFromFileName(const QString& FileName, std::int32_t number_columns, double current,
                                            bool& ok)
{
    ok = true;
    QString t = FileName.left(FileName.size() - 4);
    const qsizetype dot = t.lastIndexOf(QLatin1Char('.'));
    if (dot >= 0)
        t = t.mid(dot + 1);
    const qsizetype all = t.indexOf(QLatin1String(" allsessions"));
    if (all >= 0)
        t.truncate(all);

    // The number before the unit word: whole numbers rounded, range sizes decimal.
    auto number = [&](qsizetype drop, bool decimal, double& out) {
        const QString text = t.left(t.size() - drop).trimmed();
        bool good = false;
        const double v = text.toDouble(&good);
        if (!good || text.isEmpty() || !std::isfinite(v) || std::fabs(v) > std::numeric_limits<std::int32_t>::max()) {
            ok = false;
            return false;
        }
        out = decimal ? v : rt::roundHalfEven(v);
        return true;
    };
    auto make = [&](std::int32_t base, qsizetype drop, bool decimal = false) {
        double n = 0;
        return number(drop, decimal, n) ? QORTEX1::FrequencyNew_Create(base, n) : current;
    };

    if (t.endsWith(QLatin1String("hour")) && t.size() > 4)
        return make(7, 5);
    if (t.endsWith(QLatin1String("min")))
        return make(14, 4);
    if (t.endsWith(QLatin1String("sec")))
        return make(21, 4);
    if (t.endsWith(QLatin1String("tick")) && t.size() > 4) {
        double n = 0;
        if (!number(5, false, n))
            return current;
        return n == 1 && number_columns < 4 ? 27.0 : QORTEX1::FrequencyNew_Create(27, n);
    }
    if (t.endsWith(QLatin1String("vol")) && t.size() > 3)
        return make(22, 4);
    if (t.endsWith(QLatin1String("range")) && t.size() > 5) {
        const qsizetype u = t.indexOf(QLatin1Char('_'));
        if (u >= 0)
            t[u] = QLatin1Char('.');
        return make(24, 6, true);
    }
    static const struct {
        const char* text;
        double freq;
    } kWords[] = {{"Error", 0},  {"Date - Tick", 1}, {"Year", 2}, {"Quarter", 3}, {"Month", 4}, {"Week", 5},
                  {"Daily", 6},  {"Hour", 7},        {"Tick", 27}, {"Vol", 22},   {"Range", 24}};
    for (const auto& w : kWords)
        if (t == QLatin1String(w.text))
            return w.freq;
    return current;
}

std::int32_t TqrSeriesFile::allocationFor(std::int32_t rows)
{
    if (rows <= 0)
        return 0;
    double allocated = kFirstAllocation;
    while (rows >= allocated)
        allocated = rt::roundHalfEven(allocated * 1.5);
    return std::int32_t(allocated);
}

std::int32_t TqrSeriesFile::readRows(QIODevice& device, const TqrHeader& header, std::int32_t numberoutputs,
                                     const TqrRowTarget& target)
{
    const qint64 rowBytes = header.rowBytes();
    const qint64 fileBytes = device.size();
    // The rows the file holds; a sequential device grows by the allocation rule as it goes.
    const qint64 available = device.isSequential() ? 0 : std::max<qint64>(0, fileBytes - device.pos());
    const qint64 wholeRows = std::min<qint64>(available / rowBytes, std::numeric_limits<std::int32_t>::max() - 1);

    const std::int32_t values = std::min<std::int32_t>(numberoutputs, header.numberColumns - 1);
    double* dates = nullptr;
    std::vector<float*> outputs;
    std::int32_t allocated = 0;
    // A file of known length is allocated once, for exactly the rows it holds, so that a header
    // naming many columns costs no more than the file's own rows.
    auto ensure = [&](std::int32_t rows) {
        if (rows <= allocated)
            return;
        allocated = rows <= wholeRows ? std::int32_t(wholeRows) : allocationFor(rows);
        target.grow(allocated, dates, outputs);
    };

    const bool release1 = header.release == 1.0f;
    const qint64 rowsPerBlock = std::max<qint64>(1, kBlockBytes / rowBytes);
    QByteArray block;
    std::int32_t rows = 0;
    for (;;) {
        block = device.read(rowsPerBlock * rowBytes);
        const qint64 inBlock = block.size() / rowBytes;
        if (inBlock == 0)
            break;
        if (qint64(rows) + inBlock >= std::numeric_limits<std::int32_t>::max() - 1)
            break;
        ensure(rows + std::int32_t(inBlock));
        const char* p = block.constData();
        for (qint64 k = 0; k < inBlock; ++k, p += rowBytes) {
            const char* v = p;
            if (release1) {
                dates[rows] = double(load<float>(v));
                v += 4;
            } else {
                dates[rows] = load<double>(v);
                v += 8;
            }
            for (std::int32_t i = 0; i < values; ++i)
                std::memcpy(outputs[size_t(i)] + rows, v + 4 * i, 4);
            ++rows;
            if (rows % 250 == 0 && target.progress && fileBytes > 0) {
                const qint64 at = header.dataOffset + qint64(rows) * rowBytes;
                target.progress(int(rt::roundHalfEven(double(at) * 100.0 / double(fileBytes))));
            }
        }
        if (block.size() < rowsPerBlock * rowBytes)
            break; // the end of the file (or a read error) cut the block short
    }
    return rows;
}

bool TqrSeriesFile::writeFile(const QString& path, const QString& ticker, const QString& name,
                              const std::vector<QString>& columnNames, double FirstRequestedDate,
                              std::span<const double> dates, const std::vector<std::span<const float>>& values)
{
    if (columnNames.empty() || columnNames.size() > size_t(std::numeric_limits<std::int16_t>::max()))
        return false;
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    {
        rt::BinaryWriter w(file);
        w.writeFixedText(u"TQR FORMAT", kFormatBytes);
        w.writeSingle(3.0f);
        w.writeFixedText(ticker, kTickerBytes);
        w.writeFixedText(name, kNameBytes);
        w.writeInteger(std::int16_t(columnNames.size()));
        for (const QString& c : columnNames)
            w.writeFixedText(c, kColumnNameBytes);
        w.writeDouble(FirstRequestedDate);
    }
    const size_t n = columnNames.size() - 1;
    const size_t rowBytes = 8 + 4 * n;
    QByteArray block;
    const size_t rowsPerBlock = std::max<size_t>(1, size_t(kBlockBytes) / rowBytes);
    for (size_t r0 = 0; r0 < dates.size(); r0 += rowsPerBlock) {
        const size_t r1 = std::min(dates.size(), r0 + rowsPerBlock);
        block.resize(qsizetype((r1 - r0) * rowBytes));
        char* p = block.data();
        for (size_t r = r0; r < r1; ++r) {
            std::memcpy(p, &dates[r], 8);
            p += 8;
            for (size_t i = 0; i < n; ++i) {
                const float v = i < values.size() && r < values[i].size() ? values[i][r] : kMissingFloat;
                std::memcpy(p, &v, 4);
                p += 4;
            }
        }
        if (file.write(block) != block.size())
            return false;
    }
    return file.commit();
}

} // namespace corv::data
