// Loading a data source: the refresh that decides whether the held values can be handed out,
// the dispatch by file type and the server series' branches.
#include "data/FileObject.h"

#include "core/err/ErrorTitleStack.h"
#include "core/err/ProcFrame.h"
#include "core/helpers/Frequency.h"
#include "core/helpers/Globals.h"
#include "core/rt/Convert.h"
#include "core/settings/DirectoryList.h"
#include "model/DateColumnObject.h"

#include <cmath>

namespace corv {

namespace {

bool isDexarch()
{
    return QORTEX1::globals().RealTimeServerName == QLatin1String("Dexarch");
}

// The feed hub's bar interval of a frequency value.
float hubInterval(double freq)
{
    return QORTEX1::FrequencyNew_ConvertToKVXFeedBarInterval(freq);
}

} // namespace

int16_t FileObject::Refresh(int32_t GraphID, int32_t ChartPageID, int32_t refreshid, int16_t CircularRefreshFlag,
                            const rt::Variant&, double FirstDateParam, double LastDateParam)
{
    CORV_PROC("FileObject", "Refresh");
    err::TitleScope title(QStringLiteral("FileObj Refresh"));
    int32_t& lastId = CircularRefreshFlag ? LastCircularRefreshId : LastNormalRefreshId;
    int16_t& lastResult = CircularRefreshFlag ? LastCircularRefreshResult : LastNormalRefreshResult;
    if (ObjectModule::RepeatVisit(lastId, refreshid))
        return lastResult;

    if ((FileType == FileTypes::kQuoteCom || FileType == FileTypes::kKVXFeed || FileType == FileTypes::kEsignal) &&
        FirstDateParam == 0)
        return -1;

    const FileObjectServices& services = fileObjectServices();
    bool unchanged = data_->NumberRows() > 0 && CorrectData == 0 &&
                     data_->NumberRows() == LastRefreshDataNumberRows && !UserTimeZoneFlag &&
                     !services.ForceRecalculateFlag;
    UserTimeZoneFlag = false;

    double d = 0;
    if (FileType == FileTypes::kDialData || Category == 18) {
        if (services.getFileDate)
            d = services.getFileDate(Path, Symbol, FileName, FileType, frequency);
        unchanged = unchanged && !(d > LastDateTime);
    }

    const QString chartKey = QString::number(GraphID);
    const double* old = OldFirstDateLoaded.find(chartKey);
    const double xOldFirstDateLoaded = old ? *old : 0;
    bool ReloadFlag = OldFirstDateLoadedOverrunFlag != 0 && xOldFirstDateLoaded > FirstDateParam;
    if (data_->NumberRows() > 0 && !ReloadFlag && LastFirstDateParam != FirstDateParam)
        ReloadFlag = FirstDateParam > xOldFirstDateLoaded && FirstDateParam < data_->IndexColumn()->row(1);
    LastFirstDateParam = FirstDateParam;

    const QString key = QString::number(GraphID) + QLatin1Char(':') + QString::number(ChartPageID);
    int16_t result = -1;
    if (unchanged) {
        bool seen = false;
        for (const QString& k : GraphIDList)
            if (k == key) {
                seen = true;
                break;
            }
        if (seen)
            result = 0;
        else
            GraphIDList.add(key);
    } else {
        GraphIDList.clear();
        GraphIDList.add(key);
    }

    if (unchanged && !ReloadFlag) {
        if (services.refreshCompression)
            services.refreshCompression(*data_, false);
        lastResult = 0;
        return result;
    }

    LastDateTime = d;
    if (NullFileObjectFlag == 0 && CorrectData == 0) {
        CorrectData = -1;
        loadByFileType(GraphID, FirstDateParam, LastDateParam, ReloadFlag);
        if (CorrectData != 0) {
            if (services.readCorrections)
                services.readCorrections(*this, false);
        } else {
            finishServerLoad(GraphID, FirstDateParam, xOldFirstDateLoaded);
        }
    }

    LastRefreshDataNumberRows = data_->NumberRows();
    if (services.refreshCompression)
        services.refreshCompression(*data_, true);
    CorrectData = 0;
    lastResult = -1;
    return -1;
}

void FileObject::loadByFileType(int32_t GraphID, double FirstDateParam, double LastDateParam, bool ReloadFlag)
{
    switch (FileType) {
    case FileTypes::kTqrBinary:
        zz_Read_TQR_Columns();
        break;
    case FileTypes::kTqrAscii:
        zz_Read_TQRASCII_Columns();
        break;
    case FileTypes::kAscii:
        zz_Read_ASCII_Columns();
        break;
    case FileTypes::kOmega:
        zz_Read_OMEGA_Columns();
        break;
    case FileTypes::kMetaStock:
        zz_Read_MetaStock_Columns();
        break;
    case FileTypes::kCsi:
        zz_Read_CSI_Columns();
        break;
    case 6: case 7: case 8: case 9: case 10: case 11:
        if ((data_->NumberRows() == 0 && !HistoryReadFlag) || ReloadFlag ||
            fileObjectServices().DataSourcesChangedFlag)
            zz_Read_AIQ_Columns();
        break;
    case FileTypes::kQuoteCom:
    case FileTypes::kOmega2000:
    case FileTypes::kUmds:
    case FileTypes::kEsignal:
        loadServerSeries(GraphID, FirstDateParam, LastDateParam, ReloadFlag);
        break;
    case FileTypes::kKVXFeed:
        loadFeedHubSeries(GraphID, FirstDateParam, LastDateParam, ReloadFlag);
        break;
    default:
        break;
    }
}

void FileObject::loadServerSeries(int32_t GraphID, double FirstDateParam, double LastDateParam, bool ReloadFlag)
{
    FileObjectServices& services = fileObjectServices();
    RTServer& link = *services.rtServer;
    auto readHistory = [&] {
        if (services.readRealTimeColumns)
            services.readRealTimeColumns(*this, FirstDateParam, LastDateParam, GraphID);
    };
    const bool localHistory = FileType == FileTypes::kQuoteCom || FileType == FileTypes::kEsignal;
    if (localHistory && link.CancelAll())
        DontReadMeEver = true;
    // The end-of-day gate: daily and longer bars only when the server delivers them.
    if (FileType != FileTypes::kOmega2000 && frequency <= 6 &&
        QORTEX1::globals().RealTimeServer_EndofDayFlag == 0) {
        CorrectData = 0;
        return;
    }
    const bool fresh = data_->NumberRows() == 0 && !HistoryReadFlag;
    if (fresh) {
        if (!localHistory) {
            link.AddItem(*this, Symbol, frequency);
            readHistory();
        } else if (FileType == FileTypes::kQuoteCom) {
            link.AddItem(*this, Symbol, frequency);
            ReadDataFile(FirstDateParam);
            if (!DontReadMeEver)
                readHistory();
        } else if (!DontReadMeEver) {
            link.AddItem(*this, Symbol, frequency);
            ReadDataFile(FirstDateParam);
            const int32_t oldnumrows = data_->NumberRows();
            readHistory();
            if (data_->NumberRows() == 0 && oldnumrows > 0)
                ReadDataFile(FirstDateParam);
        } else {
            ReadDataFile(FirstDateParam);
        }
    } else if (ReloadFlag) {
        if (localHistory) {
            data_->setNumberRows(0);
            ReadDataFile(FirstDateParam);
            if (!DontReadMeEver)
                readHistory();
        } else {
            readHistory();
        }
    } else {
        CorrectData = 0;
    }
}

void FileObject::loadFeedHubSeries(int32_t GraphID, double FirstDateParam, double LastDateParam, bool ReloadFlag)
{
    FileObjectServices& services = fileObjectServices();
    KVXFeedLibrary& hub = *services.kvxFeed;
    if (Usefreq == 0 || ReloadFlag) {
        Usefreq = hub.KVXREQUESTFREQ2(Symbol, hubInterval(frequency), FirstDateParam, hubInterval(Usefreq));
        if (Usefreq < 0 && isDexarch())
            Usefreq = -Usefreq;
        if (Usefreq < -1)
            Usefreq = -1;
        else
            Usefreq = QORTEX1::FrequencyNew_GetFromKVXFeedBarInterval(Usefreq);
        if (Usefreq != -1 && Usefreq < 10000) {
            if (Usefreq > 6 && frequency <= 6)
                Usefreq = -1;
            else if (hub.KVXGETNUMROWS2(Symbol, hubInterval(frequency), hubInterval(Usefreq)) == 0)
                Usefreq = -1;
        }
        if (Usefreq == -1 || Usefreq >= 10000) {
            if (ReloadFlag)
                data_->setNumberRows(0);
            if (!isDexarch())
                ReadDataFile(FirstDateParam);
            double s = FirstDateParam;
            const int32_t rows = data_->NumberRows();
            if (rows > 0) {
                const double last = data_->IndexColumn()->row(rows) + services.DiffFromUserTimeZone;
                if (!(last < FirstDateParam))
                    s = last;
            }
            QString columns = zzz_get_column_names(0);
            services.rtServer->RequestSymbol(Symbol, name, FileModule::GetCategoryText(Category, false, true),
                                             frequency, s, columns);
            Usefreq = QORTEX1::FrequencyNew_GetFromKVXFeedBarInterval(
                hub.KVXREQUESTFREQ2(Symbol, hubInterval(frequency), s, hubInterval(Usefreq)));
            if (Usefreq >= 10000)
                Usefreq -= 10000;
        }
    }
    if (Usefreq == -1)
        return; // nothing can be loaded yet; the corrections are still applied
    if (frequency <= 6 && QORTEX1::globals().RealTimeServer_EndofDayFlag == 0) {
        CorrectData = 0;
        return;
    }
    auto readHistory = [&] {
        if (services.readRealTimeColumns)
            services.readRealTimeColumns(*this, FirstDateParam, LastDateParam, GraphID);
    };
    if (data_->NumberRows() == NumberFileRows && !HistoryReadFlag) {
        services.rtServer->AddItem(*this, Symbol, frequency);
        readHistory();
    } else if (ReloadFlag) {
        if (data_->NumberRows() != NumberFileRows)
            data_->setNumberRows(0);
        readHistory();
    } else {
        CorrectData = 0;
    }
}

void FileObject::finishServerLoad(int32_t GraphID, double FirstDateParam, double xOldFirstDateLoaded)
{
    const int32_t rows = data_->NumberRows();
    if (rows > 0 && FirstDateParam > xOldFirstDateLoaded) {
        const double first = data_->IndexColumn()->row(1);
        if (std::nearbyint(first) > xOldFirstDateLoaded) {
            const QString key = QString::number(GraphID);
            if (OldFirstDateLoaded.contains(key))
                OldFirstDateLoaded.remove(key);
            OldFirstDateLoaded.add(std::min(FirstDateParam, first), key);
        }
    }
    if (NeedToUpdate && !CorrectLastFileBar) {
        CorrectLastFileBar = true;
        if (const auto& read = fileObjectServices().readCorrections)
            read(*this, true);
    }
}

} // namespace corv
