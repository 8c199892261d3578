// The chart document's content rules: a new chart's pages and series, adding outputs to every
// page, subgraph slots, deleting with its checks, the chart clipboard, formatting and renaming.

#include "ChartDocumentSupport.h"

#include "chart/GraphSubgraphObject.h"
#include "chart/GraphZoomObject.h"

using namespace corv;
using namespace corv::test;

namespace {

// ---- New chart ----------------------------------------------------------------------------

TEST_F(DocumentTest, NewChartMakesPriceAndVolumeSeriesByTheColumnsFound)
{
    struct Row {
        const char* name;
        QStringList outputs;
        QStringList inputs;
        QStringList series; // uniquename@subgraph
        int16_t priceType;
        int32_t priceColour;
        std::vector<int16_t> inputSubgraphs;
    };
    const Row rows[] = {
        {"OHLCV", {"Open", "High", "Low", "Close", "Volume"}, {"Close", "High", "Low", "Open", "Volume"},
         {"Close@1", "Volume@2"}, 2, 0x00FF00, {1, 1, 1, 1, 2}},
        {"no high or low", {"Open", "Close", "Volume"}, {"Close", "Volume"}, {"Close@1", "Volume@2"}, 4, 0x00FF00, {1, 2}},
        {"price in any case", {"price", "Open Interest"}, {"Close"}, {"Close@1"}, 4, 0x00FF00, {1}},
        {"only a value", {"Value"}, {"Value"}, {"Value@1"}, 4, 0xE6E6E6, {1}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        RecordingDocument fresh;
        fresh.frequency = 6.0;
        fresh.price_color = 0x00FF00;
        fresh.volume_color = 0x0000C0;
        fresh.axes_color = 0xE6E6E6;
        auto f = makeNode<TestNode>(ObjType::kDataFile, "T", row.outputs);
        f->fill(std::vector<std::vector<float>>(size_t(row.outputs.size()), std::vector<float>(3, 1.0f)));
        fresh.SetupPages({f});
        QStringList inputs, series;
        for (int16_t i = 1; i <= fresh.data->NumberInputs(); ++i)
            inputs << fresh.data->InputUniqueName(i);
        for (const auto& s : fresh.series)
            series << QString("%1@%2").arg(s->uniquename).arg(s->Subgraph);
        EXPECT_EQ(inputs, row.inputs);
        EXPECT_EQ(series, row.series);
        EXPECT_EQ(fresh.series.item(1)->DesiredLineType, row.priceType);
        EXPECT_EQ(fresh.series.item(1)->LineColor, row.priceColour);
        EXPECT_EQ(values(fresh.InputSubGraphs), row.inputSubgraphs);
        EXPECT_EQ(values(fresh.InputPESubGraphs), std::vector<int16_t>(row.inputSubgraphs.size(), 0));
        EXPECT_EQ(fresh.NumberSubGraphs, int16_t(series.size()));
        EXPECT_EQ(fresh.GraphSubgraphs.count(), int32_t(series.size()));
        EXPECT_TRUE(fresh.ChangesMade);
    }
}

TEST_F(DocumentTest, NewChartOfTwoInstrumentsHasIdenticalPagesAndSeriesMadeOnce)
{
    newChart(2);
    EXPECT_EQ(doc.DataClusters.count(), 2);
    EXPECT_EQ(inputNames(1), inputNames(2));
    EXPECT_EQ(seriesNames(), (QStringList{"Close@1", "Volume@2"}));
    EXPECT_EQ(doc.data, doc.DataClusters.item(1));
    EXPECT_EQ(doc.series.item(2)->DesiredLineType, 6);
    EXPECT_EQ(doc.series.item(2)->LineColor, 0x0000C0);
    // Page 2's inputs deliver page 2's own instrument.
    EXPECT_EQ(doc.DataClusters.item(2)->InputSource(rt::Variant::fromLong(1))->Source, files[1]);
}

// ---- Adding outputs -----------------------------------------------------------------------

TEST_F(DocumentTest, AddWithTheWrongNumberOfElementsAddsNothingButStillSaves)
{
    newChart(3);
    auto ind = makeNode<TestNode>(ObjType::kIndicator, "RSI", QStringList{"RSI"});
    const QStringList before = inputNames();
    ChartAddArgs a;
    doc.Add(outputsOf({ind, ind}, {1}), a);
    EXPECT_EQ(prompts(), QStringList{"Internal Error adding data to chart"});
    EXPECT_EQ(boxes->calls.front().buttons, ui::vbCritical);
    EXPECT_EQ(inputNames(), before);
    EXPECT_EQ(doc.series.count(), 2);
    EXPECT_EQ(doc.NumberSubGraphs, 2);
    EXPECT_EQ(doc.steps, QStringList{"AutoSave"});
    EXPECT_TRUE(doc.ChangesMade);
}

TEST_F(DocumentTest, OneElementServesEveryPage)
{
    newChart(3);
    auto ind = makeNode<TestNode>(ObjType::kIndicator, "RSI", QStringList{"Value"});
    addNode({ind});
    for (int p = 1; p <= 3; ++p) {
        SCOPED_TRACE(p);
        EXPECT_EQ(inputNames(p).last(), "RSI Value");
        EXPECT_EQ(doc.DataClusters.item(p)->InputSource(rt::Variant::fromLong(6))->Source, ind);
    }
    EXPECT_EQ(seriesNames().last(), "RSI Value@3");
    EXPECT_EQ(values(doc.InputSubGraphs), (std::vector<int16_t>{1, 1, 1, 1, 2, 3}));
    EXPECT_EQ(doc.InputPESubGraphs.count(), 6);
}

TEST_F(DocumentTest, TheSubgraphArgumentChoosesOrOpensASlot)
{
    struct Row {
        const char* name;
        float subgraph;
        float comesBack;
        QStringList series;
        std::vector<int16_t> inputSubgraphs;
        int16_t drawingSubgraph;
    };
    // Before: Close@1, Volume@2, A@3; a drawing in subgraph 2.
    const Row rows[] = {
        {"new at the bottom", 0, 4, {"Close@1", "Volume@2", "A Value@3", "B Value@4"}, {1, 1, 1, 1, 2, 3, 4}, 2},
        {"above the count", 9, 4, {"Close@1", "Volume@2", "A Value@3", "B Value@4"}, {1, 1, 1, 1, 2, 3, 4}, 2},
        {"after subgraph 1", 1.5f, 2, {"Close@1", "Volume@3", "A Value@4", "B Value@2"}, {1, 1, 1, 1, 3, 4, 2}, 3},
        {"at the top", 0.5f, 1, {"Close@2", "Volume@3", "A Value@4", "B Value@1"}, {2, 2, 2, 2, 3, 4, 1}, 3},
        {"an existing one", 2, 2, {"Close@1", "Volume@2", "A Value@3", "B Value@2"}, {1, 1, 1, 1, 2, 3, 2}, 2},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        doc.~RecordingDocument();
        new (&doc) RecordingDocument();
        doc.frequency = 6.0;
        doc.pesgraph1 = &fake;
        files.clear();
        newChart(1);
        addNode({makeNode<TestNode>(ObjType::kIndicator, "A", QStringList{"Value"})});
        auto drawing = std::make_shared<GraphUserAnnotation>();
        drawing->Subgraph = 2;
        doc.UserAnnotations.add(drawing);
        const auto firstSettings = doc.GraphSubgraphs.item(1);
        auto b = makeNode<TestNode>(ObjType::kIndicator, "B", QStringList{"Value"});
        ChartAddArgs a;
        a.Subgraph = row.subgraph;
        doc.Add(outputsOf({b}, {1}), a);
        EXPECT_EQ(a.Subgraph, row.comesBack);
        EXPECT_EQ(seriesNames(), row.series);
        EXPECT_EQ(values(doc.InputSubGraphs), row.inputSubgraphs);
        EXPECT_EQ(drawing->Subgraph, row.drawingSubgraph);
        EXPECT_EQ(doc.GraphSubgraphs.count(), doc.NumberSubGraphs);
        if (row.subgraph == 0.5f) {
            EXPECT_EQ(doc.GraphSubgraphs.item(2), firstSettings);
        }
    }
}

TEST_F(DocumentTest, ANameTakenOnThePageIsNumberedAndWithTheFlagPassedToTheNode)
{
    newChart(2);
    for (int16_t flag : {0, -1}) {
        SCOPED_TRACE(flag);
        std::vector<std::shared_ptr<TestNode>> nodes;
        for (int p = 0; p < 2; ++p)
            nodes.push_back(makeNode<TestNode>(ObjType::kIndicator, "", QStringList{"Close"}));
        ChartAddArgs a;
        a.UniqueNameFlag = flag;
        doc.Add(outputsOf(nodes, {1}), a);
        const auto& s = doc.series.item(doc.series.count());
        const QString numbered = flag ? "Close #3" : "Close #2";
        EXPECT_EQ(s->uniquename, numbered);
        EXPECT_EQ(s->name, flag ? numbered : QString("Close"));
        // The rename reached every page's reference onto the node.
        for (int p = 1; p <= 2; ++p)
            EXPECT_EQ(doc.DataClusters.item(p)->InputSource(rt::Variant::fromString(numbered))->ColumnName,
                      flag ? numbered : QString("Close"));
    }
}

TEST_F(DocumentTest, AlertsAreCountedOnceAndStrategiesEnterTheActiveTradingListPerPage)
{
    newChart(3);
    RecordingAlertForm form;
    Qortex2::globals().Alertform = &form;
    std::vector<std::shared_ptr<TestNode>> alerts;
    for (int p = 0; p < 3; ++p)
        alerts.push_back(makeNode<TestNode>(ObjType::kAlert, "Alert", QStringList{"Alert"}));
    addNode(alerts);
    EXPECT_EQ(doc.AlertCount, 1);

    SeriesOutputs outs;
    std::vector<std::shared_ptr<TestStrategy>> strategies;
    for (int p = 0; p < 3; ++p) {
        auto s = std::make_shared<TestStrategy>("Trend");
        s->ActiveTradingFlag = p == 1;
        auto ref = std::make_shared<OutputObject>();
        ref->Setup(s, s->cluster()->OutputColumn(rt::Variant::fromLong(1)), s->cluster()->IndexColumn(), int16_t(0),
                   int16_t(0));
        outs.push_back({ref});
        strategies.push_back(s);
    }
    ChartAddArgs a;
    doc.Add(outs, a);
    ASSERT_EQ(form.calls.size(), 3);
    for (int p = 0; p < 3; ++p)
        EXPECT_EQ(form.calls[p], QString("Add_ActiveStrategy Chart Trend T%1 %2 77 %3")
                                     .arg(p + 1)
                                     .arg(p == 1 ? "1" : "0")
                                     .arg(strategies[size_t(p)]->uniqueid));
    EXPECT_EQ(doc.AlertCount, 1);
}

TEST_F(DocumentTest, TrendAndRangeSettingsAreTakenOnlyWhenGiven)
{
    newChart(1);
    auto ind = makeNode<TestNode>(ObjType::kIndicator, "A", QStringList{"Value"});
    ChartAddArgs a;
    a.trendGiven = true;
    a.colouring.IncreasingDecreasingColors = false;
    a.colouring.IncreasingColor = 5;
    a.colouring.UpperRangeColor = 9;
    doc.Add(outputsOf({ind}, {1}), a);
    const auto& s = *doc.series.item(3);
    EXPECT_FALSE(s.IncreasingDecreasingColors);
    EXPECT_EQ(s.IncreasingColor, 5);
    EXPECT_EQ(s.UpperRangeColor, 0);
}

// ---- Subgraph slots -----------------------------------------------------------------------

TEST_F(DocumentTest, SlotsOpenAndCloseWithEverythingOnThem)
{
    newChart(1);
    addNode({makeNode<TestNode>(ObjType::kIndicator, "A", QStringList{"Value"})});
    auto drawing = std::make_shared<GraphUserAnnotation>();
    drawing->Subgraph = 2;
    doc.UserAnnotations.add(drawing);

    doc.zzz_Add_Remove_Subgraphs(5, 1); // beyond the last: appended, nothing renumbered
    EXPECT_EQ(doc.NumberSubGraphs, 4);
    EXPECT_EQ(seriesNames(), (QStringList{"Close@1", "Volume@2", "A Value@3"}));

    doc.zzz_Add_Remove_Subgraphs(2, 1);
    EXPECT_EQ(doc.NumberSubGraphs, 5);
    EXPECT_EQ(doc.GraphSubgraphs.count(), 5);
    EXPECT_EQ(seriesNames(), (QStringList{"Close@1", "Volume@3", "A Value@4"}));
    EXPECT_EQ(values(doc.InputSubGraphs), (std::vector<int16_t>{1, 1, 1, 1, 3, 4}));
    EXPECT_EQ(drawing->Subgraph, 3);

    doc.zzz_Add_Remove_Subgraphs(2, -1);
    EXPECT_EQ(seriesNames(), (QStringList{"Close@1", "Volume@2", "A Value@3"}));
    EXPECT_EQ(drawing->Subgraph, 2);

    doc.zz_ChangeGraphLineSubgraph("Volume", 1, 1);
    doc.zz_ChangeGraphLinePESubgraph("Close", 4, 7);
    doc.zz_ChangeGraphLineSubgraph("nothing", 1, 9);
    EXPECT_EQ(values(doc.InputSubGraphs), (std::vector<int16_t>{1, 1, 1, 1, 1, 3}));
    EXPECT_EQ(values(doc.InputPESubGraphs), (std::vector<int16_t>{7, 7, 7, 7, 0, 0}));
    // The volume input leaves subgraph 2 empty: the entries above it close the gap.
    doc.zz_ChangeGraphLineSubgraph("Volume", 1, 2);
    doc.zz_RemoveGraphLineSubgraph("Volume", 1);
    EXPECT_EQ(values(doc.InputSubGraphs), (std::vector<int16_t>{1, 1, 1, 1, 2}));

    doc.VisibleSubGraphs = {0, 1, 0, 1};
    const auto visible = doc.GetVisibleSubGraphObjs();
    ASSERT_EQ(visible.size(), 2u);
    EXPECT_EQ(visible[0], doc.GraphSubgraphs.item(1));
    EXPECT_EQ(visible[1], doc.GraphSubgraphs.item(3));
}

// ---- Deleting -----------------------------------------------------------------------------

// A chart whose page shows a prediction that feeds a strategy, the strategy, and an indicator
// that feeds the strategy too.
class DeleteTest : public DocumentTest {
protected:
    DeleteTest()
    {
        newChart(1);
        auto toStrategy = [this](TestNode& n) {
            auto ref = std::make_shared<OutputObject>();
            ref->Setup(n.shared(), n.dc->OutputColumn(rt::Variant::fromLong(1)), n.dc->IndexColumn(), int16_t(0),
                       int16_t(-1));
            strategy->cluster()->AddInput(ref, {}, 0, 0);
        };
        toStrategy(*pred);
        toStrategy(*ind);
        addNode({pred});
        addNode({ind});
        SeriesOutputs outs{{std::make_shared<OutputObject>()}};
        outs[0][0]->Setup(strategy, strategy->cluster()->OutputColumn(rt::Variant::fromLong(1)),
                          strategy->cluster()->IndexColumn(), int16_t(0), int16_t(0));
        ChartAddArgs a;
        a.SkipAutoSave = true;
        doc.Add(outs, a);
        doc.steps.clear();
    }
    void select(const QStringList& names)
    {
        for (const QString& n : names)
            doc.GraphSelections.add(doc.series.item(n), n);
    }
    std::shared_ptr<TestPrediction> pred = makeNode<TestPrediction>("Pred", 22);
    std::shared_ptr<TestNode> ind = makeNode<TestNode>(ObjType::kIndicator, "RSI", QStringList{"RSI"});
    std::shared_ptr<TestStrategy> strategy = std::make_shared<TestStrategy>("Trend");
};

TEST_F(DeleteTest, TheOnlySeriesOfAPredictionThatOthersUseIsRefusedAndNothingIsLost)
{
    const QStringList inputs = inputNames();
    const QStringList series = seriesNames();
    const auto subgraphs = values(doc.InputSubGraphs);
    const int16_t entries = doc.GDCCount;
    const auto names = doc.GDCNames;
    select({"Pred P1"});
    doc.EditDelete();
    EXPECT_EQ(prompts(), QStringList{"Warning - Pred P1 cannot be deleted because it is the only charted data series "
                                     "of a prediction which is used as input to another object.  If it were deleted, "
                                     "there would be no means of retraining or modifying the prediction."});
    EXPECT_EQ(boxes->calls.front().buttons, ui::vbExclamation);
    EXPECT_EQ(inputNames(), inputs);
    EXPECT_EQ(seriesNames(), series);
    EXPECT_EQ(values(doc.InputSubGraphs), subgraphs);
    EXPECT_EQ(doc.NumberSubGraphs, 5);
    EXPECT_EQ(doc.GDCCount, entries);
    EXPECT_EQ(doc.GDCNames, names);
    EXPECT_EQ(pred->Dependency_Count, 1);
    EXPECT_EQ(doc.steps, (QStringList{"zzz_Graph_Update 0 0 -1 -1", "menu_update"}));
}

TEST_F(DeleteTest, AnIndicatorThatOthersUseGoesWithoutAQuestionAndTheRestStays)
{
    select({"RSI RSI"});
    const int16_t entriesOfOthers = doc.GDCCount - 1;
    doc.EditDelete();
    EXPECT_TRUE(prompts().isEmpty());
    EXPECT_EQ(inputNames(), (QStringList{"Close", "High", "Low", "Open", "Volume", "Pred P1", "Trend Trend"}));
    EXPECT_EQ(seriesNames(), (QStringList{"Close@1", "Volume@2", "Pred P1@3", "Trend Trend@4"}));
    EXPECT_EQ(values(doc.InputSubGraphs), (std::vector<int16_t>{1, 1, 1, 1, 2, 3, 4}));
    EXPECT_EQ(doc.NumberSubGraphs, 4);
    EXPECT_EQ(doc.GraphSubgraphs.count(), 4);
    EXPECT_EQ(doc.GraphSelections.count(), 0);
    EXPECT_LE(doc.GDCCount, entriesOfOthers);
    // The indicator's own line left the catalogue; the strategy's line (now input 7) keeps the
    // indicator as one of its inputs.
    for (int16_t e = 1; e <= doc.GDCCount; ++e) {
        SCOPED_TRACE(doc.GDCNames[size_t(e)].toStdString());
        EXPECT_LE(doc.GDCParentIndexes[size_t(e)], 7);
        if (doc.GDCNames[size_t(e)] == "RSI RSI") {
            EXPECT_EQ(doc.GDCClassifications[size_t(e)], 5);
        }
    }
    // The strategy still computes from the indicator.
    EXPECT_EQ(ind->Dependency_Count, 1);
}

TEST_F(DeleteTest, TheStrategyGoesBeforeThePredictionThatFeedsIt)
{
    select({"Pred P1", "Trend Trend"});
    doc.EditDelete();
    EXPECT_TRUE(prompts().isEmpty());
    EXPECT_EQ(seriesNames(), (QStringList{"Close@1", "Volume@2", "RSI RSI@3"}));
}

TEST_F(DeleteTest, TheChartKeepsAVisibleSeries)
{
    for (const auto& s : doc.series)
        if (s->uniquename != "Close" && s->uniquename != "Volume")
            s->setIsVisible(0);
    select({"Close", "Volume"});
    doc.EditDelete();
    EXPECT_EQ(prompts(), QStringList{"Warning - The data could not be deleted.  The chart must contain at least one "
                                     "visible data set at all times."});
    EXPECT_EQ(doc.series.count(), 5);
    EXPECT_TRUE(doc.steps.isEmpty());
}

TEST_F(DeleteTest, ALiveStrategyWithOpenPositionsAsksOnce)
{
    strategy->IntegratedTradingModes = {1};
    doc.openShares[strategy->uniqueid] = 100;
    RecordingAlertForm form;
    Qortex2::globals().Alertform = &form;
    QORTEX1::globals().AlertFormLoaded = true;
    boxes->answers = {ui::vbNo};
    select({"Trend Trend"});
    doc.EditDelete();
    ASSERT_EQ(boxes->calls.size(), 1u);
    EXPECT_EQ(boxes->calls[0].buttons, ui::vbYesNo | ui::vbDefaultButton2 | ui::vbInformation);
    EXPECT_TRUE(boxes->calls[0].prompt.startsWith("NOTE: The trading strategy is actively trading"));
    EXPECT_TRUE(doc.series.contains("Trend Trend"));
    EXPECT_TRUE(form.calls.isEmpty());

    boxes->answers = {ui::vbYes};
    EXPECT_EQ(doc.GraphSelections.count(), 1); // a refused series stays selected
    doc.EditDelete();
    EXPECT_FALSE(doc.series.contains("Trend Trend"));
    EXPECT_EQ(form.calls, (QStringList{QString("Remove_Orders 77 %1").arg(strategy->uniqueid),
                                       QString("Remove_ActiveStrategy 77 %1").arg(strategy->uniqueid)}));
}

TEST_F(DeleteTest, DrawingsGoWhenNoSeriesIsSelected)
{
    for (int k = 0; k < 3; ++k)
        doc.UserAnnotations.add(std::make_shared<GraphUserAnnotation>());
    doc.GraphUserAnnotationSelections.add(doc.UserAnnotations.item(3));
    doc.GraphUserAnnotationSelections.add(doc.UserAnnotations.item(1));
    const int32_t kept = doc.UserAnnotations.item(2)->uniqueid;
    doc.EditDelete();
    ASSERT_EQ(doc.UserAnnotations.count(), 1);
    EXPECT_EQ(doc.UserAnnotations.item(1)->uniqueid, kept);
    EXPECT_EQ(doc.steps, (QStringList{"zzz_Graph_Update 0 0 -1 -1", "menu_update"}));
}

// ---- Clipboard ----------------------------------------------------------------------------

// An alert node that copies itself through its saved form.
class CopyableAlert : public TestNode {
public:
    CopyableAlert() : TestNode(ObjType::kAlert, "Alert", QStringList{"Alert"}) {}
    rt::Variant propertyarray() override { return rt::Variant::fromString(name); }
    void setPropertyarray(const rt::Variant& a) override { name = a.toString(); }
};

TEST_F(DocumentTest, PasteAddsCopiesInNewSubgraphsOnceAndEmptiesTheClipboard)
{
    ObjectModule::RegisterObjectClass(ObjType::kAlert, {[] {
                                          auto n = makeNode<CopyableAlert>();
                                          return std::static_pointer_cast<Archivable>(n);
                                      }, {}});
    newChart(2);
    std::vector<std::shared_ptr<TestNode>> alerts{makeNode<CopyableAlert>(), makeNode<CopyableAlert>()};
    addNode(alerts);
    addNode({makeNode<CopyableAlert>(), makeNode<CopyableAlert>()});
    doc.series.item(3)->LineWidth = 2;
    doc.series.item(3)->IncreaseDecreaseGradientFlag = true;
    RecordingDocument other;
    other.GraphClipBoard.push_back({});
    doc.others = {&other};
    doc.GraphSelections.add(doc.series.item(3));
    doc.GraphSelections.add(doc.series.item(4));
    doc.EditCopy();
    EXPECT_TRUE(other.GraphClipBoard.empty());
    ASSERT_EQ(doc.GraphClipBoard.size(), 2u);
    EXPECT_EQ(doc.GraphClipBoard[0].pages.size(), 2u);
    doc.steps.clear();

    doc.EditPaste();
    EXPECT_TRUE(doc.GraphClipBoard.empty());
    EXPECT_EQ(seriesNames(), (QStringList{"Close@1", "Volume@2", "Alert Alert@3", "Alert Alert #2@4",
                                          "Alert Alert #3@5", "Alert Alert #4@6"}));
    EXPECT_EQ(doc.steps, (QStringList{"AutoSave", "zzz_Graph_Update -1 0 -1 -1", "AutoSave"}));
    EXPECT_EQ(doc.AlertCount, 4);
    const auto& pasted = *doc.series.item(5);
    EXPECT_EQ(pasted.LineWidth, 0);
    EXPECT_FALSE(pasted.IncreaseDecreaseGradientFlag);
    // New nodes on every page, one per page.
    for (int p = 1; p <= 2; ++p) {
        const auto src = doc.DataClusters.item(p)->InputSource(rt::Variant::fromString("Alert Alert #3"))->Source;
        EXPECT_NE(src, alerts[size_t(p - 1)]);
        EXPECT_EQ(src->Object_Type, ObjType::kAlert);
    }
    doc.EditPaste(); // nothing left to paste
    EXPECT_EQ(doc.series.count(), 6);
    ObjectModule::UnregisterObjectClass(ObjType::kAlert);
}

// ---- Formatting and renaming ---------------------------------------------------------------

TEST_F(DocumentTest, ColourAloneTakesTheQuickPathAndZeroIsStoredAsOne)
{
    newChart(1);
    doc.background_color = 0xFFFFFF; // a colour 1 on black would be drawn in the axes colour
    doc.GraphSelections.add(doc.series.item(1));
    ChartFormatArgs colour;
    colour.color = 0;
    colour.increasedecreaseflag = true;
    doc.EditFormat(colour);
    EXPECT_EQ(doc.series.item(1)->LineColor, 1);
    EXPECT_TRUE(doc.series.item(1)->IncreasingDecreasingColors);
    EXPECT_EQ(doc.steps, (QStringList{"SetPEactions EditFormat 0", "zzz_Update_DataView_Colors Close"}));

    doc.steps.clear();
    ChartFormatArgs style;
    style.style = 7;
    style.width = 2;
    doc.EditFormat(style);
    EXPECT_EQ(doc.series.item(1)->DesiredLineType, 7);
    EXPECT_EQ(doc.series.item(1)->LineColor, 1);
    EXPECT_EQ(doc.steps, QStringList{"zzz_Graph_Update 0 0 0 -1"});
}

TEST_F(DocumentTest, ASelectedPointChangesTheColourOfItsPeriod)
{
    newChart(1);
    auto& s = *doc.series.item(1);
    s.pesubset = 0;
    doc.AnnotTestSetStartRow = {10};
    doc.AnnotTestSetEndRow = {20};
    doc.AnnotOptimizationStartRow = {1};
    doc.AnnotOptimizationEndRow = {9};
    doc.GraphSelections.add(doc.series.item(1));
    struct Row {
        const char* name;
        int32_t point;
        int32_t GraphSeriesObject::*field;
    };
    const Row rows[] = {{"test period", 15, &GraphSeriesObject::LineColor2},
                        {"optimisation period", 9, &GraphSeriesObject::LineColor3},
                        {"outside both", 30, &GraphSeriesObject::LineColor},
                        {"whole series", 0, &GraphSeriesObject::LineColor}};
    int32_t colour = 100;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        s.SelectedPointIndex = row.point;
        ChartFormatArgs a;
        a.color = ++colour;
        doc.EditFormat(a);
        EXPECT_EQ(s.*row.field, colour);
    }
}

TEST_F(DocumentTest, RenamingAPredictionToANameInUseIsRefused)
{
    newChart(1);
    auto pred = makeNode<TestPrediction>("Pred", 22);
    addNode({pred});
    doc.GraphSelections.add(doc.series.item(3));
    doc.answers = {"Close", "Forecast"};
    doc.EditRename(false);
    EXPECT_EQ(prompts(), QStringList{"The name 'Close' is already in use on the chart.  Please use a different name"});
    EXPECT_EQ(doc.boxes, (QStringList{"Enter a new name for the selected data series [Pred P1]",
                                      "Enter a new name for the selected data series [Close]"}));
    EXPECT_EQ(doc.series.item(3)->LineName, "Forecast");
    EXPECT_TRUE(doc.ChangesMade);
    EXPECT_EQ(doc.steps.last(), "menu_update");
}

TEST_F(DocumentTest, RenamingTheChartChangesOnlyItsName)
{
    newChart(1);
    doc.answers = {"Mine"};
    doc.EditRename(true);
    EXPECT_EQ(doc.GraphName, "Mine");
    EXPECT_EQ(doc.boxes, QStringList{"Enter a new name for the selected chart [Chart]"});
    doc.answers = {};
    doc.EditRename(true);
    EXPECT_EQ(doc.GraphName, "Mine");
}

TEST_F(DocumentTest, ANameRefreshMovesARenamedSeriesToTheEndUnderItsNewKey)
{
    newChart(1);
    auto ind = makeNode<TestNode>(ObjType::kIndicator, "RSI", QStringList{"Value"});
    addNode({ind});
    addNode({makeNode<TestNode>(ObjType::kIndicator, "MA", QStringList{"Value"})});
    ind->name = "Fast RSI";
    doc.zzz_graph_OBJ_RefreshNames(true);
    EXPECT_EQ(seriesNames(), (QStringList{"Close@1", "Volume@2", "MA Value@4", "Fast RSI Value@3"}));
    EXPECT_EQ(doc.series.item("Fast RSI Value")->name, "Fast RSI Value");
    // The catalogue offers the series' entry under its new name.
    EXPECT_TRUE(doc.GetDataCollection(0).datanames.contains("Fast RSI Value"));
}

} // namespace

namespace {

// ---- Node-protocol answers ------------------------------------------------------------------

TEST_F(DocumentTest, ATimeZoneChangeAppliesOncePerIdAndSkipsPagesWithSavedValues)
{
    struct Row {
        const char* name;
        double frequency;
        int16_t shifts;
        bool chartOpen;
        double minX;
        bool told;
    };
    const Row rows[] = {
        {"daily chart keeps its zoom", 6.0, 0, false, 100.0, true},
        {"intraday chart moves its zoom", 10.5, -1, false, 100.0 + 1.0 / 24, true},
        {"opening a chart tells no window", 10.5, -1, true, 100.0 + 1.0 / 24, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        doc.~RecordingDocument();
        new (&doc) RecordingDocument();
        doc.frequency = 6.0;
        doc.uniqueid = 77;
        doc.pesgraph1 = &fake;
        files.clear();
        newChart(2);
        doc.frequency = row.frequency;
        auto zoom = std::make_shared<GraphZoomObject>();
        zoom->MinX = 100;
        doc.GraphZooms.add(zoom);
        std::vector<std::shared_ptr<TestNode>> inds{makeNode<TestNode>(ObjType::kIndicator, "A", QStringList{"V"}),
                                                    makeNode<TestNode>(ObjType::kIndicator, "A", QStringList{"V"})};
        for (auto& n : inds)
            n->timeShift = row.shifts;
        addNode(inds);
        files[1]->SaveDataValues = -1;
        RecordingAlertForm form;
        Qortex2::globals().Alertform = &form;
        doc.ChangesMade = false;
        EXPECT_EQ(doc.OBJ_TimeZoneChange(1.0 / 24, 5, row.chartOpen), row.shifts != 0);
        EXPECT_EQ(inds[0]->timeZoneCalls, 1);
        EXPECT_EQ(inds[1]->timeZoneCalls, 0); // its page keeps its values in the chart
        EXPECT_DOUBLE_EQ(zoom->MinX, row.minX);
        EXPECT_EQ(form.calls, row.told ? QStringList{"TimeZoneChange 77 0.0416667"} : QStringList{});
        EXPECT_TRUE(doc.ChangesMade);
        // The same change id again changes nothing.
        doc.ChangesMade = false;
        EXPECT_FALSE(doc.OBJ_TimeZoneChange(1.0 / 24, 5, row.chartOpen));
        EXPECT_DOUBLE_EQ(zoom->MinX, row.minX);
        EXPECT_FALSE(doc.ChangesMade);
        Qortex2::globals().Alertform = nullptr;
    }
}

} // namespace

namespace {

TEST_F(DocumentTest, AddingToAChartWhoseCatalogueWasNotBuiltEntersTheLine)
{
    auto f = makeNode<TestNode>(ObjType::kDataFile, "T", QStringList{"Close"});
    doc.Files.add(f);
    doc.DataClusters.add(std::make_shared<datacluster>());
    doc.data = doc.DataClusters.item(1);
    doc.datanumber = 1;
    addNode({makeNode<TestNode>(ObjType::kIndicator, "A", QStringList{"V"})});
    EXPECT_EQ(seriesNames(), QStringList{"A V@1"});
    EXPECT_EQ(doc.GetDataCollection(0).datanames, QStringList{"A V"});
}

} // namespace

namespace {

TEST_F(DeleteTest, ACutThatDeletionRefusesKeepsTheSeriesAndItsCopy)
{
    select({"Pred P1"});
    doc.EditCut();
    EXPECT_EQ(prompts().size(), 1);
    EXPECT_TRUE(doc.series.contains("Pred P1"));
    ASSERT_EQ(doc.GraphClipBoard.size(), 1u);
    EXPECT_EQ(doc.GraphClipBoard[0].pages[0][0]->Source, pred);
}

TEST_F(DeleteTest, ASubgraphKeepsItsSlotWhileAHiddenSeriesRemainsInIt)
{
    ChartAddArgs a;
    a.Subgraph = 4; // the indicator's subgraph
    doc.Add(outputsOf({makeNode<TestNode>(ObjType::kIndicator, "Hidden", QStringList{"H"})}, {1}), a);
    doc.series.item("Hidden H")->setIsVisible(0);
    doc.ZoomBugFlag = 0;
    select({"RSI RSI"});
    doc.EditDelete();
    EXPECT_EQ(seriesNames(), (QStringList{"Close@1", "Volume@2", "Pred P1@3", "Trend Trend@5", "Hidden H@4"}));
    EXPECT_EQ(doc.NumberSubGraphs, 5);
    EXPECT_EQ(doc.ZoomBugFlag, -1);
    EXPECT_EQ(values(doc.InputSubGraphs), (std::vector<int16_t>{1, 1, 1, 1, 2, 3, 5, 4}));
}

} // namespace
