// The chart window's frequency and after-hours change through its selector: refusals, questions
// with their texts, and the rebuild from the chart's own saved form.

#include "ChartWindowTestSupport.h"

#include "chart/GraphSeriesObject.h"
#include "model/ObjectModule.h"

namespace corv::test {
namespace {

class ChartWindowFrequency : public ChartWindowTest {
protected:
    // A chart of one page whose series shows an input from a node of the given type.
    TestChart* chartWithSeries(double freq, int16_t sourceType)
    {
        TestChart* c = openChart({{"A", "Acme"}}, freq);
        source = std::make_shared<PlainNode>(sourceType, "N", QStringList{"v"});
        const QString unique = PageInputs::input(c->DataClusters.item(1), source, 1);
        auto s = std::make_shared<GraphSeriesObject>();
        s->uniquename = unique;
        c->series.add(s, unique);
        c->calls.clear();
        return c;
    }
    static void choose(Graph_Window* c, const QString& entry)
    {
        c->Frequency_Combo->setCurrentIndex(c->Frequency_Combo->findText(entry));
    }
    static void enterBarSize(Graph_Window* c, const QString& text)
    {
        c->Frequency_Text->setText(text);
        key(c->Frequency_Text, Qt::Key_Return);
    }
    std::shared_ptr<PlainNode> source;
};

TEST_F(ChartWindowFrequency, TheChartsOwnBaseChangesNothing)
{
    TestChart* c = chartWithSeries(6, ObjType::kIndicator);
    c->Frequency_Text->setText("7");
    {
        const QSignalBlocker quiet(c->Frequency_Combo);
        c->Frequency_Combo->setCurrentIndex(c->Frequency_Combo->findText("Weekly Bars"));
    }
    choose(c, "Daily Bars");
    EXPECT_TRUE(c->calls.isEmpty());
    EXPECT_TRUE(boxes->calls.empty());
    EXPECT_EQ(c->frequency, 6);
}

TEST_F(ChartWindowFrequency, ANonNumericBarSizeIsRefusedSilentlyAndTheSelectorRestored)
{
    TestChart* c = chartWithSeries(QORTEX1::FrequencyNew_Create(14, 5), ObjType::kIndicator);
    for (const char* text : {"", "abc"}) {
        SCOPED_TRACE(text);
        enterBarSize(c, text);
        EXPECT_TRUE(boxes->calls.empty());
        EXPECT_EQ(c->Frequency_Text->text(), "5");
        EXPECT_EQ(c->Frequency_Combo->currentText(), "Minute Bars");
    }
    c->Frequency_Text->setText("x");
    c->AfterHours_Check->setChecked(true);
    EXPECT_FALSE(c->AfterHours_Check->isChecked());
    EXPECT_FALSE(c->calls.contains("Getpropertyarray"));
}

TEST_F(ChartWindowFrequency, OtherInstrumentDataRefusesTickRangeAndVolumeBars)
{
    TestChart* c = chartWithSeries(QORTEX1::FrequencyNew_Create(14, 5), ObjType::kIndicator);
    c->OtherInstrumentFiles.add(std::make_shared<TestInstrument>("O", "Other"));
    GraphWindowTestAccess(*c).retrainDone() = false;
    // Tabbing from the bar-size box into the base box applies a choice at once.
    c->Frequency_Text->setText("100");
    c->Frequency_Text->setFocus();
    c->Frequency_Combo->setFocus();
    QCoreApplication::processEvents();
    EXPECT_FALSE(c->calls.contains("Getpropertyarray")); // leaving for the base box applies nothing
    boxes->calls.clear();
    choose(c, "Tick Bars");
    ASSERT_EQ(boxes->calls.size(), 1u);
    EXPECT_EQ(boxes->calls[0].prompt,
              "The current chart contains other instrument data and therefore can not be changed to a tick bar "
              "chart.  Other instrument data is not usable with tick bar charts since it is impossible to match bar "
              "expirations.");
    EXPECT_EQ(boxes->calls[0].buttons, ui::vbInformation | ui::vbOKOnly);
    EXPECT_EQ(c->Frequency_Combo->currentText(), "Minute Bars");
    EXPECT_EQ(c->Frequency_Text->text(), "5");
    EXPECT_FALSE(c->calls.contains("Getpropertyarray"));
}

TEST_F(ChartWindowFrequency, AChartWithoutPredictionsIsRebuiltWithoutQuestions)
{
    TestChart* c = chartWithSeries(6, ObjType::kIndicator);
    c->ChangesMade = true;
    std::weak_ptr<Node> held = source;
    bool heldDuringRebuild = false;
    c->rebuild = [&](TestChart&) { heldDuringRebuild = !held.expired(); };
    const int32_t id = c->uniqueid;
    source.reset();
    frame->calls.clear();
    choose(c, "Weekly Bars");
    EXPECT_TRUE(boxes->calls.empty());
    EXPECT_EQ(c->calls, QStringList({"Getpropertyarray", "Setpropertyarray 5 0 1", "GetDataCollection_Init",
                                     "zzz_Graph_Update 1 1 0 1 ''"}));
    EXPECT_EQ(frame->calls.mid(0, 2),
              QStringList({QString("Remove_Orders %1 0").arg(id), QString("Remove_ActiveStrategy %1 0").arg(id)}));
    EXPECT_EQ(c->frequency, 5);
    EXPECT_TRUE(c->ChangesMade);
    EXPECT_TRUE(heldDuringRebuild);
    EXPECT_TRUE(held.expired()); // released at the end: the rebuilt chart does not use it
    EXPECT_TRUE(c->Panel->isEnabled());
    const auto& q = QORTEX1::globals();
    EXPECT_EQ(q.NewIndicatorfrequency, 0);
    EXPECT_TRUE(q.CurrentChart.isNull());
    EXPECT_FALSE(ObjectModule::globals().FileMapMsgNoCancelButtonFlag);
}

TEST_F(ChartWindowFrequency, IntradayBaseTakesItsBarSizeFromTheBox)
{
    TestChart* c = chartWithSeries(6, ObjType::kIndicator);
    choose(c, "Minute Bars");
    EXPECT_TRUE(c->Frequency_Text->isVisible());
    EXPECT_EQ(c->Frequency_Text->text(), "");
    EXPECT_FALSE(c->calls.contains("Getpropertyarray"));
    enterBarSize(c, "15");
    EXPECT_EQ(c->frequency, QORTEX1::FrequencyNew_Create(14, 15));
    // The same bar size again is no change.
    c->calls.clear();
    enterBarSize(c, "15");
    EXPECT_TRUE(c->calls.isEmpty());
}

TEST_F(ChartWindowFrequency, StrategiesAskWithTheirNoticeAndRetrainInTheRefresh)
{
    struct Row {
        const char* name;
        bool optimise;
        std::deque<int> answers;
        bool rebuilt;
        bool reoptimise;
        int buttons;
    };
    const Row rows[] = {
        {"OK retrains", false, {ui::vbOK}, true, false, ui::vbOKCancel | ui::vbQuestion},
        {"Cancel keeps the chart", false, {ui::vbCancel}, false, false, ui::vbOKCancel | ui::vbQuestion},
        {"Yes reoptimises", true, {ui::vbYes}, true, true, ui::vbYesNoCancel | ui::vbQuestion},
        {"No only retrains", true, {ui::vbNo}, true, false, ui::vbYesNoCancel | ui::vbQuestion},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        TestChart* c = chartWithSeries(QORTEX1::FrequencyNew_Create(14, 5), ObjType::kTradingStrategy);
        c->optimise = row.optimise;
        boxes->calls.clear();
        boxes->answers = row.answers;
        auto& q2 = Qortex2::globals();
        choose(c, "Daily Bars");
        ASSERT_EQ(boxes->calls.size(), 1u);
        EXPECT_TRUE(boxes->calls[0].prompt.startsWith(
            "The frequency is being changed for a chart that contains predictions and/or trading strategies."));
        EXPECT_TRUE(boxes->calls[0].prompt.contains("\r\rNote that if your chart contains time flags"));
        EXPECT_EQ(boxes->calls[0].prompt.contains("would you also like to reoptimize"), row.optimise);
        EXPECT_EQ(boxes->calls[0].buttons, row.buttons);
        EXPECT_EQ(c->calls.contains("Getpropertyarray"), row.rebuilt);
        if (row.rebuilt) {
            EXPECT_EQ(c->frequency, 6);
            EXPECT_TRUE(c->calls.contains("zzz_Graph_Update 1 1 0 1 ''"));
        } else {
            EXPECT_EQ(c->Frequency_Combo->currentText(), "Minute Bars");
        }
        EXPECT_FALSE(q2.FrequencyChangeRetrainFlag);
        EXPECT_FALSE(q2.FrequencyChangeReoptimizeFlag);
    }
}

TEST_F(ChartWindowFrequency, TheRetrainFlagsHoldDuringTheRefresh)
{
    class FlagChart : public TestChart {
    public:
        void zzz_Graph_Update(bool a, bool b, bool c, bool d, const QString& e) override
        {
            flags << QString("%1 %2").arg(Qortex2::globals().FrequencyChangeRetrainFlag).arg(
                         Qortex2::globals().FrequencyChangeReoptimizeFlag);
            TestChart::zzz_Graph_Update(a, b, c, d, e);
        }
        QStringList flags;
    };
    auto* c = new FlagChart;
    c->setAttribute(Qt::WA_DeleteOnClose);
    area.addSubWindow(c)->setAttribute(Qt::WA_DeleteOnClose);
    c->frequency = 6;
    addPage(*c, {"A", "a"});
    c->GraphSeriesHost::data = c->DataClusters.item(1);
    c->datanumber = 1;
    auto node = std::make_shared<PlainNode>(ObjType::kPrediction, "P", QStringList{"v"});
    const QString unique = PageInputs::input(c->DataClusters.item(1), node, 1);
    auto s = std::make_shared<GraphSeriesObject>();
    s->uniquename = unique;
    c->series.add(s, unique);
    c->optimise = true;
    show(c);
    c->flags.clear();
    boxes->answers = {ui::vbYes};
    choose(c, "Weekly Bars");
    EXPECT_EQ(c->flags, QStringList({"1 1"}));
    // A rebuild at an explicit frequency asks nothing, refreshes nothing and leaves the flags down.
    boxes->calls.clear();
    c->flags.clear();
    c->Frequency_Change(QORTEX1::FrequencyNew_Create(14, 30), true);
    EXPECT_TRUE(boxes->calls.empty());
    EXPECT_TRUE(c->flags.isEmpty());
    EXPECT_EQ(c->frequency, QORTEX1::FrequencyNew_Create(14, 30));
    EXPECT_NE(c->AfterHoursFlag, 0);
}

TEST_F(ChartWindowFrequency, SavingFirstThenCancellingTheSaveAsCancelsTheChange)
{
    TestChart* c = chartWithSeries(6, ObjType::kPrediction);
    c->ChangesMade = true;
    boxes->answers = {ui::vbYes};
    choose(c, "Weekly Bars");
    ASSERT_EQ(boxes->calls.size(), 1u);
    EXPECT_EQ(boxes->calls[0].prompt, "Changing chart frequencies will lose your changes to the current frequency.  "
                                      "Would you like to save your changes first?");
    EXPECT_EQ(boxes->calls[0].buttons, ui::vbYesNoCancel | ui::vbQuestion);
    EXPECT_TRUE(frame->calls.contains("File_SaveAs_Click"));
    EXPECT_TRUE(c->ChangesMade);
    EXPECT_FALSE(c->calls.contains("Getpropertyarray"));
    EXPECT_EQ(c->Frequency_Combo->currentText(), "Daily Bars");
    // A save that happens goes on to the notice.
    frame->saveAs = [c] { c->ChangesMade = false; };
    boxes->calls.clear();
    boxes->answers = {ui::vbYes, ui::vbOK};
    choose(c, "Weekly Bars");
    EXPECT_EQ(boxes->calls.size(), 2u);
    EXPECT_EQ(c->frequency, 5);
}

TEST_F(ChartWindowFrequency, OpenPositionsAskFirstAndNoKeepsTheFrequency)
{
    TestChart* c = chartWithSeries(6, ObjType::kIndicator);
    c->GraphName = "Live.cht";
    frame->positions = true;
    boxes->answers = {ui::vbNo};
    choose(c, "Weekly Bars");
    ASSERT_EQ(boxes->calls.size(), 1u);
    EXPECT_EQ(boxes->calls[0].prompt,
              "NOTE: The chart 'Live.cht' is actively trading and currently has open trading positions and/or orders "
              "with your brokerage.  If you change the chart frequency now, you will need to manually close out the "
              "positions/orders with your brokerage.\r\rTo turn off active trading before you change frequencies, "
              "unselect all trading strategies associated with this chart in the 'Active Trading' tab in the "
              "'Alerts/Orders Window' before you change the chart frequency.\r\rDo you still wish to change the "
              "chart frequency?");
    EXPECT_EQ(c->frequency, 6);
    EXPECT_EQ(c->Frequency_Combo->currentText(), "Daily Bars");
}

} // namespace
} // namespace corv::test
