// The command box reached through the per-user channel by a real local-socket client, the
// deferred TradeStation requests, the message queue and the real-time timer.
#include "FrameTestSupport.h"

#include "adapters/link/TradeStationLink.h"
#include "core/platform/CommandChannel.h"
#include "core/rt/DateTime.h"
#include "data/FileModule.h"
#include "realtime/FeedWindows.h"
#include "realtime/RealTime.h"

#include <QDialog>
#include <QLineEdit>
#include <QLocalSocket>
#include <QTimer>

#include <cstring>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

namespace corv::test {
namespace {

class MainformChannelTest : public FrameTest {
protected:
    bool send(const QString& text) { return platform::CommandChannel::send(main->channelName, text); }
    adapters::TradeStationLinkState& bridge() { return adapters::tradeStationLink(); }
    // A chart file the requests name, in the charts folder.
    QString chartFile(const char* name)
    {
        const QString path = app(QStringLiteral("charts/%1.cht").arg(QLatin1String(name)));
        writeFile(path, "chart");
        return path;
    }
};

TEST_F(MainformChannelTest, ChannelIsPerUserAndPrivate)
{
    Mainform& m = load();
    ASSERT_TRUE(m.channel()->isListening());
    const QString path = m.channel()->path();
    EXPECT_EQ(path, platform::CommandChannel::pathFor(m.channelName));
    EXPECT_TRUE(path.contains(QStringLiteral(".%1.").arg(::getuid())));
    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(path).constData(), &st), 0);
    EXPECT_TRUE(S_ISSOCK(st.st_mode));
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    // A second listener for the same program refuses while the first answers.
    platform::CommandChannel other;
    EXPECT_FALSE(other.listen(m.channelName));
    m.close();
    EXPECT_FALSE(QFileInfo::exists(path));
}

TEST_F(MainformChannelTest, ImportRequestFromTheBridgeRefreshesEveryChart)
{
    Mainform& m = load();
    openChart("A");
    openChart("B");
    chart->calls.clear();
    ASSERT_TRUE(send("Import32"));
    CORV_WAIT_FOR(bridge().exportsDone == 1, 5000);
    EXPECT_EQ(chart->calls, QStringList({"zzz_Graph_Update A 1 recalc=0 \"\"", "zzz_Graph_Update B 1 recalc=0 \"\""}));
    EXPECT_EQ(FileModule::globals().OmegaImport16Update, -1);
    EXPECT_TRUE(m.TradeStation5);
    EXPECT_TRUE(m.Text2->text().isEmpty());
    EXPECT_FALSE(m.Timer1->enabled());
}

TEST_F(MainformChannelTest, FeedHubWordsAndUnknownTexts)
{
    load();
    auto* feed = dynamic_cast<RTKVXFeed*>(FeedWindows::forServer(6));
    QORTEX1::globals().RTLink = feed;
    // Texts are served in order: an import request sent last marks the ones before as served.
    for (const char* text : {"RTProc", "rtproc", "hello", "Import32"})
        ASSERT_TRUE(send(QString::fromLatin1(text)));
    CORV_WAIT_FOR(bridge().exportsDone == 1, 5000);
    EXPECT_EQ(feed->getDataCalls, 0) << "the feed window is not polling";
    feed->pollingEnabled = true;
    for (const char* text : {"rtproc", "RTProc", "Import32"})
        ASSERT_TRUE(send(QString::fromLatin1(text)));
    CORV_WAIT_FOR(bridge().exportsDone == 2, 5000);
    EXPECT_EQ(feed->getDataCalls, 1);
}

TEST_F(MainformChannelTest, ExportFieldsSetTheDateAndAnEmptyChartNameIsAnsweredAtOnce)
{
    Mainform& m = load();
    ASSERT_TRUE(send("Export32!@#1000115!@#930"));
    CORV_WAIT_FOR(bridge().importsDone == 1, 5000);
    EXPECT_DOUBLE_EQ(m.TradeStationExportDate, rt::DateSerial(2000, 1, 15) + rt::TimeSerial(9, 30, 0));
    EXPECT_TRUE(m.TradeStation5);
    // The older link's "Export" keeps the date and answers through the link object (none here).
    ASSERT_TRUE(send("Export"));
    CORV_WAIT_FOR(!m.TradeStation5, 5000);
    CORV_WAIT_FOR(!m.Timer1->enabled(), 5000);
    EXPECT_DOUBLE_EQ(m.TradeStationExportDate, rt::DateSerial(2000, 1, 15) + rt::TimeSerial(9, 30, 0));
    EXPECT_EQ(bridge().importsDone, 1);
}

TEST_F(MainformChannelTest, SetupRequestAnswersTheLookbackFromTheThirdLine)
{
    const struct {
        const char* name;
        bool dependency;
        const char* file; // nullptr: no look-back file
        qint16 lookback;
    } rows[] = {
        {"third line 250", true, "x\r\ny\r\n250\r\nz\r\n", 250},
        {"third line 1 answers 0", true, "x\ny\n1\n", 0},
        {"third line 12.5 rounds to even", true, "x\ny\n12.5\n", 12},
        {"no look-back file", true, nullptr, 0},
        {"a file of two lines", true, "x\ny\n", 0},
        {"a third line that is no number is reported", true, "x\ny\nabc\n", -1},
        {"no dependency reads nothing", false, "x\ny\n250\n", 0},
    };
    Mainform& m = load();
    const QString F = chartFile("demo");
    bridge().pendingInfo = {"demo", "ES Z6", "Close", "ES Z6"};
    int done = 0;
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        chart->dependency = r.dependency;
        QFile::remove(app("Omega/ES_Z6.CSV"));
        if (r.file)
            writeFile(app("Omega/ES_Z6.CSV"), r.file);
        bridge().lastLookback = -1;
        ASSERT_TRUE(send("Setup32"));
        CORV_WAIT_FOR(bridge().importsDone == done + 1, 5000);
        ++done;
        EXPECT_EQ(bridge().lastLookback, r.lookback);
        EXPECT_EQ(errors->calls.size(), r.lookback == -1 ? 1u : 0u);
        errors->calls.clear();
    }
    // The chart was opened once, for the first request, and left minimised; later requests
    // switched it to the symbol's page.
    ASSERT_EQ(m.chartWindows().size(), 1);
    Graph_Window* g = m.chartWindows().first();
    EXPECT_EQ(g->GraphFileName, F);
    EXPECT_TRUE(g->parentWidget()->isMinimized());
    EXPECT_EQ(chart->calls.count("TickerChange demo ES Z6"), int(std::size(rows)) - 1);
}

TEST_F(MainformChannelTest, ExportOfAMissingSeriesTellsTheUserAndIsStillAnswered)
{
    load();
    const QString F = chartFile("demo");
    bridge().pendingInfo = {"demo", "IBM", "Close", "IBM"};
    chart->exportFound = false;
    ASSERT_TRUE(send("Export32!@#990115!@#1600"));
    CORV_WAIT_FOR(bridge().importsDone == 1, 5000);
    ASSERT_EQ(boxes->calls.size(), 1u);
    EXPECT_EQ(boxes->calls[0].prompt, "The chart '" + F + "' does not contain the data series 'Close'.");
    EXPECT_EQ(boxes->calls[0].buttons, int(ui::vbQuestion));
    EXPECT_EQ(boxes->calls[0].title, "Corvane Varrick Professional");
    EXPECT_TRUE(chart->calls.contains("DLLExport demo Close"));
}

TEST_F(MainformChannelTest, ANameFromARequestReachesAPathOnlyAsASafeName)
{
    Mainform& m = load();
    writeFile(app("secret.cht"), "not a chart of the charts folder");
    bridge().pendingInfo = {"../secret", "IBM", "Close", "../../x"};
    chart->dependency = true;
    ASSERT_TRUE(send("Setup32"));
    CORV_WAIT_FOR(bridge().importsDone == 1, 5000);
    // "../secret" became ".._secret": no chart file of that name, so no chart window stays.
    QApplication::processEvents();
    EXPECT_TRUE(m.chartWindows().isEmpty());
}

TEST_F(MainformChannelTest, RequestDuringAModalDialogOpensTheChartHidden)
{
    Mainform& m = load();
    chartFile("demo");
    bridge().pendingInfo = {"demo", "IBM", "Close", "IBM"};
    QDialog modal(&m);
    modal.setModal(true);
    modal.show();
    CORV_WAIT_FOR(QApplication::activeModalWidget() == &modal, 5000);
    // The request is answered while the dialog is up; the frame then waits, pumping messages,
    // until the dialog closes.
    int hiddenCharts = -1;
    bool chartVisible = true;
    QTimer user;
    user.setInterval(5);
    QObject::connect(&user, &QTimer::timeout, [&] {
        if (bridge().importsDone == 1 && modal.isVisible()) {
            hiddenCharts = int(m.UnloadedForms.size());
            chartVisible = hiddenCharts == 1 && m.UnloadedForms.first()->parentWidget()->isVisible();
            modal.close();
        }
    });
    user.start();
    ASSERT_TRUE(send("Setup32"));
    CORV_WAIT_FOR(!modal.isVisible() && m.UnloadedForms.isEmpty() && !m.Timer1->enabled(), 5000);
    user.stop();
    EXPECT_EQ(hiddenCharts, 1);
    EXPECT_FALSE(chartVisible);
    ASSERT_EQ(m.chartWindows().size(), 1);
    EXPECT_TRUE(m.chartWindows().first()->parentWidget()->isMinimized());
    EXPECT_EQ(bridge().importsDone, 1);
}

TEST_F(MainformChannelTest, OverlongTextIsDroppedAndTheChannelGoesOn)
{
    Mainform& m = load();
    QLocalSocket client;
    client.connectToServer(m.channel()->path());
    ASSERT_TRUE(client.waitForConnected(3000));
    client.write(QByteArray(platform::CommandChannel::kMaxCommandBytes + 10, 'A') + "Import32\n");
    client.flush();
    CORV_WAIT_FOR(client.state() == QLocalSocket::UnconnectedState, 5000);
    EXPECT_EQ(bridge().exportsDone, 0);
    EXPECT_TRUE(m.Text2->text().isEmpty());
    // Windows-1252 bytes on the wire; several texts on one connection.
    QLocalSocket again;
    again.connectToServer(m.channel()->path());
    ASSERT_TRUE(again.waitForConnected(3000));
    again.write("hello \xE9\nImport32\n");
    again.flush();
    CORV_WAIT_FOR(bridge().exportsDone == 1, 5000);
}

TEST_F(MainformChannelTest, PeerOfAnotherUserIsRefused)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs a second user";
    Mainform& m = load();
    const QByteArray path = QFile::encodeName(m.channel()->path());
    // Let anyone reach the socket file: the peer check alone keeps the other user out.
    const QByteArray dir = QFile::encodeName(QFileInfo(m.channel()->path()).absolutePath());
    struct stat dirStat {};
    ASSERT_EQ(::stat(dir.constData(), &dirStat), 0);
    ASSERT_EQ(::chmod(dir.constData(), 0711), 0);
    ASSERT_EQ(::chmod(path.constData(), 0666), 0);
    const pid_t child = ::fork();
    if (child == 0) {
        if (::setgid(65534) != 0 || ::setuid(65534) != 0)
            ::_exit(2);
        const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un addr{};
        addr.sun_family = AF_UNIX;
        std::strncpy(addr.sun_path, path.constData(), sizeof addr.sun_path - 1);
        if (::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0)
            ::_exit(3);
        const char text[] = "Import32\n";
        if (::write(fd, text, sizeof text - 1) != ssize_t(sizeof text - 1))
            ::_exit(4);
        ::sleep(1);
        ::_exit(0);
    }
    ASSERT_GT(child, 0);
    const bool refused = waitFor([&] { return m.channel()->refusedPeers() == 1; }, 5000);
    int status = 0;
    ::waitpid(child, &status, 0);
    ::chmod(dir.constData(), dirStat.st_mode & 07777);
    EXPECT_TRUE(refused);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    QApplication::processEvents();
    EXPECT_EQ(bridge().exportsDone, 0);
}

// --- message queue and real-time timer

// A message box that stays up for a while, pumping the event loop as a modal box does.
class SlowMessageBox : public ui::MessageBoxService {
public:
    QStringList shown;
    int open = 0, mostOpen = 0;
    int msgBox(const QString& prompt, int buttons, const QString& title) override
    {
        shown << QStringLiteral("%1|%2|%3").arg(prompt).arg(buttons).arg(title);
        ++open;
        mostOpen = std::max(mostOpen, open);
        waitFor([] { return false; }, 150);
        --open;
        return ui::vbOK;
    }
};

TEST_F(MainformChannelTest, QueuedMessagesShowOneBoxAtATime)
{
    Mainform& m = load();
    auto slow = std::make_shared<SlowMessageBox>();
    ctx.context().setService<ui::MessageBoxService>(slow);
    m.queueMessage("first");
    m.queueMessage("second");
    m.queueMessage("third");
    CORV_WAIT_FOR(slow->shown.size() == 2, 5000);
    m.queueMessage("fourth"); // added while a box is up: waits its turn
    CORV_WAIT_FOR(m.MsgTimerTxt.isEmpty() && slow->open == 0, 5000);
    const QString tail = QStringLiteral("|64|Corvane Varrick Professional");
    EXPECT_EQ(slow->shown, QStringList({"first" + tail, "second" + tail, "third" + tail, "fourth" + tail}));
    EXPECT_EQ(slow->mostOpen, 1);
    EXPECT_FALSE(m.MsgTimer->enabled());

    // An empty queue costs one tick and leaves the timer off.
    const long ticks = m.MsgTimer->tickCount();
    m.MsgTimer->setEnabled(true);
    CORV_WAIT_FOR(m.MsgTimer->tickCount() == ticks + 1, 5000);
    EXPECT_FALSE(m.MsgTimer->enabled());
    EXPECT_EQ(slow->shown.size(), 4);
}

TEST_F(MainformChannelTest, RealTimeTimerRunsWhileItemsAreRegistered)
{
    Mainform& m = load();
    EXPECT_EQ(m.TimerRT->interval(), 200);
    EXPECT_FALSE(m.TimerRT->enabled());
    RealTime::RTAddItem();
    EXPECT_EQ(m.TimerRT->interval(), 100);
    EXPECT_TRUE(m.TimerRT->enabled());
    const long calls = RealTime::items().processBufferCalls;
    CORV_WAIT_FOR(RealTime::items().processBufferCalls >= calls + 2, 5000);
    QORTEX1::globals().RealTimeServer = 6;
    RealTime::RTRemoveItemFinal();
    EXPECT_FALSE(m.TimerRT->enabled());
    RealTime::RTAddItem();
    EXPECT_TRUE(m.TimerRT->enabled());
    EXPECT_EQ(m.TimerRT->interval(), 100);
    // With no data server the timer keeps running after the last item.
    QORTEX1::globals().RealTimeServer = 0;
    RealTime::RTRemoveItemFinal();
    EXPECT_TRUE(m.TimerRT->enabled());
}

} // namespace
} // namespace corv::test
