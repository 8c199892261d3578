// AIQ and Dial/Data series: daily series of an AIQ data store, read business day by business day
// through the AIQ reader library.
#include "data/FileObject.h"

#include "core/err/ProcFrame.h"
#include "core/helpers/Progress.h"
#include "core/platform/Ansi.h"
#include "core/rt/Convert.h"
#include "core/rt/DateTime.h"
#include "core/rt/Missing.h"
#include "core/settings/AiqPaths.h"
#include "data/AiqReaderLibrary.h"
#include "model/ColumnObject.h"
#include "model/DateColumnObject.h"

#include <QRegularExpression>

#include <cmath>
#include <optional>

namespace corv {

namespace data {

AiqReaderLibrary& aiqReaderLibrary()
{
    static NoAiqStores none;
    const auto& lib = fileObjectServices().aiq;
    return lib ? *lib : none;
}

} // namespace data

namespace {

constexpr int kBufferLength = 100;

QByteArray blankBuffer()
{
    return QByteArray(kBufferLength, ' ');
}

// The text the library left in a buffer: up to its NUL, blanks trimmed.
QByteArray bufferText(const QByteArray& buffer)
{
    const qsizetype nul = buffer.indexOf('\0');
    return (nul < 0 ? buffer : buffer.left(nul)).trimmed();
}

// A date text "MM/DD/YY": the month and day from their places, the year from the last two
// characters (records: characters 7 and 8); years 00 to 29 are 2000 to 2029. Nothing when the
// text is not such a date.
std::optional<double> aiqDate(const QByteArray& buffer, bool recordDate)
{
    static const QRegularExpression digits2(QStringLiteral("^\\d\\d$"));
    const QString t = rt::ansi::decode(bufferText(buffer));
    if (t.size() < 8)
        return std::nullopt;
    const QString mm = t.mid(0, 2), dd = t.mid(3, 2), yy = recordDate ? t.mid(6, 2) : t.right(2);
    for (const QString& part : {mm, dd, yy})
        if (!digits2.match(part).hasMatch())
            return std::nullopt;
    const int y = yy.toInt();
    const int m = mm.toInt(), d = dd.toInt();
    if (m < 1 || m > 12 || d < 1 || d > 31)
        return std::nullopt;
    return rt::DateSerial(y < 30 ? 2000 + y : 1900 + y, m, d);
}

// The selected ticker as the store describes it.
struct TickerInfo {
    QByteArray first = blankBuffer(), last = blankBuffer(), aiqClass = blankBuffer();
};

// Points the SDK at the store and selects the ticker; false when the store cannot be opened,
// does not hold the ticker or cannot give its first date, last date or class. Every call is
// made before the answers are looked at.
bool selectTicker(data::AiqReaderLibrary& lib, const QString& fileName, const QString& iniFile, TickerInfo& info)
{
    const bool store = int16_t(lib.SetIni(rt::ansi::encode(iniFile))) != 0;
    const bool held = int16_t(lib.ReadFromTicker(rt::ansi::encode(fileName))) != 0;
    const bool first = int16_t(lib.GetTickerFirstDataFormattedDate(info.first)) != 0;
    const bool last = int16_t(lib.GetTickerLastUpdatedFormattedDate(info.last)) != 0;
    const bool cls = int16_t(lib.GetTickerType(info.aiqClass)) != 0;
    return store && held && first && last && cls;
}

// The settings file that points the SDK at the store in `path`.
QString pointAtStore(const QString& path)
{
    QString iniFile = QStringLiteral("KVXRDAIQ");
    QORTEX1::INI_writeAIQ(path, iniFile);
    return iniFile;
}

// Values of one record by the ticker's class, for outputs 1 to 6; nothing for another class.
std::vector<float> recordValues(const QByteArray& cls, float open, float high, float low, float close, int32_t volume,
                                int32_t openInterest)
{
    // The scaled volume is worked out in 64 bits: a volume beyond the 32-bit range stays a number.
    const auto scaled = [volume](int64_t factor) { return float(int64_t(volume) * factor); };
    if (cls == "Stock" || cls == "Warrant")
        return {open, high, low, close, scaled(100)};
    if (cls == "Index")
        return {open, high, low, close, volume == 0 ? kMissingFloat : scaled(10)};
    if (cls == "Mutual Fund")
        return {high, close, float(double(volume) / 1000)};
    if (cls == "Futures")
        return {open, high, low, close, scaled(100), float(openInterest)};
    return {};
}

} // namespace

bool FileObject::SetupAIQ(const QString& SymbolName, const QString& desc, const QString& pathname,
                          const QString& file_name, int16_t cat, int16_t& columnbits, int16_t file_type,
                          bool /*InstalledAIQPreviously*/)
{
    CORV_PROC("FileObject", "SetupAIQ");
    Symbol = SymbolName.trimmed();
    name = desc.trimmed();
    Category = cat;
    Path = pathname;
    FileName = file_name;
    FileType = file_type;
    setupDailyColumns(columnbits);
    return true;
}

void FileObject::zz_Read_AIQ_Columns()
{
    CORV_PROC("FileObject", "zz_Read_AIQ_Columns");
    ProgressScope progress(programProgress(), readingCaption());
    data::AiqReaderLibrary& lib = data::aiqReaderLibrary();
    const QString iniFile = pointAtStore(Path);
    lib.InstallAIQ();
    lib.SetMMDDYYFormat(-1);
    TickerInfo info;
    if (selectTicker(lib, FileName, iniFile, info))
        readAiqRows(lib, info.first, info.last, info.aiqClass);
    lib.UninstallAIQ();
    HistoryReadFlag = true;
}

void FileObject::readAiqRows(data::AiqReaderLibrary& lib, const QByteArray& firstDate, const QByteArray& lastDate,
                             const QByteArray& aiqClass)
{
    const std::optional<double> first = aiqDate(firstDate, false);
    const std::optional<double> last = aiqDate(lastDate, false);
    if (!first || !last)
        return; // dates the store gave in no known form: nothing is read
    // One row per calendar day of the history, more than the business days the walk can find.
    const int32_t rowsallocated = std::max(int32_t(*last - *first + 1), 0);
    data_->setNumberRows(rowsallocated);
    QByteArray CurrentDate = rt::ansi::encode(QStringLiteral("%1/%2/%3")
                                                  .arg(rt::Month(*first), 2, 10, QLatin1Char('0'))
                                                  .arg(rt::Day(*first), 2, 10, QLatin1Char('0'))
                                                  .arg(rt::Year(*first) % 100, 2, 10, QLatin1Char('0')));
    const QByteArray cls = bufferText(aiqClass);
    const int32_t outputs = data_->numberoutputs();
    int32_t data_row = 0;
    // A store that kept answering past the allocation, or kept skipping days, would never end
    // the walk: it stops once it has filled every reserved row or walked twice that many days.
    const int64_t maxSteps = 2 * int64_t(rowsallocated) + 100;
    bool bPriceOk = true;
    for (int64_t step = 0; bPriceOk && step < maxSteps; ++step) {
        float o = 0, h = 0, l = 0, c = 0;
        int32_t v = 0, oi = 0;
        bPriceOk = int16_t(lib.GetTickerPriceDataFormattedDate(rt::ansi::encode(FileName), CurrentDate, o, h, l, c,
                                                               v, oi)) != 0;
        if (bPriceOk) {
            const std::optional<double> date = aiqDate(CurrentDate, true);
            if (!date || data_row >= rowsallocated)
                break;
            ++data_row;
            *data_->IndexColumn()->RowPointer(data_row) = *date;
            const std::vector<float> values = recordValues(cls, o, h, l, c, v, oi);
            for (int32_t i = 1; i <= std::min<int32_t>(outputs, int32_t(values.size())); ++i)
                data_->OutputColumn(rt::Variant::fromLong(i))->setRow(data_row, values[size_t(i - 1)]);
            if (opencol > 0 && opencol <= outputs && CloseCol > 0 && CloseCol <= outputs) {
                ColumnObject& openColumn = *data_->OutputColumn(rt::Variant::fromLong(opencol));
                if (openColumn.row(data_row) == 0)
                    openColumn.setRow(data_row, data_->OutputColumn(rt::Variant::fromLong(CloseCol))
                                                    ->row(data_row > 1 ? data_row - 1 : data_row));
            }
        }
        QByteArray error = blankBuffer();
        if (int16_t(lib.GetLastAIQError(error)) == 100 && !bPriceOk)
            bPriceOk = true; // a business day without a record is passed over
        QByteArray next = CurrentDate.leftJustified(kBufferLength, ' ');
        lib.GetNextBusinessFormattedDate(next);
        CurrentDate = bufferText(next);
        if (data_row > 0 && data_row % 100 == 0)
            setReadPercent(int(rt::roundHalfEven(double(data_row) * 100 / rowsallocated)));
    }
    data_->setNumberRows(data_row);
    setReadPercent(100);
}

bool FileObject::zz_Read_AIQ_File_Info(bool InstalledAIQPreviously)
{
    CORV_PROC("FileObject", "zz_Read_AIQ_File_Info");
    bool answer = false;
    data::AiqReaderLibrary& lib = data::aiqReaderLibrary();
    const QString iniFile = pointAtStore(Path);
    if (!InstalledAIQPreviously)
        lib.InstallAIQ();
    lib.SetMMDDYYFormat(-1);
    TickerInfo info;
    if (selectTicker(lib, FileName, iniFile, info)) {
        const std::optional<double> first = aiqDate(info.first, false);
        const std::optional<double> last = aiqDate(info.last, false);
        answer = first && last && *last - *first + 1 > 0;
    }
    if (!InstalledAIQPreviously)
        lib.UninstallAIQ();
    programProgress().HidePercent();
    return answer;
}

} // namespace corv
