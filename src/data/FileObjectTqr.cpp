// The binary series file as a data source: set-up, header and rows.
#include "data/FileObject.h"

#include "core/err/ProcFrame.h"
#include "core/helpers/Progress.h"
#include "data/TqrSeriesFile.h"
#include "model/ColumnObject.h"
#include "model/DateColumnObject.h"

#include <QFile>

namespace corv {

bool FileObject::SetupTQRbinary(const QString& file_path, const QString& file_name, const QString& ticker,
                                const QString& desc, int16_t cat, int16_t& columnbits)
{
    CORV_PROC("FileObject", "SetupTQRbinary");
    Path = file_path;
    FileName = file_name + QStringLiteral(".tqr");
    Symbol = ticker;
    name = desc;
    Category = cat;
    FileType = FileTypes::kTqrBinary;
    if (columnbits == 0)
        return zz_Read_TQR_File_Info();
    setFrequency(6.0);
    setupCluster();
    // Adjusted close and distribution are no columns of this file type.
    int16_t bits = int16_t(columnbits & ~(0x100 | 0x400));
    zzz_processcolumnbits(bits);
    return true;
}

bool FileObject::zz_Read_TQR_File_Info()
{
    CORV_PROC("FileObject", "zz_Read_TQR_File_Info");
    QFile file(filePath());
    if (!file.open(QIODevice::ReadOnly))
        return false;
    data::TqrHeader header;
    if (!data::TqrSeriesFile::readHeader(file, header))
        return false;
    Symbol = header.ticker.trimmed();
    name = header.name.trimmed();
    number_columns = header.numberColumns;
    double freq = 6.0;
    if (header.release != 1.0f) {
        bool ok = true;
        freq = data::TqrSeriesFile::frequencyFromFileName(FileName, number_columns, frequency, ok);
        if (!ok)
            return false;
    }
    setFrequency(freq);
    setupCluster();
    for (int32_t i = 1; i <= header.numberColumns; ++i) {
        const QString label = header.columnNames[size_t(i - 1)].trimmed();
        const QString upper = label.toUpper();
        if (upper == QLatin1String("DATE"))
            date_column = i;
        else if (upper == QLatin1String("TIME"))
            time_column = i;
        else
            data_->AddOutput(label);
    }
    return true;
}

void FileObject::zz_Read_TQR_Columns()
{
    CORV_PROC("FileObject", "zz_Read_TQR_Columns");
    ProgressScope progress(programProgress(), readingCaption());
    QFile file(filePath());
    if (!file.open(QIODevice::ReadOnly))
        return;
    data::TqrHeader header;
    if (!data::TqrSeriesFile::readHeader(file, header))
        return;
    FirstRequestedDate = header.FirstRequestedDate;

    const int32_t n = data_->numberoutputs();
    colobj.clear();
    for (int32_t i = 1; i <= n; ++i)
        colobj.push_back(data_->OutputColumn(rt::Variant::fromLong(i)));
    data::TqrRowTarget target;
    target.grow = [&](int32_t rows, double*& dates, std::vector<float*>& outputs) {
        data_->setNumberRows(rows);
        dates = data_->IndexColumn()->RowPointer(1);
        outputs.clear();
        for (const auto& c : colobj)
            outputs.push_back(c->RowPointer(1));
    };
    target.progress = setReadPercent;
    const int32_t rows = data::TqrSeriesFile::readRows(file, header, n, target);
    data_->setNumberRows(rows);
    colobj.clear();
    setReadPercent(100);
}

} // namespace corv
