#pragma once
// MetaStock data directories read directly: the master files that list the securities
// ("master"/"master.dat", "xmaster"/"xmaster.dat" and the extended names in "emaster"), and the
// data files F<n>.DAT / F<n>.MWD whose every field is a 4-byte Microsoft Binary Format single.
//
// Every count and length comes from the file and is checked against what the file holds before
// anything is allocated; a damaged file gives fewer entries or bars, never a read out of bounds.

#include <QByteArray>
#include <QIODevice>
#include <QString>

#include <cstdint>
#include <functional>
#include <vector>

namespace corv::data {

// Where the columns of a series sit, from its column bits (1 date, 2 time, 4 Open, 8 High,
// 0x10 Low, 0x20 or 0x200 Close, 0x40 Volume, 0x80 OpenInt; 0 stands for 61). Outputs come in
// the order Open, High, Low, Close, Volume, OpenInt; positions count from 1, 0 for none.
struct MetaStockColumns {
    std::int32_t time_column = 0;
    std::int32_t number_columns = 0; // fields of one record: date, time when present, outputs
    std::int32_t opencol = 0, highcol = 0, lowcol = 0, CloseCol = 0, VolumeCol = 0, OpenIntCol = 0;
    std::int32_t numberoutputs = 0;
    static MetaStockColumns fromColumnBits(std::int16_t columnbits);
};

// The bars of one security.
struct MetaStockSeries {
    MetaStockColumns columns;
    std::vector<double> dates;               // days since 1899-12-30, time of day as the fraction
    std::vector<std::vector<float>> outputs; // outputs[k][row]
    bool complete = true; // false when reading stopped on a field that cannot be converted
    std::int32_t rows() const { return std::int32_t(dates.size()); }
};

// One security of a directory listing.
struct MetaStockEntry {
    QString FileName;    // F<n>.DAT or F<n>.MWD
    QString ticker;      // symbol, blanks trimmed
    QString description; // name, blanks trimmed
    QString longName;    // the extended name of "emaster" for the same file and symbol, else ""
    std::int16_t columnbits = 0;
    double freq = 6;     // 27 intraday, 4 monthly, 5 weekly, 6 daily
    std::int32_t fileNumber = 0;
};

// The extended-name record of "emaster" (192 bytes after a 192-byte header).
struct MetaStockEmasterRecord {
    std::int32_t fileNumber = 0;
    QString symbol;
    QString name;
    QString longName;
    char DataFormat = 0;
    std::int32_t fields = 0;
};

class MetaStockFiles {
public:
    // The securities of a directory read from its master files, "master" entries first, then
    // "xmaster" entries; a security whose data file is missing or shows no field count is left
    // out. Long names from "emaster" are attached where file number and symbol agree.
    static std::vector<MetaStockEntry> listDirectory(const QString& folder);

    // The records of an "emaster" file (empty when missing or shorter than its header).
    static std::vector<MetaStockEmasterRecord> readEmaster(const QString& path);

    // Fields per record of a data file: the position of the first non-zero word among words 2 to
    // 10, minus one; 0 when the first word is zero or none is found.
    static std::int16_t zzz_metastock_numberfields(const QString& path);

    // All bars of a data file (the file's bytes), by the column bits of its security: records
    // in date order only, the century window and shift for two-digit years, the opening price
    // filled in, and the zero-volume rule, which may read the file a second time.
    static MetaStockSeries readData(const QByteArray& file, std::int16_t columnbits,
                                    const std::function<void(int)>& progress = {});

    // The bar frequency of a data file from its first 55 dated records; 6 when the file cannot
    // be read, 0 when its header counts are both empty or no spacing is found. `startdate` gets
    // the first sample's date when the header counts are not empty.
    static double zzz_determine_Metastock_Frequency(const QByteArray& file, std::int16_t columnbits, float& startdate);

    // A MetaStock date number written as decimal text: 991231, 1000103, 50103 (2005-01-03),
    // 20050103. 0 when it gives no date.
    static float zzz_parse_MetaStock_Date(const QString& text);
    // The same for a whole number (its decimal text), without building the text.
    static double parseMetaStockDateNumber(std::int64_t number);

    // The date of year, month and day, months and days carrying into the next unit (month 13 is
    // January of the next year, day 0 the last day of the month before); 0 outside the years
    // 100 to 9999.
    static double dateFromYearMonthDay(std::int64_t year, std::int64_t month, std::int64_t day);

    // The century shift: rows 1..numrows moved back 100 years; the last moved row's whole day.
    static double zzz_adjustdates_backoneyear(std::vector<double>& dates, std::int32_t numrows);
};

} // namespace corv::data

namespace corv::Metastock {

// MetaStock date and time numbers as date values.
double CVEquisDate(std::int32_t ldate);    // YYYYMMDD; 0 gives 0
double CVEquisTime(std::int32_t lTime);    // HHMMTTT, ticks of a thousandth
double CVOldEquisTime(std::int32_t lTime); // HHMMTT, ticks of a hundredth

} // namespace corv::Metastock
