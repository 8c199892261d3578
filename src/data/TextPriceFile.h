#pragma once
// Reading a plain text price file into a date column and value columns: the sample of its first
// lines and the layout found from it, then every data line as one bar. Widget-free: the caller
// (the data source) owns progress display and its data cluster, and hands in an open device.
//
// Lines end at a line feed (a carriage return before it is dropped); bytes are Windows-1252. A
// line longer than kMaxLineBytes keeps its first kMaxLineBytes bytes and the rest is skipped, so
// a huge line costs no more memory than that.

#include "data/TextLayout.h"
#include "data/TextRowParser.h"

#include <QByteArray>
#include <QIODevice>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>

namespace corv::data {

inline constexpr qsizetype kMaxLineBytes = 1 << 20;
inline constexpr int kSampleLines = 52;

// Reads lines from a device in large blocks.
class TextLineReader {
public:
    explicit TextLineReader(QIODevice& device) : device_(device) {}
    // The next line without its line break; false at the end of the device.
    bool next(QString& line);
    // Bytes consumed so far.
    qint64 position() const { return consumed_; }

private:
    bool fill();
    QIODevice& device_;
    QByteArray buffer_;
    qsizetype start_ = 0;
    bool atEnd_ = false;
    qint64 consumed_ = 0;
};

// A text price series: its layout, the names of its outputs and the bars read.
struct TextPriceSeries {
    ASCII::TextLayout layout;
    QStringList outputNames; // the labels of every column but the date and time columns, renamed
    ASCII::TextColumns data;
    std::int32_t opencol = 0, highcol = 0, lowcol = 0, CloseCol = 0;
};

class TextPriceFile {
public:
    // The cleaned first lines (at most 52). False when a line holds a control character (codes 1
    // to 31 other than 8, 9, 10 and 13): then the file is no text data file.
    static bool readSample(QIODevice& device, QStringList& rows);

    // Sample and layout; the output names and the series' frequency. False when the file is no
    // readable text price file (the layout's refusal included).
    static bool readInfo(QIODevice& device, const QString& fileName, const QString& listSeparator,
                         TextPriceSeries& series);

    // Every data line of the file as a bar (after readInfo on the same file): rows of rejected
    // lines are reused, a descending file is turned round, and a file whose dates still go back
    // anywhere gives no bars. `progress` (optional) gets the percent of bytes read every 100 bars.
    static void readColumns(QIODevice& device, TextPriceSeries& series,
                            const std::function<void(int)>& progress = {});
};

} // namespace corv::data
