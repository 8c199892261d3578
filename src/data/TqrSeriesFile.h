#pragma once
// The binary series file (".tqr"): a fixed header that names the series and its columns, then
// one fixed-size row per bar up to the end of the file. Little-endian throughout; texts are
// fixed-width Windows-1252 fields padded with blanks.
//
//   0   10      "TQR FORMAT"
//   10  single  release 1, 2 or 3
//   14  10      ticker
//   24  40      name
//   64  int16   n, the number of columns, the date column included
//   66  40 * n  column names, the date column first
//   (release 3) double  the first date asked of the data server
// Rows: release 1 n singles (the date as a single first); releases 2 and 3 a double date and
// n - 1 singles.
//
// Counts come from the file and are checked against what it holds before anything is allocated.

#include <QIODevice>
#include <QString>

#include <cstdint>
#include <functional>
#include <span>
#include <vector>

namespace corv::data {

struct TqrHeader {
    float release = 0;
    QString ticker; // blanks kept; callers trim
    QString name;
    std::int16_t numberColumns = 0;
    std::vector<QString> columnNames; // as stored, padding included
    double FirstRequestedDate = 0;    // release 3 only
    qint64 dataOffset = 0;            // where the rows begin

    // Bytes of one row.
    qint64 rowBytes() const { return release == 1 ? 4 * qint64(numberColumns) : 8 + 4 * (qint64(numberColumns) - 1); }
};

// Where the rows go: the date column and the value columns, grown together by `grow`, which
// sets the row count of every column and answers the addresses of their first rows.
struct TqrRowTarget {
    std::function<void(std::int32_t rows, double*& dates, std::vector<float*>& outputs)> grow;
    // Percent of the file's bytes read, every 250 rows.
    std::function<void(int percent)> progress;
};

class TqrSeriesFile {
public:
    static constexpr int kFormatBytes = 10;
    static constexpr int kTickerBytes = 10;
    static constexpr int kNameBytes = 40;
    static constexpr int kColumnNameBytes = 40;
    static constexpr qint64 kFixedHeaderBytes = 66;
    static constexpr std::int32_t kFirstAllocation = 2000;
    // The most columns a series file may name: far beyond any series the program keeps (a
    // server series with bid/ask statistics has 17), and a bound on the work a header can ask.
    static constexpr std::int16_t kMaxColumns = 256;

    // Reads and checks the header from the start of the device: false when the identity (any
    // case) is not "TQR FORMAT", the release is not exactly 1, 2 or 3, the column count is below
    // 1 or above kMaxColumns, or the device ends inside the header.
    static bool readHeader(QIODevice& device, TqrHeader& header);

    // The frequency that a release 2 or 3 file name (with ".tqr") carries. `ok` is false when the
    // frequency text has a number part that is empty or not a number; a text that matches no
    // rule answers `current`.
    static double frequencyFromFileName(const QString& FileName, std::int32_t number_columns, double current,
                                        bool& ok);

    // The row count the columns are grown to once `rows` rows are stored: 2000, then 1.5 times
    // the allocation (rounded) each time the stored rows reach it.
    static std::int32_t allocationFor(std::int32_t rows);

    // Reads every whole row after the header (the device positioned at header.dataOffset) into
    // the target; value i of a row goes to output i, values beyond the outputs are dropped. The
    // target is grown once to the rows of a file of known length, else by allocationFor.
    // Answers the rows stored; a partial last row and a read error end the reading.
    static std::int32_t readRows(QIODevice& device, const TqrHeader& header, std::int32_t numberoutputs,
                                 const TqrRowTarget& target);

    // Writes a release 3 file through a complete new file: the header and one row per date.
    // `values[k]` holds column k + 2 (rows beyond a column's end are written missing). False
    // when the file cannot be written.
    static bool writeFile(const QString& path, const QString& ticker, const QString& name,
                          const std::vector<QString>& columnNames, double FirstRequestedDate,
                          std::span<const double> dates, const std::vector<std::span<const float>>& values);
};

} // namespace corv::data
