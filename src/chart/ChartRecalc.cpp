#include "chart/ChartRecalc.h"

#include "chart/ChartFrame.h"
#include "chart/GraphSeriesObject.h"
#include "core/AppContext.h"
#include "core/err/ErrorTitleStack.h"
#include "core/err/ProcFrame.h"
#include "core/helpers/Globals.h"
#include "core/helpers/Progress.h"
#include "data/FileObject.h"
#include "data/InstrumentObject.h"
#include "model/ColumnObject.h"
#include "model/DateColumnObject.h"
#include "model/Node.h"
#include "model/ObjectModule.h"
#include "model/datacluster.h"
#include "realtime/RealTime.h"

namespace corv {

QString dataSourceSymbol(const Node* source)
{
    if (const auto* inst = dynamic_cast<const InstrumentObject*>(source))
        return inst->Symbol;
    if (const auto* file = dynamic_cast<const FileObject*>(source))
        return file->Symbol;
    return {};
}

namespace ChartRecalc {

namespace {

constexpr int16_t kQuoteCom = 2;
constexpr int16_t kFeedHub = 6;
constexpr int16_t kESignal = 7;
constexpr int16_t kRetrainLastSettings = 3;
constexpr int16_t kOptimiseFromStart = 2;

void showCaption(const QString& text)
{
    chartFrame().showStatusCaption(text);
}

void hideCaption()
{
    chartFrame().hideStatusCaption();
}

bool historyServer(int16_t code) { return code == kQuoteCom || code == kESignal; }

bool anyRetrainFlag()
{
    const auto& q = QORTEX1::globals();
    return q.StockSplitRetrainFlag || q.TradePositionRetrainFlag || q.LessDataRetrainFlag || q.CheckSumRetrainFlag;
}

void clearRetrainFlags()
{
    auto& q = QORTEX1::globals();
    q.StockSplitRetrainFlag = q.TradePositionRetrainFlag = q.LessDataRetrainFlag = q.CheckSumRetrainFlag = false;
}

bool flagSet(int16_t v) { return v != 0; }

// Replaces the used flag of input i of the page by v, keyed by the unique name of the page's
// input column i, so that it stays at position i.
void replaceFlag(datacluster& page, int32_t i, bool v)
{
    auto& flags = page.InputUsedFlag;
    if (i < 1 || i > flags.count())
        return;
    const auto col = page.InputColumn(rt::Variant::fromLong(i));
    const QString key = col ? col->uniquename : QString();
    flags.remove(i);
    const int16_t value = v ? datacluster::kTrue : int16_t(0);
    if (i < flags.count())
        flags.add(value, key, i);
    else if (i > 1)
        flags.add(value, key, {}, i - 1);
    else
        flags.add(value, key);
}

// The unique names of the columns a series shows: open, high, low, main, then the extra columns.
QStringList seriesColumns(const GraphSeriesObject& s)
{
    QStringList names{s.OpenUniqueName, s.HighUniqueName, s.LowUniqueName, s.uniquename};
    for (int32_t k = 1; k <= s.ExtraColumnCount; ++k)
        names << s.GetExtraColUniqueName(k);
    return names;
}

// Step 7: the history servers are loaded and their "Cancel All" cleared; the feed hub is loaded.
void prepareServer(int16_t code)
{
    auto& services = fileObjectServices();
    const auto load = [&] {
        if (!QORTEX1::globals().RTLinkLoaded && services.RealTimeServer_Load)
            services.RealTimeServer_Load();
    };
    if (historyServer(code)) {
        load();
        services.rtServer->setMultipleFiles(false);
        services.rtServer->setCancelAll(false);
    } else if (code == kFeedHub) {
        load();
    }
}

int16_t refreshPage(const ChartRecalcView& chart, datacluster& dc, int32_t page, int32_t refreshid)
{
    dc.SetFirstDate(0);
    dc.SetLastDate(datacluster::kLastDate);
    return dc.Refresh(chart.uniqueid, page, refreshid, 0, 0, rt::Variant(), *chart.ActualfirstDateLoaded,
                      *chart.ActuallastDateLoaded, datacluster::kTrue);
}

// Step 12c: the shown page came out empty; widens the range where the loaded dates left it out.
// True when a retry is marked.
bool widenEmptyRange(const ChartRecalcView& chart, int32_t retryCount)
{
    const auto& files = *chart.Files;
    if (chart.datanumber < 1 || chart.datanumber > files.count() || !files.item(chart.datanumber))
        return false;
    const auto own = files.item(chart.datanumber)->cluster();
    const int32_t rows = own ? own->NumberRows() : 0;
    double& first = *chart.ActualfirstDateLoaded;
    double& last = *chart.ActuallastDateLoaded;
    bool retry = false;
    if (rows > 0) {
        const auto dates = own->IndexColumn();
        const float lastRow = float(dates->row(dates->NumberRows()));
        const float firstRow = float(dates->row(1));
        if (chart.FirstDateLoadedFlag && float(first) > lastRow) {
            first = 0;
            retry = true;
        }
        if (chart.LastDateLoadedFlag && float(last) < firstRow) {
            last = datacluster::kLastDate;
            retry = true;
        }
    } else if (retryCount == 0) {
        if (chart.FirstDateLoadedFlag)
            first = 0;
        if (chart.LastDateLoadedFlag)
            last = datacluster::kLastDate;
        retry = true;
    }
    return retry;
}

} // namespace

void AlignInputUsedFlags(const rt::KeyedList<std::shared_ptr<datacluster>>& DataClusters, const datacluster& data,
                         const rt::KeyedList<std::shared_ptr<GraphSeriesObject>>& series)
{
    const int32_t pages = DataClusters.count();
    if (pages < 1)
        return;
    const int32_t inputs = data.NumberInputs();
    // An input the pages disagree on is computed on every page.
    datacluster& first = *DataClusters.item(1);
    for (int32_t i = 1; i <= inputs && i <= first.InputUsedFlag.count(); ++i) {
        const bool used = flagSet(first.InputUsedFlag.item(i));
        bool differs = false;
        for (int32_t p = 2; p <= pages && !differs; ++p) {
            const auto& flags = DataClusters.item(p)->InputUsedFlag;
            differs = i <= flags.count() && flagSet(flags.item(i)) != used;
        }
        if (differs) {
            for (int32_t p = 1; p <= pages; ++p)
                replaceFlag(*DataClusters.item(p), i, true);
        }
    }
    // The columns of a series on the graph control are computed exactly while it is shown. A page
    // without the column's flag or column stays as it is.
    for (const auto& s : series) {
        if (s->pesubset < 0)
            continue;
        const bool visible = s->IsVisible() != 0;
        for (const QString& name : seriesColumns(*s)) {
            if (name.isEmpty())
                continue;
            for (int32_t p = 1; p <= pages; ++p) {
                datacluster& page = *DataClusters.item(p);
                const int16_t* flag = page.InputUsedFlag.find(name);
                if (!flag || flagSet(*flag) == visible)
                    continue;
                for (int32_t i = 1; i <= inputs && i <= page.NumberInputs(); ++i) {
                    const auto col = page.InputColumn(rt::Variant::fromLong(i));
                    if (col && col->uniquename == name)
                        replaceFlag(page, i, visible);
                }
            }
        }
    }
}

bool UpdateData(const ChartRecalcView& chart, bool ForceRetrainAllChartPagesFlag, const QString& recenteventtext,
                const QString& ticker, bool RecalcFlag)
{
    CORV_PROC("Graph_Window", "zzz_Graph_UpdateData");
    const auto& files = *chart.Files;
    const auto& clusters = *chart.DataClusters;
    if (files.isEmpty())
        return false;
    err::TitleScope title(QStringLiteral("GraphWin zzz_Graph_UpdateData"));
    showCaption(RecalcFlag ? QStringLiteral("Recalculating after late data ticks ...")
                           : QStringLiteral("Calculating ..."));
    *chart.ActualfirstDateLoaded = chart.FirstDateLoadedFlag ? chart.FirstDateLoaded : 0;
    *chart.ActuallastDateLoaded = chart.LastDateLoadedFlag ? chart.LastDateLoaded : datacluster::kLastDate;

    auto& q = QORTEX1::globals();
    auto& q2 = Qortex2::globals();
    q.refreshnumberchartpages = files.count();
    RealTime::RTOneConnectStatus() = 1;
    bool changed = false;
    int32_t retryCount = 0;
    bool frequencySnapshot = q2.FrequencyChangeRetrainFlag;
    const bool allPagesForRetrain = chart.keepAllPages || ForceRetrainAllChartPagesFlag;
    const auto shown = [&] { return chart.loadedAndShown && chart.loadedAndShown(); };
    const auto unloading = [&] { return chart.unloading && chart.unloading(); };
    const auto retrain = [&](bool ask, int16_t choice) {
        return chart.retrainRebacktest &&
               chart.retrainRebacktest({ask, allPagesForRetrain, recenteventtext, choice, true});
    };
    const auto matches = [&](const QString& symbol) { return ticker.isEmpty() || ticker == symbol; };

    bool again = true;
    while (again) {
        bool retry = false;
        int16_t answer = 0;
        clearRetrainFlags();
        const int32_t refreshid = ObjectModule::NewRefreshId();
        const int16_t server = q.RealTimeServer;
        prepareServer(server);

        if (!clusters.isEmpty() && chart.data)
            AlignInputUsedFlags(clusters, *chart.data, *chart.series);

        if (chart.keepAllPages) {
            if (historyServer(server))
                fileObjectServices().rtServer->setMultipleFiles(files.count() > 1 || chart.HasOtherInstrumentFiles);
            for (int32_t i = 1; i <= files.count(); ++i) {
                const QString symbol = dataSourceSymbol(files.item(i).get());
                q2.CurrentTicker = symbol;
                if (!matches(symbol))
                    continue;
                showCaption(QStringLiteral("Calculating ") + symbol + QStringLiteral(" ..."));
                if (i <= clusters.count())
                    answer = refreshPage(chart, *clusters.item(i), i, refreshid);
                QORTEX1::DoEventsLog(QStringLiteral("zzz_Graph_UpdateData"));
                if (unloading())
                    return false;
            }
        } else {
            const QString symbol = dataSourceSymbol(chart.file_pnt.get());
            q2.CurrentTicker = symbol;
            if (matches(symbol) && chart.data) {
                showCaption(QStringLiteral("Calculating ") + symbol + QStringLiteral(" ..."));
                answer = refreshPage(chart, *chart.data, chart.datanumber, refreshid);
            }
            if (unloading())
                return false;
        }
        if (historyServer(server))
            fileObjectServices().rtServer->setCancelAll(false);

        if (anyRetrainFlag()) {
            if (shown() && !retrain(true, kRetrainLastSettings))
                clearRetrainFlags();
        } else if (q2.FrequencyChangeRetrainFlag && frequencySnapshot) {
            const int16_t choice = q2.FrequencyChangeReoptimizeFlag ? kOptimiseFromStart : kRetrainLastSettings;
            if (shown() && !retrain(false, choice)) {
                q2.FrequencyChangeRetrainFlag = false;
                frequencySnapshot = false;
            }
        } else if (!chart.data || chart.data->NumberRows() == 0) {
            if (widenEmptyRange(chart, retryCount)) {
                retry = true;
                ++retryCount;
            }
        }

        if (answer != 0)
            changed = true;
        const bool repeat = shown() && (anyRetrainFlag() || q2.FrequencyChangeRetrainFlag);
        again = (retry && retryCount < 3) || repeat;
    }
    RealTime::RTOneConnectStatus() = 0;
    hideCaption();
    return changed;
}

} // namespace ChartRecalc

} // namespace corv
