#include "core/AppContext.h"
#include "core/program/ErrorReporter.h"
#include "core/err/ErrorTitleStack.h"
#include "core/ui/FormTimer.h"
#include "core/program/ScriptedErrorDialog.h"
#include "core/forms/ErrorReportForm.h"
#include "core/forms/Titlefrm.h"
#include "core/helpers/DialogPlacement.h"
#include "core/platform/FileSys.h"
#include "core/platform/Folders.h"
#include "core/platform/Profile.h"
#include "core/startup/StartupState.h"
#include "core/ui/MessageBox.h"
#include "core/ui/Twips.h"
#include "../../support/TestSupport.h"

#include <QCheckBox>
#include <QDir>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTcpServer>
#include <QTimer>

#include <gtest/gtest.h>

using namespace corv;

namespace {

const QString kWarnEmail =
    "Please enter an email address so that we may contact you if we have further questions about this error.  "
    "Additionally, an email address will allow us to notify you as soon as an updated version is available which "
    "fixes the problem.";
const QString kWarnSupport =
    "Please enter YOUR email address, not Tolvane Systems Group's email address, so that we may contact you if we "
    "have further questions about this error.  Additionally, entering YOUR email address will allow us to notify "
    "you as soon as an updated version is available which fixes the problem.";
const QString kWarnValid =
    "Please enter a valid email address so that we may contact you if we have further questions about this error.  "
    "Additionally, an email address will allow us to notify you as soon as an updated version is available which "
    "fixes the problem.";
const QString kWarnDescribe =
    "Please enter a description of what you were doing when the error occurred.  The more description you provide, "
    "the better the chance we will be able to duplicate your actions and therefore reproduce and fix the error.";

class ErrorReportFormTest : public ::testing::Test {
protected:
    ScopedAppContext ctx;
    std::shared_ptr<ui::ScriptedMessageBox> boxes = ui::ScriptedMessageBox::install();
    ErrorReportForm form;

    void SetUp() override
    {
        err::reportState().MessageString = "An unexpected error has occurred in this application: \r\n\r\n"
                                           "          Corvtrader [main13]\r\n";
        err::reportState().SubjectString = "Error Report for Corvtrader 1.0.60 (RT5 A B 1)";
    }
    void showAsking()
    {
        form.load(false);
        form.show();
    }
    void type(QPlainTextEdit* field, const QString& text) { field->setPlainText(text); }
};

TEST_F(ErrorReportFormTest, AskingModeShowsTheErrorAndDefaults)
{
    showAsking();
    EXPECT_EQ(form.windowTitle(), "Corvane Trader");
    EXPECT_EQ(form.errorText(), err::reportState().MessageString);
    EXPECT_EQ(form.txtEmail->toPlainText(), "< Enter your email address >");
    EXPECT_EQ(form.txtDescribe->toPlainText(), "< Please describe exactly what you were doing when the error occurred >");
    EXPECT_EQ(form.lblReport->text(),
              "We would like to provide a fix for this error and therefore ask that you send us an error report to "
              "help us identify and fix the problem.  ");
    // No chart to include: the check box is hidden and the description field is taller.
    EXPECT_FALSE(form.ChartCheckBox->isVisible());
    EXPECT_EQ(form.txtDescribe->height(), ui::twipsToPixelsY(2055));
    EXPECT_EQ(form.height(), form.picButtons->y() + form.picButtons->height());
}

TEST_F(ErrorReportFormTest, DontSendAnswersThree)
{
    showAsking();
    QTest::mouseClick(form.cmdAction, Qt::LeftButton);
    EXPECT_EQ(form.retCode(), 3);
    EXPECT_FALSE(form.isVisible());
}

TEST_F(ErrorReportFormTest, ClosedWithoutChoiceAnswersFour)
{
    showAsking();
    QTest::keyClick(&form, Qt::Key_Escape); // no cancel button: stays open
    EXPECT_TRUE(form.isVisible());
    form.close();
    EXPECT_EQ(form.retCode(), 4);
}

TEST_F(ErrorReportFormTest, SendChecksTheFieldsInOrder)
{
    showAsking();
    struct Row {
        QString email;
        QString describe;
        QString warning;
    };
    const Row rows[] = {
        {ErrorReportForm::txtEmailDefault, "did things", kWarnEmail},
        {"SUPPORT@CORVANETRADER.COM", "did things", kWarnSupport},
        {"jane.example.org", "did things", kWarnValid},
        {"@example.org", "did things", kWarnValid},
        {"jane@example.org", ErrorReportForm::txtDescribeDefault, kWarnDescribe},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.email.toStdString() + " / " + r.describe.toStdString());
        boxes->calls.clear();
        type(form.txtEmail, r.email);
        type(form.txtDescribe, r.describe);
        QTest::mouseClick(form.cmdSendMail, Qt::LeftButton);
        ASSERT_EQ(boxes->calls.size(), 1u);
        EXPECT_EQ(boxes->calls[0].prompt, r.warning);
        EXPECT_EQ(boxes->calls[0].buttons, ui::vbExclamation);
        EXPECT_EQ(form.retCode(), 0);
        EXPECT_TRUE(form.isVisible());
    }
    // An "@" at the second character or later passes, even after one in the first place.
    boxes->calls.clear();
    type(form.txtEmail, "@jane@example.org");
    type(form.txtDescribe, "did things");
    QTest::mouseClick(form.cmdSendMail, Qt::LeftButton);
    EXPECT_TRUE(boxes->calls.empty());
    EXPECT_EQ(form.retCode(), 8);
}

TEST_F(ErrorReportFormTest, SendWithoutReportAsksForTheBundle)
{
    showAsking();
    type(form.txtEmail, "jane@example.org");
    type(form.txtDescribe, "I opened a chart.");
    QTest::mouseClick(form.cmdSendMail, Qt::LeftButton);
    EXPECT_TRUE(boxes->calls.empty());
    EXPECT_EQ(form.retCode(), 8);
    EXPECT_FALSE(form.isVisible());
    const err::ReportState& r = err::reportState();
    EXPECT_EQ(r.EmailString, "jane@example.org");
    EXPECT_EQ(r.CircumstancesString, "I opened a chart.");
    EXPECT_EQ(r.ChartDontSendFlag, 0);
    EXPECT_FALSE(r.fViewReportFlag);
    EXPECT_FALSE(form.txtEmailChanged);
}

TEST_F(ErrorReportFormTest, ViewWithoutReportAsksForTheBundle)
{
    showAsking();
    QTest::mouseClick(form.cmdLook, Qt::LeftButton);
    EXPECT_EQ(form.retCode(), 8);
    EXPECT_TRUE(err::reportState().fViewReportFlag);
}

TEST_F(ErrorReportFormTest, AutosaveCopyShowsCheckBoxAndNote)
{
    const QString charts = platform::Folders::AppPath() + "/charts";
    QDir().mkpath(charts);
    test::writeAll(charts + "/_KVXTemp4.cht", "x");
    platform::FileSys::setReadOnly(charts + "/_KVXTemp4.cht", true);
    showAsking();
    EXPECT_TRUE(form.ChartCheckBox->isVisible());
    EXPECT_TRUE(form.ChartCheckBox->isChecked());
    EXPECT_EQ(form.txtDescribe->height(), ui::twipsToPixelsY(1455));
    EXPECT_EQ(form.errorText(),
              err::reportState().MessageString + "\r\r"
                  + "A temporary chart file was autosaved prior to the error.  When Corvane Trader\r"
                    "is rerun, it will ask if you want to load the temporary chart and restart at the point\r"
                    "where the chart was autosaved.\r");
    // Unticking leaves the charts out of the next bundle.
    QTest::mouseClick(form.ChartCheckBox, Qt::LeftButton);
    EXPECT_TRUE(form.txtChartCheckChanged);
    QTest::mouseClick(form.cmdLook, Qt::LeftButton);
    EXPECT_EQ(err::reportState().ChartDontSendFlag, -1);
}

TEST_F(ErrorReportFormTest, ReportModeViewOpensTheReportAndStays)
{
    QString opened;
    form.openFile = [&](const QString& p) {
        opened = p;
        return true;
    };
    err::reportState().fViewReportFlag = true;
    form.setReport("/tmp/report.zip");
    form.load(true);
    form.show();
    QTest::qWait(20);
    EXPECT_EQ(opened, "/tmp/report.zip");
    EXPECT_TRUE(form.isVisible());
    EXPECT_EQ(form.retCode(), 0);
    EXPECT_FALSE(err::reportState().fViewReportFlag);
}

TEST_F(ErrorReportFormTest, ReportModeSendWithUnreachableServerLeavesAWayOut)
{
    // A port nobody listens on: the connection is refused at once.
    QTcpServer probe;
    ASSERT_TRUE(probe.listen(QHostAddress::LocalHost));
    const quint16 port = probe.serverPort();
    probe.close();
    const QString ini = platform::Folders::AppPath() + "/kvxparam.ini";
    platform::Profile::WritePrivateProfileString("Error Report", "ErrorReportSmtpHost", "127.0.0.1", ini);
    platform::Profile::WritePrivateProfileString("Error Report", "ErrorReportSmtpPort", QString::number(port), ini);
    const QString report = platform::Folders::AppPath() + "/r.zip";
    test::writeAll(report, QByteArray(100, 'z'));

    err::reportState().EmailString = "jane@example.org";
    err::reportState().CircumstancesString = "I opened a chart.";
    err::reportState().fViewReportFlag = false;
    form.setReport(report);
    form.load(true);
    form.show();
    for (int i = 0; i < 100 && boxes->calls.empty(); ++i)
        QTest::qWait(20);
    ASSERT_EQ(boxes->calls.size(), 1u);
    EXPECT_TRUE(boxes->calls[0].prompt.startsWith(
        "Unable to send the error report automatically due to the following error:\r\n\r\n"));
    EXPECT_TRUE(boxes->calls[0].prompt.endsWith("Please email the error report below to support@corvanetrader.com:\r\n\r\n" + report));
    EXPECT_FALSE(form.cmdSendMail->isEnabled());
    EXPECT_TRUE(form.cmdAction->isEnabled());
    EXPECT_EQ(form.cmdAction->text(), "&Close");
    QTest::mouseClick(form.cmdAction, Qt::LeftButton);
    EXPECT_EQ(form.retCode(), 3);
}

TEST_F(ErrorReportFormTest, CrashSoundTimerRearmsOnlyWhenRepeating)
{
    ErrorMod::globals().CrashSound = "missing.wav"; // not in the sounds folder: not played
    ErrorMod::globals().CrashSoundRepeat = true;
    showAsking();
    EXPECT_TRUE(form.Timer2->enabled());
    EXPECT_EQ(form.Timer2->interval(), 100);
    for (int i = 0; i < 50 && form.Timer2->interval() != 5000; ++i)
        QTest::qWait(10);
    EXPECT_EQ(form.Timer2->interval(), 5000);
    EXPECT_TRUE(form.Timer2->enabled());
    // Typing stops the sound.
    form.txtDescribe->setPlainText("x");
    EXPECT_FALSE(form.Timer2->enabled());

    form.close();
    ErrorMod::globals().CrashSoundRepeat = false;
    form.Timer2->setInterval(100);
    showAsking();
    for (int i = 0; i < 50 && form.Timer2->interval() != 5000; ++i)
        QTest::qWait(10);
    EXPECT_FALSE(form.Timer2->enabled());
}

TEST_F(ErrorReportFormTest, ServiceShowsTheDialogModally)
{
    ErrorReportDialogService service;
    QTimer::singleShot(0, [&] { QTest::mouseClick(service.form()->cmdAction, Qt::LeftButton); });
    EXPECT_EQ(service.ask(err::ErrorFacts{}, err::DialogMode::Asking), 3);
    QTimer::singleShot(0, [&] { service.form()->close(); });
    EXPECT_EQ(service.ask(err::ErrorFacts{}, err::DialogMode::Asking), 4);
}

TEST_F(ErrorReportFormTest, ServiceEndsTheProgramWhenNobodyCanSeeTheDialog)
{
    ui::headlessAnswerMs() = 10;
    ErrorReportDialogService service;
    EXPECT_EQ(service.ask(err::ErrorFacts{}, err::DialogMode::Asking), 3);
}

struct HelpHost : QORTEX1::DialogPlacementHost {
    int topic = 0;
    QWidget* mainWindow() override { return nullptr; }
    bool interactiveTutorChecked() override { return false; }
    void SetHelp(int32_t context, int16_t) override { topic = context; }
    void SetHelpPos(int32_t context, float, float, float, float, int16_t) override { topic = context; }
    void SetTutor(int32_t, QWidget*, int16_t, bool) override {}
    void SetTutorPos(int32_t, float, float, float, float, QWidget*, int16_t, bool) override {}
};

class SplashTest : public ::testing::Test {
protected:
    ScopedAppContext ctx;
    std::shared_ptr<err::ScriptedErrorDialog> dialog = err::ScriptedErrorDialog::install();
    void SetUp() override { Qortex2::GlobalReleaseLabel() = "Release 5.2 BETA 3"; }
};

TEST_F(SplashTest, SplashShowsTitleVersionAndRegisteredSign)
{
    Titlefrm t;
    t.Form_Load();
    t.show();
    EXPECT_EQ(t.TitleLabel->text(), "Corvane Trader");
    EXPECT_EQ(t.TitleLabelShadow->text(), "Corvane Trader");
    EXPECT_EQ(t.TradeMarkLabel->text(), QString(QChar(0xAE)));
    EXPECT_EQ(t.ReleaseLabel->text(), "Release 5.2 BETA 3");
    EXPECT_FALSE(t.CopyrightLabel->text().isEmpty());
    EXPECT_TRUE(t.QuoteLabel->text().endsWith(QString(" ") + QChar(0x2122)));
    // The sign follows the title's text width at 60 twips and stands 120 twips lower.
    EXPECT_EQ(t.TradeMarkLabel->x(), t.TitleLabel->x() + t.TitleLabel->sizeHint().width() + ui::twipsToPixelsX(60));
    EXPECT_EQ(t.TradeMarkLabel->y(), t.TitleLabel->y() + ui::twipsToPixelsY(120));
    EXPECT_EQ(t.TitleLabel->height(), 2 * t.TitleLabel->sizeHint().height());
    EXPECT_EQ(t.width(), t.Image1->width() + 6);
}

TEST_F(SplashTest, BugReportKeyOnlyForCtrlAlt)
{
    Titlefrm t;
    t.Form_Load();
    t.show();
    QTest::keyClick(&t, Qt::Key_E, Qt::ControlModifier | Qt::AltModifier | Qt::ShiftModifier);
    QTest::keyClick(&t, Qt::Key_E, Qt::ControlModifier);
    QTest::keyClick(&t, Qt::Key_E, Qt::AltModifier);
    EXPECT_TRUE(dialog->calls.empty());
    QTest::keyClick(&t, Qt::Key_E, Qt::ControlModifier | Qt::AltModifier);
    ASSERT_EQ(dialog->calls.size(), 1u);
    EXPECT_EQ(dialog->calls[0].facts.number, 18);
    EXPECT_EQ(dialog->calls[0].facts.description, "User generated Bug Report");
    EXPECT_TRUE(err::reportState().SubjectString.startsWith("User Generated for Corvtrader "));
    EXPECT_TRUE(err::reportState().SubjectString.contains("(RT18 Titlefrm Form_KeyDown "));
}

TEST_F(SplashTest, AboutBoxTextsAndStacking)
{
    About_Form a;
    a.Form_Load();
    a.show();
    EXPECT_EQ(a.windowTitle(), "About Corvane Trader");
    EXPECT_EQ(a.Label11->text(), QString("Corvane Trader") + QChar(0xAE));
    EXPECT_EQ(a.Label10->text(), "Release 5.2 BETA 3");
    const About_Form::Layout& l = a.layoutTwips();
    EXPECT_EQ(l.picture4Left, 1890);
    EXPECT_EQ(l.picture1Top, 1884);
    EXPECT_EQ(l.label1Top, 3939);
    EXPECT_EQ(l.okTop, 4914);
    EXPECT_EQ(l.height, 4914 + 372 + (5340 - 4470 - 372));
    EXPECT_EQ(a.OK->y(), a.Help->y());
    EXPECT_EQ(a.height(), ui::twipsToPixelsY(l.height));

    // A key that goes to a control (the focused OK button) does not reach the window's handler.
    a.OK->setFocus();
    QTest::keyClick(a.OK, Qt::Key_E, Qt::ControlModifier | Qt::AltModifier);
    EXPECT_TRUE(dialog->calls.empty());

    auto host = std::make_shared<HelpHost>();
    QORTEX1::setDialogPlacementHost(host);
    QTest::mouseClick(a.Help, Qt::LeftButton);
    EXPECT_EQ(host->topic, 106);
    EXPECT_TRUE(a.isVisible());
    QTest::mouseClick(a.OK, Qt::LeftButton);
    EXPECT_FALSE(a.isVisible());
}

} // namespace
