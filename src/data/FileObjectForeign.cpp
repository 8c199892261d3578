// MetaStock securities and CSI data files as data sources.
#include "data/FileObject.h"

#include "core/err/Guard.h"
#include "core/err/ProcFrame.h"
#include "core/helpers/Frequency.h"
#include "core/helpers/Progress.h"
#include "core/rt/Convert.h"
#include "core/settings/MetastockSettings.h"
#include "data/CsiFiles.h"
#include "data/MetaStockFiles.h"
#include "data/MetaStockLibrary.h"
#include "model/ColumnObject.h"
#include "model/DateColumnObject.h"

#include <QFile>

namespace corv {

namespace {

// A data directory's path without its trailing separator.
QString folderOf(const QString& path)
{
    QString f = path;
    while (f.size() > 1 && (f.endsWith(QLatin1Char('/')) || f.endsWith(QLatin1Char('\\'))))
        f.chop(1);
    return f;
}

// The whole data file; empty when it cannot be read.
bool readWholeFile(const QString& path, QByteArray& bytes)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    bytes = file.readAll();
    return file.error() == QFile::NoError;
}

} // namespace

// ---- MetaStock securities ----------------------------------------------------------------------

bool FileObject::SetupMetaStock(const QString& ticker, const QString& desc, const QString& file_path,
                                const QString& file_name, int16_t cat, int16_t& columnbits)
{
    CORV_PROC("FileObject", "SetupMetaStock");
    Symbol = ticker.trimmed();
    name = desc.trimmed();
    Category = cat;
    Path = file_path;
    FileType = FileTypes::kMetaStock;
    const qsizetype p = file_name.indexOf(QLatin1Char('_'));
    if (Metastock::settingsGlobals().NewMetaStock && p >= 0) {
        // The library's listing names a security as its file name, "_" and its frequency.
        frequency = rt::Val(file_name.mid(p + 1));
        FileName = file_name.left(p);
        setFrequency(frequency);
    } else {
        FileName = file_name;
        double freq = 6.0;
        if (columnbits != 0) {
            QByteArray bytes;
            float first = startdate;
            freq = readWholeFile(filePath(), bytes)
                       ? data::MetaStockFiles::zzz_determine_Metastock_Frequency(bytes, columnbits, first)
                       : 6.0;
            startdate = first;
        }
        setFrequency(freq);
        if (frequency == 0)
            return false;
    }
    setupCluster();
    zzz_processcolumnbits(columnbits);
    return true;
}

namespace {

// A library price rounded to the nearest 0.0001, halves to even.
float libraryPrice(float v)
{
    return float(rt::roundHalfEven(double(v) * 10000) / 10000);
}

// The date of a library date number; 0 for none and for a number that makes no date.
double libraryDate(std::int32_t ldate)
{
    if (ldate <= 0)
        return 0;
    return err::tryRun([ldate] { return Metastock::CVEquisDate(ldate); }).value_or(0);
}

} // namespace

bool FileObject::readMetaStockLibrary()
{
    // Security lock type of a read.
    constexpr std::int32_t kLockType = 16;
    // A record count that does not fit the library's 16-bit answer.
    constexpr std::int32_t kLargeCount = 65500;
    if (!Metastock::MetaStock_OpenDir(folderOf(Path)))
        return false;
    Metastock::MetaStockFileLibrary& lib = *Metastock::libraryState().library;
    const PriceColumns c = priceColumns();
    bool VolumeFlag = false;
    for (;;) {
        bool ReReadFlag = false;
        const std::int32_t hSecurity = Metastock::MetaStock_hSecurity(Symbol);
        if (hSecurity != 0) {
            bool locked = std::int16_t(lib.MSFL1_LockSecurity(hSecurity, kLockType)) == 0;
            if (!locked) {
                lib.MSFL1_UnlockSecurity(hSecurity);
                locked = std::int16_t(lib.MSFL1_LockSecurity(hSecurity, kLockType)) == 0;
            }
            if (locked) {
                lib.MSFL1_SeekBeginData(hSecurity);
                std::int16_t inumrecs = 0;
                lib.MSFL1_GetDataRecordCount(hSecurity, inumrecs);
                const std::int32_t lnumrecs = inumrecs < 0 ? kLargeCount : inumrecs;
                data_->setNumberRows(lnumrecs);
                std::int32_t data_row = 0;
                double lastdatevalue = 0;
                for (std::int32_t i = 1; i <= lnumrecs; ++i) {
                    Metastock::PriceRec rec;
                    if (std::int16_t(lib.MSFL1_ReadDataRec(hSecurity, rec)) < 0)
                        break;
                    const double datevalue = libraryDate(rec.ldate);
                    if (datevalue != 0 && datevalue >= lastdatevalue) {
                        ++data_row;
                        *data_->IndexColumn()->RowPointer(data_row) =
                            datevalue + (time_column > 0 ? Metastock::CVEquisTime(rec.lTime) : 0);
                        lastdatevalue = datevalue;
                        for (const auto& [column, v] : {std::pair{c.high.get(), rec.fHigh}, {c.low.get(), rec.fLow},
                                                        {c.close.get(), rec.fClose}, {c.volume.get(), rec.fVolume},
                                                        {c.openInt.get(), rec.fOpenInt}})
                            if (column)
                                column->setRow(data_row, libraryPrice(v));
                        if (c.open) {
                            const float open = rec.fOpen != 0 ? libraryPrice(rec.fOpen)
                                               : c.close ? c.close->row(data_row > 1 ? data_row - 1 : data_row)
                                                         : 0;
                            c.open->setRow(data_row, open);
                        }
                        data_row = zeroVolumeRule(c, data_row, VolumeFlag, ReReadFlag);
                        if (ReReadFlag)
                            break;
                    }
                    if (i % 100 == 0)
                        setReadPercent(int(rt::roundHalfEven(double(i) * 100 / lnumrecs)));
                }
                if (!ReReadFlag) {
                    data_->setNumberRows(data_row);
                    setReadPercent(100);
                }
            }
            lib.MSFL1_UnlockSecurity(hSecurity);
        }
        Metastock::MetaStock_CloseDir();
        if (!ReReadFlag)
            return true;
        if (!Metastock::MetaStock_OpenDir(folderOf(Path)))
            return true;
    }
}

std::int32_t FileObject::zeroVolumeRule(const PriceColumns& c, std::int32_t r, bool& VolumeFlag, bool& ReReadFlag)
{
    if (!c.volume)
        return r;
    const float volume = c.volume->row(r);
    if (volume == 0 && VolumeFlag) {
        bool repeat = r > 1;
        for (ColumnObject* p : {c.open.get(), c.high.get(), c.low.get(), c.close.get()})
            if (p && repeat)
                repeat = p->row(r) == p->row(r - 1);
        if ((c.close && c.close->row(r) == 32767) || repeat)
            return r - 1;
    } else if (volume != 0 && !VolumeFlag) {
        VolumeFlag = true;
        ReReadFlag = r > 1;
    }
    return r;
}

void FileObject::zz_Read_MetaStock_Columns()
{
    CORV_PROC("FileObject", "zz_Read_MetaStock_Columns");
    ProgressScope progress(programProgress(), readingCaption());
    // With the library setting on, a directory the MetaStock File Library cannot open (always so
    // where the library is not installed) is read from its data files directly.
    if (Metastock::settingsGlobals().NewMetaStock && readMetaStockLibrary())
        return;
    QByteArray bytes;
    if (!readWholeFile(filePath(), bytes))
        return;
    const data::MetaStockSeries series = data::MetaStockFiles::readData(bytes, priceColumnBits(), setReadPercent);
    storeSeries(series.dates, series.outputs);
    setReadPercent(100);
}

// ---- CSI data files ------------------------------------------------------------------------------

bool FileObject::SetupCSI(const QString& ticker, const QString& desc, const QString& file_path,
                          const QString& file_name, int16_t cat, int16_t& columnbits)
{
    CORV_PROC("FileObject", "SetupCSI");
    Symbol = ticker.trimmed();
    name = desc.trimmed();
    Category = cat;
    Path = file_path;
    FileName = file_name;
    FileType = FileTypes::kCsi;
    const data::CsiInstrument instrument = data::CsiFiles::readMaster(folderOf(Path), FileName);
    if (instrument.found) {
        csi_putcall = instrument.csi_putcall ? -1 : 0;
        csi_conversionfactor = instrument.csi_conversionfactor;
        setFrequency(instrument.frequency);
    }
    setupCluster();
    zzz_processcolumnbits(columnbits);
    return instrument.found;
}

void FileObject::zz_Read_CSI_Columns()
{
    CORV_PROC("FileObject", "zz_Read_CSI_Columns");
    ProgressScope progress(programProgress(), readingCaption());
    QByteArray bytes;
    if (!readWholeFile(filePath(), bytes))
        return;
    data::CsiInstrument instrument;
    instrument.found = true;
    instrument.csi_putcall = csi_putcall != 0;
    instrument.csi_conversionfactor = csi_conversionfactor;
    instrument.frequency = frequency;
    const data::CsiSeries series = data::CsiFiles::readData(bytes, FileName, priceColumnBits(), instrument);
    storeSeries(series.dates, series.outputs);
    setReadPercent(100);
}

} // namespace corv
