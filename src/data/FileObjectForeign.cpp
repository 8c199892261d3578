// MetaStock securities and CSI data files as data sources.
#include "data/FileObject.h"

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

void FileObject::zz_Read_MetaStock_Columns()
{
    CORV_PROC("FileObject", "zz_Read_MetaStock_Columns");
    ProgressScope progress(programProgress(), readingCaption());
    // The MetaStock File Library is not on this platform: with the library setting on, a
    // directory the library cannot open is read from its data files directly.
    if (Metastock::settingsGlobals().NewMetaStock && Metastock::MetaStock_OpenDir(folderOf(Path)))
        Metastock::MetaStock_CloseDir();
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
