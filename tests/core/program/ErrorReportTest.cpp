#include "core/AppContext.h"
#include "core/program/ErrorReporter.h"
#include "core/err/ErrorTitleStack.h"
#include "core/err/Guard.h"
#include "core/program/ReportMail.h"
#include "core/program/ScriptedErrorDialog.h"
#include "core/platform/FileSys.h"
#include "core/platform/Folders.h"
#include "../../support/TestSupport.h"

#include <QDir>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <zip.h>

using namespace corv;
using err::Answer;

namespace {

err::ErrorFacts facts(long number, const QString& description, const QString& module, const QString& proc,
                      long line)
{
    err::ErrorFacts f;
    f.number = number;
    f.description = description;
    f.moduleName = module;
    f.procedureName = proc;
    f.line = line;
    f.errorTitle = QStringLiteral("Corvtrader [main13]");
    return f;
}

TEST(ErrorReportTexts, MessageAndSubject)
{
    const appMod::ProgramVersion v{5, 0, 0};
    const err::ErrorFacts f = facts(11, "Division by zero", "DataCluster", "NumberRows", 250);
    const QString m = err::composeMessage(f, v);
    EXPECT_EQ(m,
              "An unexpected error has occurred in this application: \r\n"
              "\r\n"
              "          Corvtrader [main13]\r\n"
              "          Error 11: Division by zero\r\n"
              "          Location: DataCluster NumberRows 250\r\n"
              "          Version: 5.0.0\r\n");
    EXPECT_EQ(err::composeSubject(f, v, m), "Error Report for Corvtrader 5.0.0 (RT11 DataCluster NumberRows 250)");
}

TEST(ErrorReportTexts, UserGeneratedSubject)
{
    const appMod::ProgramVersion v{5, 0, 0};
    for (const char* d : {"User generated Bug Report", "a USER GENERATED one"}) {
        const err::ErrorFacts f = facts(18, d, "Titlefrm", "Form_KeyDown", 12);
        EXPECT_EQ(err::composeSubject(f, v, err::composeMessage(f, v)),
                  "User Generated for Corvtrader 5.0.0 (RT18 Titlefrm Form_KeyDown 12)")
            << d;
    }
}

TEST(ErrorReportTexts, SettingsCopiesLeavePasswordKeysOut)
{
    const QByteArray ini = "[Program]\r\nIntegratedTradingAccountPassword=secret\r\nColor=5\r\n"
                           "[Server]\r\nPassword=hunter2\r\nUserID=bob\r\nintegratedtradingaccountpassword = x\r\n";
    EXPECT_EQ(err::withoutPasswordKeys(ini, {"IntegratedTradingAccountPassword"}),
              QByteArray("[Program]\r\nColor=5\r\n[Server]\r\nUserID=bob\r\n"));
}

TEST(ReportMail, UuencodeLineLengths)
{
    QByteArray hundred(100, 'a');
    const QStringList lines = err::uuencode(hundred, "r.zip").split('\n');
    // begin, three data lines, apostrophe, end, and the empty rest after the last LF.
    ASSERT_EQ(lines.size(), 7);
    EXPECT_EQ(lines[0], "begin 664 r.zip");
    EXPECT_EQ(lines[1].at(0), QChar('M'));
    EXPECT_EQ(lines[2].at(0), QChar('M'));
    EXPECT_EQ(lines[3].at(0), QChar('*'));
    EXPECT_EQ(lines[1].size(), 1 + 60);
    EXPECT_EQ(lines[3].size(), 1 + 16); // 10 bytes padded to 12
    EXPECT_EQ(lines[4], "'");
    EXPECT_EQ(lines[5], "end");

    const QStringList ninety = err::uuencode(QByteArray(90, 'b'), "r.zip").split('\n');
    ASSERT_EQ(ninety.size(), 7);
    EXPECT_EQ(ninety[3], " ");

    // Six-bit zeros are spaces, not backquotes: three NULs give "    ".
    EXPECT_EQ(err::uuencode(QByteArray(3, '\0'), "z").split('\n')[1], "#    ");
    EXPECT_EQ(err::uuencode("Cat", "z").split('\n')[1], "#0V%T");
}

TEST(ReportMail, ConversationCommandsAndEnd)
{
    err::SmtpConversation c("  jane@example.org ", "support@corvanetrader.com", "Error Report for X",
                            "I clicked.", "begin 664 a\n#0V%T\n'\nend\n");
    EXPECT_EQ(c.onReply("220 ready").writes, QStringList{"HELO jane\r\n"});
    EXPECT_EQ(c.onReply("250 hi").writes, QStringList{"MAIL FROM:jane@example.org\r\n"});
    EXPECT_EQ(c.onReply("250 ok").writes, QStringList{"RCPT TO:support@corvanetrader.com\r\n"});
    EXPECT_EQ(c.onReply("250 ok").writes, QStringList{"DATA\r\n"});
    const auto data = c.onReply("354 go");
    EXPECT_EQ(data.writes, (QStringList{"From: jane@example.org\n", "To: support@corvanetrader.com\n",
                                        "Subject: Error Report for X\n\r\n", "I clicked.\n", "\n",
                                        "begin 664 a\n#0V%T\n'\nend\n\n", ".\r\n"}));
    EXPECT_EQ(c.onReply("250 queued").writes, QStringList{"QUIT\r\n"});
    const auto last = c.onReply("221 bye");
    EXPECT_TRUE(last.finished);
    EXPECT_TRUE(last.success);
    EXPECT_TRUE(last.close);
}

TEST(ReportMail, RefusedRecipientFails)
{
    err::SmtpConversation c("a@b.c", "r@x", "s", "d", "e");
    c.onReply("220");
    c.onReply("250");
    const auto s = c.onReply("550 no such user");
    EXPECT_TRUE(s.finished);
    EXPECT_FALSE(s.success);
    EXPECT_TRUE(s.writes.isEmpty());
}

TEST(ReportMail, LinesStartingWithAStopAreDoubled)
{
    err::SmtpConversation c("a@b.c", "r@x", "s", ".hidden\r\nok", "x\n.y\n");
    const QStringList pieces = c.messagePieces();
    EXPECT_TRUE(pieces.contains("..hidden\n"));
    EXPECT_TRUE(pieces.contains("x\n..y\n\n"));
}

class ReportBundleTest : public ::testing::Test {
protected:
    ScopedAppContext ctx;
    QString app() const { return platform::Folders::AppPath(); }
    QString ep() const { return app() + "/Error Report Files/"; }

    static QStringList zipNames(const QString& path)
    {
        QStringList names;
        int e = 0;
        zip_t* z = zip_open(QFile::encodeName(path).constData(), ZIP_RDONLY, &e);
        if (!z)
            return names;
        for (zip_int64_t i = 0; i < zip_get_num_entries(z, 0); ++i)
            names << QString::fromUtf8(zip_get_name(z, zip_uint64_t(i), 0));
        zip_close(z);
        names.sort();
        return names;
    }
    static QByteArray zipEntry(const QString& path, const char* name)
    {
        int e = 0;
        zip_t* z = zip_open(QFile::encodeName(path).constData(), ZIP_RDONLY, &e);
        if (!z)
            return {};
        QByteArray out;
        if (zip_file_t* f = zip_fopen(z, name, 0)) {
            char buf[4096];
            zip_int64_t n;
            while ((n = zip_fread(f, buf, sizeof buf)) > 0)
                out.append(buf, qsizetype(n));
            zip_fclose(f);
        }
        zip_close(z);
        return out;
    }
};

void failing()
{
    CORV_PROC("DataCluster", "NumberRows");
    err::raise(11, "Division by zero");
}

TEST_F(ReportBundleTest, DontSendAnswersEndWithoutBundle)
{
    auto dialog = err::ScriptedErrorDialog::install({Answer::End});
    err::ErrorFacts f = err::currentFacts(5, "x");
    EXPECT_EQ(err::HandleError(f), 3);
    EXPECT_FALSE(QFileInfo::exists(ep()));
}

TEST_F(ReportBundleTest, CollectBuildsArchiveWithoutPasswords)
{
    QDir().mkpath(app() + "/charts");
    QDir().mkpath(app() + "/BrokerageServers");
    test::writeAll(app() + "/kvxparam.ini", "[Options]\r\nIntegratedTradingAccountPassword=pw\r\nA=1\r\n");
    test::writeAll(app() + "/kvxrddir.ini", "[Server]\r\nPassword=pw\r\nB=2\r\n");
    test::writeAll(app() + "/IntTrd.log", "log1");
    test::writeAll(app() + "/BrokerageServers/Ibridge.map", "map");
    test::writeAll(app() + "/charts/_KVXTemp1.cht", "auto");
    platform::FileSys::setReadOnly(app() + "/charts/_KVXTemp1.cht", true);
    test::writeAll(app() + "/charts/_KVXTemp2.cht", "not offered");
    test::writeAll(app() + "/charts/Open.cht", "open");
    err::setOpenChartLister([this] { return std::vector<err::OpenChart>{{"Open.cht", app() + "/charts/Open.cht"}}; });
    // An old report is cleared.
    QDir().mkpath(ep());
    test::writeAll(ep() + "old.dat", "old");

    err::TitleScope step("Refresh");
    auto dialog = err::ScriptedErrorDialog::install({Answer::Collect, Answer::Continue});
    QString reportInDialog;
    dialog->onAsk = [&](const err::ErrorFacts&, err::DialogMode mode) {
        if (mode == err::DialogMode::Report)
            reportInDialog = err::reportState().Report;
    };
    err::guard([] { failing(); });
    ASSERT_EQ(dialog->calls.size(), 2u);
    EXPECT_EQ(dialog->calls[1].mode, err::DialogMode::Report);

    const QString subject = "Error Report for Corvtrader " + appMod::versionNumbers() + " (RT11 DataCluster NumberRows "
        + QString::number(dialog->calls[0].facts.line) + ")";
    EXPECT_EQ(err::reportState().SubjectString, subject);
    const QString zip = ep() + subject + ".zip";
    EXPECT_EQ(reportInDialog, zip);
    // Only the archive is left.
    EXPECT_EQ(QDir(ep()).entryList(QDir::Files), QStringList{QFileInfo(zip).fileName()});

    const QStringList names = zipNames(zip);
    for (const char* n : {"Error.txt", "Stack2.txt", "Variables.txt", "Version.txt", "System.txt", "kvxparam.ini",
                          "kvxrddir.ini", "inttrd.log", "Ibridge.map", "_KVXTemp1.cht", "Open.cht"})
        EXPECT_TRUE(names.contains(QString::fromLatin1(n))) << n;
    EXPECT_FALSE(names.contains("_KVXTemp2.cht"));
    EXPECT_FALSE(names.contains("Trace.txt")); // tracing off
    EXPECT_FALSE(names.contains("old.dat"));
    EXPECT_EQ(zipEntry(zip, "kvxparam.ini"), QByteArray("[Options]\r\nA=1\r\n"));
    EXPECT_EQ(zipEntry(zip, "kvxrddir.ini"), QByteArray("[Server]\r\nB=2\r\n"));
    EXPECT_EQ(zipEntry(zip, "Error.txt"), (err::reportState().MessageString + "\r\n").toUtf8());
    EXPECT_EQ(zipEntry(zip, "Stack2.txt"), QByteArray("Corvtrader [Refresh]\r\n"));
    EXPECT_TRUE(zipEntry(zip, "Variables.txt").contains("* LOCAL LEVEL VARIABLES  *"));
    // The autosave copy in the charts folder is left as it was.
    EXPECT_TRUE(platform::FileSys::isReadOnly(app() + "/charts/_KVXTemp1.cht"));
}

TEST_F(ReportBundleTest, ChartsLeftOutWhenUnticked)
{
    QDir().mkpath(app() + "/charts");
    test::writeAll(app() + "/charts/_KVXTemp1.cht", "auto");
    platform::FileSys::setReadOnly(app() + "/charts/_KVXTemp1.cht", true);
    ErrorMod::globals().ErrorFileOpenFileName = app() + "/charts/_KVXTemp1.cht";
    err::reportState().ChartDontSendFlag = -1;
    auto dialog = err::ScriptedErrorDialog::install({Answer::Collect, Answer::Continue});
    err::guard([] { failing(); });
    const QStringList names = zipNames(err::reportState().Report);
    EXPECT_TRUE(names.contains("Error.txt"));
    EXPECT_FALSE(names.contains("_KVXTemp1.cht"));
}

TEST_F(ReportBundleTest, StackListingOf150Breadcrumbs)
{
    for (int i = 1; i <= 150; ++i)
        ErrorMod::ErrorTitlePush(QString("step %1").arg(i));
    auto dialog = err::ScriptedErrorDialog::install({Answer::Collect, Answer::Continue});
    err::guard([] { failing(); });
    const QByteArray stack = zipEntry(err::reportState().Report, "Stack2.txt");
    const QList<QByteArray> lines = stack.split('\n');
    EXPECT_EQ(lines.size(), 102 + 1);
    EXPECT_EQ(lines[0], "(... 50 ...)\r");
    EXPECT_EQ(lines[1], "Corvtrader [step 50]\r");
    EXPECT_EQ(lines[101], "Corvtrader [step 150]\r");
}

} // namespace

namespace {

TEST_F(ReportBundleTest, ANewErrorStartsWithoutTheEarlierReport)
{
    auto dialog = err::ScriptedErrorDialog::install({Answer::Collect, Answer::Retry, Answer::Continue});
    QString reportWhenAsked = "unset";
    int asked = 0;
    dialog->onAsk = [&](const err::ErrorFacts&, err::DialogMode mode) {
        if (mode == err::DialogMode::Asking && ++asked == 2)
            reportWhenAsked = err::reportState().Report;
    };
    int runs = 0;
    err::guard([&] {
        if (runs++ == 0)
            failing();
    });
    EXPECT_FALSE(err::reportState().Report.isEmpty());
    err::guard([] { failing(); });
    EXPECT_EQ(reportWhenAsked, "");
}

} // namespace

#include "core/err/Trace.h"
#include "core/platform/Registry.h"

namespace {

void traced()
{
    CORV_PROC("DataCluster", "Traced");
    err::raise(6);
}

TEST_F(ReportBundleTest, TraceFileGoesIntoTheBundleWhenTracing)
{
    EXPECT_TRUE(err::tracingRequested("Corvtrader /trace"));
    EXPECT_FALSE(err::tracingRequested("Corvtrader /TRACE"));
    platform::Registry::SaveSetting("Corvtrader", "Debug", "Trace", "1");
    EXPECT_TRUE(err::tracingRequested(""));

    const QString log = app() + "/trace.log";
    err::startTrace(true, log);
    auto dialog = err::ScriptedErrorDialog::install({Answer::Collect, Answer::Continue});
    err::guard([] { traced(); });
    err::stopTrace();
    const QByteArray trace = zipEntry(err::reportState().Report, "Trace.txt");
    EXPECT_TRUE(trace.contains("Enter DataCluster.Traced\n")) << trace.toStdString();
    EXPECT_TRUE(trace.contains("Exit DataCluster.Traced\n"));
}

} // namespace
