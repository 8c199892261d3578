#pragma once
// CSI data directories: the master file "qmaster" / "qmaster.dat" (64-byte text records) and the
// data files of two layouts, ".DTA" (16-bit prices with packed high bits and MBF singles) and
// ".DT2" (32-bit integers). Every count comes from the file and is checked against what the
// file holds before anything is allocated.

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <vector>

namespace corv::data {

// What a data source learns of an instrument from its master record.
struct CsiInstrument {
    bool found = false;                    // the master record was read
    bool csi_putcall = false;              // field 9 is not "N"
    std::int16_t csi_conversionfactor = 0; // field 5 when numeric
    double frequency = 0;                  // "D" 6, "W" 5, "M" 4, any other letter 6; 0 without a record
};

// The bars of one instrument.
struct CsiSeries {
    std::vector<double> dates;
    std::vector<std::vector<float>> outputs; // Open, High, Low, Close, Volume, OpenInt as selected
    std::int32_t opencol = 0, highcol = 0, lowcol = 0, CloseCol = 0, VolumeCol = 0, OpenIntCol = 0;
    bool headerConverted = true; // false when a ".DTA" header value had no IEEE form
    std::int32_t rows() const { return std::int32_t(dates.size()); }
};

class CsiFiles {
public:
    // The record number a data file name carries after its first character (F012.DTA: 12).
    static std::int16_t recordNumber(const QString& FileName);

    // The master record of `FileName` in `folder` ("qmaster" first, else "qmaster.dat", found
    // without regard to case). Not found for record number 0 or a record past the file's end.
    // A folder with neither master file raises error 53 ("File not found").
    static CsiInstrument readMaster(const QString& folder, const QString& FileName);

    // All bars of a data file: the ".DT2" layout when the name ends in ".DT2" (any case), else
    // ".DTA". Rows are created for the column bits (0 stands for 61; a CSI series always has a
    // close column).
    static CsiSeries readData(const QByteArray& file, const QString& FileName, std::int16_t columnbits,
                              const CsiInstrument& instrument);

    // A ".DTA" price from its low 16 bits, the extension bytes A and B, its bit group p (6 open,
    // 4 high, 2 low, 0 close) and the high-number flag.
    static float zzz_convert_csi_data(std::int16_t Value, std::uint8_t aaa, std::uint8_t bbb, std::int16_t p,
                                      bool highnums, const CsiInstrument& instrument);
    // A ".DTA" volume or open interest: 16 low bits and one byte of bits 16-23.
    static float zzz_convert_csi_data2(std::int16_t tx, std::uint8_t ty);
    // A ".DT2" price (its 32-bit integer as a float) by the conversion factor.
    static float zzz_convert_csi_number(float Value, const CsiInstrument& instrument);
};

} // namespace corv::data
