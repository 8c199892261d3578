#pragma once
// The data source: one price series of one instrument at one bar frequency, with or without
// after-hours bars. It has no inputs; its values live in its own data cluster `data` (one date
// column and one output column per price field), which consumers reach through output
// references like any other node's outputs.
//
// The instrument catalogue creates data sources, sets each up once by the operation of its file
// type and shares it between charts. `Refresh` loads the series on demand, dispatching by file
// type to the readers in the FileObject*.cpp files beside this one.
//
// Node protocol: a data source answers Refresh, OBJ_FamilyTreeSearch, OBJ_RefreshNames,
// OBJ_PropagateNameChange, OBJ_FreeMemory and propertyarray (get); every other operation raises
// error 438.

#include "core/rt/KeyedList.h"
#include "core/rt/Variant.h"
#include "model/Node.h"
#include "model/datacluster.h"

#include <QByteArray>
#include <QObject>
#include <QPointer>
#include <QString>

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class QIODevice;

namespace corv {

class ColumnObject;
class FileObject;

namespace FileTypes {
inline constexpr int16_t kAscii = 1;
inline constexpr int16_t kOmega = 2;
inline constexpr int16_t kMetaStock = 3;
inline constexpr int16_t kTqrBinary = 4;
inline constexpr int16_t kTqrAscii = 5;
inline constexpr int16_t kDialData = 6;
inline constexpr int16_t kAiqLast = 11;
inline constexpr int16_t kCsi = 12;
inline constexpr int16_t kQuoteCom = 13;
inline constexpr int16_t kOmega2000 = 14;
inline constexpr int16_t kUmds = 15;
inline constexpr int16_t kKVXFeed = 16;
inline constexpr int16_t kEsignal = 17;
// The server series: their bars come from a real-time data server.
constexpr bool isServer(int16_t t) { return t >= kQuoteCom && t <= kEsignal; }
} // namespace FileTypes

// The feed window of the configured real-time server, as the data sources call it.
//
// LEAST FORM: the calls the loading makes. No feed exists on this platform by default: the
// installed server registers nothing, was never cancelled and supplies no history.
class RTServer {
public:
    virtual ~RTServer() = default;
    // Registers the series for live data.
    virtual void AddItem(FileObject& /*fileObject*/, const QString& /*ticker*/, double /*frequency*/) {}
    // True once the user cancelled the server's history requests (the feed window's "Cancel
    // &All"); a chart clears it around its recalculation.
    virtual bool CancelAll() { return cancelAll_; }
    virtual void setCancelAll(bool v) { cancelAll_ = v; }
    // History is being asked for several series at once (the feed window then offers "Cancel
    // &All"); set by a chart recalculating several pages or other instruments.
    virtual bool MultipleFiles() { return multipleFiles_; }
    virtual void setMultipleFiles(bool v) { multipleFiles_ = v; }
    // True while the server reports itself connected.
    virtual bool ServerConnected() { return false; }
    // Feed hub: asks the server behind the hub for the ticker's history from startdate.
    virtual void RequestSymbol(const QString& /*ticker*/, const QString& /*description*/,
                               const QString& /*category*/, double /*frequency*/, double& /*startdate*/,
                               QString& /*columnNames*/)
    {
    }

private:
    bool cancelAll_ = false;
    bool multipleFiles_ = false;
};

// A chart (or synthetic instrument) registered on a series for real-time updates. Chart
// windows implement it beside QObject; the data source reaches them through GraphLinks.
class GraphLink {
public:
    virtual ~GraphLink() = default;
    virtual bool GraphLoaded() = 0;
    virtual void UpdateFullBar(const QString& ticker, double lastDate, double ServerTime, bool recalculate,
                               int32_t newDataFlag) = 0;
};

// The feed hub library's symbol calls (KVXFEED).
//
// LEAST FORM: no hub on this platform; it cannot serve any interval and holds no rows.
class KVXFeedLibrary {
public:
    virtual ~KVXFeedLibrary() = default;
    virtual float KVXREQUESTFREQ2(const QString& /*ticker*/, float /*interval*/, double /*startdate*/,
                                  float /*lastInterval*/)
    {
        return -1;
    }
    virtual int32_t KVXGETNUMROWS2(const QString& /*ticker*/, float /*interval*/, float /*useInterval*/)
    {
        return 0;
    }
    // The number of columns of the hub's table of the ticker at the interval, its date column
    // included.
    virtual int32_t KVXGETNUMCOLS2(const QString& /*ticker*/, float /*useInterval*/) { return 0; }
    // Writes the label of column `column` (2 to the column count) into the 20-byte buffer,
    // ended by a NUL byte when shorter; the result is not used.
    virtual int32_t KVXGETLABEL2(const QString& /*ticker*/, float /*useInterval*/, int32_t /*column*/,
                                 QByteArray& /*label*/)
    {
        return 0;
    }
    // The number of tickers the hub offers (numbered from 0).
    virtual int32_t KVXGETNUMTICKERS() { return 0; }
    // Fills the 100-byte ticker, description and category buffers of ticker `index` (its text,
    // then NULs or blanks) and its frequency in the legacy code form; the result is not used.
    virtual int32_t KVXGETTICKER(int32_t /*index*/, QByteArray& /*ticker*/, QByteArray& /*description*/,
                                 int32_t& /*frequency*/, QByteArray& /*category*/)
    {
        return 0;
    }
};

namespace data {
class TradeStationFileAccess;
class Omega2000Server;
class AiqReaderLibrary;
} // namespace data

// What a data source uses of the subsystems above and beside it; installed per AppContext by
// the owners of those subsystems.
//
// LEAST FORM (each member's default): corrections (zzz_Read_Corrections, zzz_Write_Corrections),
// server history (zz_Read_RealTime_Columns), the recompression of the cluster
// (data.RefreshCompression) and the file date of a source (FileModule.GetFileDate) come with
// their subsystems; until then they do nothing and the file date is 0.
struct FileObjectServices {
    std::shared_ptr<RTServer> rtServer = std::make_shared<RTServer>();
    std::shared_ptr<KVXFeedLibrary> kvxFeed = std::make_shared<KVXFeedLibrary>();
    std::function<void(FileObject&, bool lastrow)> readCorrections;
    std::function<void(FileObject&)> writeCorrections;
    std::function<void(FileObject&, double FirstDateParam, double LastDateParam, int32_t GraphID)> readRealTimeColumns;
    std::function<void(datacluster&, bool ForceRefresh)> refreshCompression;
    // FileObject.zzz_CheckLastBarExpired of the real-time bar building; without it a bar has
    // expired once the server's time of day reaches the bar's time of day plus its length.
    std::function<bool(FileObject&, double barDate, double ServerTime)> checkLastBarExpired;
    std::function<double(const QString& path, const QString& symbol, const QString& fileName, int16_t fileType,
                         double frequency)>
        getFileDate;
    // Mainform.RealTimeServer_Load: loads the configured server's feed window into rtServer.
    std::function<void()> RealTimeServer_Load;
    // The TradeStation file-access object (null: none was set up, the stand-in answers), the
    // TradeStation 2000i server request and the AIQ reader library (null: their least forms).
    std::shared_ptr<data::TradeStationFileAccess> omegaFiles;
    std::shared_ptr<data::Omega2000Server> omega2000;
    std::shared_ptr<data::AiqReaderLibrary> aiq;
    // Program-wide flags of the main window and the data sources dialog.
    bool ForceRecalculateFlag = false;
    bool DataSourcesChangedFlag = false;
    // RealTime.DiffFromUserTimeZone and RealTime.UserTimeZoneDiff (days).
    double DiffFromUserTimeZone = 0;
    double UserTimeZoneDiff = 0;
};
FileObjectServices& fileObjectServices();

class FileObject : public Node, public std::enable_shared_from_this<FileObject> {
public:
    static constexpr int16_t kObjectType = ObjType::kDataFile;
    static constexpr double kVersion = 1.02;

    FileObject();
    ~FileObject() override;
    FileObject(const FileObject&) = delete;
    FileObject& operator=(const FileObject&) = delete;

    // ---- Members (Node holds uniqueid, name, the reference counts, instarrayindex and the
    // pass memos of Refresh) ---------------------------------------------------------------
    double LastNewDataFlagLastDate = 0;
    int32_t LastRefreshDataNumberRows = 0;
    double Usefreq = 0;
    int32_t RTfileuniqueid = 0;
    QString Symbol;
    int16_t Category = 0;
    double frequency = 0;
    double frequencybarsize = 0;
    int32_t frequencybase = 0;
    bool AfterHoursFlag = false;
    float startdate = 0;
    double LastTimeofDay = 0;
    bool RHForexFlag = false;
    int16_t NullFileObjectFlag = 0;
    QString Path;
    QString FileName;
    int16_t FileType = 0;
    QString CorrectionFile;
    int32_t opencol = 0;
    int32_t highcol = 0;
    int32_t lowcol = 0;
    int32_t CloseCol = 0;
    int32_t VolumeCol = 0;
    int32_t OpenIntCol = 0;
    double LastDateTime = 0;
    double OldFirstDateLoadedOverrunFlag = 0;
    int32_t number_columns = 0;
    int32_t label_row = 0;
    int32_t first_data_row = 0;
    int32_t date_column = 0;
    int32_t time_column = 0;
    QString delimeter;
    int16_t csi_putcall = 0;
    int16_t csi_conversionfactor = 0;
    double LastFirstDateParam = 0;
    int32_t ForceUSNumberFormat = 0;
    bool YYMMDDflag = false;
    int16_t CorrectData = 0;
    int16_t CorrectDataChanged = 0;
    double timeincrement = 0;
    int32_t LastBarinProgress = 0;
    double RTDelay = 0;
    bool NeedToUpdate = false;
    int32_t NewDataFlag = 0;
    int32_t NewTickFlag = 0;
    bool HistoryReadFlag = false;
    bool CorrectionFileRead = false;
    bool CorrectLastFileBar = false;
    int32_t LastKVXFeedRow = 0;
    bool DontReadMeEver = false;
    double FirstRequestedDate = 0;
    bool RTDelaySet = false;
    int32_t NumberFileRows = 0;
    int32_t KVXFeedLastUpdateIndex = 0;
    bool UserTimeZoneFlag = false;
    rt::KeyedList<double> OldFirstDateLoaded; // keyed by the chart id's text
    std::vector<std::shared_ptr<ColumnObject>> colobj; // working columns of the readers
    // Correction tables, one collection per column (the corrections subsystem fills them).
    std::vector<std::shared_ptr<rt::Collection>> CorrectionDate;
    std::vector<std::shared_ptr<rt::Collection>> CorrectionOldValue;
    std::vector<std::shared_ptr<rt::Collection>> CorrectionNewValue;
    std::vector<std::shared_ptr<rt::Collection>> CorrectionRow;
    rt::KeyedList<QPointer<QObject>> GraphLinks; // each a QObject that is a GraphLink
    rt::Collection GraphLinksCount;
    rt::KeyedList<QString> GraphIDList;

    std::shared_ptr<datacluster> cluster() const override { return data_; }

    // ---- Node protocol ----------------------------------------------------------------------
    int16_t Refresh(int32_t GraphID, int32_t ChartPageID, int32_t refreshid, int16_t CircularRefreshFlag,
                    const rt::Variant& alias, double FirstDateParam, double LastDateParam) override;
    void OBJ_FreeMemory(int16_t fileflag, int16_t RecursiveFlag, int32_t FreeMemoryId) override;
    int32_t OBJ_FamilyTreeSearch(int32_t SearchMode, int32_t TargetUniqueId, int32_t FamilyTreeSearchId,
                                 const rt::Variant& alias) override;
    void OBJ_RefreshNames(int32_t refreshnameid) override;
    void OBJ_PropagateNameChange(const QString& NewName, const QString& oldname, int32_t sourceuniqueid,
                                 int32_t PropagateNameChangeId) override;
    // Marker, 140, 1.02, Symbol, Category, name, Path, FileName, FileType (elements 1 to 9).
    rt::Variant propertyarray() override;
    // A data source is re-created through the instrument catalogue, never from its saved form.
    void setPropertyarray(const rt::Variant& a) override;

    // ---- Catalogue record and placeholder --------------------------------------------------
    // (Symbol, name, FileName, 0, frequency) as an array 1 to 5.
    rt::Variant make_newinstrument_from_file();
    void SetupNull(const QString& sym, int16_t cat, const QString& name_, const QString& path_,
                   const QString& file_name, int16_t file_type);
    int16_t NullFileObject() const { return NullFileObjectFlag; }

    // ---- Column selection ------------------------------------------------------------------
    void zzz_processcolumnbits(int16_t& columnbits);
    QString zzz_get_column_names(int32_t maxnumber);
    void zzz_processcolumnnames(const rt::KeyedList<QString>& ColumnNames);

    // ---- Binary series file ----------------------------------------------------------------
    bool SetupTQRbinary(const QString& file_path, const QString& file_name, const QString& ticker,
                        const QString& desc, int16_t cat, int16_t& columnbits);
    bool zz_Read_TQR_File_Info();
    void zz_Read_TQR_Columns();

    // ---- Text series file and plain text data files ----------------------------------------
    bool SetupTQRASCII(const QString& file_path, const QString& file_name, const QString& ticker,
                       const QString& desc, int16_t cat, int16_t& columnbits);
    void zz_Read_TQRASCII_Columns();
    bool SetupASCII(const QString& file_path, const QString& file_name, int16_t cat);
    bool zz_Read_ASCII_File_Info();
    void zz_Read_ASCII_Columns();

    // ---- MetaStock securities and CSI data files -------------------------------------------
    bool SetupMetaStock(const QString& ticker, const QString& desc, const QString& file_path,
                        const QString& file_name, int16_t cat, int16_t& columnbits);
    void zz_Read_MetaStock_Columns();
    bool SetupCSI(const QString& ticker, const QString& desc, const QString& file_path, const QString& file_name,
                  int16_t cat, int16_t& columnbits);
    void zz_Read_CSI_Columns();

    // ---- Server series ----------------------------------------------------------------------
    bool SetupRealTime(const QString& szSymbol, const QString& desc, int16_t cat, double freq, bool afterhrsflag);
    bool SetupEsignal(const QString& szSymbol, const QString& desc, int16_t cat, double freq);
    bool SetupUMDS(const QString& szSymbol, const QString& desc, int16_t cat, double freq);
    bool SetupOmega2000(const QString& szSymbol, const QString& desc, int16_t cat, const QString& szPath,
                        int16_t& columnbits, double freq);
    // A feed hub series; False when the hub has no usable table for the ticker.
    bool SetupKVXFeed(const QString& ticker, const QString& description, int16_t cat, double freq,
                      double startdate, int16_t& columnbits, const rt::KeyedList<QString>& ColumnNames);
    bool zz_Read_KVXFeed_File_Info(double startdate);

    // ---- Bar completion checks and time shift (called by the real-time hub) ------------------
    void CheckLastBar(double ServerTime);
    void CheckLastBarUpdate(double ServerTime);
    void ShiftTimes(double Shift);
    bool zzz_CheckLastBarExpired(double barDate, double ServerTime);

    // ---- TradeStation data folders and the TradeStation 2000i history ---------------------
    bool SetupOmega(const QString& szSymbol, const QString& desc, int16_t cat, const QString& szPath,
                    int16_t& columnbits);
    bool zz_Read_OMEGA_Columns();
    bool zz_Read_OMEGA2000_Columns();

    // ---- AIQ and Dial/Data stores ------------------------------------------------------------
    bool SetupAIQ(const QString& SymbolName, const QString& desc, const QString& pathname, const QString& file_name,
                  int16_t cat, int16_t& columnbits, int16_t file_type, bool InstalledAIQPreviously);
    void zz_Read_AIQ_Columns();
    bool zz_Read_AIQ_File_Info(bool InstalledAIQPreviously);

    // ---- Local history files of server series -----------------------------------------------
    // The program folder's "Servers/Data/", the ticker, ".", the frequency text and ".tqr".
    QString GetLocalFileName() const;
    void ReadDataFile(double RHstartdate);
    void WriteDataFile();
    void zzz_RestoreOriginalValues();

    // The path of the data file: Path joined to FileName.
    QString filePath() const;
    // The progress caption of every reader: "Reading " + name + " into memory".
    QString readingCaption() const;
    // Sets the program's progress display (clamped to 0..100) while a reader runs.
    static void setReadPercent(int percent);
    // The column bits that the price-column positions and the time column stand for.
    int16_t priceColumnBits() const;
    // Sets `frequency` and the bar size and base taken from it.
    void setFrequency(double freq);
    // Sets up `data` at `frequency` (OR mode, values not saved).
    void setupCluster();
    // A daily series whose output columns come from the column bits (0 stands for 61).
    void setupDailyColumns(int16_t& columnbits);

private:
    // Step 14 of Refresh: reads the series by its file type.
    void loadByFileType(int32_t GraphID, double FirstDateParam, double LastDateParam, bool ReloadFlag);
    void loadServerSeries(int32_t GraphID, double FirstDateParam, double LastDateParam, bool ReloadFlag);
    void loadFeedHubSeries(int32_t GraphID, double FirstDateParam, double LastDateParam, bool ReloadFlag);
    void finishServerLoad(int32_t GraphID, double FirstDateParam, double xOldFirstDateLoaded);
    void writeCorrections();
    // Steps of the server set-ups: identity, the price columns, bar length and real-time number.
    void serverIdentity(const QString& szSymbol, const QString& desc, int16_t cat, int16_t fileType, double freq);
    void addPriceColumns(bool bidAsk);
    void finishServerSetup(const char* unexpectedMessage);
    void resetCorrectionTables();
    // The TradeStation readers' common steps: a kept record into row `row`, and the clean-up of
    // the optional columns once the rows are read.
    struct PriceColumns {
        std::shared_ptr<ColumnObject> open, high, low, close, volume, openInt;
    };
    PriceColumns priceColumns() const;
    void putOmegaRecord(const PriceColumns& c, int32_t row, double date, float open, float high, float low,
                        float close, float volume, float openInt);
    void clearSparseColumns(const PriceColumns& c, int32_t rows);
    // The business-day walk of an AIQ read from the ticker's first data date.
    void readAiqRows(data::AiqReaderLibrary& lib, const QByteArray& firstDate, const QByteArray& lastDate,
                     const QByteArray& aiqClass);
    // MetaStock library path; false when the library cannot open the directory.
    bool readMetaStockLibrary();
    // The zero-volume rule on row r of a MetaStock read; returns the rows kept.
    int32_t zeroVolumeRule(const PriceColumns& c, int32_t r, bool& VolumeFlag, bool& ReReadFlag);
    // Hands a reader's rows to the series: the date column and outputs 1.. in order.
    void storeSeries(const std::vector<double>& dates, const std::vector<std::vector<float>>& outputs);
    // Position of the price columns from the output names (the text readers).
    void priceColumnsFromNames();

    std::shared_ptr<datacluster> data_;
};

// Makes the catalogue create its data-source nodes as data sources (InstType::zzz_getfileobj)
// in the current program state. Saved forms of class 140 are re-created through the catalogue
// (ObjectModule::MakeFile2), never restored into a new object.
void InstallFileObjectFactory();

} // namespace corv
