// Modifying chart content through the windows: Edit > Modify of the main window on an open chart
// opens the indicator wizard on the item's objects beside the main window and the chart takes the
// finished run; the retraining run opens the prediction wizard on its results page.

#include "../mainwindow/FrameTestSupport.h"
#include "ChartTestSupport.h"

#include "chart/GraphSeriesObject.h"
#include "core/ui/Cursor.h"
#include "data/InstrumentObject.h"
#include "wizards/WizInd.h"
#include "wizards/WizPred.h"

#include <QListWidget>
#include <QPushButton>

namespace corv::test {
namespace {

// A chart page's merged instrument with price outputs and rows.
class WindowInstrument : public InstrumentObject {
public:
    explicit WindowInstrument(const QString& symbol) : dc(std::make_shared<datacluster>())
    {
        Symbol = symbol;
        name = symbol;
        Object_Type = ObjType::kMergedInstrument;
        dc->Setup(0, 6.0, 0);
        for (const char* o : {"Open", "High", "Low", "Close", "Volume"})
            dc->AddOutput(QString::fromLatin1(o));
        dc->setNumberRows(5);
        auto dates = dc->IndexColumn()->values();
        for (int r = 0; r < 5; ++r)
            dates[size_t(r)] = 46000 + r;
        for (int k = 1; k <= 5; ++k) {
            auto v = dc->OutputColumn(rt::Variant::fromLong(k))->values();
            std::fill(v.begin(), v.end(), 10.0f + float(k));
        }
    }
    std::shared_ptr<datacluster> cluster() const override { return dc; }
    int16_t Refresh(int32_t, int32_t, int32_t, int16_t, const rt::Variant&, double, double) override { return 0; }
    int32_t OBJ_FamilyTreeSearch(int32_t, int32_t, int32_t, const rt::Variant&) override { return 0; }
    void OBJ_RefreshNames(int32_t) override {}
    void OBJ_FileCollect(int32_t) override {}
    void OBJ_FileCollect(int32_t, int16_t) override {}
    void OBJ_FreeMemory(int16_t, int16_t, int32_t) override {}
    int32_t GetNumberFiles() override { return 1; }
    QString GetFileType(int32_t) override { return QStringLiteral("1"); }
    int32_t GetRealTimeFileObjUniqueId() override { return 0; }
    rt::Variant GetRealTimeFileObjRTPriceIndex(const QString&) override { return rt::Variant::fromInteger(0); }
    void ReSetRealTimeFileObj_DontReadMeEverFlag() override {}
    void AddGraphLink(QObject*) override {}
    void RemoveGraphLink(QObject*) override {}
    void SetupAdd(const std::shared_ptr<Node>&) override {}
    bool savedDataValues() const override { return false; }
    std::shared_ptr<datacluster> dc;
};

// An indicator of one chart page.
class WindowIndicator : public Node {
public:
    WindowIndicator() : dc(std::make_shared<datacluster>())
    {
        Object_Type = ObjType::kIndicator;
        name = QStringLiteral("RSI");
        dc->Setup(0, 6.0, 0);
        dc->AddOutput(QStringLiteral("RSI"));
        dc->setNumberRows(5);
        auto dates = dc->IndexColumn()->values();
        for (int r = 0; r < 5; ++r)
            dates[size_t(r)] = 46000 + r;
    }
    std::shared_ptr<datacluster> cluster() const override { return dc; }
    int16_t Refresh(int32_t, int32_t, int32_t, int16_t, const rt::Variant&, double, double) override { return 0; }
    int32_t OBJ_FamilyTreeSearch(int32_t, int32_t, int32_t, const rt::Variant&) override { return 0; }
    void OBJ_RefreshNames(int32_t) override {}
    void OBJ_FileCollect(int32_t) override {}
    void OBJ_FreeMemory(int16_t, int16_t, int32_t) override {}
    int16_t NetTrained() const override { return -1; }
    std::shared_ptr<datacluster> dc;
};

class ModifyWindowTest : public FrameTest {
protected:
    void SetUp() override
    {
        FrameTest::SetUp();
        // The chart windows' own members answer the frame's calls.
        ctx.context().setService<ChartCalls>(std::make_shared<ChartCalls>());
        load();
        ui::headlessAnswerMs() = 5000;
        // The test's nodes have no saved form for a crash-recovery copy.
        QORTEX1::globals().AutoSaveMode = 0;
    }

    // A shown chart of two pages with an RSI series on each page's own indicator.
    Graph_Window* chartWithIndicator()
    {
        Graph_Window* g = openChart(QStringLiteral("Chart"));
        std::vector<std::shared_ptr<Node>> nodes;
        for (const char* s : {"AAA", "BBB"}) {
            auto f = std::make_shared<WindowInstrument>(QString::fromLatin1(s));
            pages.push_back(f);
            nodes.push_back(f);
        }
        g->SetupPages(nodes);
        g->datanumber = 1;
        g->file_pnt = g->Files.item(1);
        SeriesOutputs outs;
        for (size_t p = 0; p < pages.size(); ++p) {
            auto ind = std::make_shared<WindowIndicator>();
            indicators.push_back(ind);
            auto ref = std::make_shared<OutputObject>();
            ref->Setup(ind, ind->dc->OutputColumn(rt::Variant::fromLong(1)), ind->dc->IndexColumn(), int16_t(0),
                       int16_t(0));
            outs.push_back({ref});
        }
        ChartAddArgs a;
        a.SkipAutoSave = true;
        g->Add(outs, a);
        const auto& s = g->series.item(g->series.count());
        g->GraphSelections.add(s, s->uniquename);
        g->ChangesMade = false;
        return g;
    }

    std::vector<std::shared_ptr<WindowInstrument>> pages;
    std::vector<std::shared_ptr<Node>> indicators;
};

TEST_F(ModifyWindowTest, EditModifyOnAnIndicatorOpensTheIndicatorWizardOnEveryPagesIndicator)
{
    QORTEX1::globals().ListBothPredictionSeries = 0;
    Graph_Window* g = chartWithIndicator();
    ASSERT_EQ(g->GetSelectedType(), ObjType::kIndicator);
    main->menu_update();
    QAction* modify = item("Edit_ModifyData_MenuItem");
    ASSERT_TRUE(modify->isEnabled());
    // The menus read the chart's own selection: one line series of an indicator.
    EXPECT_EQ(modify->text(), "&Modify Selected Indicator ...");
    EXPECT_TRUE(item("Edit_Cut_MenuItem")->isEnabled());
    EXPECT_FALSE(item("Edit_Paste_MenuItem")->isEnabled());

    QString caption;
    QStringList listed;
    int topics = 0;
    bool optionsHanded = false;
    QWidget* align = nullptr;
    QWidget* chartOfFrame = nullptr;
    int16_t future = -1;
    whenModalShows<WizInd::WizInd>([&](WizInd::WizInd* w) {
        caption = w->windowTitle();
        for (int i = 0; i < w->ObjectList->count(); ++i)
            listed << w->ObjectList->item(i)->text();
        WizObj* frame = w->wizardobj;
        topics = frame->numberTopics();
        optionsHanded = frame->OPTIONBUTTONFLAG && frame->OPTIONBUTTON == w->OptionsBtn;
        align = frame->alignform;
        chartOfFrame = frame->graph;
        future = g->GDCUseFuturePrediction;
        // Next through the pages; Next on the last one finishes.
        for (int k = 0; k < topics && w->isVisible(); ++k)
            w->NextBtn->click();
    });
    modify->trigger();

    EXPECT_EQ(caption, "Indicator Wizard");
    EXPECT_EQ(listed, (QStringList{"RSI", "RSI"}));
    EXPECT_EQ(topics, 4);
    EXPECT_TRUE(optionsHanded);
    EXPECT_EQ(align, main.get());
    EXPECT_EQ(chartOfFrame, g);
    EXPECT_EQ(future, 1);
    EXPECT_EQ(g->GDCUseFuturePrediction, 0);
    EXPECT_TRUE(g->ChangesMade) << "the finished run is taken";
    for (const auto& c : errors->calls)
        ADD_FAILURE() << c.facts.number << " " << c.facts.description.toStdString() << " in "
                      << c.facts.source.toStdString() << " line " << c.facts.line;
}

TEST_F(ModifyWindowTest, ACancelledIndicatorWizardLeavesTheChartUnchanged)
{
    Graph_Window* g = chartWithIndicator();
    bool shown = false;
    whenModalShows<WizInd::WizInd>([&](WizInd::WizInd* w) {
        shown = true;
        w->Cancelbtn->click();
    });
    main->Edit_ModifyData_MenuItem_Click();
    EXPECT_TRUE(shown);
    EXPECT_FALSE(g->ChangesMade);
    EXPECT_EQ(g->GDCUseFuturePrediction, 0);
}

TEST_F(ModifyWindowTest, TheRetrainingRunOpensThePredictionWizardOnItsResultsPage)
{
    Graph_Window* g = chartWithIndicator();
    std::vector<std::shared_ptr<Node>> copies{indicators[0], indicators[1]};
    int16_t topic = -1;
    QString caption;
    std::vector<bool> train;
    bool keepHourGlass = false;
    whenModalShows<WizPred>([&](WizPred* w) {
        topic = w->wizardobj->CurrentTopic;
        caption = w->windowTitle();
        train = w->trainPages;
        keepHourGlass = w->wizardobj->KeepHourGlassAfterLoad;
        w->NextBtn->click(); // the results page is the last: Next finishes
    });
    EXPECT_TRUE(g->runRetrainWizard(ObjType::kPrediction, copies, {false, true}, QStringLiteral("Net Out1")));
    EXPECT_EQ(topic, 5);
    EXPECT_EQ(caption, "Prediction Wizard - [Net Out1]");
    EXPECT_EQ(train, (std::vector<bool>{false, true}));
    EXPECT_TRUE(keepHourGlass);

    // Cancelled: no result.
    topic = -1;
    whenModalShows<WizPred>([&](WizPred* w) {
        topic = w->wizardobj->CurrentTopic;
        w->Cancelbtn->click();
    });
    EXPECT_FALSE(g->runRetrainWizard(ObjType::kPrediction, copies, {true, true}, QStringLiteral("Net Out1")));
    EXPECT_EQ(topic, 5);
}

TEST_F(ModifyWindowTest, AnInstalledHookAnswersInPlaceOfTheWizardWindow)
{
    Graph_Window* g = chartWithIndicator();
    QStringList seen;
    setWizardRunHook([&](WizardWindow& form, WizObj& frame) {
        seen << form.objectName() + " " + form.windowTitle() + " " + frame.result4.toString();
        return true;
    });
    std::vector<std::shared_ptr<Node>> copies{indicators[0], indicators[1]};
    EXPECT_TRUE(g->runRetrainWizard(ObjType::kTradingStrategy, copies, {true, true}, QStringLiteral("Trend")));
    EXPECT_EQ(seen, QStringList{"wiztrd2 Trading Strategy Wizard - [Trend] Trend"});
    setWizardRunHook(nullptr);
}

} // namespace
} // namespace corv::test
