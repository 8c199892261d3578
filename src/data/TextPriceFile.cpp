#include "data/TextPriceFile.h"

#include "core/err/ProcFrame.h"
#include "core/helpers/PriceNames.h"
#include "core/platform/Ansi.h"
#include "core/rt/Convert.h"

#include <cstring>

namespace corv::data {

namespace {

constexpr qint64 kBlockBytes = 1 << 18;

QString decodeLine(const char* bytes, qsizetype size)
{
    for (qsizetype i = 0; i < size; ++i)
        if (static_cast<unsigned char>(bytes[i]) >= 0x80)
            return rt::ansi::decode(QByteArrayView(bytes, size));
    return QString::fromLatin1(bytes, size);
}

bool holdsControlCharacter(const QString& line)
{
    for (QChar c : line) {
        const char16_t u = c.unicode();
        if (u >= 1 && u <= 31 && u != 8 && u != 9 && u != 10 && u != 13)
            return true;
    }
    return false;
}

} // namespace

bool TextLineReader::fill()
{
    if (atEnd_)
        return false;
    if (start_ > 0) {
        buffer_.remove(0, start_);
        start_ = 0;
    }
    const qsizetype old = buffer_.size();
    buffer_.resize(old + kBlockBytes);
    const qint64 got = device_.read(buffer_.data() + old, kBlockBytes);
    buffer_.resize(old + std::max<qint64>(got, 0));
    if (got <= 0)
        atEnd_ = true;
    return got > 0;
}

bool TextLineReader::next(QString& line)
{
    qsizetype searchFrom = start_;
    bool cut = false; // the line passed kMaxLineBytes: the rest up to its end is skipped
    QByteArray kept;
    for (;;) {
        const char* data = buffer_.constData();
        const void* lf = std::memchr(data + searchFrom, '\n', size_t(buffer_.size() - searchFrom));
        if (lf) {
            const qsizetype end = static_cast<const char*>(lf) - data;
            qsizetype len = end - start_;
            consumed_ += len + 1;
            if (!cut) {
                if (len > 0 && data[start_ + len - 1] == '\r')
                    --len;
                line = decodeLine(data + start_, std::min(len, kMaxLineBytes));
            } else {
                line = decodeLine(kept.constData(), kept.size());
            }
            start_ = end + 1;
            return true;
        }
        if (!cut && buffer_.size() - start_ > kMaxLineBytes) {
            kept = QByteArray(data + start_, kMaxLineBytes);
            cut = true;
        }
        if (cut) {
            // Drop what was scanned: only the kept head of the line is needed.
            consumed_ += buffer_.size() - start_;
            start_ = buffer_.size();
            searchFrom = start_;
        } else {
            searchFrom = buffer_.size();
        }
        const qsizetype scanned = searchFrom - start_;
        if (!fill()) {
            // End of the device: the last line has no line feed.
            if (cut) {
                line = decodeLine(kept.constData(), kept.size());
                return true;
            }
            const qsizetype len = buffer_.size() - start_;
            if (len == 0)
                return false;
            consumed_ += len;
            qsizetype l = len;
            if (buffer_.at(start_ + l - 1) == '\r')
                --l;
            line = decodeLine(buffer_.constData() + start_, l);
            start_ = buffer_.size();
            return true;
        }
        searchFrom = start_ + scanned; // fill() moved the unread rest to the front
    }
}

bool TextPriceFile::readSample(QIODevice& device, QStringList& rows)
{
    rows.clear();
    TextLineReader reader(device);
    QString line;
    while (rows.size() < kSampleLines && reader.next(line)) {
        if (holdsControlCharacter(line))
            return false;
        rows.append(ASCII::zzz_ASCII_RowText_Clean(line));
    }
    return true;
}

bool TextPriceFile::readInfo(QIODevice& device, const QString& fileName, const QString& listSeparator,
                             TextPriceSeries& series)
{
    CORV_PROC("FileObject", "zz_Read_ASCII_File_Info");
    QStringList rows;
    if (!readSample(device, rows))
        return false;
    if (!ASCII::ASCII_Setup(series.layout, rows, fileName, listSeparator))
        return false;
    const ASCII::TextLayout& l = series.layout;
    series.outputNames.clear();
    for (std::int32_t c = 1; c <= l.number_columns; ++c) {
        if (c == l.date_column || c == l.time_column)
            continue;
        const QString& label = l.column_labels[std::size_t(c - 1)];
        QString name = label;
        if (QORTEX1::IsClose(label))
            name = QStringLiteral("Close");
        else if (QORTEX1::IsOpen(label))
            name = QStringLiteral("Open");
        else if (QORTEX1::IsHigh(label))
            name = QStringLiteral("High");
        else if (QORTEX1::IsLow(label))
            name = QStringLiteral("Low");
        else if (QORTEX1::IsVolume(label))
            name = QStringLiteral("Volume");
        else if (QORTEX1::IsOpenInterest(label))
            name = QStringLiteral("OpenInt");
        series.outputNames.append(name);
    }
    series.data = ASCII::TextColumns{};
    series.data.frequency = l.frequency;
    series.data.outputs.resize(std::size_t(series.outputNames.size()));
    return true;
}

void TextPriceFile::readColumns(QIODevice& device, TextPriceSeries& series, const std::function<void(int)>& progress)
{
    CORV_PROC("FileObject", "zz_Read_ASCII_Columns");
    const ASCII::TextLayout& l = series.layout;
    ASCII::TextColumns& data = series.data;
    const std::int32_t n = data.numberoutputs();
    series.opencol = series.highcol = series.lowcol = series.CloseCol = 0;
    for (std::int32_t k = 1; k <= n; ++k) {
        const QString& name = series.outputNames.at(k - 1);
        if (QORTEX1::IsClose(name))
            series.CloseCol = k;
        else if (QORTEX1::IsOpen(name))
            series.opencol = k;
        else if (QORTEX1::IsHigh(name))
            series.highcol = k;
        else if (QORTEX1::IsLow(name))
            series.lowcol = k;
    }
    std::int32_t linesRead = 0, r = 0, allocation = 2000;
    data.setRows(allocation);
    const qint64 size = device.size();
    TextLineReader reader(device);
    QString line;
    while (reader.next(line)) {
        ++linesRead;
        if (linesRead >= l.first_data_row) {
            ++r;
            if (r >= allocation) {
                allocation = std::int32_t(rt::roundHalfEven(allocation * 1.25));
                data.setRows(allocation);
            }
            ASCII::zzz_ASCII_RowText_Clean(line);
            if (!ASCII::ASCII_Row_Parse_Cols(data, n, line, r, l.delimeter, l.date_column, l.time_column,
                                             l.ForceUSNumberFormat, series.CloseCol, series.opencol, series.highcol,
                                             series.lowcol, l.YYMMDDflag))
                --r;
        }
        if (progress && r % 100 == 0 && size > 0)
            progress(int(rt::roundHalfEven(double(reader.position()) * 100.0 / double(size))));
    }
    // A descending file is turned round; dates that still go back anywhere leave no bars.
    auto& dates = data.dates;
    if (r > 1 && dates[std::size_t(r - 1)] < dates[std::size_t(r - 2)]) {
        for (std::int32_t i = 1; i <= r / 2; ++i) {
            const std::size_t a = std::size_t(i - 1), b = std::size_t(r - i);
            if (dates[a] > dates[b]) {
                std::swap(dates[a], dates[b]);
                for (auto& col : data.outputs)
                    std::swap(col[a], col[b]);
            }
        }
    }
    for (std::int32_t i = 2; i <= r; ++i) {
        if (dates[std::size_t(i - 1)] < dates[std::size_t(i - 2)]) {
            r = 0;
            break;
        }
    }
    data.setRows(r);
    if (progress)
        progress(100);
}

} // namespace corv::data
