// TradeStation series: the daily history of a TradeStation data folder, read through the
// program-wide file-access object, and the history of a TradeStation 2000i server series in one
// request.
#include "data/FileObject.h"

#include "core/err/Guard.h"
#include "core/err/ProcFrame.h"
#include "core/helpers/Progress.h"
#include "core/rt/Convert.h"
#include "core/rt/Missing.h"
#include "core/ui/MessageBox.h"
#include "data/TradeStationFiles.h"
#include "model/ColumnObject.h"
#include "model/DateColumnObject.h"

namespace corv {

namespace {

// A record is kept only when its close is a usable price: not 0 and below a tenth of the
// largest single.
constexpr float kLargestPrice = 3.402823E+37f;
constexpr int32_t kLeastUsableRows = 3;

bool usablePrice(float close)
{
    return close != 0 && close < kLargestPrice;
}

} // namespace

FileObject::PriceColumns FileObject::priceColumns() const
{
    auto column = [this](int32_t n) {
        return n > 0 ? data_->OutputColumn(rt::Variant::fromLong(n)) : std::shared_ptr<ColumnObject>();
    };
    return {column(opencol), column(highcol), column(lowcol), column(CloseCol), column(VolumeCol), column(OpenIntCol)};
}

void FileObject::putOmegaRecord(const PriceColumns& c, int32_t row, double date, float open, float high, float low,
                                float close, float volume, float openInt)
{
    *data_->IndexColumn()->RowPointer(row) = date;
    if (c.close)
        c.close->setRow(row, close);
    if (c.high)
        c.high->setRow(row, high);
    if (c.low)
        c.low->setRow(row, low);
    if (c.open) {
        // A missing open is the previous close, or this bar's own close on the first row.
        if (open == 0)
            open = c.close ? c.close->row(row > 1 ? row - 1 : row) : close;
        c.open->setRow(row, open);
    }
    if (c.volume)
        c.volume->setRow(row, volume);
    if (c.openInt)
        c.openInt->setRow(row, openInt);
}

void FileObject::clearSparseColumns(const PriceColumns& c, int32_t rows)
{
    struct Optional {
        ColumnObject* column;
        bool againstClose;
    };
    const Optional order[] = {{c.open.get(), true},
                              {c.low.get(), true},
                              {c.high.get(), true},
                              {c.volume.get(), false},
                              {c.openInt.get(), false}};
    for (const Optional& o : order) {
        if (!o.column)
            continue;
        int32_t usable = 0;
        for (int32_t r = rows; r >= 1 && usable < kLeastUsableRows; --r) {
            const float v = o.column->row(r);
            if (v != 0 && v < kLargestPrice && !(o.againstClose && c.close && v == c.close->row(r)))
                ++usable;
        }
        if (usable < kLeastUsableRows)
            for (int32_t r = 1; r <= rows; ++r)
                o.column->setRow(r, kMissingFloat);
    }
}

// ---- TradeStation data folders ----------------------------------------------------------------

bool FileObject::SetupOmega(const QString& szSymbol, const QString& desc, int16_t cat, const QString& szPath,
                            int16_t& columnbits)
{
    CORV_PROC("FileObject", "SetupOmega");
    Symbol = szSymbol;
    name = desc;
    Category = cat;
    Path = szPath;
    FileName = Symbol;
    FileType = FileTypes::kOmega;
    // A TradeStation folder holds daily data only.
    setupDailyColumns(columnbits);
    return true;
}

bool FileObject::zz_Read_OMEGA_Columns()
{
    CORV_PROC("FileObject", "zz_Read_OMEGA_Columns");
    constexpr int32_t kRecordsPerCall = 500;
    constexpr int32_t kLaterRecords = 200;
    constexpr int32_t kFirstAllocation = 2000;
    ProgressScope progress(programProgress(), readingCaption());
    data::TradeStationFileAccess& access = data::tradeStationFiles();
    data::OmegaBuffers buf;
    buf.resize(kRecordsPerCall);
    QString lastcall;
    // A failed call on the access object is told once, naming the step in progress.
    auto call = [&](auto&& f) {
        if (err::tryRun(f))
            return true;
        const err::ErrObject& e = err::Err();
        ui::MsgBox(QStringLiteral("Error in the class module 'fileobject' (file) in the procedure "
                                  "'zz_Read_OMEGA_Columns' executing the command '") +
                   lastcall + QStringLiteral("'.\r\rRuntime Error #") + QString::number(e.Number) +
                   QStringLiteral("-> '") + e.Description + QStringLiteral("' was encountered in '") + e.Source);
        return false;
    };

    lastcall = QStringLiteral("Omega.OpenDataFile");
    double first = 0, last = 0;
    bool opened = false;
    if (!call([&] { opened = access.OpenDataFile(Path, Symbol, 100, first, last); }))
        return false;
    if (!opened) {
        setReadPercent(100);
        return false;
    }
    const PriceColumns c = priceColumns();
    int32_t rowsallocated = kFirstAllocation;
    data_->setNumberRows(rowsallocated);
    int32_t row = 0;
    lastcall = QStringLiteral("1st omega32.ReadData");
    int32_t nrecords = 0;
    auto read = [&](int32_t wanted) {
        return call([&] { nrecords = std::clamp(access.ReadData(buf, wanted), 0, wanted); });
    };
    if (!read(kRecordsPerCall)) {
        data_->setNumberRows(row);
        return false;
    }
    while (nrecords > 0) {
        lastcall = QStringLiteral("For i = 1 To nrecords");
        for (int32_t i = 1; i <= nrecords; ++i) {
            if (!usablePrice(buf.close[size_t(i)]))
                continue;
            ++row;
            if (row == rowsallocated) {
                rowsallocated = int32_t(rt::roundHalfEven(rowsallocated * 1.25));
                data_->setNumberRows(rowsallocated);
            }
            putOmegaRecord(c, row, buf.dates[size_t(i)], buf.open[size_t(i)], buf.high[size_t(i)], buf.low[size_t(i)],
                           buf.close[size_t(i)], buf.volume[size_t(i)], buf.openInt[size_t(i)]);
        }
        if (first != last)
            QORTEX1::DoEventsLog(QStringLiteral("zz_Read_OMEGA_Columns"));
        lastcall = QStringLiteral("2nd omega32.ReadData w/ row=") + QString::number(row);
        if (!read(kLaterRecords)) {
            // The rows kept so far stay; the data are left as the failed call left them.
            data_->setNumberRows(row);
            return false;
        }
    }
    lastcall = QStringLiteral("Omega.CloseDataFile");
    const bool closed = call([&] { access.CloseDataFile(); });
    data_->setNumberRows(row);
    if (!closed)
        return false;
    clearSparseColumns(c, row);
    setReadPercent(100);
    return true;
}

// ---- TradeStation 2000i history ---------------------------------------------------------------

bool FileObject::zz_Read_OMEGA2000_Columns()
{
    CORV_PROC("FileObject", "zz_Read_OMEGA2000_Columns");
    ProgressScope progress(programProgress(), readingCaption());
    const PriceColumns c = priceColumns();
    const bool ticks = frequencybase == 27;
    data::OmegaBuffers buf;
    buf.resize(0);
    int32_t nrecords = 0;
    double first = 0, last = 0;
    data::omega2000Server().Omega2000_DataRequest(Symbol, first, last, ticks, buf, nrecords);
    data_->setNumberRows(nrecords);
    int32_t row = 0;
    for (int32_t i = 1; i <= nrecords; ++i) {
        const size_t k = size_t(i);
        if (!usablePrice(buf.close[k]))
            continue;
        ++row;
        if (ticks) {
            *data_->IndexColumn()->RowPointer(row) = buf.dates[k];
            if (c.close)
                c.close->setRow(row, buf.close[k]);
            if (c.volume)
                c.volume->setRow(row, buf.volume[k]);
        } else {
            putOmegaRecord(c, row, buf.dates[k], buf.open[k], buf.high[k], buf.low[k], buf.close[k], buf.volume[k],
                           buf.openInt[k]);
        }
    }
    data_->setNumberRows(row);
    clearSparseColumns(c, row);
    setReadPercent(100);
    return true;
}

} // namespace corv
