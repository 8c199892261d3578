// The chart's recalculation of its pages: which pages are refreshed and how, the input-used flags
// brought into line with the series, the real-time server's state around the refresh, the
// date-range fallback, the retrain repeat and the stop when the window unloads.

#include "ChartTestSupport.h"

#include "chart/ChartRecalc.h"
#include "chart/ChartFrame.h"
#include "core/helpers/Globals.h"
#include "data/FileObject.h"
#include "realtime/RealTime.h"

using namespace corv;
using namespace corv::test;

namespace {

// Prices that record every refresh ("tag page") and can act during it. The prices of every page
// have the same name, so the pages' inputs have the same unique names, as on a chart.
class RecordingPrices : public PriceNode {
public:
    RecordingPrices(const QString& tag, QStringList& log)
        : PriceNode(ObjType::kIndicator, "P", {"Close", "High", "Low", "Open"}), tag_(tag), log_(log)
    {
    }
    int16_t Refresh(int32_t g, int32_t page, int32_t id, int16_t c, const rt::Variant& a, double f, double l) override
    {
        // Each input reference asks; the node records the first question of a pass.
        if (id != lastLogged_) {
            lastLogged_ = id;
            log_ << QString("%1 %2").arg(tag_).arg(page);
            if (during)
                during();
        }
        return PriceNode::Refresh(g, page, id, c, a, f, l);
    }
    std::function<void()> during;

private:
    QString tag_;
    QStringList& log_;
    int32_t lastLogged_ = 0;
};

class ServerRecorder : public RTServer {
public:
    QStringList states;
    void record(const char* when) { states << QString("%1 %2 %3").arg(when).arg(MultipleFiles()).arg(CancelAll()); }
};

// The status-bar captions the recalculation shows, recorded ("(hidden)" when it hides them).
class CaptionFrame : public ChartFrame {
public:
    explicit CaptionFrame(QStringList& captions) : captions_(captions) {}
    void showStatusCaption(const QString& text) override { captions_ << text; }
    void hideStatusCaption() override { captions_ << "(hidden)"; }

private:
    QStringList& captions_;
};

class ChartRecalcTest : public ChartTest {
protected:
    ChartRecalcTest()
    {
        setChartFrame(std::make_shared<CaptionFrame>(captions));
        view.Files = &files;
        view.DataClusters = &chart.DataClusters;
        view.series = &chart.series;
        view.uniqueid = 77;
        view.ActualfirstDateLoaded = &actualFirst;
        view.ActuallastDateLoaded = &actualLast;
        view.loadedAndShown = [this] { return shown; };
        view.unloading = [this] { return unloading; };
        view.retrainRebacktest = [this](const RetrainRequest& r) {
            requests << QString("%1 %2 %3 %4 %5")
                            .arg(r.ask_user_flag)
                            .arg(r.all_chart_pages_flag)
                            .arg(r.event_text)
                            .arg(r.optimize_choice)
                            .arg(r.include_predictions_flag);
            return retrainAnswers.empty() ? false : takeFirst();
        };
    }

    bool takeFirst()
    {
        const bool a = retrainAnswers.front();
        retrainAnswers.erase(retrainAnswers.begin());
        return a;
    }

    // Adds a page on instrument `symbol` whose inputs are a fresh node's four prices over `rows`
    // days from day 40000; its data source holds `fileRows` of those dates (by default as many).
    std::shared_ptr<RecordingPrices> addInstrument(const QString& symbol, int rows = 20, int fileRows = -1)
    {
        if (fileRows < 0)
            fileRows = rows;
        auto node = std::make_shared<RecordingPrices>(symbol + "P", log);
        std::vector<std::vector<float>> cols(4, std::vector<float>(size_t(rows), 10.0f));
        node->fill(cols);
        auto page = addPage();
        pageInputs << inputs(page, node, 1, 4);
        auto file = std::make_shared<FileObject>();
        file->Symbol = symbol;
        auto own = file->cluster();
        own->Setup(0, 6.0, 0);
        own->setNumberRows(fileRows);
        for (int r = 0; r < fileRows; ++r)
            own->IndexColumn()->values()[size_t(r)] = 40000 + r;
        files.add(file);
        if (files.count() == 1) {
            view.datanumber = 1;
            view.file_pnt = file;
        }
        nodes.push_back(node);
        return node;
    }

    bool run(const QString& ticker = {}, bool recalc = false, bool force = false, const QString& event = "ev")
    {
        view.data = chart.data;
        return ChartRecalc::UpdateData(view, force, event, ticker, recalc);
    }

    // The used flags of every page, "1" used and "0" not, page after page ("1101 1101").
    QString flags() const
    {
        QStringList out;
        for (int32_t p = 1; p <= chart.DataClusters.count(); ++p) {
            QString s;
            const auto& f = chart.DataClusters.item(p)->InputUsedFlag;
            for (int32_t i = 1; i <= f.count(); ++i)
                s += f.item(i) != 0 ? "1" : "0";
            out << s;
        }
        return out.join(' ');
    }

    rt::KeyedList<std::shared_ptr<Node>> files;
    ChartRecalcView view;
    double actualFirst = -5, actualLast = -5;
    bool shown = true;
    bool unloading = false;
    std::vector<bool> retrainAnswers;
    QStringList log, captions, requests;
    QList<QStringList> pageInputs;
    std::vector<std::shared_ptr<RecordingPrices>> nodes;
};

} // namespace

TEST_F(ChartRecalcTest, ChartWithoutPagesDoesNothing)
{
    EXPECT_FALSE(run());
    EXPECT_TRUE(captions.isEmpty());
    EXPECT_EQ(actualFirst, -5);
}

TEST_F(ChartRecalcTest, CurrentPageOnlyUnlessTheChartKeepsAllPagesComputed)
{
    addInstrument("AAA");
    addInstrument("BBB");
    view.datanumber = 1;
    EXPECT_TRUE(run());
    EXPECT_EQ(log, QStringList({"AAAP 1"}));
    EXPECT_EQ(captions, QStringList({"Calculating ...", "Calculating AAA ...", "(hidden)"}));
    EXPECT_EQ(Qortex2::globals().CurrentTicker, "AAA");
    EXPECT_EQ(QORTEX1::globals().refreshnumberchartpages, 2);
    EXPECT_EQ(actualFirst, 0);
    EXPECT_EQ(actualLast, datacluster::kLastDate);

    // Kept computed (an alert, say): every page in page order, each under its own page number.
    log.clear();
    captions.clear();
    view.keepAllPages = true;
    EXPECT_TRUE(run({}, true));
    EXPECT_EQ(log, QStringList({"AAAP 1", "BBBP 2"}));
    EXPECT_EQ(captions, QStringList({"Recalculating after late data ticks ...", "Calculating AAA ...",
                                     "Calculating BBB ...", "(hidden)"}));
    EXPECT_EQ(Qortex2::globals().CurrentTicker, "BBB");
    EXPECT_EQ(chart.DataClusters.item(2)->NumberRows(), 20);
}

TEST_F(ChartRecalcTest, TickerLimitsThePagesRefreshed)
{
    addInstrument("AAA");
    addInstrument("BBB");
    EXPECT_FALSE(run("BBB"));
    EXPECT_TRUE(log.isEmpty());
    EXPECT_EQ(Qortex2::globals().CurrentTicker, "AAA");

    view.keepAllPages = true;
    EXPECT_TRUE(run("BBB"));
    EXPECT_EQ(log, QStringList({"BBBP 2"}));
    log.clear();
    EXPECT_FALSE(run("bbb"));  // symbols match exactly
    EXPECT_TRUE(log.isEmpty());
}

TEST_F(ChartRecalcTest, EmptyDateRangeIsWidened)
{
    // The page comes out empty; its data source holds days 40000 to 40019 or nothing.
    struct Row {
        const char* name;
        int fileRows;
        bool firstFlag, lastFlag;
        double first, last;
        int cycles;
        double actualFirst, actualLast;
    };
    const double end = datacluster::kLastDate;
    const Row rows[] = {
        {"first date after the last bar", 20, true, false, 40019.01, 0, 2, 0, end},
        {"first date on the last bar in single precision", 20, true, false, 40019.001, 0, 1, 40019.001, end},
        {"last date before the first bar", 20, false, true, 0, 39999.99, 2, 0, end},
        {"both ends, one retry", 20, true, true, 50000, 30000, 2, 0, end},
        {"range inside the data", 20, true, true, 40005.5, 40005.7, 1, 40005.5, 40005.7},
        {"data source without rows", 0, true, true, 40005.5, 40005.7, 2, 0, end},
        {"data source without rows, no limits", 0, false, false, 0, 0, 2, 0, end},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        clearChart();
        files.clear();
        log.clear();
        addInstrument("AAA", 0, row.fileRows);
        view.FirstDateLoadedFlag = row.firstFlag;
        view.FirstDateLoaded = row.first;
        view.LastDateLoadedFlag = row.lastFlag;
        view.LastDateLoaded = row.last;
        run();
        EXPECT_EQ(log.size(), row.cycles);
        EXPECT_EQ(actualFirst, row.actualFirst);
        EXPECT_EQ(actualLast, row.actualLast);
    }
}

TEST_F(ChartRecalcTest, InputUsedFlagsFollowTheSeries)
{
    addInstrument("AAA");
    addInstrument("BBB");
    // Page 2 leaves inputs 3 and 4 out; the pages disagree on them.
    auto& f2 = chart.DataClusters.item(2)->InputUsedFlag;
    f2.item(3) = 0;
    f2.item(4) = 0;
    run();
    EXPECT_EQ(flags(), "1111 1111");

    // A hidden series on the control has its columns left out on every page, whatever the pages
    // said; a series without subsets is left alone.
    auto hidden = addSeries(1, 4, 0xFF, {"High"}, {pageInputs[0][1]});
    hidden->pesubset = 0;
    hidden->setIsVisible(0);
    auto unplaced = addSeries(1, 4, 0xFF, {"Low"}, {pageInputs[0][2]});
    unplaced->pesubset = -1;
    unplaced->setIsVisible(0);
    chart.DataClusters.item(1)->InputUsedFlag.item(2) = -1;
    chart.DataClusters.item(2)->InputUsedFlag.item(3) = -1;
    run();
    EXPECT_EQ(flags(), "1011 1011");

    // Shown again: used on every page, at the same positions and under the columns' names.
    hidden->setIsVisible(-1);
    run();
    EXPECT_EQ(flags().left(4), "1111");
    const auto& f1 = chart.DataClusters.item(1)->InputUsedFlag;
    for (int32_t i = 1; i <= 4; ++i)
        EXPECT_EQ(f1.keyAt(i), pageInputs[0][i - 1]);
}

TEST_F(ChartRecalcTest, HistoryServerStateAroundTheRefresh)
{
    auto server = std::make_shared<ServerRecorder>();
    fileObjectServices().rtServer = server;
    int loads = 0;
    fileObjectServices().RealTimeServer_Load = [&] { ++loads; };
    QORTEX1::globals().RealTimeServer = 2;
    for (const char* s : {"AAA", "BBB", "CCC"})
        addInstrument(s)->during = [&] { server->record("during"); };
    server->setCancelAll(true);
    view.keepAllPages = true;
    run();
    EXPECT_EQ(server->states, QStringList({"during 1 0", "during 1 0", "during 1 0"}));
    EXPECT_FALSE(server->CancelAll());
    EXPECT_EQ(loads, 1);
    EXPECT_EQ(RealTime::RTOneConnectStatus(), 0);

    // One page and no other instruments: one series of history at a time.
    server->states.clear();
    QORTEX1::globals().RTLinkLoaded = true;
    files.remove(3), files.remove(2);
    chart.DataClusters.remove(3), chart.DataClusters.remove(2);
    run();
    EXPECT_EQ(server->states, QStringList({"during 0 0"}));
    EXPECT_EQ(loads, 1);
}

TEST_F(ChartRecalcTest, UnloadingWindowStopsAfterThePageBeingComputed)
{
    for (const char* s : {"A", "B", "C", "D", "E"})
        addInstrument(s);
    nodes[1]->during = [&] {
        unloading = true;
        EXPECT_EQ(RealTime::RTOneConnectStatus(), 1);
    };
    view.keepAllPages = true;
    EXPECT_FALSE(run());
    EXPECT_EQ(log, QStringList({"AP 1", "BP 2"}));
}

TEST_F(ChartRecalcTest, RetrainRepeatsTheRecalculation)
{
    auto node = addInstrument("AAA");
    node->during = [] { QORTEX1::globals().CheckSumRetrainFlag = true; };
    retrainAnswers = {true, false};
    EXPECT_TRUE(run({}, false, true, "New data"));
    EXPECT_EQ(log.size(), 2);
    EXPECT_EQ(requests, QStringList({"1 1 New data 3 1", "1 1 New data 3 1"}));
    EXPECT_FALSE(QORTEX1::globals().CheckSumRetrainFlag);

    // A window not shown is not asked; its flags stay for the next recalculation.
    log.clear();
    requests.clear();
    shown = false;
    run();
    EXPECT_EQ(log.size(), 1);
    EXPECT_TRUE(requests.isEmpty());
    EXPECT_TRUE(QORTEX1::globals().CheckSumRetrainFlag);
}

TEST_F(ChartRecalcTest, FrequencyChangeAsksForRetrainingWithoutAsking)
{
    addInstrument("AAA");
    auto& q2 = Qortex2::globals();
    struct Row {
        const char* name;
        bool reoptimise;
        std::vector<bool> answers;
        int cycles;
        QStringList requests;
    };
    const Row rows[] = {
        {"retrain declined", false, {false}, 1, {"0 0 ev 3 1"}},
        {"re-optimised once", true, {true, false}, 2, {"0 0 ev 2 1", "0 0 ev 2 1"}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        log.clear();
        requests.clear();
        q2.FrequencyChangeRetrainFlag = true;
        q2.FrequencyChangeReoptimizeFlag = row.reoptimise;
        retrainAnswers = row.answers;
        run();
        EXPECT_EQ(log.size(), row.cycles);
        EXPECT_EQ(requests, row.requests);
        EXPECT_FALSE(q2.FrequencyChangeRetrainFlag);
    }
}
