// The text series file and plain text data files as data sources.
#include "data/FileObject.h"

#include "core/err/Error.h"
#include "core/err/ProcFrame.h"
#include "core/helpers/Globals.h"
#include "core/helpers/Progress.h"
#include "core/rt/Convert.h"
#include "data/TextPriceFile.h"
#include "model/ColumnObject.h"
#include "model/DateColumnObject.h"

#include <QFile>

#include <cfloat>
#include <cmath>

namespace corv {

namespace {

void updatePercent(double part, double whole)
{
    if (whole > 0)
        FileObject::setReadPercent(int(rt::roundHalfEven(part * 100.0 / whole)));
}

QString listSeparator()
{
    const QString& s = QORTEX1::globals().ListSeparator;
    return s.isEmpty() ? QStringLiteral(",") : s;
}

// Lines of the text series file: a carriage return ends a line and a line feed right after it
// belongs to it; a line feed alone does not end one.
class CrLineSplitter {
public:
    explicit CrLineSplitter(const QByteArray& bytes) : bytes_(bytes) {}
    bool next(QByteArrayView& line)
    {
        if (pos_ >= bytes_.size())
            return false;
        qsizetype cr = bytes_.indexOf('\r', pos_);
        if (cr < 0)
            cr = bytes_.size();
        line = QByteArrayView(bytes_).sliced(pos_, cr - pos_);
        pos_ = cr + 1;
        if (pos_ < bytes_.size() && bytes_[pos_] == '\n')
            ++pos_;
        return true;
    }
    qsizetype position() const { return std::min(pos_, bytes_.size()); }

private:
    const QByteArray& bytes_;
    qsizetype pos_ = 0;
};

// A number of the text series file: "." decimal point, blanks ignored, reading stops at the first
// character that cannot continue it; a value beyond the float range overflows (error 6).
float seriesValue(QByteArrayView field, qsizetype line)
{
    const double v = rt::Val(QString::fromLatin1(field));
    if (!(std::fabs(v) <= double(FLT_MAX)))
        err::raise(6, QStringLiteral("Overflow: a value on line %1 lies beyond the range of a single").arg(line));
    return float(v);
}

} // namespace

// ---- Text series file --------------------------------------------------------------------------

bool FileObject::SetupTQRASCII(const QString& file_path, const QString& file_name, const QString& ticker,
                               const QString& desc, int16_t cat, int16_t& columnbits)
{
    CORV_PROC("FileObject", "SetupTQRASCII");
    Path = file_path;
    FileName = file_name + QStringLiteral(".csv");
    Symbol = ticker;
    name = desc;
    Category = cat;
    FileType = FileTypes::kTqrAscii;
    setupDailyColumns(columnbits);
    return true;
}

void FileObject::zz_Read_TQRASCII_Columns()
{
    CORV_PROC("FileObject", "zz_Read_TQRASCII_Columns");
    ProgressScope progress(programProgress(), readingCaption());
    QFile file(filePath());
    if (!file.open(QIODevice::ReadOnly))
        return;
    const QByteArray bytes = file.readAll();
    const double length = double(file.size());
    file.close();

    const int32_t n = data_->numberoutputs();
    priceColumnsFromNames();

    // The rows are read aside and handed to the series only when the whole file has been read,
    // so that a malformed line leaves the series as it was.
    CrLineSplitter lines(bytes);
    QByteArrayView line;
    for (int i = 1; i <= 3; ++i)
        if (!lines.next(line))
            err::raise(62, QStringLiteral("Input past end of file: %1 has fewer than three header lines")
                               .arg(FileName));
    std::vector<double> dates;
    std::vector<std::vector<float>> values(static_cast<size_t>(n));
    qsizetype lineNumber = 3;
    while (lines.next(line)) {
        ++lineNumber;
        qsizetype comma = line.indexOf(',');
        if (comma < 0 && n > 0)
            err::raise(5,
                       QStringLiteral("Line %1 of %2 holds fewer than %3 values").arg(lineNumber).arg(FileName).arg(n));
        dates.push_back(rt::Val(QString::fromLatin1(comma < 0 ? line : line.first(comma))));
        for (int32_t i = 0; i < n; ++i) {
            const qsizetype start = comma + 1;
            qsizetype next = line.indexOf(',', start);
            if (next < 0) {
                if (i < n - 1)
                    err::raise(5, QStringLiteral("Line %1 of %2 holds fewer than %3 values")
                                      .arg(lineNumber)
                                      .arg(FileName)
                                      .arg(n));
                next = line.size();
            }
            values[size_t(i)].push_back(seriesValue(line.sliced(start, next - start), lineNumber));
            comma = next;
        }
        if (dates.size() % 100 == 0)
            updatePercent(double(lines.position()), length);
    }

    storeSeries(dates, values);
    setReadPercent(100);
}

// ---- Plain text data files ---------------------------------------------------------------------

bool FileObject::SetupASCII(const QString& file_path, const QString& file_name, int16_t cat)
{
    CORV_PROC("FileObject", "SetupASCII");
    Path = file_path;
    FileName = file_name;
    Category = cat;
    setFrequency(6.0);
    if (!zz_Read_ASCII_File_Info())
        return false;
    FileType = FileTypes::kAscii;
    return true;
}

bool FileObject::zz_Read_ASCII_File_Info()
{
    CORV_PROC("FileObject", "zz_Read_ASCII_File_Info");
    QFile file(filePath());
    if (!file.open(QIODevice::ReadOnly))
        return false;
    data::TextPriceSeries series;
    if (!data::TextPriceFile::readInfo(file, FileName, listSeparator(), series))
        return false;
    const ASCII::TextLayout& l = series.layout;
    delimeter = l.delimeter;
    number_columns = l.number_columns;
    Symbol = l.Symbol;
    name = l.name;
    label_row = l.label_row;
    first_data_row = l.first_data_row;
    date_column = l.date_column;
    time_column = l.time_column;
    ForceUSNumberFormat = l.ForceUSNumberFormat;
    startdate = l.startdate;
    YYMMDDflag = l.YYMMDDflag;
    setFrequency(l.frequency);
    setupCluster();
    for (const QString& output : series.outputNames)
        data_->AddOutput(output);
    return true;
}

void FileObject::zz_Read_ASCII_Columns()
{
    CORV_PROC("FileObject", "zz_Read_ASCII_Columns");
    ProgressScope progress(programProgress(), readingCaption());
    QFile file(filePath());
    if (!file.open(QIODevice::ReadOnly))
        return;

    // The layout found at set-up.
    data::TextPriceSeries series;
    ASCII::TextLayout& l = series.layout;
    l.delimeter = delimeter;
    l.number_columns = number_columns;
    l.label_row = label_row;
    l.first_data_row = first_data_row;
    l.date_column = date_column;
    l.time_column = time_column;
    l.ForceUSNumberFormat = ForceUSNumberFormat;
    l.YYMMDDflag = YYMMDDflag;
    l.frequency = frequency;
    const int32_t n = data_->numberoutputs();
    for (int32_t i = 1; i <= n; ++i)
        series.outputNames.append(data_->OutputColumn(rt::Variant::fromLong(i))->name);
    series.data.frequency = frequency;
    series.data.outputs.resize(size_t(n));

    data::TextPriceFile::readColumns(file, series, FileObject::setReadPercent);
    opencol = series.opencol;
    highcol = series.highcol;
    lowcol = series.lowcol;
    CloseCol = series.CloseCol;

    storeSeries(series.data.dates, series.data.outputs);
    setReadPercent(100);
}

} // namespace corv
