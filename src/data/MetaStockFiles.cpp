#include "data/MetaStockFiles.h"

#include "data/MbfConvert.h"
#include "data/TextLayout.h"

#include "core/err/ProcFrame.h"
#include "core/platform/FileSys.h"
#include "core/platform/Ansi.h"
#include "core/rt/Convert.h"
#include "core/rt/DateTime.h"

#include <QFile>

#include <cmath>
#include <cstring>
#include <limits>

namespace corv::data {

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// Days from 1970-01-01 of a proleptic Gregorian date (month 1..12).
std::int64_t daysFromCivil(std::int64_t y, std::int64_t m, std::int64_t d)
{
    y -= m <= 2;
    const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
    const std::int64_t yoe = y - era * 400;
    const std::int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const std::int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}

// The date of year, month and day with months and days carrying into the next unit; 0 when it
// lies outside the valid dates (years 100 to 9999).
double dateFromParts(std::int64_t year, std::int64_t month, std::int64_t day)
{
    const std::int64_t m0 = month - 1;
    const std::int64_t carry = m0 >= 0 ? m0 / 12 : -((11 - m0) / 12);
    year += carry;
    month = m0 - carry * 12 + 1;
    if (year < 100 || year > 9999)
        return 0;
    static const std::int64_t epoch = daysFromCivil(1899, 12, 30);
    const double serial = double(daysFromCivil(year, month, 1) - epoch + day - 1);
    return rt::isValidDateSerial(serial) ? serial : 0;
}

// A field read as MBF; false when it cannot be converted.
inline bool mbfField(const unsigned char* p, float& out) { return mbfToIeee(mbfBits(p), out); }

std::int16_t int16At(const unsigned char* p) { return std::int16_t(std::uint16_t(p[0] | p[1] << 8)); }

// A rounded number as a 32-bit integer; false beyond that range (the run time would overflow).
bool toLong(float v, std::int32_t& out)
{
    const double r = rt::roundHalfEven(double(v));
    if (!(r >= -2147483648.0 && r <= 2147483647.0))
        return false;
    out = std::int32_t(r);
    return true;
}

// The century window: a stored year 0 to 29 reads as 2000 to 2029 unless it follows a record
// that was itself read in the 1900s before 1930.
std::int64_t centuryWindow(std::int64_t ldatevalue, std::int64_t lastdaterec)
{
    if (ldatevalue > 19000000 && ldatevalue < 19300000 && (lastdaterec == 0 || lastdaterec > 19300000))
        return ldatevalue + 1000000;
    return ldatevalue;
}

QString fixedText(const char* p, int width, bool cutAtNul)
{
    QByteArray b(p, width);
    if (cutAtNul) {
        const qsizetype nul = b.indexOf('\0');
        if (nul >= 0)
            b = b.left(nul).leftJustified(width, ' ');
    }
    b.replace('\0', ' ');
    return rt::ansi::decode(b);
}

QString findFile(const QString& folder, const char* name)
{
    return platform::FileSys::findCaseInsensitive(folder + QLatin1Char('/') + QLatin1String(name));
}

QByteArray readFile(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return f.readAll();
}

// Column bits of the direct path from the number of fields and the periodicity letter.
std::int16_t columnBitsOf(int fields, bool intraday)
{
    if (fields == 4 && intraday)
        return 99;
    if (fields == 5 && !intraday)
        return 121;
    if (fields == 6 && !intraday)
        return 125;
    if (fields == 6 && intraday)
        return 27;
    if (fields == 7 && !intraday)
        return 253;
    if (fields == 8 && intraday)
        return 255;
    return 253;
}

double freqOf(char letter)
{
    switch (letter) {
    case 'I':
        return 27;
    case 'M':
        return 4;
    case 'W':
        return 5;
    default:
        return 6;
    }
}

} // namespace

MetaStockColumns MetaStockColumns::fromColumnBits(std::int16_t columnbits)
{
    const int bits = columnbits == 0 ? 61 : columnbits;
    MetaStockColumns c;
    c.number_columns = 1;
    if (bits & 0x002) {
        c.time_column = 2;
        c.number_columns = 2;
    }
    auto add = [&](bool present, std::int32_t& index) {
        if (present)
            index = ++c.numberoutputs;
    };
    add(bits & 0x004, c.opencol);
    add(bits & 0x008, c.highcol);
    add(bits & 0x010, c.lowcol);
    add(bits & (0x020 | 0x200), c.CloseCol);
    add(bits & 0x040, c.VolumeCol);
    add(bits & 0x080, c.OpenIntCol);
    c.number_columns += c.numberoutputs;
    return c;
}

float MetaStockFiles::zzz_parse_MetaStock_Date(const QString& text)
{
    QString t = text;
    while (t.size() < 6)
        t.prepend(QLatin1Char('0'));
    if (t.size() < 8) {
        bool ok = false;
        std::int64_t v = t.toLongLong(&ok);
        if (!ok)
            return 0;
        v += 19000000;
        if (v < 19300000)
            v += 1000000;
        t = QString::number(v);
    }
    if (t.size() != 8)
        return 0;
    bool okY = false, okM = false, okD = false;
    const int y = t.mid(0, 4).toInt(&okY), m = t.mid(4, 2).toInt(&okM), d = t.mid(6, 2).toInt(&okD);
    if (!okY || !okM || !okD)
        return 0;
    return float(dateFromParts(y, m, d));
}

double MetaStockFiles::dateFromYearMonthDay(std::int64_t year, std::int64_t month, std::int64_t day)
{
    return dateFromParts(year, month, day);
}

double MetaStockFiles::parseMetaStockDateNumber(std::int64_t number)
{
    // Eight-digit numbers split without text; everything else goes the way of the text.
    if (number >= 10000000 && number <= 99999999)
        return dateFromParts(number / 10000, number / 100 % 100, number % 100);
    return zzz_parse_MetaStock_Date(QString::number(number));
}

double MetaStockFiles::zzz_adjustdates_backoneyear(std::vector<double>& dates, std::int32_t numrows)
{
    double last = 0;
    numrows = std::min<std::int32_t>(numrows, std::int32_t(dates.size()));
    for (std::int32_t i = 0; i < numrows; ++i) {
        const double v = dates[std::size_t(i)];
        const QDate q = rt::toQDate(v);
        const double time = rt::TimePart(v);
        const double day = dateFromParts(q.year() - 100, q.month(), q.day());
        dates[std::size_t(i)] = day + time;
        last = day;
    }
    return last;
}

MetaStockSeries MetaStockFiles::readData(const QByteArray& file, std::int16_t columnbits,
                                         const std::function<void(int)>& progress)
{
    CORV_PROC("FileObject", "zz_Read_MetaStock_Columns");
    MetaStockSeries s;
    s.columns = MetaStockColumns::fromColumnBits(columnbits);
    const MetaStockColumns& c = s.columns;
    s.outputs.resize(std::size_t(c.numberoutputs));
    const qsizetype recordBytes = 4 * qsizetype(c.number_columns);
    const auto* bytes = reinterpret_cast<const unsigned char*>(file.constData());
    const qsizetype size = file.size();
    const std::int32_t numdatacolumns = c.number_columns - (c.time_column > 0 ? 2 : 1);
    bool VolumeFlag = false;
    std::int64_t lastdaterec = 0;

    auto setRows = [&](std::int32_t rows) {
        s.dates.resize(std::size_t(rows));
        for (auto& col : s.outputs)
            col.resize(std::size_t(rows));
    };
    for (;;) {
        bool ReReadFlag = false;
        if (size < 4) {
            setRows(0);
            return s;
        }
        std::int32_t TotalRecords = int16At(bytes + 2);
        if (TotalRecords < 0)
            TotalRecords = 250;
        // The header's count sizes the first allocation, but never beyond what the file holds.
        const std::int32_t inFile = std::int32_t(size / recordBytes);
        std::int32_t rowsallocated = std::max(0, std::min(TotalRecords - 1, inFile));
        setRows(rowsallocated);
        std::int32_t data_row = 0;
        double lastdatevalue = 0;
        qsizetype pos = recordBytes;
        float fields[8];
        while (pos + 4 <= size) {
            // One record: its fields are all read before anything is stored.
            if (pos + recordBytes > size)
                break; // a record cut short by the end of the file
            const unsigned char* rec = bytes + pos;
            pos += recordBytes;
            bool convertible = true;
            for (std::int32_t k = 0; k < c.number_columns && convertible; ++k)
                convertible = mbfField(rec + 4 * k, fields[k]);
            std::int32_t dateNumber = 0, timeNumber = 0;
            if (convertible)
                convertible = toLong(fields[0], dateNumber) && (c.time_column == 0 || toLong(fields[1], timeNumber));
            if (!convertible) {
                s.complete = false;
                break;
            }
            bool validdate = false;
            if (dateNumber != 0) {
                const std::int64_t ldatevalue = centuryWindow(std::int64_t(dateNumber) + 19000000, lastdaterec);
                const double datevalue = parseMetaStockDateNumber(ldatevalue);
                if (datevalue < lastdatevalue && datevalue != 0 && rt::Year(lastdatevalue) == 2029
                    && rt::Year(datevalue) == 1930)
                    lastdatevalue = zzz_adjustdates_backoneyear(s.dates, data_row);
                // A number that forms no date carries no bar.
                if (datevalue != 0 && datevalue >= lastdatevalue) {
                    validdate = true;
                    lastdaterec = ldatevalue;
                    ++data_row;
                    if (data_row >= rowsallocated) {
                        rowsallocated = std::max(std::int32_t(rt::roundHalfEven(rowsallocated * 1.25)), data_row + 1);
                        setRows(rowsallocated);
                    }
                    s.dates[std::size_t(data_row - 1)] = datevalue;
                    lastdatevalue = datevalue;
                }
            }
            if (!validdate)
                continue;
            const std::size_t r = std::size_t(data_row - 1);
            if (c.time_column > 0)
                s.dates[r] += Metastock::CVOldEquisTime(timeNumber);
            const std::int32_t first = c.time_column > 0 ? 2 : 1;
            for (std::int32_t i = 0; i < numdatacolumns; ++i)
                s.outputs[std::size_t(i)][r] = fields[first + i];
            auto value = [&](std::int32_t col, std::size_t row) { return s.outputs[std::size_t(col - 1)][row]; };
            if (c.opencol > 0 && c.CloseCol > 0 && value(c.opencol, r) == 0)
                s.outputs[std::size_t(c.opencol - 1)][r] = value(c.CloseCol, data_row > 1 ? r - 1 : r);
            // The zero-volume rule.
            if (c.VolumeCol > 0) {
                const bool zero = value(c.VolumeCol, r) == 0;
                if (zero && VolumeFlag) {
                    bool drop = c.CloseCol > 0 && value(c.CloseCol, r) == 32767.0f;
                    if (!drop && data_row > 1) {
                        drop = true;
                        for (std::int32_t col : {c.opencol, c.highcol, c.lowcol, c.CloseCol})
                            if (col > 0 && value(col, r) != value(col, r - 1))
                                drop = false;
                    }
                    if (drop)
                        --data_row;
                } else if (!zero && !VolumeFlag) {
                    VolumeFlag = true;
                    if (data_row > 1) {
                        ReReadFlag = true;
                        break;
                    }
                }
            }
            if (progress && data_row % 100 == 0)
                progress(int(rt::roundHalfEven(100.0 * double(pos) / double(size))));
        }
        if (!ReReadFlag) {
            setRows(data_row);
            if (progress)
                progress(100);
            return s;
        }
    }
}

double MetaStockFiles::zzz_determine_Metastock_Frequency(const QByteArray& file, std::int16_t columnbits,
                                                         float& startdate)
{
    CORV_PROC("FileObject", "zzz_determine_Metastock_Frequency");
    const MetaStockColumns c = MetaStockColumns::fromColumnBits(columnbits);
    const qsizetype recordBytes = 4 * qsizetype(c.number_columns);
    const auto* bytes = reinterpret_cast<const unsigned char*>(file.constData());
    const qsizetype size = file.size();
    if (size < recordBytes)
        return 6; // the header cannot be read
    const std::int16_t MaxRecords = int16At(bytes);
    const std::int16_t TotalRecords = int16At(bytes + 2);
    std::vector<double> date_array, time_array;
    std::int64_t lastdaterec = 0;
    for (qsizetype pos = recordBytes; pos + 4 <= size && date_array.size() < 55; pos += recordBytes) {
        float date = 0, time = 0;
        if (!mbfField(bytes + pos, date))
            return 6;
        const bool hasTime = c.time_column > 0 && pos + 8 <= size;
        if (hasTime && !mbfField(bytes + pos + 4, time))
            return 6;
        if (!(date <= 9999999.0f))
            continue;
        std::int32_t rounded = 0;
        if (!toLong(date, rounded) || rounded == 0)
            continue;
        const std::int64_t ldatevalue = centuryWindow(std::int64_t(rounded) + 19000000, lastdaterec);
        lastdaterec = ldatevalue;
        const double day = double(float(parseMetaStockDateNumber(ldatevalue)));
        date_array.push_back(day);
        std::int32_t t = 0;
        time_array.push_back(c.time_column > 0 && hasTime && toLong(time, t) ? day + Metastock::CVOldEquisTime(t) : kNaN);
    }
    if (!(MaxRecords > 0 || TotalRecords != 0))
        return 0;
    startdate = date_array.empty() ? 0.0f : float(date_array.front());
    return ASCII::zzz_determine_column_frequency(std::int32_t(date_array.size()), date_array, time_array);
}

std::int16_t MetaStockFiles::zzz_metastock_numberfields(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    const QByteArray head = f.read(40);
    auto isZero = [&](int k) {
        float v = 0;
        std::memcpy(&v, head.constData() + 4 * k, 4);
        return v == 0 || std::isnan(v);
    };
    if (head.size() < 4 || isZero(0))
        return 0;
    for (int k = 1; k < 10 && 4 * (k + 1) <= head.size(); ++k)
        if (!isZero(k))
            return std::int16_t(k);
    return 0;
}

std::vector<MetaStockEmasterRecord> MetaStockFiles::readEmaster(const QString& path)
{
    std::vector<MetaStockEmasterRecord> out;
    const QByteArray b = readFile(path);
    for (qsizetype pos = 192; pos + 192 <= b.size(); pos += 192) {
        const char* r = b.constData() + pos;
        MetaStockEmasterRecord e;
        e.fileNumber = static_cast<unsigned char>(r[2]);
        e.fields = static_cast<unsigned char>(r[6]);
        e.symbol = fixedText(r + 11, 14, true).trimmed();
        e.name = fixedText(r + 32, 16, true).trimmed();
        e.DataFormat = r[60];
        e.longName = fixedText(r + 139, 53, true).trimmed();
        out.push_back(e);
    }
    return out;
}

std::vector<MetaStockEntry> MetaStockFiles::listDirectory(const QString& folder)
{
    CORV_PROC("GetFiles", "GetMetaStockFiles");
    std::vector<MetaStockEntry> out;
    if (platform::FileSys::list(folder + QStringLiteral("/*.dat")).isEmpty())
        return out;
    auto addEntry = [&](const QString& fileName, const QString& symbol, const QString& name, int fields,
                        char letter, std::int32_t fileNumber) {
        const QString dataPath = platform::FileSys::findCaseInsensitive(folder + QLatin1Char('/') + fileName);
        if (dataPath.isEmpty())
            return;
        const int found = zzz_metastock_numberfields(dataPath);
        if (found < 1)
            return;
        MetaStockEntry e;
        e.FileName = fileName;
        e.ticker = symbol.trimmed();
        e.description = name.trimmed();
        e.columnbits = columnBitsOf(fields < 0 ? found : fields, letter == 'I');
        e.freq = freqOf(letter);
        e.fileNumber = fileNumber;
        out.push_back(e);
    };

    QString master = findFile(folder, "master.dat");
    if (master.isEmpty())
        master = findFile(folder, "master");
    if (!master.isEmpty()) {
        const QByteArray b = readFile(master);
        if (b.size() >= 53) {
            int count = int16At(reinterpret_cast<const unsigned char*>(b.constData()));
            if (53LL * count > b.size())
                count = int(rt::roundHalfEven(double(b.size()) / 53.0 - 1));
            for (int i = 1; i <= count && 53LL * (i + 1) <= b.size(); ++i) {
                const char* r = b.constData() + 53 * i;
                const int filenum = static_cast<unsigned char>(r[0]);
                addEntry(QStringLiteral("F%1.DAT").arg(filenum), fixedText(r + 36, 14, false),
                         fixedText(r + 7, 16, false), static_cast<unsigned char>(r[4]), r[33], filenum);
            }
        }
    }
    QString xmaster = findFile(folder, "xmaster.dat");
    if (xmaster.isEmpty())
        xmaster = findFile(folder, "xmaster");
    if (!xmaster.isEmpty()) {
        const QByteArray b = readFile(xmaster);
        for (qsizetype pos = 150; pos + 150 <= b.size(); pos += 150) {
            const char* r = b.constData() + pos;
            const int filenum = int16At(reinterpret_cast<const unsigned char*>(r + 65));
            addEntry(QStringLiteral("F%1.MWD").arg(filenum), fixedText(r + 1, 14, false), fixedText(r + 16, 16, true),
                     -1, r[62], filenum);
        }
    }
    QString emaster = findFile(folder, "emaster.dat");
    if (emaster.isEmpty())
        emaster = findFile(folder, "emaster");
    if (!emaster.isEmpty()) {
        const std::vector<MetaStockEmasterRecord> extended = readEmaster(emaster);
        for (MetaStockEntry& e : out) {
            if (!e.FileName.endsWith(QLatin1String(".DAT")))
                continue;
            for (const MetaStockEmasterRecord& x : extended)
                if (x.fileNumber == e.fileNumber && x.symbol == e.ticker)
                    e.longName = x.longName;
        }
    }
    return out;
}

} // namespace corv::data

namespace corv::Metastock {

double CVEquisDate(std::int32_t ldate)
{
    CORV_PROC("Metastock", "CVEquisDate");
    if (ldate == 0)
        return 0;
    std::int32_t n = ldate;
    const std::int32_t day = n % 100;
    n = (n - day) / 100;
    const std::int32_t month = n % 100;
    const std::int32_t year = (n - month) / 100;
    return rt::DateSerial(year, month, day);
}

namespace {
double timeOfParts(std::int32_t n, std::int32_t tickBase)
{
    const std::int32_t ticks = n % tickBase;
    n = (n - ticks) / tickBase;
    const std::int32_t minutes = n % 100;
    const std::int32_t hours = (n - minutes) / 100;
    const int seconds = int(rt::roundHalfEven(double(ticks) / tickBase));
    return rt::TimeSerial(hours, minutes, seconds);
}
} // namespace

double CVEquisTime(std::int32_t lTime)
{
    CORV_PROC("Metastock", "CVEquisTime");
    return timeOfParts(lTime, 1000);
}

double CVOldEquisTime(std::int32_t lTime)
{
    CORV_PROC("Metastock", "CVOldEquisTime");
    return timeOfParts(lTime, 100);
}

} // namespace corv::Metastock
