// Local history files of server series: the history a QuoteCom, eSignal or feed hub series has
// received, kept between runs in a binary series file under the program folder.
#include "data/FileObject.h"

#include "core/err/Error.h"
#include "core/err/ProcFrame.h"
#include "core/helpers/Frequency.h"
#include "core/helpers/Globals.h"
#include "core/platform/FileSys.h"
#include "core/platform/Folders.h"
#include "core/ui/MessageBox.h"
#include "data/TqrSeriesFile.h"
#include "model/ColumnObject.h"
#include "model/DateColumnObject.h"

#include <tqrind32/barbuilder.h>

#include <QDir>
#include <QFile>
#include <QLocale>

#include <cmath>
#include <cstring>

namespace corv {

namespace {

// The latest time of day of a first stored row that still covers its day: 9:31:00 am.
constexpr double kCoverageTime = (9 * 3600 + 31 * 60) / 86400.0;

QString barSizeText(double freq)
{
    return QString::number(QORTEX1::FrequencyNew_GetBarSize(freq), 'g', QLocale::FloatingPointShortest);
}

QString frequencyText(double freq)
{
    switch (QORTEX1::FrequencyNew_GetBaseFrequency(freq)) {
    case 0: return QStringLiteral("Error");
    case 1: return QStringLiteral("Date - Tick");
    case 2: return QStringLiteral("Year");
    case 3: return QStringLiteral("Quarter");
    case 4: return QStringLiteral("Month");
    case 5: return QStringLiteral("Week");
    case 6: return QStringLiteral("Daily");
    case 7: return barSizeText(freq) + QStringLiteral(" hour");
    case 14: return barSizeText(freq) + QStringLiteral(" min");
    case 15: return QStringLiteral("30 sec");
    case 16: return QStringLiteral("20 sec");
    case 17: return QStringLiteral("15 sec");
    case 18: return QStringLiteral("10 sec");
    case 19: return QStringLiteral("5 sec");
    case 20: return QStringLiteral("2 sec");
    case 21: return barSizeText(freq) + QStringLiteral(" sec");
    case 22: return barSizeText(freq) + QStringLiteral(" vol");
    case 24: return barSizeText(freq) + QStringLiteral(" range");
    case 27: return barSizeText(freq) + QStringLiteral(" tick");
    default: return QString();
    }
}

QString fileTicker(QString ticker)
{
    static const std::pair<const char*, const char*> kReplacements[] = {
        {"\\", ".sl"}, {"/", ".bs"}, {":", ".co"}, {"*", ".as"}, {"?", ".qu"},
        {"\"", ".dc"}, {"<", ".lt"}, {">", ".gt"}, {"|", ".br"},
    };
    for (const auto& [from, to] : kReplacements)
        ticker.replace(QLatin1String(from), QLatin1String(to));
    return ticker;
}

QString serverText()
{
    const auto& q = QORTEX1::globals();
    if (q.RealTimeServer == 2)
        return QStringLiteral("QuoteCom");
    if (q.RealTimeServer == 7)
        return QStringLiteral("eSignal");
    return q.RealTimeServerName;
}

} // namespace

QString FileObject::GetLocalFileName() const
{
    QString text = frequencyText(frequency);
    if (AfterHoursFlag)
        text += QStringLiteral(" allsessions");
    text.replace(QLatin1Char('.'), QLatin1Char('_'));
    // The name is made safe for the file system after the ticker's own replacements.
    const QString file = platform::FileSys::safeName(fileTicker(Symbol) + QLatin1Char('.') + text +
                                                     QStringLiteral(".tqr"));
    return platform::Folders::AppPath() + QStringLiteral("/Servers/Data/") + file;
}

void FileObject::ReadDataFile(double RHstartdate)
{
    CORV_PROC("FileObject", "ReadDataFile");
    QFile file(GetLocalFileName());
    if (!file.exists() || !file.open(QIODevice::ReadOnly))
        return;
    data::TqrHeader header;
    if (!data::TqrSeriesFile::readHeader(file, header) || header.release == 1.0f)
        return;
    FirstRequestedDate = header.FirstRequestedDate;

    const qint64 rowBytes = header.rowBytes();
    const int32_t values = std::min<int32_t>(data_->numberoutputs(), header.numberColumns - 1);
    const int32_t wholeRows = int32_t(std::min<qint64>((file.size() - header.dataOffset) / rowBytes, INT32_MAX - 1));
    const bool intraday = frequency > 6;
    const double shift = intraday ? fileObjectServices().UserTimeZoneDiff : 0;
    const bool connected = fileObjectServices().rtServer->ServerConnected();

    int32_t rows = 0, allocated = 0;
    double* dates = nullptr;
    std::vector<float*> outputs;
    bool firstRow = true;
    const qint64 rowsPerBlock = std::max<qint64>(1, (1 << 20) / rowBytes);
    for (;;) {
        const QByteArray block = file.read(rowsPerBlock * rowBytes);
        const qint64 inBlock = block.size() / rowBytes;
        for (qint64 k = 0; k < inBlock; ++k) {
            const char* p = block.constData() + k * rowBytes;
            double date = 0;
            std::memcpy(&date, p, 8);
            if (date == 0)
                continue;
            const double day = std::floor(date);
            const double time = date - day;
            if (firstRow && connected) {
                const bool abandon = FirstRequestedDate != 0
                                         ? RHstartdate < FirstRequestedDate
                                         : RHstartdate < day || (RHstartdate == day && time > kCoverageTime);
                if (abandon) {
                    NumberFileRows = 0;
                    return;
                }
            }
            firstRow = false;
            ++rows;
            if (rows > allocated) {
                allocated = rows <= wholeRows ? wholeRows : data::TqrSeriesFile::allocationFor(rows);
                data_->setNumberRows(allocated);
                dates = data_->IndexColumn()->RowPointer(1);
                outputs.clear();
                for (int32_t j = 1; j <= values; ++j)
                    outputs.push_back(data_->OutputColumn(rt::Variant::fromLong(j))->RowPointer(1));
            }
            dates[rows - 1] = date_time_cleanup(day + time) + shift;
            for (int32_t j = 0; j < values; ++j)
                std::memcpy(outputs[size_t(j)] + (rows - 1), p + 8 + 4 * j, 4);
        }
        if (block.size() < rowsPerBlock * rowBytes)
            break;
    }
    if (frequency > 14 && rows == 1)
        rows = 0;
    data_->setNumberRows(rows);
    NumberFileRows = rows;
}

void FileObject::zzz_RestoreOriginalValues()
{
    CORV_PROC("FileObject", "zzz_RestoreOriginalValues");
    const int32_t rows = data_->NumberRows();
    const int32_t columns = std::min<int32_t>(number_columns, data_->numberoutputs());
    for (int32_t i = 1; i <= columns; ++i) {
        if (size_t(i) >= CorrectionDate.size() || size_t(i) >= CorrectionOldValue.size())
            continue;
        const auto& datesOf = CorrectionDate[size_t(i)];
        const auto& oldOf = CorrectionOldValue[size_t(i)];
        if (!datesOf || datesOf->isEmpty() || !oldOf)
            continue;
        auto column = data_->OutputColumn(rt::Variant::fromLong(i));
        const auto dateColumn = data_->IndexColumn();
        for (int32_t r = 1; r <= rows; ++r) {
            const double date = dateColumn->row(r);
            for (int32_t k = 1; k <= datesOf->count(); ++k) {
                const double c = datesOf->item(k).toDouble();
                if (std::fabs(c - date) >= 0.000005)
                    continue;
                if (c != 0 && k <= oldOf->count())
                    column->setRow(r, float(oldOf->item(k).toDouble()));
                break;
            }
        }
    }
}

void FileObject::WriteDataFile()
{
    CORV_PROC("FileObject", "WriteDataFile");
    const auto dateColumn = data_->IndexColumn();
    const int32_t rows = dateColumn ? dateColumn->NumberRows() : 0;
    if (NumberFileRows >= data_->NumberRows() || rows == 0)
        return;
    zzz_RestoreOriginalValues();
    const QString path = GetLocalFileName();
    if (QFile::exists(path) && (platform::FileSys::isReadOnly(path) || !QFile::remove(path))) {
        ui::MsgBox(QStringLiteral("Corvane Trader was unable to update the file ") + path +
                       QStringLiteral(".  Thus Corvane Trader is unable to save any data downloaded from ") +
                       serverText() + QStringLiteral(" for ") + path +
                       QStringLiteral(".  Please make sure that this file's properties are not set to Read Only so "
                                      "that future updates may occur."),
                   ui::vbOKOnly, QStringLiteral("Corvane Trader"));
        return;
    }

    std::vector<QString> names{QStringLiteral("Date")};
    const int32_t n = data_->numberoutputs();
    std::vector<std::span<const float>> values;
    for (int32_t i = 1; i <= n; ++i) {
        auto c = data_->OutputColumn(rt::Variant::fromLong(i));
        names.push_back(c->name);
        values.push_back(c->values().first(size_t(std::min(rows, c->NumberRows()))));
    }
    std::vector<double> dates(dateColumn->RowPointer(1), dateColumn->RowPointer(1) + rows);
    if (frequency > 6)
        for (double& d : dates)
            d -= fileObjectServices().UserTimeZoneDiff;
    auto write = [&] {
        return data::TqrSeriesFile::writeFile(path, Symbol, Symbol, names, FirstRequestedDate, dates, values);
    };
    if (write())
        return;
    const QDir app(platform::Folders::AppPath());
    const bool made = !app.exists(QStringLiteral("Servers/Data"));
    if (made)
        app.mkpath(QStringLiteral("Servers/Data"));
    if (!made || !write())
        err::raise(75, QStringLiteral("Path/File access error: the local history file %1 cannot be written").arg(path));
}

} // namespace corv
