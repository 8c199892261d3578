#include "data/TradeStationFiles.h"

#include "core/err/Error.h"
#include "core/err/HandlerEntry.h"
#include "core/err/ProcFrame.h"
#include "core/platform/Ansi.h"
#include "core/platform/Registry.h"
#include "core/rt/Convert.h"
#include "core/rt/DateTime.h"
#include "core/ui/MessageBox.h"
#include "data/FileObject.h"

#include <QDir>

#include <algorithm>
#include <cmath>

namespace corv::data {

void OmegaBuffers::resize(int32_t n)
{
    const size_t size = size_t(std::max(n, 0)) + 1;
    dates.assign(size, 0);
    for (auto* v : {&open, &high, &low, &close, &volume, &openInt})
        v->assign(size, 0);
}

// ---- Stand-in -----------------------------------------------------------------------------------

namespace {

[[noreturn]] void noInstallation()
{
    err::raise(91, QStringLiteral("No TradeStation installation was found"));
}

} // namespace

bool NoTradeStationInstallation::OpenDataFile(const QString&, const QString&, float, double&, double&)
{
    CORV_PROC("OmegaObject", "OpenDataFile");
    noInstallation();
}

int32_t NoTradeStationInstallation::ReadData(OmegaBuffers&, int32_t)
{
    CORV_PROC("OmegaObject", "ReadData");
    noInstallation();
}

void NoTradeStationInstallation::CloseDataFile()
{
    CORV_PROC("OmegaObject", "CloseDataFile");
    noInstallation();
}

TradeStationFileAccess& tradeStationFiles()
{
    static NoTradeStationInstallation none;
    const auto& access = fileObjectServices().omegaFiles;
    return access ? *access : none;
}

// ---- OmegaObject --------------------------------------------------------------------------------

double omegaDate(OmegaDate& date)
{
    if (date.Year < 20)
        date.Year += 2000;
    return rt::DateSerial(date.Year, date.Month, date.Day);
}

QString zzz_RealStr(const QByteArray& field)
{
    const qsizetype nul = field.indexOf('\0');
    return rt::ansi::decode(nul < 0 ? field : field.left(nul));
}

namespace {

// A folder path without one trailing backslash, as the library takes it.
QByteArray libraryPath(const QString& path)
{
    QString p = path;
    if (p.endsWith(QLatin1Char('\\')))
        p.chop(1);
    return rt::ansi::encode(p);
}

} // namespace

OmegaObject::OmegaObject(std::shared_ptr<Kvxomg32Library> library)
    : lib_(library ? std::move(library) : std::make_shared<UnavailableKvxomg32Library>())
{
}

int OmegaObject::zzz_IsOmegaDLLValid()
{
    if (lib_->KVXORDM_Initialize() != LibraryCall::Ok)
        return 1;
    switch (lib_->KVXORDM_GetVersion()) {
    case LibraryCall::RoutineMissing:
        return 1;
    case LibraryCall::FileMissing:
        return 2;
    default:
        return 0;
    }
}

bool OmegaObject::zzz_OmegaInitialize()
{
    CORV_PROC("OmegaObject", "zzz_OmegaInitialize");
    if (OmegaValid)
        return true;
    // The library and the file it needs are found in the TradeStation folder.
    currentdir_ = QDir::currentPath();
    QDir::setCurrent(Omega32Prog);
    const int outcome = zzz_IsOmegaDLLValid();
    QDir::setCurrent(currentdir_);
    if (outcome == 1) {
        ui::MsgBox(QStringLiteral("Your copy of the Omega Research product is not recent enough to "
                                  "allow data import. You should get an upgrade to be able to "
                                  "import data files."),
                   ui::vbCritical | ui::vbOKOnly);
        return false;
    }
    if (outcome == 2) {
        ui::MsgBox(QStringLiteral("Unable to run Ridez Ezurudizud Import module: file fmgr32.dll is absent in ") +
                       Omega32Prog + QStringLiteral(" directory."),
                   ui::vbCritical | ui::vbOKOnly);
        err::endProgram();
    }
    OmegaValid = true;
    return true;
}

int32_t OmegaObject::OpenHeaderFile(const QString& pathname)
{
    CORV_PROC("OmegaObject", "OpenHeaderFile");
    NumHeaders = 0;
    if (zzz_OmegaInitialize())
        NumHeaders = lib_->KVXORDM_OpenHeaderFile(libraryPath(pathname), headerctxt_);
    return NumHeaders;
}

void OmegaObject::ReadHeaders2(const QString& Path, QStringList& Symbols, QStringList& names,
                               std::vector<int16_t>& Categories)
{
    CORV_PROC("OmegaObject", "ReadHeaders2");
    (void)Path;
    const int32_t n = std::max(NumHeaders, 0);
    // Row 0 of the lists is unused.
    while (Symbols.size() <= n)
        Symbols << QString();
    while (names.size() <= n)
        names << QString();
    if (Categories.size() <= size_t(n))
        Categories.resize(size_t(n) + 1);
    for (int32_t i = 0; i < n; ++i) {
        header_ = OmegaHeader();
        lib_->KVXORDM_ReadHeader(headerctxt_, i, header_);
        Categories[size_t(i) + 1] = header_.Category;
        Symbols[i + 1] = zzz_RealStr(header_.szSymbol.left(16));
        names[i + 1] = zzz_RealStr(header_.szDesc.left(31));
    }
}

void OmegaObject::ReadHeaders(const QString& Path, QStringList& Symbols, QStringList& names,
                              std::vector<int16_t>& Categories, bool& OpenFlag, bool& highflag, bool& lowflag,
                              bool& closeflag, bool& VolumeFlag, bool& OpenIntFlag)
{
    CORV_PROC("OmegaObject", "ReadHeaders");
    ReadHeaders2(Path, Symbols, names, Categories);
    const QString first = Symbols.size() > 1 ? Symbols[1] : QString();
    double d1 = 0, d2 = 0;
    if (GetDateRange(Path, first, d1, d2) == 0) {
        OpenFlag = highflag = lowflag = closeflag = VolumeFlag = OpenIntFlag = true;
        return;
    }
    int32_t count = 0;
    lib_->KVXORDM_OpenDataFile(libraryPath(Path), rt::ansi::encode(first), datainfo_.FirstDate, datainfo_.lastdate,
                               datactxt_);
    lib_->KVXORDM_ReadData2(datactxt_, count, 15);
    OpenFlag = highflag = lowflag = closeflag = VolumeFlag = OpenIntFlag = false;
    for (int32_t i = 0; i < std::min(count, 15); ++i) {
        OmegaBar bar;
        lib_->KVXORDM_RetrieveData(i, bar);
        OpenFlag = OpenFlag || (bar.open != 0 && bar.open != bar.close);
        highflag = highflag || (bar.high != 0 && bar.high != bar.close);
        lowflag = lowflag || (bar.low != 0 && bar.low != bar.close);
        closeflag = closeflag || bar.close != 0;
        VolumeFlag = VolumeFlag || bar.volume != 0;
        OpenIntFlag = OpenIntFlag || bar.OpenInt != 0;
    }
    lib_->KVXORDM_CloseDataFile(datactxt_);
}

void OmegaObject::CloseHeaderFile()
{
    CORV_PROC("OmegaObject", "CloseHeaderFile");
    lib_->KVXORDM_CloseHeaderFile(headerctxt_);
}

int32_t OmegaObject::GetDateRange(const QString& Path, const QString& Symbol, double& FirstDate, double& lastdate)
{
    CORV_PROC("OmegaObject", "GetDateRange");
    FirstDate = 0;
    lastdate = 0;
    datainfo_ = OmegaDataInfo();
    if (lib_->KVXORDM_GetDateRange(libraryPath(Path), rt::ansi::encode(Symbol), datainfo_) != 0 ||
        datainfo_.bDataAvailable == 0)
        return 0;
    lastdate = omegaDate(datainfo_.lastdate);
    FirstDate = omegaDate(datainfo_.FirstDate);
    return -1;
}

void OmegaObject::applyYearLimit(float max_years)
{
    const double from = double(datainfo_.lastdate.Year) - double(max_years);
    if (from > datainfo_.FirstDate.Year) {
        datainfo_.FirstDate.Year = int32_t(rt::roundHalfEven(from));
        datainfo_.FirstDate.Month = datainfo_.lastdate.Month;
        datainfo_.FirstDate.Day = datainfo_.lastdate.Day;
    }
}

bool OmegaObject::OpenDataFile(const QString& Path, const QString& Symbol, float max_years, double& startdate,
                               double& EndDate)
{
    CORV_PROC("OmegaObject", "OpenDataFile");
    if (GetDateRange(Path, Symbol, startdate, EndDate) == 0)
        return false;
    applyYearLimit(max_years);
    lib_->KVXORDM_OpenDataFile(libraryPath(Path), rt::ansi::encode(Symbol), datainfo_.FirstDate, datainfo_.lastdate,
                               datactxt_);
    return true;
}

int32_t OmegaObject::ReadData(OmegaBuffers& b, int32_t numrecords)
{
    CORV_PROC("OmegaObject", "ReadData");
    constexpr int32_t kChunk = 100;
    // Never beyond the caller's buffers, whatever is asked.
    numrecords = std::min<int32_t>(numrecords, int32_t(b.dates.size()) - 1);
    int32_t recordcount = 0;
    while (recordcount < numrecords) {
        const int32_t targetcount = std::min(numrecords - recordcount, kChunk);
        int32_t nrecords = 0;
        lib_->KVXORDM_ReadData2(datactxt_, nrecords, targetcount);
        nrecords = std::clamp(nrecords, 0, targetcount);
        for (int32_t i = 0; i < nrecords; ++i) {
            OmegaBar bar;
            lib_->KVXORDM_RetrieveData(i, bar);
            const size_t r = size_t(recordcount + i + 1);
            b.dates[r] = omegaDate(bar.date);
            b.open[r] = bar.open;
            b.high[r] = bar.high;
            b.low[r] = bar.low;
            b.close[r] = bar.close;
            b.volume[r] = float(bar.volume);
            b.openInt[r] = float(bar.OpenInt);
        }
        recordcount += nrecords;
        if (nrecords != kChunk)
            break;
    }
    return recordcount;
}

int32_t OmegaObject::ReadDate(std::vector<double>&, int32_t)
{
    return 0;
}

int32_t OmegaObject::ReadDate2(const QString& Path, const QString& Symbol, float max_years,
                               std::vector<double>& datevalue, int32_t numrecords)
{
    CORV_PROC("OmegaObject", "ReadDate2");
    double first = 0, last = 0;
    if (GetDateRange(Path, Symbol, first, last) == 0)
        return 0;
    applyYearLimit(max_years);
    lib_->KVXORDM_OpenDataFile(libraryPath(Path), rt::ansi::encode(Symbol), datainfo_.FirstDate, datainfo_.lastdate,
                               datactxt_);
    int32_t nrecords = 0;
    lib_->KVXORDM_ReadData2(datactxt_, nrecords, numrecords);
    nrecords = std::clamp(nrecords, 0, std::max(numrecords, 0));
    if (datevalue.size() <= size_t(nrecords))
        datevalue.resize(size_t(nrecords) + 1);
    for (int32_t i = 0; i < nrecords; ++i) {
        OmegaBar bar;
        lib_->KVXORDM_RetrieveData(i, bar);
        datevalue[size_t(i) + 1] = omegaDate(bar.date);
    }
    lib_->KVXORDM_CloseDataFile(datactxt_);
    return nrecords;
}

void OmegaObject::CloseDataFile()
{
    CORV_PROC("OmegaObject", "CloseDataFile");
    lib_->KVXORDM_CloseDataFile(datactxt_);
}

// ---- The TradeStation program folder --------------------------------------------------------------

namespace Omg32CD {

namespace {

// The text value "Path" of an App Paths key; empty when the key or value is missing.
QString appPath(const QString& program)
{
    using platform::Registry;
    platform::RegKey key = 0;
    const QString sub = QStringLiteral("Software\\Microsoft\\Windows\\CurrentVersion\\App Paths\\") + program;
    if (Registry::RegOpenKeyEx(Registry::HKEY_LOCAL_MACHINE, sub, 0, 0x3F, &key) != Registry::ERROR_SUCCESS)
        return {};
    QString value;
    long type = 0, size = 0;
    if (Registry::RegQueryValueEx(key, QStringLiteral("Path"), &type, nullptr, &size) == Registry::ERROR_SUCCESS &&
        type == Registry::REG_SZ && size > 0) {
        QByteArray data(size, '\0');
        if (Registry::RegQueryValueEx(key, QStringLiteral("Path"), &type, &data, &size) == Registry::ERROR_SUCCESS)
            value = rt::ansi::decode(data.left(size));
    }
    Registry::RegCloseKey(key);
    // The text comes with its terminating NUL.
    if (!value.isEmpty())
        value.chop(1);
    return value;
}

} // namespace

QString GetOmegaAppPath()
{
    CORV_PROC("Omg32CD", "GetOmegaAppPath");
    QString path = appPath(QStringLiteral("ro32.exe"));
    if (path.isEmpty())
        path = appPath(QStringLiteral("sc32.exe"));
    return path;
}

} // namespace Omg32CD

// ---- The TradeStation 2000i Global Server ---------------------------------------------------------

namespace {

QString requestDate(double date)
{
    return QStringLiteral("%1/%2/%3")
        .arg(rt::Month(date), 2, 10, QLatin1Char('0'))
        .arg(rt::Day(date), 2, 10, QLatin1Char('0'))
        .arg(rt::Year(date), 4, 10, QLatin1Char('0'));
}

} // namespace

QString Omega2000Server::requestText(const QString& ticker, double startdate, double EndDate, bool intradayflag)
{
    const QChar q = QLatin1Char('"');
    return (intradayflag ? QStringLiteral("REQUEST 0,CHART(TICKCHART,1,201) FROM SYMBOL_DATA WHERE 31=")
                         : QStringLiteral("REQUEST 0,CHART(BARCHART,1,DAILY,201) FROM SYMBOL_DATA WHERE 31=")) +
           q + ticker + q + QStringLiteral(" AND 276 =") + q + requestDate(startdate) + q +
           QStringLiteral(" AND 228 =") + q + requestDate(EndDate) + q;
}

void Omega2000Server::Omega2000_DataRequest(const QString& ticker, double& startdate, double& EndDate,
                                            bool intradayflag, OmegaBuffers& buffers, int32_t& count)
{
    CORV_PROC("Omega2000", "Omega2000_DataRequest");
    if (!(startdate > 0))
        startdate = rt::DateSerial(1901, 1, 1);
    if (!(EndDate > 0))
        EndDate = rt::DateSerial(2030, 1, 1);
    const QString text = requestText(ticker, startdate, EndDate, intradayflag);
    count = 0;
    const int32_t status = request(text, intradayflag, buffers, count);
    count = std::clamp(count, 0, std::max(int32_t(buffers.dates.size()) - 1, 0));
    if (status != 0)
        ui::MsgBox(QStringLiteral("Symbol Data Request ") + text + QStringLiteral(" failed with status=") +
                   QString::number(status));
}

int32_t Omega2000Server::request(const QString&, bool, OmegaBuffers&, int32_t& count)
{
    count = 0; // no 2000i Global Server on this platform
    return 0;
}

Omega2000Server& omega2000Server()
{
    static Omega2000Server none;
    const auto& server = fileObjectServices().omega2000;
    return server ? *server : none;
}

} // namespace corv::data
