#include "core/AppContext.h"
#include "core/program/ErrorReporter.h"
#include "core/forms/ErrorReportForm.h"
#include "core/platform/Folders.h"
#include "core/platform/Profile.h"
#include "core/ui/MessageBox.h"
#include "../../support/TestSupport.h"

#include <QPushButton>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QSslKey>
#include <QSslServer>
#include <QSslSocket>
#include <QTest>

#include <gtest/gtest.h>

using namespace corv;

namespace {

// A small mail server over implicit TLS that accepts one report.
class TestSmtpServer {
public:
    TestSmtpServer()
    {
        QSslConfiguration c = QSslConfiguration::defaultConfiguration();
        c.setLocalCertificate(certificate());
        QFile keyFile(test::dataPath("smtp-test.key"));
        keyFile.open(QIODevice::ReadOnly);
        c.setPrivateKey(QSslKey(keyFile.readAll(), QSsl::Rsa));
        server.setSslConfiguration(c);
        QObject::connect(&server, &QSslServer::pendingConnectionAvailable, [this] {
            socket = static_cast<QSslSocket*>(server.nextPendingConnection());
            QObject::connect(socket, &QSslSocket::readyRead, [this] { onData(); });
            socket->write("220 ready\r\n");
        });
        server.listen(QHostAddress::LocalHost);
    }
    static QSslCertificate certificate()
    {
        QFile f(test::dataPath("smtp-test.crt"));
        f.open(QIODevice::ReadOnly);
        return QSslCertificate(f.readAll());
    }
    void onData()
    {
        const QByteArray data = socket->readAll();
        received += data;
        if (inData) {
            body += data;
            if (body.endsWith("\n.\r\n")) {
                inData = false;
                socket->write("250 queued\r\n");
            }
            return;
        }
        if (data.startsWith("DATA"))
            inData = true, socket->write("354 go ahead\r\n");
        else if (data.startsWith("QUIT"))
            socket->write("221 bye\r\n"), socket->disconnectFromHost();
        else if (data.startsWith("RCPT") && refuseRecipient)
            socket->write("550 no such user\r\n");
        else
            socket->write("250 ok\r\n");
    }

    QSslServer server;
    QSslSocket* socket = nullptr;
    QByteArray received;
    QByteArray body;
    bool inData = false;
    bool refuseRecipient = false;
};

class MailSendTest : public ::testing::Test {
protected:
    ScopedAppContext ctx;
    std::shared_ptr<ui::ScriptedMessageBox> boxes = ui::ScriptedMessageBox::install();
    QSslConfiguration savedDefault = QSslConfiguration::defaultConfiguration();
    TestSmtpServer smtp;
    ErrorReportForm form;
    QString report;

    void SetUp() override
    {
        const QString ini = platform::Folders::AppPath() + "/kvxparam.ini";
        platform::Profile::WritePrivateProfileString("Error Report", "ErrorReportSmtpHost", "127.0.0.1", ini);
        platform::Profile::WritePrivateProfileString("Error Report", "ErrorReportSmtpPort",
                                                     QString::number(smtp.server.serverPort()), ini);
        report = platform::Folders::AppPath() + "/Subject.zip";
        test::writeAll(report, QByteArray(100, 'a'));
        err::ReportState& r = err::reportState();
        r.EmailString = "jane@example.org";
        r.CircumstancesString = "I opened a chart.";
        r.SubjectString = "Error Report for Corvtrader 1.0.60 (RT5 A B 1)";
        r.fViewReportFlag = false;
    }
    void TearDown() override { QSslConfiguration::setDefaultConfiguration(savedDefault); }

    void trustTestCertificate()
    {
        QSslConfiguration c = QSslConfiguration::defaultConfiguration();
        c.addCaCertificate(TestSmtpServer::certificate());
        QSslConfiguration::setDefaultConfiguration(c);
    }
    void sendAndWait()
    {
        form.setReport(report);
        form.load(true);
        form.show();
        for (int i = 0; i < 250 && boxes->calls.empty(); ++i)
            QTest::qWait(20);
    }
};

TEST_F(MailSendTest, ReportGoesOutOverTls)
{
    trustTestCertificate();
    sendAndWait();
    ASSERT_EQ(boxes->calls.size(), 1u);
    EXPECT_EQ(boxes->calls[0].prompt,
              "The error report has been sent to Tolvane Systems Group.  Thank you for reporting this error!");
    EXPECT_EQ(boxes->calls[0].buttons, ui::vbInformation);
    EXPECT_EQ(form.retCode(), 3);
    EXPECT_TRUE(smtp.received.startsWith("HELO jane\r\nMAIL FROM:jane@example.org\r\n"
                                         "RCPT TO:support@corvanetrader.com\r\nDATA\r\n"));
    EXPECT_TRUE(smtp.body.startsWith("From: jane@example.org\nTo: support@corvanetrader.com\n"
                                     "Subject: Error Report for Corvtrader 1.0.60 (RT5 A B 1)\n\r\n"
                                     "I opened a chart.\n\nbegin 664 Subject.zip\nM"));
    EXPECT_TRUE(smtp.body.endsWith("'\nend\n\n.\r\n"));
    EXPECT_TRUE(smtp.received.endsWith("QUIT\r\n"));
}

TEST_F(MailSendTest, RefusedRecipientShowsTheReplyAndEnds)
{
    trustTestCertificate();
    smtp.refuseRecipient = true;
    sendAndWait();
    ASSERT_EQ(boxes->calls.size(), 1u);
    EXPECT_EQ(boxes->calls[0].prompt, "Error: 550 no such user\r\n");
    EXPECT_EQ(boxes->calls[0].title, "Error");
    EXPECT_EQ(form.retCode(), 3);
}

TEST_F(MailSendTest, UntrustedServerGetsNothing)
{
    sendAndWait(); // the test certificate is not trusted
    ASSERT_EQ(boxes->calls.size(), 1u);
    EXPECT_TRUE(boxes->calls[0].prompt.startsWith("Unable to send the error report automatically"));
    EXPECT_TRUE(smtp.received.isEmpty());
    EXPECT_EQ(form.cmdAction->text(), "&Close");
}

} // namespace
