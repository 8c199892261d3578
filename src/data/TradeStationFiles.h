#pragma once
// TradeStation data folders: the file-access object that the TradeStation series reader calls
// (open a symbol's daily data, read them in chunks, close them), the TradeStation 2000i server's
// history request, and `OmegaObject`, the file-access object over the TradeStation file library
// kvxomg32.
//
// STAND-INS: TradeStation, its file libraries (kvxomg32, fmgr32) and the 2000i Global Server do
// not exist on this platform.
// - `NoTradeStationInstallation` is the file-access object when none was set up: every call
//   fails with a run-time error saying that no TradeStation installation was found.
// - `Kvxomg32Library` states the library's exports as OmegaObject calls them; its least form,
//   `UnavailableKvxomg32Library`, cannot be loaded and holds no data.
// - `Omega2000Server` is the 2000i history request; its least form delivers no records.
// Tests install scripted fakes of each.

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

namespace corv::data {

// Transfer buffers of one read, 1-based (index 0 unused), sized by the caller.
struct OmegaBuffers {
    std::vector<double> dates;
    std::vector<float> open, high, low, close, volume, openInt;
    void resize(int32_t n);
};

// The three calls the TradeStation series reader makes on the file-access object.
class TradeStationFileAccess {
public:
    virtual ~TradeStationFileAccess() = default;
    // Opens the symbol's data in the folder for at most max_years of history; startdate and
    // EndDate receive the first and last dates. False when there are no data to open.
    virtual bool OpenDataFile(const QString& Path, const QString& Symbol, float max_years, double& startdate,
                              double& EndDate) = 0;
    // Places the next records at positions 1, 2, ... of the buffers, at most numrecords and
    // never beyond the buffers; returns how many (0 at the end of the data).
    virtual int32_t ReadData(OmegaBuffers& buffers, int32_t numrecords) = 0;
    virtual void CloseDataFile() = 0;
};

// STAND-IN: no TradeStation installation was found, so no file-access object exists.
class NoTradeStationInstallation : public TradeStationFileAccess {
public:
    bool OpenDataFile(const QString&, const QString&, float, double&, double&) override;
    int32_t ReadData(OmegaBuffers&, int32_t) override;
    void CloseDataFile() override;
};

// The file-access object in use: the one the services hold, else the stand-in.
TradeStationFileAccess& tradeStationFiles();

// ---- The TradeStation file library --------------------------------------------------------------

struct OmegaDate {
    int32_t Month = 0, Day = 0, Year = 0;
};

struct OmegaDataInfo {
    int16_t bDataAvailable = 0;
    OmegaDate FirstDate, lastdate;
};

// One symbol of a data folder; the text fields are fixed runs of bytes, NUL-ended when shorter.
struct OmegaHeader {
    QByteArray szDesc = QByteArray(31, '\0');
    QByteArray szSymbol = QByteArray(16, '\0');
    int16_t Category = 0;
};

struct OmegaBar {
    OmegaDate date;
    float open = 0, high = 0, low = 0, close = 0;
    int32_t volume = 0, OpenInt = 0;
    float EPS = 0, Dividend = 0;
};

// The library's working block of an open file, opaque to the program.
using OmegaContext = std::array<char, 102>;

// How a call into the library went, as far as the library's validation tells them apart.
enum class LibraryCall { Ok, RoutineMissing, FileMissing, Failed };

class Kvxomg32Library {
public:
    virtual ~Kvxomg32Library() = default;
    virtual LibraryCall KVXORDM_Initialize() = 0;
    virtual LibraryCall KVXORDM_GetVersion() = 0;
    // Number of symbols of the folder's header file; 0 or less: none.
    virtual int16_t KVXORDM_OpenHeaderFile(const QByteArray& directory, OmegaContext& context) = 0;
    virtual void KVXORDM_ReadHeader(OmegaContext& context, int32_t index, OmegaHeader& header) = 0;
    virtual void KVXORDM_CloseHeaderFile(OmegaContext& context) = 0;
    // 0 when the record was filled.
    virtual int16_t KVXORDM_GetDateRange(const QByteArray& directory, const QByteArray& symbol,
                                         OmegaDataInfo& info) = 0;
    virtual void KVXORDM_OpenDataFile(const QByteArray& directory, const QByteArray& symbol, const OmegaDate& first,
                                      const OmegaDate& last, OmegaContext& context) = 0;
    // The next bars from the read position, at most `most`; `count` receives how many.
    virtual int16_t KVXORDM_ReadData2(OmegaContext& context, int32_t& count, int32_t most) = 0;
    virtual void KVXORDM_RetrieveData(int32_t index, OmegaBar& bar) = 0;
    virtual void KVXORDM_CloseDataFile(OmegaContext& context) = 0;
};

// LEAST FORM: the library cannot be loaded here.
class UnavailableKvxomg32Library : public Kvxomg32Library {
public:
    LibraryCall KVXORDM_Initialize() override { return LibraryCall::FileMissing; }
    LibraryCall KVXORDM_GetVersion() override { return LibraryCall::FileMissing; }
    int16_t KVXORDM_OpenHeaderFile(const QByteArray&, OmegaContext&) override { return 0; }
    void KVXORDM_ReadHeader(OmegaContext&, int32_t, OmegaHeader&) override {}
    void KVXORDM_CloseHeaderFile(OmegaContext&) override {}
    int16_t KVXORDM_GetDateRange(const QByteArray&, const QByteArray&, OmegaDataInfo&) override { return -1; }
    void KVXORDM_OpenDataFile(const QByteArray&, const QByteArray&, const OmegaDate&, const OmegaDate&,
                              OmegaContext&) override
    {
    }
    int16_t KVXORDM_ReadData2(OmegaContext&, int32_t& count, int32_t) override { return int16_t(count = 0); }
    void KVXORDM_RetrieveData(int32_t, OmegaBar&) override {}
    void KVXORDM_CloseDataFile(OmegaContext&) override {}
};

// The file-access object over kvxomg32.
class OmegaObject : public TradeStationFileAccess {
public:
    explicit OmegaObject(std::shared_ptr<Kvxomg32Library> library);

    QString Omega32Prog; // the TradeStation program folder

    int32_t OpenHeaderFile(const QString& pathname);
    // Fills rows 1.. of the three lists (grown to the header count) and probes the first symbol's
    // bars for the price fields that hold data.
    void ReadHeaders(const QString& Path, QStringList& Symbols, QStringList& names, std::vector<int16_t>& Categories,
                     bool& OpenFlag, bool& highflag, bool& lowflag, bool& closeflag, bool& VolumeFlag,
                     bool& OpenIntFlag);
    void ReadHeaders2(const QString& Path, QStringList& Symbols, QStringList& names, std::vector<int16_t>& Categories);
    void CloseHeaderFile();
    bool zzz_OmegaInitialize();
    // -1 when a range was found, else 0.
    int32_t GetDateRange(const QString& Path, const QString& Symbol, double& FirstDate, double& lastdate);
    bool OpenDataFile(const QString& Path, const QString& Symbol, float max_years, double& startdate,
                      double& EndDate) override;
    int32_t ReadData(OmegaBuffers& buffers, int32_t numrecords) override;
    int32_t ReadDate(std::vector<double>& datevalue, int32_t numrecords);
    int32_t ReadDate2(const QString& Path, const QString& Symbol, float max_years, std::vector<double>& datevalue,
                      int32_t numrecords);
    void CloseDataFile() override;

    bool OmegaValid = false;
    int32_t NumHeaders = 0;

private:
    int zzz_IsOmegaDLLValid();
    void applyYearLimit(float max_years);

    std::shared_ptr<Kvxomg32Library> lib_;
    QString currentdir_;
    OmegaHeader header_;
    OmegaContext headerctxt_{};
    OmegaDataInfo datainfo_;
    OmegaContext datactxt_{};
};

// The date of a library date; a year below 20 is first made 2000 and more, in the record too.
double omegaDate(OmegaDate& date);
// The text of a character field: the bytes before the first NUL, or all of them.
QString zzz_RealStr(const QByteArray& field);

namespace Omg32CD {
// The TradeStation program folder named in the registry; empty when none.
QString GetOmegaAppPath();
} // namespace Omg32CD

// ---- The TradeStation 2000i Global Server --------------------------------------------------------

// The history request of the 2000i module: ticks (date and time, price in close, size in volume)
// or daily bars; fills the buffers from position 1 and counts them.
class Omega2000Server {
public:
    virtual ~Omega2000Server() = default;
    // The request text for a ticker and date range.
    static QString requestText(const QString& ticker, double startdate, double EndDate, bool intradayflag);
    // Sends the request (start and end dates not above 0 become 1/1/1901 and 1/1/2030 first) and
    // fills the buffers. A refusal shows "Symbol Data Request " + request + " failed with status="
    // + status once and keeps what came before.
    void Omega2000_DataRequest(const QString& ticker, double& startdate, double& EndDate, bool intradayflag,
                               OmegaBuffers& buffers, int32_t& count);

protected:
    // The server's answer to one request: its status (0 when accepted) and the records.
    virtual int32_t request(const QString& text, bool intradayflag, OmegaBuffers& buffers, int32_t& count);
};

// The server request in use: the one the services hold, else the least form.
Omega2000Server& omega2000Server();

} // namespace corv::data
