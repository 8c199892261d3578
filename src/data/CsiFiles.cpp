#include "data/CsiFiles.h"

#include "data/MbfConvert.h"
#include "data/MetaStockFiles.h"

#include "core/err/Error.h"
#include "core/err/ProcFrame.h"
#include "core/platform/FileSys.h"
#include "core/rt/Convert.h"

#include <QFile>

#include <cmath>
#include <cstring>

namespace corv::data {

namespace {

std::int32_t int32At(const unsigned char* p)
{
    return std::int32_t(std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16
                        | std::uint32_t(p[3]) << 24);
}
std::int16_t int16At(const unsigned char* p) { return std::int16_t(std::uint16_t(p[0] | p[1] << 8)); }

// Prices ending in a fraction of 8 x 2^(k - 1): the last digit (k = 1) or the last two digits
// hold the numerator.
float fractionRule(float v, int c)
{
    const int k = -c;
    const double den = 8.0 * std::ldexp(1.0, k - 1);
    const int m = k == 1 ? 10 : 100;
    // Worked in double and stored as a single: 12308 in sixteenths is exactly 123.5.
    const double t = double(v) / m;
    const double whole = std::trunc(t);
    if (whole > 32767 || whole < -32768)
        err::raise(6, QStringLiteral("CSI price %1 is too large for its fraction form").arg(double(v)));
    if (t == whole)
        return float(t);
    return float(whole + (t - whole) * m / den);
}

// A ".DT2" date: the number written as eight digits, year, month and day.
double dateOfDigits(std::int32_t v)
{
    if (v < 0 || v > 99999999)
        return 0;
    return MetaStockFiles::dateFromYearMonthDay(v / 10000, v / 100 % 100, v % 100);
}

} // namespace

std::int16_t CsiFiles::recordNumber(const QString& FileName)
{
    QString rest = FileName.mid(1);
    const qsizetype dot = rest.indexOf(QLatin1Char('.'));
    if (dot >= 0)
        rest.truncate(dot);
    return rt::CInt(rt::Val(rest));
}

CsiInstrument CsiFiles::readMaster(const QString& folder, const QString& FileName)
{
    CORV_PROC("FileObject", "SetupCSI");
    CsiInstrument out;
    const std::int16_t n = recordNumber(FileName);
    if (n <= 0)
        return out; // record 0 (and below): the master is not read
    QString path = platform::FileSys::findCaseInsensitive(folder + QStringLiteral("/qmaster"));
    if (path.isEmpty() || platform::FileSys::isDir(path))
        path = platform::FileSys::findCaseInsensitive(folder + QStringLiteral("/qmaster.dat"));
    QFile f(path);
    if (path.isEmpty() || !f.open(QIODevice::ReadOnly))
        err::raise(53, QStringLiteral("No CSI master file (qmaster or qmaster.dat) in %1").arg(folder));
    if (!f.seek(qint64(n - 1) * 64))
        return out;
    const QByteArray record = f.read(64);
    if (record.size() < 64)
        return out;
    out.found = true;
    out.csi_putcall = record.at(39) != 'N';
    const QString factor = QString::fromLatin1(record.mid(29, 2));
    double value = 0;
    if (rt::tryParseNumber(factor, value))
        out.csi_conversionfactor = rt::CInt(value);
    switch (record.at(24)) {
    case 'W':
        out.frequency = 5;
        break;
    case 'M':
        out.frequency = 4;
        break;
    default:
        out.frequency = 6;
        break;
    }
    return out;
}

float CsiFiles::zzz_convert_csi_data(std::int16_t Value, std::uint8_t aaa, std::uint8_t bbb, std::int16_t p,
                                     bool highnums, const CsiInstrument& instrument)
{
    double v = Value < 0 ? double(Value) + 65536 : double(Value);
    if (highnums) {
        const int shift = p == 6 ? 6 : p == 4 ? 4 : p == 2 ? 2 : 0;
        const int a = (aaa >> shift) & 3, b = (bbb >> shift) & 3;
        v = (b * 4 + a) * 65536.0 + v;
    }
    if (instrument.csi_putcall) {
        QString digits = QString::number(std::int64_t(v));
        if (digits.size() < 5)
            digits = digits.rightJustified(5, QLatin1Char('0'));
        const int e = digits.at(0).digitValue();
        const double m = digits.mid(1).toDouble();
        return float(m * std::pow(10.0, e));
    }
    const int c = instrument.csi_conversionfactor;
    if (c < 0)
        return fractionRule(float(v), c);
    if (c <= 5)
        return float(v / std::pow(10.0, c));
    return float(v);
}

float CsiFiles::zzz_convert_csi_data2(std::int16_t tx, std::uint8_t ty)
{
    const double v = tx < 0 ? double(tx) + 65536 : double(tx);
    return float(v + double(ty) * 65536);
}

float CsiFiles::zzz_convert_csi_number(float Value, const CsiInstrument& instrument)
{
    const int c = instrument.csi_conversionfactor;
    if (c == 0)
        return Value;
    if (c > 0)
        return float(double(Value) / std::pow(10.0, c));
    return fractionRule(Value, c);
}

CsiSeries CsiFiles::readData(const QByteArray& file, const QString& FileName, std::int16_t columnbits,
                             const CsiInstrument& instrument)
{
    CORV_PROC("FileObject", "zz_Read_CSI_Columns");
    CsiSeries s;
    const MetaStockColumns c = MetaStockColumns::fromColumnBits(columnbits);
    s.opencol = c.opencol;
    s.highcol = c.highcol;
    s.lowcol = c.lowcol;
    s.CloseCol = c.CloseCol > 0 ? c.CloseCol : c.numberoutputs + 1;
    s.VolumeCol = c.VolumeCol;
    s.OpenIntCol = c.OpenIntCol;
    s.outputs.resize(std::size_t(std::max(c.numberoutputs, s.CloseCol)));
    const auto* bytes = reinterpret_cast<const unsigned char*>(file.constData());
    const qsizetype size = file.size();
    const bool dt2 = FileName.right(4).toUpper() == QLatin1String(".DT2");
    const qsizetype headerBytes = dt2 ? 68 : 32, recordBytes = dt2 ? 68 : 32;

    auto setRows = [&](std::int32_t rows) {
        s.dates.resize(std::size_t(rows));
        for (auto& col : s.outputs)
            col.resize(std::size_t(rows));
    };
    if (size < headerBytes)
        return s;
    // The record count of the header; 0 means "read up to 30000 records, 50 rows at first".
    double count = 0;
    bool highnums = false;
    if (dt2) {
        count = int32At(bytes + 4);
    } else {
        float records = 0, check = 0;
        if (!mbfToIeee(mbfBits(bytes + 4), records) || !mbfToIeee(mbfBits(bytes + 16), check)) {
            s.headerConverted = false;
            return s;
        }
        count = rt::roundHalfEven(double(records));
        highnums = bytes[24] != '0';
    }
    std::int32_t rowsallocated = 0;
    if (count == 0) {
        rowsallocated = 50;
        count = 30000;
    } else {
        // Never more rows at first than the file holds records.
        rowsallocated = std::int32_t(std::max(0.0, std::min(count, double((size - headerBytes) / recordBytes))));
    }
    setRows(rowsallocated);
    std::int32_t data_row = 0;
    double record_count = 0;
    auto store = [&](double dateval) {
        ++data_row;
        if (data_row > rowsallocated) {
            rowsallocated = std::max(rowsallocated * 2, data_row);
            setRows(rowsallocated);
        }
        s.dates[std::size_t(data_row - 1)] = dateval;
    };
    auto put = [&](std::int32_t col, float v) {
        if (col > 0)
            s.outputs[std::size_t(col - 1)][std::size_t(data_row - 1)] = v;
    };
    auto openFixUp = [&] {
        if (s.opencol > 0 && s.outputs[std::size_t(s.opencol - 1)][std::size_t(data_row - 1)] == 0)
            s.outputs[std::size_t(s.opencol - 1)][std::size_t(data_row - 1)]
                = s.outputs[std::size_t(s.CloseCol - 1)][std::size_t(data_row > 1 ? data_row - 2 : 0)];
    };
    for (qsizetype pos = headerBytes; record_count < count && pos + recordBytes <= size; pos += recordBytes) {
        const unsigned char* r = bytes + pos;
        if (dt2) {
            const double dateval = dateOfDigits(int32At(r));
            const std::int32_t rawClose = int32At(r + 20);
            if (dateval != 0 && rawClose != 0) {
                store(dateval);
                put(s.opencol, zzz_convert_csi_number(float(int32At(r + 8)), instrument));
                put(s.highcol, zzz_convert_csi_number(float(int32At(r + 12)), instrument));
                put(s.lowcol, zzz_convert_csi_number(float(int32At(r + 16)), instrument));
                put(s.CloseCol, zzz_convert_csi_number(float(rawClose), instrument));
                put(s.VolumeCol, float(int32At(r + 44)));
                put(s.OpenIntCol, float(int32At(r + 48)));
                openFixUp();
            }
        } else {
            float date = 0;
            if (!mbfToIeee(mbfBits(r), date))
                break; // reading ends here and finishes with the rows stored
            const double dateval = double(MetaStockFiles::zzz_parse_MetaStock_Date(rt::CStrSingle(date)));
            const std::uint8_t a = r[29], b = r[31];
            const float close = zzz_convert_csi_data(int16At(r + 11), a, b, 0, highnums, instrument);
            if (dateval != 0 && close != 0) {
                store(dateval);
                if (s.opencol > 0)
                    put(s.opencol, zzz_convert_csi_data(int16At(r + 5), a, b, 6, highnums, instrument));
                if (s.highcol > 0)
                    put(s.highcol, zzz_convert_csi_data(int16At(r + 7), a, b, 4, highnums, instrument));
                if (s.lowcol > 0)
                    put(s.lowcol, zzz_convert_csi_data(int16At(r + 9), a, b, 2, highnums, instrument));
                put(s.CloseCol, close);
                put(s.VolumeCol, zzz_convert_csi_data2(int16At(r + 17), r[19]));
                put(s.OpenIntCol, zzz_convert_csi_data2(int16At(r + 20), r[22]));
                openFixUp();
            }
        }
        record_count += 1;
    }
    setRows(data_row);
    return s;
}

} // namespace corv::data
