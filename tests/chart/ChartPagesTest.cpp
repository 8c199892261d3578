// Chart pages added as transposed copies of page 1 and removed, with the retraining questions for
// new instruments.

#include "ChartDocumentSupport.h"

#include "core/helpers/Globals.h"
#include "core/rt/VArray.h"
#include "core/settings/DirectoryList.h"
#include "data/FileModule.h"
#include "data/InstType.h"

namespace corv::test {
namespace {

rt::Variant V(int32_t v) { return rt::Variant::fromLong(v); }

// A prediction or strategy that keeps its name, optimisation flag and cluster through its saved
// form, so that page 1's copy can be made on a new page. A copy made for a new page counts as
// not back-tested; a prediction copy keeps its network only while SkipPredRetrainFlag is set.
class SavedTradingNode : public Walking<Fed<PlainNode>>, public RetrainState {
public:
    explicit SavedTradingNode(int16_t type, const QString& n = {}, const QStringList& outputs = {})
        : Walking<Fed<PlainNode>>(type, n, outputs)
    {
    }
    rt::Variant propertyarray() override
    {
        rt::VArray a = rt::VArray::propertyArray(6);
        a.item(1) = V(Object_Type == ObjType::kTradingStrategy ? ObjectModule::kTradeMarker : ObjectModule::kMarker);
        a.item(2) = rt::Variant::fromInteger(Object_Type);
        a.item(3) = rt::Variant::fromDouble(1);
        a.item(4) = rt::Variant::fromBoolean(optimisedFlag);
        a.item(5) = rt::Variant::fromString(name);
        a.item(6) = dc->propertyarray();
        return rt::Variant::fromArray(std::move(a));
    }
    void setPropertyarray(const rt::Variant& v) override
    {
        optimisedFlag = v.array().get(4).toBool();
        name = v.array().get(5).toString();
        dc = std::make_shared<datacluster>();
        dc->setPropertyarray(v.array().get(6));
        trainedFlag = Object_Type == ObjType::kPrediction && QORTEX1::globals().SkipPredRetrainFlag;
        if (abortLoading && --abortLoading == 0)
            ObjectModule::globals().MakeFile_Abort_Flag = true;
    }
    // Loading the n-th copy from now on is aborted (as when the user cancels a dialog); 0: never.
    static inline int abortLoading = 0;
};

// A page's data source that saves its symbol; loading finds it again by that symbol.
class PageFile : public TestNode {
public:
    explicit PageFile(const QString& symbol)
        : TestNode(ObjType::kDataFile, symbol, QStringList{"Open", "High", "Low", "Close", "Volume"})
    {
    }
    rt::Variant propertyarray() override
    {
        rt::VArray a = rt::VArray::propertyArray(4);
        a.item(1) = V(ObjectModule::kMarker);
        a.item(2) = rt::Variant::fromInteger(ObjType::kDataFile);
        a.item(3) = rt::Variant::fromDouble(1);
        a.item(4) = rt::Variant::fromString(name);
        return rt::Variant::fromArray(std::move(a));
    }
};

class PagesTest : public DocumentTest {
protected:
    PagesTest()
    {
        for (int16_t code : {ObjType::kPrediction, ObjType::kTradingStrategy, ObjType::kAlert})
            ObjectModule::RegisterObjectClass(code, {[code] { return std::make_shared<SavedTradingNode>(code); }, {}});
        // Directory 1 holds instruments of category 0, directory 2 of category 2.
        auto& d = FileModule::directoryGlobals();
        for (int16_t cat : {0, 2}) {
            d.DirPath.add(ctx.root() + QString("/d%1/").arg(cat));
            d.DirCategory.add(cat);
            d.DirFileType.add(4);
        }
        ObjectModule::RegisterObjectClass(
            ObjType::kDataFile, {{}, [this](const rt::Variant& form, bool) {
                                     const QString symbol = form.array().get(4).toString();
                                     for (const auto& [n, f] : made)
                                         if (f->name == symbol)
                                             return std::shared_ptr<Node>(f);
                                     return std::shared_ptr<Node>();
                                 }});
        doc.sources = [this](int32_t inst) {
            auto& f = made[inst];
            if (!f)
                f = priceFile(InstType::record(inst).Symbol);
            return std::shared_ptr<Node>(f);
        };
    }
    ~PagesTest() override
    {
        ObjectModule::UnregisterObjectClass(ObjType::kPrediction);
        ObjectModule::UnregisterObjectClass(ObjType::kTradingStrategy);
        ObjectModule::UnregisterObjectClass(ObjType::kDataFile);
        ObjectModule::UnregisterObjectClass(ObjType::kAlert);
    }

    // An instrument record of a directory (1: category 0, 2: category 2, 0: unknown category -2).
    int32_t inst(const QString& symbol, int16_t dir = 1)
    {
        return InstType::zzz_getinfopackage(symbol + ".Daily", symbol, symbol, dir, 0, 6.0, 0, false);
    }
    static std::shared_ptr<PageFile> priceFile(const QString& symbol)
    {
        auto f = makeNode<PageFile>(symbol);
        f->fill(std::vector<std::vector<float>>(5, std::vector<float>(5, 1.0f)));
        return f;
    }
    // A chart with one page per symbol (page data sources are the instruments' own).
    void chartOf(const QStringList& symbols)
    {
        std::vector<std::shared_ptr<Node>> nodes;
        for (const QString& s : symbols) {
            const int32_t n = inst(s);
            nodes.push_back(doc.sources(n));
            numbers[s] = n;
        }
        doc.SetupPages(nodes);
        doc.datanumber = 1;
        doc.ChangesMade = false;
        doc.steps.clear();
    }
    // A prediction or strategy on every page computed from the page's Close, charted as a series.
    std::vector<std::shared_ptr<SavedTradingNode>> chartNode(int16_t type, const QString& n, bool optimised)
    {
        std::vector<std::shared_ptr<SavedTradingNode>> nodes;
        SeriesOutputs o;
        for (const auto& f : doc.Files) {
            auto node = std::make_shared<SavedTradingNode>(type, n, QStringList{"Signal"});
            node->optimisedFlag = optimised;
            node->dc->AddInput(refTo(f, 4, -1), {}, 0, 0);
            nodes.push_back(node);
            o.push_back({refTo(node, 1, 0, 0)});
        }
        ChartAddArgs a;
        a.SkipAutoSave = true;
        doc.Add(o, a);
        doc.steps.clear();
        doc.ChangesMade = false;
        return nodes;
    }
    std::vector<ChartPageEntry> list(const QStringList& symbols)
    {
        std::vector<ChartPageEntry> out;
        for (const QString& s : symbols)
            out.push_back({numbers.contains(s) ? numbers[s] : (numbers[s] = inst(s)), nullptr});
        return out;
    }
    std::vector<int32_t> recent() const
    {
        std::vector<int32_t> out;
        for (const rt::Variant& page : doc.RecentChartPages)
            out.push_back(page.toLong());
        return out;
    }
    QStringList pageNames() const
    {
        QStringList out;
        for (const auto& f : doc.Files)
            out << f->name;
        return out;
    }

    std::map<int32_t, std::shared_ptr<PageFile>> made;
    QMap<QString, int32_t> numbers;
};

TEST_F(PagesTest, NewInstrumentsGetTransposedCopiesOfPageOneAndUnlistedPagesGo)
{
    chartOf({"AAA", "BBB", "CCC"});
    doc.datanumber = 3;
    doc.data = doc.DataClusters.item(3);
    for (int32_t p : {3, 2, 1})
        doc.RecentChartPages.add(rt::Variant::fromInteger(int16_t(p)));
    doc.GraphClipBoard.resize(1);
    doc.Category = 5;

    doc.zzz_addremovechartpages(list({"AAA", "CCC", "DDD"}), false, false);

    EXPECT_EQ(pageNames(), (QStringList{"AAA", "CCC", "DDD"}));
    EXPECT_EQ(doc.DataClusters.count(), 3);
    const auto& added = doc.DataClusters.item(3);
    EXPECT_EQ(inputNames(3), inputNames(1));
    for (int16_t i = 1; i <= added->NumberInputs(); ++i)
        EXPECT_EQ(added->InputSources(rt::Variant::fromInteger(i))->Source, doc.Files.item(3)) << i;
    EXPECT_EQ(doc.series.count(), 2);
    // The shown page CCC moved from 3 to 2; the recent pages follow the removal of page 2.
    EXPECT_EQ(doc.datanumber, 2);
    EXPECT_EQ(doc.data, doc.DataClusters.item(2));
    EXPECT_EQ(recent(), (std::vector<int32_t>{2, 1}));
    EXPECT_TRUE(doc.GraphClipBoard.empty());
    EXPECT_EQ(doc.Category, 0);
    EXPECT_TRUE(doc.ChangesMade);
    // The catalogue was rebuilt over the three pages.
    ASSERT_FALSE(doc.GDCOutObjs.empty());
    EXPECT_EQ(doc.GDCOutObjs.front().size(), 3u);
    EXPECT_EQ(doc.GDCOutObjs.front()[2].first()->Source, doc.Files.item(3));
    EXPECT_EQ(doc.steps, (QStringList{"caption Adding/Removing chart pages ...", "zzz_combosetup -1", "caption ",
                                      "menu_update", "Panel_Resize"}));
    EXPECT_TRUE(prompts().isEmpty());
}

TEST_F(PagesTest, ListsThatChangeNothingOrRemoveEverythingButPageOne)
{
    chartOf({"AAA", "BBB", "CCC"});
    doc.GraphClipBoard.resize(1);
    doc.zzz_addremovechartpages(list({"CCC", "AAA", "BBB"}), false, false);
    EXPECT_EQ(pageNames(), (QStringList{"AAA", "BBB", "CCC"}));
    EXPECT_TRUE(doc.GraphClipBoard.empty());
    EXPECT_FALSE(doc.ChangesMade);
    EXPECT_EQ(doc.steps, (QStringList{"caption Adding/Removing chart pages ...", "caption ", "menu_update",
                                      "Panel_Resize"}));

    // Only data-source objects: exactly their pages stay; the category becomes 0.
    doc.Category = 2;
    doc.zzz_addremovechartpages({{0, doc.Files.item(3)}, {0, doc.Files.item(2)}}, false, false);
    EXPECT_EQ(pageNames(), (QStringList{"BBB", "CCC"}));
    EXPECT_EQ(doc.Category, 0);

    // An empty list leaves page 1 alone.
    doc.zzz_addremovechartpages({}, false, false);
    EXPECT_EQ(pageNames(), (QStringList{"BBB"}));
}

TEST_F(PagesTest, CategoriesDecideWhetherASymbolHasItsPage)
{
    chartOf({"AAA"});
    // Unknown category (-2) matches the page of the same symbol; category 2 is another instrument.
    const int32_t unknown = inst("AAA", 0);
    doc.zzz_addremovechartpages({{numbers["AAA"], nullptr}, {unknown, nullptr}}, false, false);
    EXPECT_EQ(pageNames(), (QStringList{"AAA"}));
    EXPECT_EQ(doc.Category, -2);
    const int32_t other = inst("AAA", 2);
    doc.zzz_addremovechartpages({{numbers["AAA"], nullptr}, {other, nullptr}}, false, false);
    EXPECT_EQ(pageNames(), (QStringList{"AAA", "AAA"}));
    EXPECT_EQ(doc.Category, 2);
}

TEST_F(PagesTest, RemovingTheShownPageShowsPageOneAndRefreshes)
{
    chartOf({"AAA", "BBB", "CCC", "DDD", "EEE"});
    doc.datanumber = 3;
    doc.data = doc.DataClusters.item(3);
    for (int32_t p : {5, 3, 1})
        doc.RecentChartPages.add(rt::Variant::fromInteger(int16_t(p)));
    doc.zzz_addremovechartpages(list({"AAA", "BBB", "DDD", "EEE"}), false, false);
    EXPECT_EQ(doc.datanumber, 1);
    EXPECT_EQ(doc.data, doc.DataClusters.item(1));
    EXPECT_EQ(recent(), (std::vector<int32_t>{4, 1}));
    EXPECT_EQ(doc.steps, (QStringList{"caption Adding/Removing chart pages ...", "zzz_combosetup -1", "caption ",
                                      "menu_update", "zzz_Graph_Update 0 -1 0 0", "Panel_Resize"}));
}

TEST_F(PagesTest, ScanModeShowsNothingAndRecalculatesOnlyWhenAsked)
{
    chartOf({"AAA", "BBB"});
    doc.zzz_addremovechartpages(list({"AAA", "CCC"}), true, true);
    EXPECT_EQ(pageNames(), (QStringList{"AAA", "CCC"}));
    EXPECT_TRUE(doc.steps.isEmpty()) << doc.steps.join("|").toStdString();
    doc.zzz_addremovechartpages(list({"AAA"}), true, false);
    EXPECT_EQ(doc.steps, (QStringList{"zzz_Graph_UpdateData -1 0"}));
}

const QString kReoptimise =
    "New symbols are being added to a chart that contains %1.\r\rWould you like to reoptimize the %1 for these "
    "new symbols at this time?";
const QString kRetrainPredictions =
    "Would you like to retrain the predictions for the new symbols at this time?\r\r   Choose YES, to create a new "
    "neural network (weights) for each new symbol.\r   Choose NO, to use the neural network (weights) from the "
    "first chart page for each new symbol.";

struct RetrainRow {
    const char* name;
    bool prediction, strategy, optimised, templateFlag;
    std::vector<int> answers;
    QStringList prompts;
    bool added;
    QStringList wizards; // retraining runs in order
    int16_t optimizeChoice;
};

const QString kBoth = "predictions and trading strategies";
const QString kWizPred = "wizard 110 Pred Signal Pred:keep Pred:work";
const QString kWizStrat = "wizard 180 Strat Signal Strat:keep Strat:work";

const RetrainRow kRetrainRows[] = {
    {"StrategyNotOptimisedIsRebacktestedWithoutAQuestion", false, true, false, false, {}, {}, true, {kWizStrat}, 3},
    {"OptimisedStrategyYesReoptimises", false, true, true, false, {ui::vbYes},
     {kReoptimise.arg("trading strategies")}, true, {kWizStrat}, 2},
    {"OptimisedStrategyNoRebacktests", false, true, true, false, {ui::vbNo}, {kReoptimise.arg("trading strategies")},
     true, {kWizStrat}, 3},
    {"OptimisedStrategyCancelAddsNothing", false, true, true, false, {ui::vbCancel},
     {kReoptimise.arg("trading strategies")}, false, {}, 0},
    {"OptimisedPredictionYesReoptimises", true, false, true, false, {ui::vbYes}, {kReoptimise.arg("predictions")},
     true, {kWizPred}, 2},
    {"PredictionYesTrainsNewNetworks", true, false, false, false, {ui::vbYes}, {kRetrainPredictions}, true,
     {kWizPred}, 3},
    // The new page's copy keeps page 1's trained network, so nothing needs work.
    {"PredictionNoKeepsPageOnesNetworks", true, false, false, false, {ui::vbNo}, {kRetrainPredictions}, true, {}, 0},
    {"PredictionCancelAddsNothing", true, false, false, false, {ui::vbCancel}, {kRetrainPredictions}, false, {}, 0},
    {"BothOptimisedNoAsksAboutThePredictions", true, true, true, false, {ui::vbNo, ui::vbYes},
     {kReoptimise.arg(kBoth), kRetrainPredictions}, true, {kWizPred, kWizStrat}, 3},
    {"TemplateAppliedAsksNothingAndReoptimises", true, true, false, true, {}, {}, true, {kWizPred, kWizStrat}, 2},
};

class RetrainQuestionsTest : public PagesTest, public ::testing::WithParamInterface<RetrainRow> {};

TEST_P(RetrainQuestionsTest, NewInstrumentsOfAChartWithPredictionsOrStrategies)
{
    const RetrainRow& row = GetParam();
    chartOf({"AAA"});
    if (row.prediction)
        chartNode(ObjType::kPrediction, "Pred", row.optimised);
    if (row.strategy)
        chartNode(ObjType::kTradingStrategy, "Strat", row.optimised);
    boxes->answers.assign(row.answers.begin(), row.answers.end());
    Qortex2::globals().ChartTemplateFlag = row.templateFlag;
    doc.GraphClipBoard.resize(1);

    doc.zzz_addremovechartpages(list({"AAA", "BBB"}), false, false);

    EXPECT_EQ(prompts(), row.prompts);
    for (const auto& call : boxes->calls)
        EXPECT_EQ(call.buttons, ui::vbYesNoCancel | ui::vbQuestion);
    EXPECT_TRUE(doc.GraphClipBoard.empty());
    EXPECT_EQ(doc.Files.count(), row.added ? 2 : 1);
    QStringList wizards;
    for (const QString& s : doc.steps)
        if (s.startsWith("wizard"))
            wizards << s;
    EXPECT_EQ(wizards, row.wizards);
    EXPECT_EQ(QORTEX1::globals().OptimizeChoice, row.optimizeChoice);
    EXPECT_FALSE(QORTEX1::globals().SkipPredRetrainFlag);
    EXPECT_FALSE(QORTEX1::globals().CurrentChart);
    if (!row.added) {
        EXPECT_EQ(doc.steps, (QStringList{"caption Adding/Removing chart pages ...", "caption "}));
        return;
    }
    // The new page has its own copies on its own data source.
    const auto& page2 = doc.DataClusters.item(2);
    EXPECT_EQ(inputNames(2), inputNames(1));
    for (const auto& s : doc.series) {
        const auto ref = page2->InputSource(rt::Variant::fromString(s->uniquename));
        const auto own = doc.DataClusters.item(1)->InputSource(rt::Variant::fromString(s->uniquename));
        EXPECT_NE(ref->Source, own->Source) << s->uniquename.toStdString();
        if (ref->Source->Object_Type != ObjType::kDataFile) {
            EXPECT_EQ(ref->Source->data()->InputSources(rt::Variant::fromInteger(1))->Source, doc.Files.item(2));
        }
    }
    // Retraining runs after a full recalculation.
    if (!row.wizards.isEmpty() || row.prediction) {
        ASSERT_GE(doc.steps.indexOf("zzz_Graph_Update -1 0 0 0"), 0);
    }
}

INSTANTIATE_TEST_SUITE_P(Rows, RetrainQuestionsTest, ::testing::ValuesIn(kRetrainRows),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PagesTest, AChartWithoutPredictionsOrStrategiesAsksNothingAndDoesNotRetrain)
{
    chartOf({"AAA"});
    doc.zzz_addremovechartpages(list({"AAA", "BBB"}), false, false);
    EXPECT_TRUE(prompts().isEmpty());
    EXPECT_EQ(doc.steps.indexOf("zzz_Graph_Update -1 0 0 0"), -1);
}

TEST_F(PagesTest, TheAlertsAndOrdersWindowFollowsThePages)
{
    RecordingAlertForm form;
    Qortex2::globals().Alertform = &form;
    QORTEX1::globals().AlertFormLoaded = true;
    chartOf({"AAA", "BBB"});
    auto strategies = chartNode(ObjType::kTradingStrategy, "Strat", false);
    // A second series of the same strategy: its page inputs follow the first ones.
    SeriesOutputs o;
    for (const auto& s : strategies)
        o.push_back({refTo(s, 1, 0, 0)});
    ChartAddArgs a;
    a.SkipAutoSave = true;
    doc.Add(o, a);
    auto alerts = chartNode(ObjType::kAlert, "Alert", false);
    form.calls.clear();

    doc.zzz_addremovechartpages(list({"AAA", "CCC"}), false, false);

    ASSERT_EQ(pageNames(), (QStringList{"AAA", "CCC"}));
    const auto id = [&](int page, int series) {
        return doc.DataClusters.item(page)
            ->InputSource(rt::Variant::fromString(doc.series.item(series)->uniquename))
            ->Source->uniqueid;
    };
    const int32_t newStrategy = id(2, 3);
    EXPECT_EQ(form.calls, (QStringList{
                              QString("Add_ActiveStrategy Chart Strat CCC 0 77 %1").arg(newStrategy),
                              QString("Remove_Orders 77 %1").arg(strategies[1]->uniqueid),
                              QString("Remove_ActiveStrategy 77 %1").arg(strategies[1]->uniqueid),
                              QString("Remove_Orders 77 %1").arg(strategies[1]->uniqueid),
                              QString("Remove_ActiveStrategy 77 %1").arg(strategies[1]->uniqueid),
                              QString("Remove_Alerts 0 'BBB' 77 %1").arg(alerts[1]->uniqueid),
                          }));
}

TEST_F(PagesTest, RetrainingRunsEachNodeOnceInputsFirstAndStopsAtAnAbort)
{
    chartOf({"AAA", "BBB"});
    auto strategies = chartNode(ObjType::kTradingStrategy, "Strat", false);
    auto predictions = chartNode(ObjType::kPrediction, "Pred", false);
    SeriesOutputs again; // the prediction charted twice
    for (const auto& n : predictions)
        again.push_back({refTo(n, 1, 0, 0)});
    ChartAddArgs a;
    a.SkipAutoSave = true;
    doc.Add(again, a);
    for (size_t p = 0; p < 2; ++p)
        strategies[p]->dc->AddInput(refTo(predictions[p], 1), {}, 0, 0);
    doc.ChangesMade = false;
    QString text;

    // Nothing flagged and everything trained: nothing to do.
    EXPECT_FALSE(doc.zzz_retrain_rebacktest(false, false, text, 3, true));
    EXPECT_FALSE(doc.ChangesMade);
    EXPECT_EQ(QORTEX1::globals().OptimizeChoice, 0);

    // The flagged prediction of page 2 hands its state to the strategy it feeds, and runs first.
    predictions[1]->flag = true;
    EXPECT_TRUE(doc.zzz_retrain_rebacktest(false, false, text, 3, true));
    EXPECT_EQ(doc.steps, (QStringList{"wizard 110 Pred Signal Pred:keep Pred:work",
                                      "wizard 180 Strat Signal Strat:keep Strat:work"}));
    EXPECT_TRUE(doc.ChangesMade);
    EXPECT_TRUE(doc.RetrainRebacktestDoneFlag);
    EXPECT_EQ(QORTEX1::globals().OptimizeChoice, 3);
    for (const auto& n : {predictions[0], predictions[1], strategies[0], strategies[1]})
        EXPECT_FALSE(n->flag);
    EXPECT_TRUE(prompts().isEmpty());

    // An aborted run ends the work with its note; every listed node's flag is cleared all the same.
    predictions[1]->flag = true;
    doc.steps.clear();
    doc.wizardAnswers = {false};
    EXPECT_TRUE(doc.zzz_retrain_rebacktest(false, true, text, 2, true));
    EXPECT_EQ(doc.steps, (QStringList{"wizard 110 Pred Signal Pred:work Pred:work"}));
    EXPECT_EQ(prompts(), (QStringList{"Note that because training was aborted, not all of the new predictions have "
                                      "been trained.  Values for these predictions will not appear on the graph "
                                      "until they have been trained."}));
    EXPECT_EQ(boxes->calls.back().buttons, ui::vbOKOnly | ui::vbInformation);
    EXPECT_FALSE(strategies[1]->flag);
    EXPECT_FALSE(predictions[1]->flag);
}

TEST_F(PagesTest, AnAbortedCopyEndsTheOperationKeepingThePagesBuiltBeforeIt)
{
    chartOf({"AAA", "BBB"});
    chartNode(ObjType::kAlert, "Alert", false);
    SavedTradingNode::abortLoading = 2;
    doc.zzz_addremovechartpages(list({"AAA", "CCC", "DDD"}), false, false);
    SavedTradingNode::abortLoading = 0;

    // CCC was built; DDD was dropped; nothing was removed, rebuilt or refreshed.
    EXPECT_EQ(pageNames(), (QStringList{"AAA", "BBB", "CCC"}));
    EXPECT_EQ(doc.DataClusters.count(), 3);
    EXPECT_EQ(made[numbers["DDD"]]->Graph_Count, 0);
    EXPECT_TRUE(ObjectModule::globals().MakeFile_Abort_Flag);
    EXPECT_FALSE(QORTEX1::globals().CurrentChart);
    EXPECT_FALSE(doc.ChangesMade);
    EXPECT_EQ(doc.steps, (QStringList{"caption Adding/Removing chart pages ...", "caption "}));
}

} // namespace
} // namespace corv::test
