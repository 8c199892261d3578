// Modifying chart content: the tool each selected item reopens and the objects it is handed per
// chart page, the finish after a finished run (common and trading strategy), the price data
// series' dialog and message, and the chart wizard on the chart's instruments.

#include "ChartDocumentSupport.h"
#include "ChartWindowTestSupport.h"

#include "chart/GraphSeriesObject.h"
#include "core/helpers/Progress.h"
#include "core/ui/Cursor.h"

namespace corv::test {
namespace {

// A chart page's merged instrument with its symbol and outputs.
class InstrumentBase : public TestInstrument {
public:
    InstrumentBase(const QString& symbol, const QStringList& outputs)
        : TestInstrument(symbol, symbol), dc(std::make_shared<datacluster>())
    {
        Object_Type = ObjType::kMergedInstrument;
        dc->Setup(0, 6.0, 0);
        for (const QString& o : outputs)
            dc->AddOutput(o);
    }
    std::shared_ptr<datacluster> cluster() const override { return dc; }
    std::shared_ptr<datacluster> dc;
};
using PageInstrument = Walking<Fed<InstrumentBase>>;

class PageStrategy : public Walking<Fed<TradeObject>> {
public:
    PageStrategy(const QString& n, int outputs) { Setup(n, outputs); }
};

// The document with the tools' runs recorded: what each run was handed and what the chart
// flags were while it ran.
class ModifyDocument : public RecordingDocument {
public:
    void zzz_Graph_Update(bool a, bool b, bool c, bool d, const QString& text) override
    {
        futureAtRefresh = GDCUseFuturePrediction;
        steps << QString("zzz_Graph_Update %1 %2 %3 %4 \"%5\"")
                     .arg(a ? -1 : 0)
                     .arg(b ? -1 : 0)
                     .arg(c ? -1 : 0)
                     .arg(d ? -1 : 0)
                     .arg(text);
    }
    bool runModifyWizard(ModifyWizardRun& run) override
    {
        QStringList names;
        for (const auto& n : run.Result)
            names << QString::number(n->uniqueid);
        steps << QString("%1 \"%2\" pages 0-%3 result [%4] result4 \"%5\" options %6 future %7")
                     .arg(QLatin1String(run.tool->form), QLatin1String(run.tool->caption))
                     .arg(run.tool->lastPanel)
                     .arg(names.join(' '), run.result4)
                     .arg(run.OPTIONBUTTONFLAG)
                     .arg(GDCUseFuturePrediction);
        pointerDuringRun = ui::mousePointer();
        ui::setMousePointer(0); // the wizard frame shows the normal pointer
        if (onWizard)
            onWizard(run);
        return finish;
    }
    void runModifyDataDialog(const std::shared_ptr<Node>& merged) override
    {
        steps << "ModifyData " + merged->name;
    }
    bool runChartWizard(ChartWizardRun& run) override
    {
        steps << QString("WizChart %1 frequency %2 load all %3")
                     .arg(run.Result.count())
                     .arg(run.result2)
                     .arg(LoadAllChartPagesFlag);
        for (int32_t i = 1; i <= run.Result.count(); ++i)
            symbols << run.Result.keyAt(i) + "=" + run.Result.item(i)->name;
        ui::setMousePointer(0);
        run.chosen = chosen;
        return finish;
    }

    bool finish = true;
    std::function<void(ModifyWizardRun&)> onWizard;
    std::vector<ChartPageEntry> chosen;
    QStringList symbols;
    int pointerDuringRun = -99;
    int16_t futureAtRefresh = -1;
};

class ModifyTest : public ::testing::Test {
protected:
    ModifyTest() : boxes(ui::ScriptedMessageBox::install())
    {
        setUpDocument();
        ui::setMousePointer(0);
    }
    void setUpDocument()
    {
        doc.frequency = 6.0;
        doc.uniqueid = 77;
        doc.GraphName = "Chart";
        doc.pesgraph1 = &fake;
    }
    // A new document in place of the one of the test's last case.
    void freshDocument()
    {
        doc.~ModifyDocument();
        new (&doc) ModifyDocument();
        setUpDocument();
        files.clear();
    }

    ScopedAppContext ctx{ScopedAppContext::KeepFolders};
    std::shared_ptr<ui::ScriptedMessageBox> boxes;
    FakeGraphControl fake{QSize(800, 500)};
    ModifyDocument doc;
    std::vector<std::shared_ptr<PageInstrument>> files;

    // Pages on merged instruments of the symbols, set up as a new chart.
    void newChart(const QStringList& symbols, int rows = 5)
    {
        const QStringList outputs{"Open", "High", "Low", "Close", "Volume"};
        std::vector<std::shared_ptr<Node>> nodes;
        for (const QString& s : symbols) {
            auto f = std::make_shared<PageInstrument>(s, outputs);
            f->fill(std::vector<std::vector<float>>(size_t(outputs.size()), std::vector<float>(size_t(rows), 10.0f)));
            files.push_back(f);
            nodes.push_back(f);
        }
        doc.SetupPages(nodes);
        doc.datanumber = 1;
        doc.ChangesMade = false;
        doc.steps.clear();
    }
    // One node per page, charted with outputs `outs` (page p's series input fed by page p's node).
    template <class N>
    GraphSeriesObject& chart(const std::vector<std::shared_ptr<N>>& nodes, std::vector<int> outs = {1})
    {
        SeriesOutputs o;
        for (const auto& n : nodes) {
            std::vector<std::shared_ptr<OutputObject>> e;
            for (int k : outs)
                e.push_back(refTo(n, k, 0, 0));
            o.push_back(e);
        }
        ChartAddArgs a;
        a.SkipAutoSave = true;
        doc.Add(o, a);
        doc.ChangesMade = false;
        doc.steps.clear();
        return *doc.series.item(doc.series.count());
    }
    std::vector<std::shared_ptr<TestNode>> perPage(int16_t type, const QString& name, int outputs = 1)
    {
        std::vector<std::shared_ptr<TestNode>> out;
        QStringList names;
        for (int k = 1; k <= outputs; ++k)
            names << QString("Out%1").arg(k);
        for (int p = 1; p <= doc.DataClusters.count(); ++p)
            out.push_back(makeNode<TestNode>(type, name, names));
        return out;
    }
    std::vector<std::shared_ptr<PageStrategy>> strategies(int outputs)
    {
        std::vector<std::shared_ptr<PageStrategy>> out;
        for (int p = 1; p <= doc.DataClusters.count(); ++p)
            out.push_back(std::make_shared<PageStrategy>("Trend", outputs));
        return out;
    }
    void select(GraphSeriesObject& s)
    {
        doc.GraphSelections.clear();
        doc.GraphSelections.add(doc.series.item(doc.series.findIndex(s.uniquename)), s.uniquename);
    }
    template <class N>
    static QString ids(const std::vector<std::shared_ptr<N>>& nodes)
    {
        QStringList out;
        for (const auto& n : nodes)
            out << QString::number(n->uniqueid);
        return out.join(' ');
    }
};

// ---- Which tool, on which objects --------------------------------------------------------

TEST_F(ModifyTest, EachTypeOpensItsWizardOnItsObjectsAndFinishesWithItsText)
{
    struct Row {
        const char* name;
        int16_t type;
        int16_t listBoth;
        QString run;  // the run as recorded, with %1 for the page objects
        QString text; // the refresh's recent-event text
    };
    const Row rows[] = {
        {"indicator", ObjType::kIndicator, 0,
         "WizInd \"Indicator Wizard\" pages 0-3 result [%1] result4 \"\" options 1 future 1",
         "modifying the selected indicator"},
        {"indicator, both prediction series listed", ObjType::kIndicator, -1,
         "WizInd \"Indicator Wizard\" pages 0-3 result [%1] result4 \"\" options 1 future 2",
         "modifying the selected indicator"},
        {"prediction", ObjType::kPrediction, 0,
         "WizPred \"Prediction Wizard\" pages 0-5 result [%1] result4 \"Item Out1\" options 1 future 0",
         "modifying the selected prediction"},
        {"alert (the indicator's text)", ObjType::kAlert, 0,
         "WizAlert \"Alert Wizard\" pages 0-1 result [%1] result4 \"\" options 0 future 0",
         "modifying the selected indicator"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        freshDocument();
        newChart({"AAA", "BBB"});
        QORTEX1::globals().ListBothPredictionSeries = row.listBoth;
        const auto nodes = perPage(row.type, "Item");
        select(chart(nodes));
        doc.EditModify(false);
        EXPECT_EQ(doc.steps, (QStringList{row.run.arg(ids(nodes)), "AutoSave",
                                          "zzz_Graph_Update -1 0 0 -1 \"" + row.text + "\"", "menu_update"}));
        EXPECT_TRUE(doc.ChangesMade);
        EXPECT_EQ(doc.GDCUseFuturePrediction, 0);
        // The flag lasts until the modification's refresh is over.
        EXPECT_EQ(doc.futureAtRefresh, row.type == ObjType::kIndicator ? (row.listBoth ? 2 : 1) : 0);
        EXPECT_EQ(doc.pointerDuringRun, ui::vbHourglass);
        EXPECT_EQ(ui::mousePointer(), 0) << "the pointer is given back";
    }
}

TEST_F(ModifyTest, AnIndicatorIsFoundByInputPositionOnEveryPageTheOthersByUniqueName)
{
    newChart({"AAA", "BBB"});
    const auto ind = perPage(ObjType::kIndicator, "RSI");
    auto& indSeries = chart(ind);
    const auto pred = perPage(ObjType::kPrediction, "Net");
    auto& predSeries = chart(pred);
    // Page 2 takes an extra input in front: its inputs stand one place later.
    auto decoy = makeNode<TestNode>(ObjType::kIndicator, "Decoy", QStringList{"Value"});
    doc.DataClusters.item(2)->AddInput(refTo(decoy, 1, 0, 0), "Decoy", 0, 1);
    doc.finish = false;

    select(indSeries);
    doc.EditModify(false);
    // Page 2's input at the indicator's page-1 position is the one before it: the prediction's
    // predecessor, the indicator of page 2 moved on to the next position.
    const int16_t at = doc.data->GetInputPosition(indSeries.uniquename);
    const auto onPage2 = doc.DataClusters.item(2)->InputSource(rt::Variant::fromLong(at))->Source;
    ASSERT_NE(onPage2, ind[1]);
    EXPECT_TRUE(doc.steps.first().contains(QString("result [%1 %2]").arg(ind[0]->uniqueid).arg(onPage2->uniqueid)))
        << doc.steps.first().toStdString();

    doc.steps.clear();
    select(predSeries);
    doc.EditModify(false);
    EXPECT_TRUE(doc.steps.first().contains("result [" + ids(pred) + "]")) << doc.steps.first().toStdString();
}

TEST_F(ModifyTest, NothingOpensWithoutExactlyOneSeriesOfAToolsType)
{
    newChart({"AAA"});
    auto& a = chart(perPage(ObjType::kIndicator, "A"));
    auto& b = chart(perPage(ObjType::kIndicator, "B"));
    auto& synthetic = chart(perPage(ObjType::kSyntheticInstrument, "[AAA+BBB]"));
    auto& other = chart(perPage(ObjType::kDataFile, "File"));

    doc.EditModify(false); // nothing selected
    doc.GraphSelections.add(doc.series.item(doc.series.findIndex(a.uniquename)), a.uniquename);
    doc.GraphSelections.add(doc.series.item(doc.series.findIndex(b.uniquename)), b.uniquename);
    doc.EditModify(false); // two selected
    select(synthetic);
    doc.EditModify(false);
    select(other);
    doc.EditModify(false);
    EXPECT_TRUE(doc.steps.isEmpty()) << doc.steps.join('|').toStdString();
    EXPECT_FALSE(doc.ChangesMade);
    EXPECT_TRUE(boxes->calls.empty());
}

TEST_F(ModifyTest, ACancelledWizardChangesNothing)
{
    for (int16_t type : {ObjType::kIndicator, ObjType::kPrediction, ObjType::kTradingStrategy, ObjType::kAlert}) {
        SCOPED_TRACE(type);
        freshDocument();
        newChart({"AAA", "BBB"});
        RecordingAlertForm form;
        Qortex2::globals().Alertform = &form;
        QORTEX1::globals().AlertFormLoaded = true;
        GraphSeriesObject* s = nullptr;
        if (type == ObjType::kTradingStrategy)
            s = &chart(strategies(22));
        else
            s = &chart(perPage(type, "Item"));
        select(*s);
        form.calls.clear();
        const QString name = s->name;
        const auto catalogue = doc.GDCNames;
        doc.finish = false;
        doc.onWizard = [](ChartDocument::ModifyWizardRun& run) { run.Result.front()->name = "Renamed"; };
        doc.EditModify(false);
        EXPECT_EQ(doc.steps.size(), 1) << doc.steps.join('|').toStdString();
        EXPECT_FALSE(doc.ChangesMade);
        EXPECT_EQ(doc.GDCUseFuturePrediction, 0);
        EXPECT_EQ(s->name, name) << "no name refresh";
        EXPECT_EQ(doc.GDCNames, catalogue);
        EXPECT_TRUE(form.calls.isEmpty());
        EXPECT_EQ(ui::mousePointer(), 0);
        Qortex2::globals().Alertform = nullptr;
    }
}

TEST_F(ModifyTest, AFinishedWizardCarriesTheItemsNewNameIntoTheSeriesAndTheCatalogue)
{
    newChart({"AAA", "BBB"});
    const auto ind = perPage(ObjType::kIndicator, "RSI");
    auto& s = chart(ind);
    ASSERT_TRUE(doc.GDCNames.end() != std::find(doc.GDCNames.begin(), doc.GDCNames.end(), s.name));
    select(s);
    doc.onWizard = [](ChartDocument::ModifyWizardRun& run) {
        for (const auto& n : run.Result)
            n->name = "Stochastic";
    };
    doc.EditModify(false);
    EXPECT_EQ(s.name, "Stochastic Out1");
    EXPECT_NE(std::find(doc.GDCNames.begin(), doc.GDCNames.end(), "Stochastic Out1"), doc.GDCNames.end());
    EXPECT_EQ(std::find(doc.GDCNames.begin(), doc.GDCNames.end(), "RSI Out1"), doc.GDCNames.end());
}

TEST_F(ModifyTest, AModifiedAlertsRowsLeaveTheLoadedAlertsAndOrdersWindow)
{
    for (bool loaded : {true, false}) {
        SCOPED_TRACE(loaded);
        freshDocument();
        newChart({"AAA", "BBB"});
        RecordingAlertForm form;
        Qortex2::globals().Alertform = &form;
        QORTEX1::globals().AlertFormLoaded = loaded;
        const auto alerts = perPage(ObjType::kAlert, "Alert");
        select(chart(alerts));
        doc.EditModify(false);
        if (loaded)
            EXPECT_EQ(form.calls, (QStringList{QString("Remove_Alerts 0 '' 77 %1").arg(alerts[0]->uniqueid),
                                               QString("Remove_Alerts 0 '' 77 %1").arg(alerts[1]->uniqueid)}));
        else
            EXPECT_TRUE(form.calls.isEmpty());
        Qortex2::globals().Alertform = nullptr;
    }
}

// ---- Trading strategies --------------------------------------------------------------------

TEST_F(ModifyTest, AStrategyRunsItsWizardWithItsNameAndFinishesAsAStrategy)
{
    newChart({"AAA", "BBB"});
    const auto st = strategies(22);
    auto& s = chart(st, {1});
    select(s);
    doc.EditModify(false);
    ASSERT_EQ(doc.steps.size(), 4);
    EXPECT_EQ(doc.steps[0], QString("wiztrd2 \"Trading Strategy Wizard\" pages 0-4 result [%1] result4 \"Trend Trend\" "
                                    "options 1 future 0")
                                .arg(ids(st)));
    EXPECT_EQ(doc.steps.mid(1), (QStringList{"AutoSave",
                                             "zzz_Graph_Update -1 0 0 -1 \"modifying the selected trading strategy\"",
                                             "menu_update"}));
    EXPECT_TRUE(doc.ChangesMade);
}

TEST_F(ModifyTest, AStrategyWithANewNumberOfOutputsGetsItsExtraColumnsBeforeTheRefresh)
{
    newChart({"AAA", "BBB"});
    const auto st = strategies(14);
    std::vector<int> all;
    for (int k = 1; k <= 14; ++k)
        all.push_back(k);
    auto& s = chart(st, all);
    ASSERT_EQ(s.dataclustercount(), 14);
    select(s);
    doc.onWizard = [&](ChartDocument::ModifyWizardRun&) {
        for (const auto& t : st)
            t->zzz_SetupLimitStopOutputs();
    };
    doc.EditModify(false);
    EXPECT_EQ(s.dataclustercount(), 22);
    EXPECT_EQ(doc.DataClusters.item(2)->NumberInputs(), doc.data->NumberInputs());

    // The same number again adds nothing.
    const int16_t inputs = doc.data->NumberInputs();
    doc.onWizard = nullptr;
    doc.EditModify(false);
    EXPECT_EQ(doc.data->NumberInputs(), inputs);
}

TEST_F(ModifyTest, ADroppedDependencyCountLowersEveryPagesStrategysCircularCount)
{
    // Catalogue references that count against the strategy (dependency flag -1) are let go of
    // by the catalogue upkeep: the count drops by their number on page 1.
    for (bool pinned : {true, false}) {
        SCOPED_TRACE(pinned);
        freshDocument();
        newChart({"AAA", "BBB", "CCC"});
        const auto st = strategies(22);
        auto& s = chart(st, {1});
        for (const auto& t : st)
            t->DependencyCountWithCircular = 5;
        select(s);
        int32_t before = 0;
        doc.onWizard = [&](ChartDocument::ModifyWizardRun&) {
            if (pinned) {
                // The strategy's catalogue entries hold counted references on every page.
                for (int16_t e = 1; e <= doc.GDCCount; ++e) {
                    if (doc.GDCSourceIds[1][size_t(e)] != st[0]->uniqueid)
                        continue;
                    auto& pages = doc.GDCOutObjs[size_t(e - 1)];
                    for (size_t p = 0; p < pages.size(); ++p) {
                        pages[p].isGroup = false;
                        pages[p].group.clear();
                        pages[p].ref = refTo(st[p], 1, 0, -1);
                    }
                }
            }
            before = st[0]->Dependency_Count;
        };
        doc.EditModify(false);
        const int32_t d = before - st[0]->Dependency_Count;
        if (pinned) {
            ASSERT_GT(d, 0);
        } else {
            ASSERT_EQ(d, 0);
        }
        for (const auto& t : st)
            EXPECT_EQ(t->DependencyCountWithCircular, 5 - d);
    }
}

TEST_F(ModifyTest, AModifiedStrategysOrderRowsGoAndItsWindowAndSoundDatesStartAgain)
{
    for (bool loaded : {true, false}) {
        SCOPED_TRACE(loaded);
        freshDocument();
        newChart({"AAA", "BBB"});
        RecordingAlertForm form;
        Qortex2::globals().Alertform = &form;
        QORTEX1::globals().AlertFormLoaded = loaded;
        const auto st = strategies(22);
        for (const auto& t : st)
            t->LastWindowDate = t->LastSoundDate = 45000.5;
        select(chart(st, {1}));
        form.calls.clear(); // the strategies' entries in the Active Trading list
        doc.EditModify(false);
        for (const auto& t : st) {
            EXPECT_EQ(t->LastWindowDate, loaded ? 0 : 45000.5);
            EXPECT_EQ(t->LastSoundDate, loaded ? 0 : 45000.5);
        }
        if (loaded)
            EXPECT_EQ(form.calls, (QStringList{QString("Remove_Orders 77 %1").arg(st[0]->uniqueid),
                                               QString("Remove_Orders 77 %1").arg(st[1]->uniqueid)}));
        else
            EXPECT_TRUE(form.calls.isEmpty());
        Qortex2::globals().Alertform = nullptr;
    }
}

// ---- Price data series ---------------------------------------------------------------------

TEST_F(ModifyTest, APriceSeriesOpensModifyDataOnTheShownPagesInstrument)
{
    newChart({"AAA", "BBB"});
    doc.datanumber = 2;
    doc.data = doc.DataClusters.item(2);
    select(*doc.series.item(1));
    doc.EditModify(false);
    EXPECT_EQ(doc.steps, QStringList{"ModifyData BBB"});
    EXPECT_FALSE(doc.ChangesMade) << "the dialog itself saves and refreshes";
    EXPECT_EQ(ui::mousePointer(), 0);
}

TEST_F(ModifyTest, APriceSeriesWithoutDataShowsTheMessageAndOpensNothing)
{
    newChart({"AAA"});
    files[0]->dc->setOutputColumns(std::make_shared<ColumnList>());
    ASSERT_EQ(files[0]->dc->numberoutputs(), 0);
    select(*doc.series.item(1));
    doc.EditModify(false);
    EXPECT_TRUE(doc.steps.isEmpty());
    ASSERT_EQ(boxes->calls.size(), 1u);
    EXPECT_EQ(boxes->calls.front().prompt.toUtf8(),
              QByteArray("No data is available for the selected data stream.  There must be data available to "
                         "modify the data."));
    EXPECT_EQ(boxes->calls.front().buttons, ui::vbInformation);
    EXPECT_TRUE(boxes->calls.front().title.isEmpty()) << "no title of its own";
    EXPECT_EQ(ui::mousePointer(), ui::vbHourglass) << "the pointer is left to the calling command";
}

// ---- The chart wizard ----------------------------------------------------------------------

TEST_F(ModifyTest, TheChartWizardGetsTheChartsInstrumentsOnceEachBySymbol)
{
    newChart({"AAA", "BBB", "AAA", "CCC"});
    doc.finish = false;
    doc.EditModify(true);
    EXPECT_EQ(doc.steps, QStringList{"WizChart 3 frequency 6 load all 0"});
    EXPECT_EQ(doc.symbols, (QStringList{"AAA=AAA", "BBB=BBB", "CCC=CCC"}));
    // The first of the two AAA pages is the one handed on.
    EXPECT_EQ(doc.DataClusters.count(), 4);
    EXPECT_FALSE(doc.ChangesMade);
    EXPECT_FALSE(doc.LoadAllChartPagesFlag);
    EXPECT_EQ(ui::mousePointer(), 0);
}

TEST_F(ModifyTest, ServersThatServeHistoryLoadEveryPageWhileTheChartWizardRuns)
{
    for (int16_t server : {0, 2, 4, 5, 6, 7}) {
        SCOPED_TRACE(server);
        doc.steps.clear();
        if (doc.DataClusters.count() == 0)
            newChart({"AAA"});
        QORTEX1::globals().RealTimeServer = server;
        doc.finish = false;
        doc.EditModify(true);
        const bool all = server == 2 || server == 6 || server == 7;
        EXPECT_EQ(doc.steps, QStringList{QString("WizChart 1 frequency 6 load all %1").arg(all)});
        EXPECT_FALSE(doc.LoadAllChartPagesFlag);
    }
}

TEST_F(ModifyTest, AFinishedChartWizardMakesTheChosenInstrumentsThePages)
{
    newChart({"AAA", "BBB", "CCC"});
    doc.chosen = {ChartPageEntry{0, files[0]}, ChartPageEntry{0, files[2]}};
    doc.EditModify(true);
    ASSERT_EQ(doc.Files.count(), 2);
    EXPECT_EQ(doc.Files.item(1), files[0]);
    EXPECT_EQ(doc.Files.item(2), files[2]);
    EXPECT_TRUE(doc.steps.contains("AutoSave"));
    EXPECT_TRUE(doc.ChangesMade);
    EXPECT_FALSE(doc.LoadAllChartPagesFlag);
    EXPECT_EQ(ui::mousePointer(), 0);
}

} // namespace
} // namespace corv::test
