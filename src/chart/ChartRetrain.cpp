// Retraining and re-back-testing the chart's predictions and trading strategies after their data
// changed: the choice of the nodes (first series of each node, marks from the refresh's flag and
// the trained state, marks handed on to the nodes they feed, inputs first), the explaining message
// and the Yes/No question, and the wizard runs chart page by chart page.

#include "chart/ChartDocument.h"

#include "chart/ChartFrame.h"
#include "chart/GraphSeriesObject.h"
#include "core/err/Guard.h"
#include "core/err/ProcFrame.h"
#include "core/helpers/Globals.h"
#include "core/helpers/Progress.h"
#include "core/startup/StartupState.h"
#include "core/ui/Cursor.h"
#include "core/ui/MessageBox.h"
#include "model/Node.h"
#include "model/ObjectModule.h"
#include "model/OutputObject.h"
#include "model/RetrainParts.h"
#include "model/datacluster.h"

#include <QWidget>

#include <functional>

namespace corv {

namespace {

RetrainParts* partsOf(const std::shared_ptr<Node>& node) { return dynamic_cast<RetrainParts*>(node.get()); }

// True when the node needs work: flagged by its refresh, or not trained.
bool needsWork(const std::shared_ptr<Node>& node)
{
    const auto* p = partsOf(node);
    return p && (p->retrainRebacktestFlag() || !p->trainedState());
}

// The reasons the message gives for the data change, in order, by the first cause flag set
// (stock split, less data, trade position, check sum) and the real-time server.
QStringList changeReasons(double frequency)
{
    const auto& q = QORTEX1::globals();
    const QString splits = QStringLiteral(") Splits or adjustments applied to underlying data or data files.");
    const QString modified = QStringLiteral(") Modifications or corrections to underlying data or data files.");
    const QString history = QStringLiteral(") Historical data no longer goes back as far in time.");
    auto serverDifferences = [&](const QString& server) {
        return QStringLiteral(") Differences between ") + server +
               QStringLiteral(" server data.  Occasionally one server uses a price tick as the close of a bar, "
                              "while another server uses the same tick as the open of the next bar.  When this "
                              "happens, opening and closing prices of a bar vary slightly between ") +
               server + QStringLiteral(" servers.");
    };
    auto serverTrouble = [&](const QString& server) {
        return QStringLiteral(") Trouble connecting and receiving data from the ") + server +
               QStringLiteral(" server.");
    };
    auto byServer = [&](QStringList& out, const std::function<QString(const QString&)>& text) {
        if (q.RealTimeServer == 2)
            out << text(QStringLiteral("QuoteCom"));
        else if (q.RealTimeServer == 7)
            out << text(QStringLiteral("eSignal"));
    };

    QStringList out;
    if (frequency < 6)
        out << QStringLiteral(
            ") The last 'partial' bar for weekly or monthly charts has changed with addition of new daily data.");
    if (q.StockSplitRetrainFlag) {
        out << splits;
        byServer(out, serverDifferences);
        out << modified;
    } else if (q.LessDataRetrainFlag) {
        byServer(out, serverTrouble);
        out << history;
    } else if (q.TradePositionRetrainFlag) {
        out << history;
        byServer(out, serverDifferences);
        out << modified;
    } else if (q.CheckSumRetrainFlag) {
        byServer(out, serverDifferences);
        out << modified;
    }
    return out;
}

// The message that explains why the listed nodes need work and asks whether to go ahead; CR is
// one carriage return.
QString retrainMessage(const QString& event_text, const QStringList& names, double frequency, bool allPages)
{
    const auto& q = QORTEX1::globals();
    const QChar CR(13);
    QString msg;
    if (!event_text.isEmpty())
        msg = event_text + QStringLiteral(" caused changes to one or more data values used during training and "
                                          "backtesting.  The following predictions and trading strategies need to "
                                          "be retrained and rebacktested");
    else if (q.StockSplitRetrainFlag)
        msg = QStringLiteral("A stock split or similar price adjustment has occurred.  The following predictions "
                             "and trading strategies need to be retrained and rebacktested");
    else if (q.TradePositionRetrainFlag)
        msg = QStringLiteral("Changes in data values have caused changes to the last saved trading position.  The "
                             "following predictions and trading strategies may be producing different trading "
                             "signals");
    else if (q.LessDataRetrainFlag)
        msg = QStringLiteral("Data values used during training and backtesting were not loaded.  The following "
                             "predictions and trading strategies will be different if retrained and rebacktested");
    else
        msg = QStringLiteral("One or more data values used during training and backtesting have changed.  The "
                             "following predictions and trading strategies need to be retrained and rebacktested");
    msg += QStringLiteral(":") + CR + CR;
    for (const QString& n : names)
        msg += QStringLiteral("   ") + n + CR;
    if (event_text.isEmpty()) {
        msg += CR + QStringLiteral("The most likely reasons for changes in the data include:");
        const QStringList reasons = changeReasons(frequency);
        for (int k = 0; k < reasons.size(); ++k)
            msg += CR + QString::number(k + 1) + reasons[k];
        msg += CR;
    }
    if (!q.LessDataRetrainFlag)
        msg += CR +
               QStringLiteral("Once the chart is saved, you will no longer be asked to retrain and rebacktest.  If "
                              "you choose No, you will be responsible for retraining each prediction and "
                              "rebacktesting each trading strategy on your own!") +
               CR;
    msg += CR + (allPages ? QStringLiteral("Would you like to retrain the predictions and rebacktest the trading "
                                           "strategies?")
                          : QStringLiteral("Would you like to retrain the predictions and rebacktest the trading "
                                           "strategies displayed on the current chart page?"));
    return msg;
}

// Asks the question: before every attempt the message loop runs ten times around the main
// window's caption step; an attempt whose box fails to show is repeated, 50 attempts in all, and
// when none succeeds the answer counts as No.
int askRetrain(const QString& msg)
{
    ui::setMousePointer(ui::vbArrow);
    ui::setMousePointer(ui::vbDefault);
    int answer = ui::vbNo;
    bool shown = false;
    for (int attempt = 1; attempt <= 50 && !shown; ++attempt) {
        for (int k = 0; k < 5; ++k)
            QORTEX1::DoEventsLog(QStringLiteral("zzz_retrain_rebacktest"));
        if (QWidget* main = chartFrame().mainWindow())
            main->setWindowTitle(main->windowTitle());
        for (int k = 0; k < 5; ++k)
            QORTEX1::DoEventsLog(QStringLiteral("zzz_retrain_rebacktest"));
        shown = err::tryRun([&] {
            answer = ui::MsgBox(msg, ui::vbYesNo | ui::vbQuestion, QORTEX1::startupGlobals().MSGBOXTITLE);
        });
    }
    ui::setMousePointer(ui::vbHourglass);
    return answer;
}

} // namespace

bool ChartDocument::zzz_retrain_rebacktest(bool ask_user_flag, bool all_chart_pages_flag, const QString& eventText,
                                           int16_t optimize_choice, bool include_predictions_flag)
{
    QString event_text = eventText;
    CORV_PROC("Graph_Window", "zzz_retrain_rebacktest");
    QORTEX1::HourGlassBegin();
    if (!event_text.isEmpty() && event_text.left(1).toUpper() != event_text.left(1))
        event_text[0] = event_text[0].toUpper();

    const auto& page1 = DataClusters.item(1);
    auto ref1 = [&](const std::shared_ptr<GraphSeriesObject>& s) {
        return page1->InputSource(rt::Variant::fromString(s->uniquename));
    };
    auto kind = [&](const std::shared_ptr<GraphSeriesObject>& s) {
        return int16_t(page1->InputSourceType(rt::Variant::fromString(s->uniquename)).toLong());
    };
    auto copyOn = [&](const std::shared_ptr<GraphSeriesObject>& s, int32_t p) {
        const auto r = DataClusters.item(p)->InputSource(rt::Variant::fromString(s->uniquename));
        return r ? r->Source : std::shared_ptr<Node>();
    };
    auto feeds = [&](const std::shared_ptr<GraphSeriesObject>& user, int32_t target) {
        const auto r = ref1(user);
        return r && r->OBJ_FamilyTreeSearch(1, target, ObjectModule::NewFamilyTreeSearchId(), rt::Variant()) != 0;
    };

    // The first series of every prediction and strategy node, in series order.
    std::vector<std::shared_ptr<GraphSeriesObject>> items;
    for (const auto& s : series) {
        const int16_t t = kind(s);
        if (t != ObjType::kPrediction && t != ObjType::kTradingStrategy)
            continue;
        const int32_t id = ref1(s)->Source->uniqueid;
        bool seen = false;
        for (const auto& e : items)
            seen = seen || ref1(e)->Source->uniqueid == id;
        if (!seen)
            items.push_back(s);
    }
    const int32_t pages = DataClusters.count();
    std::vector<bool> marks(items.size(), false);
    for (size_t i = items.size(); i-- > 0;)
        for (int32_t p = 1; p <= pages && !marks[i]; ++p)
            marks[i] = needsWork(copyOn(items[i], p));
    // A node fed by a marked node takes its state on every page.
    for (size_t j = items.size(); j-- > 0;) {
        if (marks[j])
            continue;
        for (size_t i = items.size(); i-- > 0;) {
            if (!marks[i] || i == j || !feeds(items[j], ref1(items[i])->Source->uniqueid))
                continue;
            for (int32_t p = 1; p <= pages; ++p) {
                const auto* from = partsOf(copyOn(items[i], p));
                auto* to = partsOf(copyOn(items[j], p));
                if (from && to) {
                    to->setTrainedState(from->trainedState());
                    to->setRetrainRebacktestFlag(from->retrainRebacktestFlag());
                }
            }
            marks[j] = true;
            break;
        }
    }
    for (size_t i = items.size(); i-- > 0;)
        if (!marks[i])
            items.erase(items.begin() + std::ptrdiff_t(i));
    if (items.empty())
        return false;
    // Inputs first; the budget ends the ordering when references are circular.
    const int32_t n = int32_t(items.size());
    int32_t budget = 2 * n * n;
    for (int32_t i = 1; i <= n && budget > 0; ++i, --budget) {
        const int32_t id = ref1(items[size_t(i - 1)])->Source->uniqueid;
        for (int32_t j = 1; j < i; ++j) {
            if (feeds(items[size_t(j - 1)], id)) {
                auto moved = items[size_t(i - 1)];
                items.erase(items.begin() + (i - 1));
                items.insert(items.begin() + (j - 1), moved);
                i = j;
                break;
            }
        }
    }

    int answer = ui::vbYes;
    if (ask_user_flag) {
        QStringList names;
        for (const auto& s : items)
            names << ref1(s)->name();
        answer = askRetrain(retrainMessage(event_text, names, frequency, all_chart_pages_flag));
    }

    ChangesMade = true;
    QORTEX1::globals().OptimizeChoice = optimize_choice;
    bool result = false;
    if (answer == ui::vbYes) {
        for (const auto& s : items) {
            const int16_t t = kind(s);
            if (t == ObjType::kPrediction && !include_predictions_flag)
                continue;
            const auto r = ref1(s);
            const bool across =
                r->OBJ_FamilyTreeSearch(2, -1234, ObjectModule::NewFamilyTreeSearchId(), rt::Variant()) != 0;
            std::vector<std::shared_ptr<Node>> copies;
            std::vector<bool> result2;
            bool any = false;
            for (int32_t p = 1; p <= pages; ++p) {
                const auto c = copyOn(s, p);
                const auto* parts = partsOf(c);
                const bool work = needsWork(c) || all_chart_pages_flag ||
                                  (parts && parts->optimizeAcrossChartPages()) || across;
                copies.push_back(c);
                result2.push_back(work);
                any = any || work;
            }
            if (!any)
                continue;
            if (!runRetrainWizard(t, copies, result2, s->name)) {
                ui::MsgBox(t == ObjType::kPrediction
                               ? QStringLiteral("Note that because training was aborted, not all of the new predictions "
                                                "have been trained.  Values for these predictions will not appear on "
                                                "the graph until they have been trained.")
                               : QStringLiteral("Note that because backtesting was aborted, not all of the new trading "
                                                "strategies have been backtested.  Values for these backtests will be "
                                                "zero until they have been backtested."),
                           ui::vbOKOnly | ui::vbInformation, QORTEX1::startupGlobals().MSGBOXTITLE);
                ui::setMousePointer(ui::vbHourglass);
                break;
            }
            zzz_graph_OBJ_RefreshNames(true);
            ChangesMade = true;
            ui::setMousePointer(ui::vbHourglass);
        }
        result = true;
    }
    RetrainRebacktestDoneFlag = result;
    for (const auto& s : items)
        for (int32_t p = 1; p <= pages; ++p)
            if (auto* parts = partsOf(copyOn(s, p)))
                parts->setRetrainRebacktestFlag(false);
    return result;
}

// No wizard runs here: the window runs the prediction and trading-strategy wizards.
bool ChartDocument::runRetrainWizard(int16_t, const std::vector<std::shared_ptr<Node>>&, const std::vector<bool>&,
                                     const QString&)
{
    return true;
}

} // namespace corv
