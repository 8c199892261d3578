// The set-up of server series: QuoteCom, eSignal, the M3 market data server and the
// TradeStation 2000i Global Server.
#include "data/FileObject.h"

#include "core/err/ProcFrame.h"
#include "core/helpers/Globals.h"
#include "core/ui/MessageBox.h"
#include "data/RealTimeTables.h"

#include <algorithm>

namespace corv {

namespace RealTime {

void RTRedimRTFileData()
{
    Tables& t = tables();
    t.rtfiledata.resize(size_t(t.RTFileUniqueIdCount) + 1);
    for (auto& row : t.rtfiledata)
        row.resize(size_t(std::max(t.RTMaxCols, 0)));
}

} // namespace RealTime

namespace {

const char* const kBidAskColumns[] = {
    "Ticks",          "Bid",          "Ask",
    "Bid Size",       "Ask Size",     "# Bid Trades",
    "# Ask Trades",   "Bid Trade Volume", "Ask Trade Volume",
    "Avg Bid Trade Volume", "Avg Ask Trade Volume",
};

// The bar length of a base code in days; false for a code without one.
bool barLength(int32_t base, double barsize, double& days)
{
    switch (base) {
    case 2: days = 365; return true;
    case 3: days = 91; return true;
    case 4: days = 30; return true;
    case 5: days = 7; return true;
    case 6: days = 1; return true;
    case 7: days = barsize / 24; return true;
    case 8: days = 1.0 / 48; return true;
    case 9: days = 1.0 / 72; return true;
    case 10: days = 1.0 / 96; return true;
    case 11: days = 1.0 / 144; return true;
    case 12: days = 1.0 / 288; return true;
    case 13: days = 1.0 / 720; return true;
    case 14: days = barsize / 1440; return true;
    case 15: days = 1.0 / 2880; return true;
    case 16: days = 1.0 / 4320; return true;
    case 17: days = 1.0 / 5760; return true;
    case 18: days = 1.0 / 8640; return true;
    case 19: days = 1.0 / 17280; return true;
    case 20: days = 1.0 / 43200; return true;
    case 21: days = barsize / 86400; return true;
    case 22: case 24: case 27: days = 0; return true;
    default: return false;
    }
}

// Finer than minute bars on the set-up's own server, with tick-by-tick data allowed.
bool bidAskRule(double frequency, int16_t server)
{
    const auto& q = QORTEX1::globals();
    return frequency > 14 && q.RealTimeServer == server && q.AllowTickbyTick;
}

} // namespace

void FileObject::serverIdentity(const QString& szSymbol, const QString& desc, int16_t cat, int16_t fileType,
                                double freq)
{
    Symbol = szSymbol;
    name = desc;
    Category = cat;
    FileName = Symbol;
    FileType = fileType;
    setFrequency(freq);
}

void FileObject::addPriceColumns(bool bidAsk)
{
    for (const char* c : {"Open", "High", "Low", "Close", "Volume"})
        data_->AddOutput(QString::fromLatin1(c));
    number_columns = 5;
    if (bidAsk) {
        for (const char* c : kBidAskColumns)
            data_->AddOutput(QString::fromLatin1(c));
        number_columns += 11;
    }
}

void FileObject::finishServerSetup(const char* unexpectedMessage)
{
    if (!barLength(frequencybase, frequencybarsize, timeincrement)) {
        timeincrement = 0;
        if (unexpectedMessage)
            ui::MsgBox(QString::fromLatin1(unexpectedMessage));
    }
    RealTime::Tables& t = RealTime::tables();
    RTfileuniqueid = ObjectModule::nextId(t.RTFileUniqueIdCount);
    t.RTMaxCols = std::max(t.RTMaxCols, number_columns);
    RealTime::RTRedimRTFileData();
}

bool FileObject::SetupRealTime(const QString& szSymbol, const QString& desc, int16_t cat, double freq,
                               bool afterhrsflag)
{
    CORV_PROC("FileObject", "SetupRealTime");
    serverIdentity(szSymbol, desc, cat, FileTypes::kQuoteCom, freq);
    AfterHoursFlag = afterhrsflag;
    setupCluster();
    addPriceColumns(bidAskRule(frequency, 2));
    finishServerSetup("Unexpected frequency in QuoteCom setup");
    if (bidAskRule(frequency, 2)) {
        auto& bidAsk = RealTime::tables().RTFileBidAskData;
        bidAsk.resize(size_t(RTfileuniqueid) + 1);
        for (size_t i = 1; i < bidAsk.size(); ++i)
            bidAsk[i].resize(size_t(number_columns - 5));
    }
    return true;
}

bool FileObject::SetupEsignal(const QString& szSymbol, const QString& desc, int16_t cat, double freq)
{
    CORV_PROC("FileObject", "SetupEsignal");
    serverIdentity(szSymbol, desc, cat, FileTypes::kEsignal, freq);
    setupCluster();
    addPriceColumns(bidAskRule(frequency, 7));
    finishServerSetup(nullptr);
    return true;
}

bool FileObject::SetupUMDS(const QString& szSymbol, const QString& desc, int16_t cat, double freq)
{
    CORV_PROC("FileObject", "SetupUMDS");
    serverIdentity(szSymbol, desc, cat, FileTypes::kUmds, freq);
    setupCluster();
    if (frequencybase == 27) {
        data_->AddOutput(QStringLiteral("Close"));
        data_->AddOutput(QStringLiteral("Volume"));
        number_columns = 2;
    } else {
        addPriceColumns(false);
    }
    finishServerSetup("Unexpected frequency in UMDS setup");
    return true;
}

bool FileObject::SetupOmega2000(const QString& szSymbol, const QString& desc, int16_t cat, const QString& szPath,
                                int16_t& columnbits, double freq)
{
    CORV_PROC("FileObject", "SetupOmega2000");
    Path = szPath;
    serverIdentity(szSymbol, desc, cat, FileTypes::kOmega2000, freq);
    setupCluster();
    zzz_processcolumnbits(columnbits);
    finishServerSetup("Unexpected frequency in Omega setup");
    return true;
}

} // namespace corv
