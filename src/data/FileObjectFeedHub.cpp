// Feed hub series: the set-up of a series whose bars come from the feed hub, with the output
// columns taken from the hub's own table when the catalogue names none.
#include "data/FileObject.h"

#include "core/err/ProcFrame.h"
#include "core/helpers/Frequency.h"
#include "core/helpers/Globals.h"
#include "core/helpers/PriceNames.h"
#include "core/platform/Ansi.h"
#include "core/rt/DateTime.h"
#include "core/settings/DirectoryList.h"

namespace corv {

namespace {

constexpr int kHubLabelLength = 20;

float hubInterval(double freq)
{
    return QORTEX1::FrequencyNew_ConvertToKVXFeedBarInterval(freq);
}

// A label as the hub wrote it: blanks trimmed, then the NUL bytes that end it.
QString hubLabel(const QByteArray& buffer)
{
    QString label = rt::ansi::decode(buffer).trimmed();
    while (!label.isEmpty() && label.back() == QChar(0))
        label.chop(1);
    return label;
}

// The price labels in their usual spelling; any other label stays as it is.
QString normalisedLabel(const QString& label)
{
    const QString u = label.toUpper();
    if (QORTEX1::IsClose(u))
        return QStringLiteral("Close");
    if (QORTEX1::IsOpen(u))
        return QStringLiteral("Open");
    if (QORTEX1::IsHigh(u))
        return QStringLiteral("High");
    if (QORTEX1::IsLow(u))
        return QStringLiteral("Low");
    if (QORTEX1::IsVolume(u))
        return QStringLiteral("Volume");
    if (QORTEX1::IsOpenInterest(u))
        return QStringLiteral("OpenInt");
    return label;
}

} // namespace

bool FileObject::SetupKVXFeed(const QString& ticker, const QString& description, int16_t cat, double freq,
                              double startdate_, int16_t& columnbits, const rt::KeyedList<QString>& ColumnNames)
{
    CORV_PROC("FileObject", "SetupKVXFeed");
    Path = QStringLiteral("KVXFeed");
    FileName = ticker;
    Symbol = ticker;
    name = description;
    Category = cat;
    setFrequency(QORTEX1::FrequencyNew_ConvertOldFrequency(freq));

    const auto& q = QORTEX1::globals();
    if (frequency > 14 && q.RealTimeServer == 6 && q.AllowTickbyTick) {
        setupCluster();
        addPriceColumns(true);
    } else if (columnbits != 0) {
        setupCluster();
        zzz_processcolumnbits(columnbits);
    } else if (ColumnNames.count() > 0) {
        setupCluster();
        zzz_processcolumnnames(ColumnNames);
    } else if (!zz_Read_KVXFeed_File_Info(startdate_)) {
        return false;
    }
    FileType = FileTypes::kKVXFeed;
    finishServerSetup("Unexpected frequency in real time setup");
    return true;
}

bool FileObject::zz_Read_KVXFeed_File_Info(double startdate_)
{
    CORV_PROC("FileObject", "zz_Read_KVXFeed_File_Info");
    FileObjectServices& services = fileObjectServices();
    KVXFeedLibrary& hub = *services.kvxFeed;
    if (startdate_ == 0)
        startdate_ = rt::DateSerial(1990, 1, 1);
    auto ask = [&] {
        Usefreq = QORTEX1::FrequencyNew_GetFromKVXFeedBarInterval(
            hub.KVXREQUESTFREQ2(Symbol, hubInterval(frequency), -1, Usefreq == 0 ? -1.0f : hubInterval(Usefreq)));
    };
    ask();
    if (Usefreq == -1) {
        if (!QORTEX1::globals().RTLinkLoaded && services.RealTimeServer_Load)
            services.RealTimeServer_Load();
        QString columns = zzz_get_column_names(0);
        services.rtServer->RequestSymbol(Symbol, name, FileModule::GetCategoryText(Category, false, true), frequency,
                                         startdate_, columns);
        ask();
        if (Usefreq == -1)
            return false;
    }
    if (frequency < 0)
        return false;
    const int32_t columns = hub.KVXGETNUMCOLS2(Symbol, hubInterval(Usefreq)) - 1;
    if (columns < 1)
        return false;
    // At most one output per possible label column: a hub answer beyond any sane table is cut.
    constexpr int32_t kMaxHubColumns = 1000;
    QStringList labels;
    for (int32_t i = 1; i <= std::min(columns, kMaxHubColumns); ++i) {
        QByteArray buffer(kHubLabelLength, ' ');
        hub.KVXGETLABEL2(Symbol, hubInterval(Usefreq), i + 1, buffer);
        labels << normalisedLabel(hubLabel(buffer.left(kHubLabelLength)));
    }
    number_columns = int32_t(labels.size());
    setupCluster();
    for (const QString& label : labels)
        data_->AddOutput(label);
    return true;
}

} // namespace corv
