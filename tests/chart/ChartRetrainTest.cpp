// The chart's retrain check: the explaining message by cause, server, bar frequency and event
// text, the Yes/No question with its retries, and what the answer does.

#include "ChartDocumentSupport.h"

#include "core/AppContext.h"
#include "core/err/Error.h"
#include "core/helpers/Globals.h"
#include "core/startup/StartupState.h"
#include "core/ui/Cursor.h"

#include <QCoreApplication>
#include <QEvent>

namespace corv::test {
namespace {

// A prediction or strategy whose retrain state the test sets.
class RetrainNode : public Walking<Fed<PlainNode>>, public RetrainState {
public:
    RetrainNode(int16_t type, const QString& n) : Walking<Fed<PlainNode>>(type, n, QStringList{"Signal"}) {}
};

// A message box that fails to show a number of times before it answers from its script.
class FailingBoxes : public ui::ScriptedMessageBox {
public:
    int msgBox(const QString& prompt, int buttons, const QString& title) override
    {
        if (failures > 0) {
            --failures;
            calls.push_back({prompt, buttons, title});
            pumpsSeen.push_back(pumps);
            err::raise(5, QStringLiteral("The box could not be shown"));
        }
        pumpsSeen.push_back(pumps);
        return ScriptedMessageBox::msgBox(prompt, buttons, title);
    }
    int failures = 0;
    // Turns of the message loop counted when each attempt reached the box.
    int pumps = 0;
    std::vector<int> pumpsSeen;
};

// Counts the turns of the message loop: an event that posts itself again each time it arrives
// is delivered once per turn.
class PumpCounter : public QObject {
public:
    explicit PumpCounter(int& count) : count_(count) { QCoreApplication::postEvent(this, new QEvent(QEvent::User)); }
    bool event(QEvent* e) override
    {
        if (e->type() != QEvent::User)
            return QObject::event(e);
        ++count_;
        QCoreApplication::postEvent(this, new QEvent(QEvent::User));
        return true;
    }

private:
    int& count_;
};

const QString CR = QStringLiteral("\r");
const QString kQuestionAll =
    QStringLiteral("Would you like to retrain the predictions and rebacktest the trading strategies?");
const QString kQuestionPage = QStringLiteral("Would you like to retrain the predictions and rebacktest the trading "
                                             "strategies displayed on the current chart page?");
const QString kOnceSaved = QStringLiteral("Once the chart is saved, you will no longer be asked to retrain and "
                                          "rebacktest.  If you choose No, you will be responsible for retraining "
                                          "each prediction and rebacktesting each trading strategy on your own!");
const QString kReasons = QStringLiteral("The most likely reasons for changes in the data include:");
const QString kPartialBar = QStringLiteral(
    ") The last 'partial' bar for weekly or monthly charts has changed with addition of new daily data.");
const QString kSplits = QStringLiteral(") Splits or adjustments applied to underlying data or data files.");
const QString kModified = QStringLiteral(") Modifications or corrections to underlying data or data files.");
const QString kHistory = QStringLiteral(") Historical data no longer goes back as far in time.");
const QString kQuoteComDiff = QStringLiteral(
    ") Differences between QuoteCom server data.  Occasionally one server uses a price tick as the close of a bar, "
    "while another server uses the same tick as the open of the next bar.  When this happens, opening and closing "
    "prices of a bar vary slightly between QuoteCom servers.");
const QString kESignalDiff = QStringLiteral(
    ") Differences between eSignal server data.  Occasionally one server uses a price tick as the close of a bar, "
    "while another server uses the same tick as the open of the next bar.  When this happens, opening and closing "
    "prices of a bar vary slightly between eSignal servers.");
const QString kQuoteComTrouble = QStringLiteral(") Trouble connecting and receiving data from the QuoteCom server.");
const QString kListed = QStringLiteral(":\r\r   Pred Signal\r   Strat Signal\r");

class RetrainTest : public DocumentTest {
protected:
    RetrainTest()
    {
        QORTEX1::startupGlobals().MSGBOXTITLE = QStringLiteral("Corvane Trader");
        newChart(2);
        // The strategy is charted first and uses the prediction.
        strategies = chartNode(ObjType::kTradingStrategy, "Strat");
        predictions = chartNode(ObjType::kPrediction, "Pred");
        for (size_t p = 0; p < 2; ++p)
            strategies[p]->dc->AddInput(refTo(predictions[p], 1), {}, 0, 0);
        doc.ChangesMade = false;
    }
    std::vector<std::shared_ptr<RetrainNode>> chartNode(int16_t type, const QString& n)
    {
        std::vector<std::shared_ptr<RetrainNode>> nodes;
        SeriesOutputs o;
        for (const auto& f : files) {
            auto node = std::make_shared<RetrainNode>(type, n);
            node->dc->AddInput(refTo(f, 4, -1), {}, 0, 0);
            nodes.push_back(node);
            o.push_back({refTo(node, 1, 0, 0)});
        }
        ChartAddArgs a;
        a.SkipAutoSave = true;
        doc.Add(o, a);
        doc.steps.clear();
        return nodes;
    }
    void setCauses(bool split, bool trade, bool less, bool check)
    {
        auto& q = QORTEX1::globals();
        q.StockSplitRetrainFlag = split;
        q.TradePositionRetrainFlag = trade;
        q.LessDataRetrainFlag = less;
        q.CheckSumRetrainFlag = check;
    }
    bool anyFlag() const
    {
        bool any = false;
        for (const auto* nodes : {&predictions, &strategies})
            for (const auto& n : *nodes)
                any = any || n->flag;
        return any;
    }

    std::vector<std::shared_ptr<RetrainNode>> strategies, predictions;
};

TEST_F(RetrainTest, TheMessageExplainsTheChangeByCauseServerFrequencyAndEventText)
{
    struct Row {
        const char* name;
        QString event;
        bool split, trade, less, check;
        int16_t server;
        double frequency;
        bool allPages;
        QString expected;
    };
    const QString afterList = CR + kOnceSaved + CR + CR;
    const Row rows[] = {
        {"event text, capitalised, no reasons", "modifying the data file(s)", false, false, false, true, 7, 3, false,
         "Modifying the data file(s) caused changes to one or more data values used during training and backtesting.  "
         "The following predictions and trading strategies need to be retrained and rebacktested" +
             kListed + afterList + kQuestionPage},
        {"weekly chart, check sum, eSignal", "", false, false, false, true, 7, 3, true,
         "One or more data values used during training and backtesting have changed.  The following predictions and "
         "trading strategies need to be retrained and rebacktested" +
             kListed + CR + kReasons + CR + "1" + kPartialBar + CR + "2" + kESignalDiff + CR + "3" + kModified + CR +
             afterList + kQuestionAll},
        {"daily chart, check sum, no server", "", false, false, false, true, 0, 6, false,
         "One or more data values used during training and backtesting have changed.  The following predictions and "
         "trading strategies need to be retrained and rebacktested" +
             kListed + CR + kReasons + CR + "1" + kModified + CR + afterList + kQuestionPage},
        {"stock split before every other cause, QuoteCom", "", true, true, true, true, 2, 6, true,
         "A stock split or similar price adjustment has occurred.  The following predictions and trading strategies "
         "need to be retrained and rebacktested" +
             kListed + CR + kReasons + CR + "1" + kSplits + CR + "2" + kQuoteComDiff + CR + "3" + kModified + CR +
             CR + kQuestionAll},
        {"trade position heading, less-data reasons, no paragraph", "", false, true, true, false, 0, 6, false,
         "Changes in data values have caused changes to the last saved trading position.  The following predictions "
         "and trading strategies may be producing different trading signals" +
             kListed + CR + kReasons + CR + "1" + kHistory + CR + CR + kQuestionPage},
        {"less data, QuoteCom", "", false, false, true, true, 2, 6, false,
         "Data values used during training and backtesting were not loaded.  The following predictions and trading "
         "strategies will be different if retrained and rebacktested" +
             kListed + CR + kReasons + CR + "1" + kQuoteComTrouble + CR + "2" + kHistory + CR + CR + kQuestionPage},
        {"trade position, monthly chart, eSignal", "", false, true, false, true, 7, 4, false,
         "Changes in data values have caused changes to the last saved trading position.  The following predictions "
         "and trading strategies may be producing different trading signals" +
             kListed + CR + kReasons + CR + "1" + kPartialBar + CR + "2" + kHistory + CR + "3" + kESignalDiff + CR +
             "4" + kModified + CR + afterList + kQuestionPage},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        setCauses(row.split, row.trade, row.less, row.check);
        QORTEX1::globals().RealTimeServer = row.server;
        doc.frequency = row.frequency;
        predictions[1]->flag = true;
        boxes->answers = {ui::vbNo};
        boxes->calls.clear();

        EXPECT_FALSE(doc.zzz_retrain_rebacktest(true, row.allPages, row.event, 3, true));

        ASSERT_EQ(boxes->calls.size(), 1u);
        EXPECT_EQ(boxes->calls[0].prompt, row.expected);
        EXPECT_EQ(boxes->calls[0].buttons, ui::vbYesNo | ui::vbQuestion);
        EXPECT_EQ(boxes->calls[0].title, "Corvane Trader");
    }
    setCauses(false, false, false, false);
}

TEST_F(RetrainTest, YesRunsTheWizardsInputsFirstAndNoLeavesTheNodesUntrained)
{
    setCauses(false, false, false, true);
    predictions[1]->flag = true;
    strategies[0]->trainedFlag = false; // not back-tested on page 1

    // No: nothing runs, but the chart is changed and every listed node's flag is cleared.
    boxes->answers = {ui::vbNo};
    doc.RetrainRebacktestDoneFlag = true;
    EXPECT_FALSE(doc.zzz_retrain_rebacktest(true, false, QString(), 2, true));
    EXPECT_TRUE(doc.steps.filter("wizard").isEmpty());
    EXPECT_FALSE(doc.RetrainRebacktestDoneFlag);
    EXPECT_TRUE(doc.ChangesMade);
    EXPECT_EQ(QORTEX1::globals().OptimizeChoice, 2);
    EXPECT_FALSE(anyFlag());
    EXPECT_FALSE(strategies[0]->trainedFlag);

    // The untrained strategy is found again; Yes runs its wizard on the page that needs it.
    boxes->answers = {ui::vbYes};
    boxes->calls.clear();
    EXPECT_TRUE(doc.zzz_retrain_rebacktest(true, false, QString(), 3, true));
    ASSERT_EQ(boxes->calls.size(), 1u);
    EXPECT_TRUE(boxes->calls[0].prompt.contains(":\r\r   Strat Signal\r\r"));
    EXPECT_EQ(doc.steps.filter("wizard"), (QStringList{"wizard 180 Strat Signal Strat:work Strat:keep"}));
    EXPECT_TRUE(doc.RetrainRebacktestDoneFlag);
    EXPECT_EQ(QORTEX1::globals().OptimizeChoice, 3);

    // The flagged prediction hands its flag to the strategy it feeds; both run, the prediction first.
    predictions[1]->flag = true;
    boxes->answers = {ui::vbYes};
    doc.steps.clear();
    EXPECT_TRUE(doc.zzz_retrain_rebacktest(true, true, QString(), 3, true));
    EXPECT_EQ(doc.steps.filter("wizard"), (QStringList{"wizard 110 Pred Signal Pred:work Pred:work",
                                                       "wizard 180 Strat Signal Strat:work Strat:work"}));
    EXPECT_FALSE(anyFlag());
    setCauses(false, false, false, false);
}

TEST_F(RetrainTest, ABoxThatFailsToShowIsAskedAgainUpToFiftyTimesWithTheLoopPumpedBeforeEach)
{
    struct Row {
        const char* name;
        int failures;
        int answer;
        size_t attempts;
        bool result;
    };
    const Row rows[] = {
        {"shown at once, Yes", 0, ui::vbYes, 1, true},
        {"shown at the fourth attempt, Yes", 3, ui::vbYes, 4, true},
        {"shown at the fiftieth attempt, No", 49, ui::vbNo, 50, false},
        {"never shown: counts as No", 1000, ui::vbYes, 50, false},
    };
    setCauses(false, false, false, true);
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        auto box = std::make_shared<FailingBoxes>();
        AppContext::current().setService<ui::MessageBoxService>(box);
        box->failures = row.failures;
        box->answers = {row.answer};
        PumpCounter counter(box->pumps);
        predictions[1]->flag = true;
        doc.steps.clear();

        EXPECT_EQ(doc.zzz_retrain_rebacktest(true, false, QString(), 3, true), row.result);

        ASSERT_EQ(box->calls.size(), row.attempts);
        for (size_t k = 0; k < box->calls.size(); ++k) {
            EXPECT_EQ(box->calls[k].prompt, box->calls[0].prompt);
            // Ten turns of the message loop before every attempt.
            EXPECT_EQ(box->pumpsSeen[k], int(10 * (k + 1))) << "attempt " << k + 1;
        }
        EXPECT_EQ(doc.steps.filter("wizard").size(), row.result ? 2 : 0);
        EXPECT_EQ(doc.RetrainRebacktestDoneFlag, row.result);
        EXPECT_FALSE(anyFlag());
        EXPECT_EQ(ui::mousePointer(), ui::vbHourglass);
    }
    setCauses(false, false, false, false);
}

TEST_F(RetrainTest, WithoutAQuestionNothingIsShownAndNothingToDoChangesNothing)
{
    // Everything trained and unflagged: no message, nothing changed, even when asking.
    EXPECT_FALSE(doc.zzz_retrain_rebacktest(true, false, QString(), 3, true));
    EXPECT_TRUE(boxes->calls.empty());
    EXPECT_FALSE(doc.ChangesMade);

    // Not asking: the marked nodes run at once; predictions only when they are included.
    predictions[0]->flag = true;
    EXPECT_TRUE(doc.zzz_retrain_rebacktest(false, false, QString(), 3, false));
    EXPECT_TRUE(boxes->calls.empty());
    EXPECT_EQ(doc.steps.filter("wizard"), (QStringList{"wizard 180 Strat Signal Strat:work Strat:keep"}));
    EXPECT_TRUE(doc.ChangesMade);
    EXPECT_FALSE(anyFlag());
}

} // namespace
} // namespace corv::test
