// Discovery through data servers: the feed hub, the M3 market data server, TradeStation folders
// and the TradeStation 2000i Global Server. Each appends a record per symbol that the server or the
// TradeStation object offers.
#include "core/AppContext.h"
#include "core/err/Guard.h"
#include "core/err/ProcFrame.h"
#include "core/helpers/Frequency.h"
#include "core/platform/Ansi.h"
#include "core/platform/FileSys.h"
#include "core/settings/DirectoryList.h"
#include "core/settings/RealTimeSettings.h"
#include "core/startup/StartupState.h"
#include "core/ui/MessageBox.h"
#include "data/CatalogueDirectories.h"
#include "data/FileModule.h"
#include "data/FileObject.h"
#include "data/GetFiles.h"
#include "data/GetFilesDetail.h"
#include "data/InstType.h"
#include "data/ServerSymbols.h"

#include <algorithm>
#include <functional>

namespace corv::data {

std::shared_ptr<ServerSymbolRequests>& serverSymbols()
{
    struct Holder {
        std::shared_ptr<ServerSymbolRequests> requests = std::make_shared<ServerSymbolRequests>();
    };
    return AppContext::current().state<Holder>().requests;
}

} // namespace corv::data

namespace corv::GetFiles {

using namespace detail;
using platform::FileSys;

namespace {

// Points the current ticker collection at the category's collection for the records appended
// while it lives, and at nothing after.
struct CurrentCategory {
    explicit CurrentCategory(int16_t cat)
    {
        InstType::catalogue().Instruments = InstType::typeinstcol(cat >= -1 && cat <= 20 ? cat : -1);
    }
    ~CurrentCategory() { InstType::catalogue().Instruments.reset(); }
};

// The text of a hub buffer: blanks trimmed at both ends, then the NULs at its end removed.
QString hubText(const QByteArray& buffer)
{
    QString s = rt::ansi::decode(buffer.left(kHubBufferBytes)).trimmed();
    while (s.endsWith(QChar(0)))
        s.chop(1);
    return s;
}

QString withoutOneSeparator(QString path)
{
    if (path.endsWith(QLatin1Char('\\')) || path.endsWith(QLatin1Char('/')))
        path.chop(1);
    return path;
}

// Asks a server for its symbols of the category and appends a record for each (count bounded by
// the lists it filled): column bits with open interest for futures.
template <class Request>
void appendServerSymbols(Request request, int16_t pathindex, double freq, int16_t cat, rt::Collection& result)
{
    const int32_t columnbits = cat == 0 ? 253 : 125;
    QStringList symbols(1), names(1);
    int32_t count = 0;
    request(*data::serverSymbols(), cat, symbols, names, count);
    CurrentCategory current(cat);
    const int32_t n = std::min<int32_t>({count, int32_t(symbols.size()), int32_t(names.size())});
    for (int32_t j = 0; j < n; ++j) {
        result.add(rt::Variant::fromLong(InstType::zzz_getinfopackage(
            QString(), symbols[j].trimmed(), names[j].trimmed(), pathindex, columnbits, freq, cat, false)));
    }
}

// The first directory entry of a feed hub category (file type 16, the name spelt exactly); 0 none.
int32_t hubCategoryEntry(const QString& category)
{
    const auto& d = FileModule::directoryGlobals();
    for (int32_t i = 1; i <= d.DirPath.count(); ++i) {
        if (d.DirFileType.item(i) == FileTypes::kKVXFeed && d.DirPath.item(i) == category)
            return i;
    }
    return 0;
}

} // namespace

InstList GetKVXFeedFiles(QString& RequestCategory)
{
    CORV_PROC("GetFiles", "GetKVXFeedFiles");
    auto result = newList();
    const QString serverFolder = FileModule::realTimeServerFolder();
    if (!folderHolding(serverFolder, "*.lst").isEmpty())
        return result;
    const bool registerOnly = RequestCategory == QLatin1String(kRegisterOnlyRequest);
    auto& caption = FileModule::caption();
    if (!registerOnly)
        caption.show(QStringLiteral("Reading Corvane Trader Data Feed symbols"));

    KVXFeedLibrary& hub = *fileObjectServices().kvxFeed;
    const int32_t n = std::clamp<int32_t>(hub.KVXGETNUMTICKERS(), 0, kMaxHubTickers);
    QByteArray categoryBuffer(kHubBufferBytes, ' ');
    std::shared_ptr<FileObject> source;
    const rt::KeyedList<QString> columnNames;
    auto& d = FileModule::directoryGlobals();
    for (int32_t i = 1; i <= n; ++i) {
        QByteArray tickerBuffer(kHubBufferBytes, ' ');
        QByteArray descriptionBuffer(kHubBufferBytes, ' ');
        int32_t oldFrequency = 0;
        hub.KVXGETTICKER(i - 1, tickerBuffer, descriptionBuffer, oldFrequency, categoryBuffer);
        categoryBuffer = categoryBuffer.left(kHubBufferBytes);
        // A category name becomes a directory entry's text: one that could name a path is made safe.
        QString category = hubText(categoryBuffer);
        if (!category.isEmpty() && !FileSys::isSafeName(category))
            category = FileSys::safeName(category);
        const QString description = hubText(descriptionBuffer);
        const QString ticker = hubText(tickerBuffer);
        const int16_t cat = FileModule::DetermineCategory(category);
        if (ticker.isEmpty())
            continue;
        if (hubCategoryEntry(category) == 0) {
            if (!registerOnly)
                caption.show(QStringLiteral("Reading Corvane Trader Data Feed ") + category + QStringLiteral(" symbols"));
            d.DirPath.add(category);
            d.DirCategory.add(cat);
            d.DirFileType.add(FileTypes::kKVXFeed);
            if (RequestCategory.isEmpty())
                RequestCategory = category;
        }
        const int32_t pathindex = hubCategoryEntry(category);
        if (category != RequestCategory)
            continue;
        CurrentCategory current(cat);
        const double freq = QORTEX1::FrequencyNew_ConvertOldFrequency(oldFrequency);
        if (!source)
            source = std::make_shared<FileObject>();
        int16_t bits = 0;
        if (source->SetupKVXFeed(ticker, rt::ansi::decode(descriptionBuffer.left(kHubBufferBytes)), cat, freq, 0, bits,
                                 columnNames)) {
            result->add(rt::Variant::fromLong(InstType::zzz_getinfopackage(
                description, ticker, description, int16_t(pathindex), 0, freq, cat, false)));
        }
        caption.hide();
    }
    return result;
}

InstList GetUMDSFiles(const QString& pathname, int16_t pathindex, int16_t cat)
{
    CORV_PROC("GetFiles", "GetUMDSFiles");
    auto result = newList();
    if (pathname.toUpper() != QLatin1String("M3"))
        return result;
    appendServerSymbols(std::mem_fn(&data::ServerSymbolRequests::UMDS_SymbolsRequest), pathindex, 27.0, cat, *result);
    return result;
}

InstList GetOmegaFiles(const QString& pathname, int16_t pathindex, int16_t cat)
{
    CORV_PROC("GetFiles", "GetOmegaFiles");
    auto result = newList();
    const QString folder = withoutOneSeparator(pathname);
    QString master;
    err::ignoreErrors([&] { master = FileSys::findCaseInsensitive(folder + QStringLiteral("/master.omg")); });
    auto& g = FileModule::globals();
    if (master.isEmpty() || (!g.Omega16Enabled && !g.Omega32Enabled))
        return result;

    // A failing call of the TradeStation object disables it and keeps what was read so far.
    auto call = [&](auto&& f) {
        if (err::tryRun([&] {
                if (!g.omegaFileAccess)
                    err::raise(91);
                f(*g.omegaFileAccess);
            }))
            return true;
        g.Omega16Enabled = 0;
        ui::MsgBox(QStringLiteral("Error trying to access omega32.exe OLE object.  Error encountered was '") +
                       err::Err().Description + QLatin1Char('\''),
                   ui::vbOKOnly, QORTEX1::startupGlobals().MSGBOXTITLE);
        return false;
    };
    int32_t n = 0;
    if (!call([&](FileModule::TradeStationHeaders& ts) { n = ts.OpenHeaderFile(folder); }) || n <= 0)
        return result;
    n = std::min(n, kMaxOmegaHeaders);
    QStringList symbols, names;
    std::vector<int16_t> categories;
    bool open = false, high = false, low = false, close = false, volume = false, openInt = false;
    const bool read = call([&](FileModule::TradeStationHeaders& ts) {
        ts.ReadHeaders(folder, symbols, names, categories, open, high, low, close, volume, openInt);
    });
    if (!read)
        return result;
    const int32_t bits = openInt ? 253 : 125;
    // The lists hold rows 1..n after an unused row 0.
    for (int32_t index = 1; index <= n && index < symbols.size() && index < names.size(); ++index) {
        result->add(rt::Variant::fromLong(InstType::zzz_getinfopackage(
            QString(), symbols[index].trimmed(), names[index].trimmed(), pathindex, bits, 6.0, cat, false)));
    }
    call([](FileModule::TradeStationHeaders& ts) { ts.CloseHeaderFile(); });
    return result;
}

InstList GetOmega2000Files(const QString& pathname, int16_t pathindex, int16_t cat)
{
    CORV_PROC("GetFiles", "GetOmega2000Files");
    auto result = newList();
    const QString folder = withoutOneSeparator(pathname);
    const auto& g = FileModule::globals();
    if (!g.Omega2000Enabled || g.Omega2000Prog.toUpper() != (folder + QStringLiteral("/program")).toUpper())
        return result;
    const double freq = RealTime::settingsGlobals().RTOmegaRTFlag ? 27.0 : 6.0;
    appendServerSymbols(std::mem_fn(&data::ServerSymbolRequests::Omega2000_SymbolsRequest), pathindex, freq, cat,
                        *result);
    return result;
}

int16_t zzz_determine_OMEGA_Frequency(const QString&, const QString&, int32_t, float, double)
{
    CORV_PROC("GetFiles", "zzz_determine_OMEGA_Frequency");
    return 6;
}

} // namespace corv::GetFiles
