#include "core/forms/ErrorReportForm.h"

#include "core/program/ErrorReporter.h"
#include "core/err/ErrorTitleStack.h"
#include "core/platform/FileSys.h"
#include "core/platform/Folders.h"
#include "core/ui/Connect.h"
#include "core/ui/Cursor.h"
#include "core/ui/FormTimer.h"
#include "core/ui/MessageBox.h"
#include "core/ui/Pump.h"
#include "core/ui/Twips.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QDebug>
#include <QDesktopServices>
#include <QFile>
#include <QFileInfo>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QScreen>
#include <QSslSocket>
#include <QStandardPaths>
#include <QStyle>
#include <QTimer>
#include <QUrl>

#include <cmath>

namespace corv {

namespace {

QRect tw(double l, double t, double w, double h)
{
    return ui::rectFromTwips(l, t, w, h);
}


// A label's text for the screen: the program's texts break lines with CR LF or a lone CR.
QString screenText(const QString& s)
{
    QString t = s;
    t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    t.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return t;
}

} // namespace

const QString ErrorReportForm::txtEmailDefault = QStringLiteral("< Enter your email address >");
const QString ErrorReportForm::txtDescribeDefault =
    QStringLiteral("< Please describe exactly what you were doing when the error occurred >");

ErrorReportForm::ErrorReportForm(QWidget* parent)
{
    setParent(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setObjectName(QStringLiteral("ErrorReportForm"));
    setModal(true);
    QFont windowFont = font();
    windowFont.setPointSizeF(8.25);
    setFont(windowFont);
    openFile = [](const QString& path) { return QDesktopServices::openUrl(QUrl::fromLocalFile(path)); };

    Frame1 = new QFrame(this);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    Frame1->setGeometry(tw(0, -120, 6495, 1095));
    Frame1->setAutoFillBackground(true);
    QPalette pal = Frame1->palette();
    pal.setColor(QPalette::Window, pal.color(QPalette::Base));
    Frame1->setPalette(pal);

    Label1 = new QLabel(Frame1);
    Label1->setObjectName(QStringLiteral("Label1"));
    // Down to the frame's lower edge: this platform's fonts may need a third line.
    Label1->setGeometry(tw(360, 360, 4695, 1095 - 360));
    Label1->setWordWrap(true);
    Label1->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    QFont bold = Label1->font();
    bold.setPointSizeF(8.25);
    bold.setBold(true);
    Label1->setFont(bold);
    Label1->setText(QStringLiteral("Corvane Trader has encountered a problem and needs to close.  We "
                                   "are sorry for the inconvenience."));

    Image1 = new QLabel(Frame1);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setGeometry(tw(5520, 360, 480, 480));
    Image1->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxWarning).pixmap(32, 32));

    lblErrorString = new QLabel(this);
    lblErrorString->setObjectName(QStringLiteral("lblErrorString"));
    lblErrorString->move(tw(360, 1080, 0, 0).topLeft());
    lblErrorString->setTextInteractionFlags(Qt::TextSelectableByMouse);

    picButtons = new QWidget(this);
    picButtons->setObjectName(QStringLiteral("picButtons"));
    picButtons->setGeometry(tw(120, 2040, 6195, 5085));

    auto* line1 = new QFrame(picButtons);
    line1->setObjectName(QStringLiteral("Line1"));
    line1->setFrameShape(QFrame::HLine);
    line1->setFrameShadow(QFrame::Sunken);
    line1->setGeometry(tw(240, 90, 5564, 30));

    Label3 = new QLabel(picButtons);
    Label3->setObjectName(QStringLiteral("Label3"));
    Label3->setGeometry(tw(240, 240, 5295, 255));
    QFont b3 = Label3->font();
    b3.setBold(true);
    Label3->setFont(b3);
    Label3->setText(QStringLiteral("Please tell Tolvane Systems Group about this problem"));

    lblReport = new QLabel(picButtons);
    lblReport->setObjectName(QStringLiteral("lblReport"));
    lblReport->setGeometry(tw(240, 600, 5610, 555));
    lblReport->setWordWrap(true);

    txtEmail = new QPlainTextEdit(picButtons);
    txtEmail->setObjectName(QStringLiteral("txtEmail"));
    txtEmail->setGeometry(tw(240, 1200, 5565, 285));
    txtEmail->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    txtEmail->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    txtEmail->setTabChangesFocus(true);

    txtDescribe = new QPlainTextEdit(picButtons);
    txtDescribe->setObjectName(QStringLiteral("txtDescribe"));
    txtDescribe->setGeometry(tw(240, 1560, 5535, 1455));
    txtDescribe->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    txtDescribe->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    txtDescribe->setTabChangesFocus(true);

    ChartCheckBox = new QCheckBox(picButtons);
    ChartCheckBox->setObjectName(QStringLiteral("ChartCheckBox"));
    ChartCheckBox->setGeometry(tw(360, 3120, 5295, 495));
    ChartCheckBox->setText(QStringLiteral(
        "Include relevant chart(s) in the error report.  Including the chart(s) will enhance "
        "Tolvane Systems Group's ability to reproduce and fix the error."));
    ChartCheckBox->setStyleSheet(QStringLiteral("QCheckBox { }"));
    ChartCheckBox->setChecked(true);

    SendingLabel = new QLabel(picButtons);
    SendingLabel->setObjectName(QStringLiteral("SendingLabel"));
    SendingLabel->setGeometry(tw(360, 3630, 5475, 255));
    QPalette red = SendingLabel->palette();
    red.setColor(QPalette::WindowText, Qt::red);
    SendingLabel->setPalette(red);
    SendingLabel->setText(QStringLiteral("... Sending Error Report ..."));
    SendingLabel->hide();

    cmdLook = new QPushButton(QStringLiteral("&View Error Report"), picButtons);
    cmdLook->setObjectName(QStringLiteral("cmdLook"));
    cmdLook->setGeometry(tw(240, 3960, 1515, 435));
    cmdLook->setAutoDefault(false);

    cmdSendMail = new QPushButton(QStringLiteral("&Send Error Report"), picButtons);
    cmdSendMail->setObjectName(QStringLiteral("cmdSendMail"));
    cmdSendMail->setGeometry(tw(2760, 3960, 1695, 435));
    cmdSendMail->setAutoDefault(false);
    cmdSendMail->setDefault(true);

    cmdAction = new QPushButton(QStringLiteral("&Don't Send"), picButtons);
    cmdAction->setObjectName(QStringLiteral("cmdAction"));
    cmdAction->setGeometry(tw(4620, 3960, 1200, 435));
    cmdAction->setAutoDefault(false);

    Timer1 = new ui::FormTimer(200, false, this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer2 = new ui::FormTimer(100, false, this);
    Timer2->setObjectName(QStringLiteral("Timer2"));

    Timer1->onTimer([this] {
        ++sendingcount;
        if (sendingcount > 70)
            sendingcount = 1;
        SendingLabel->setText(QStringLiteral("... Sending Error Report ...") + QString(sendingcount, QLatin1Char(' ')));
        SendingLabel->setVisible(true);
    });
    Timer2->onTimer([this] { playCrashSound(); });

    ui::connect(cmdLook, &QPushButton::clicked, this, [this] { cmdLook_Click(); });
    ui::connect(cmdSendMail, &QPushButton::clicked, this, [this] { cmdSendMail_Click(); });
    ui::connect(cmdAction, &QPushButton::clicked, this, [this] { cmdAction_Click(); });
    ui::connect(txtEmail, &QPlainTextEdit::textChanged, this, [this] {
        stopCrashSound();
        txtEmailChanged = true;
    });
    ui::connect(txtDescribe, &QPlainTextEdit::textChanged, this, [this] {
        stopCrashSound();
        txtDescribeChanged = true;
    });
    ui::connect(ChartCheckBox, &QCheckBox::clicked, this, [this] { txtChartCheckChanged = true; });
    txtEmail->installEventFilter(this);
    txtDescribe->installEventFilter(this);
}

ErrorReportForm::~ErrorReportForm() = default;

void ErrorReportForm::load(bool reportMode)
{
    CORV_PROC("ErrorReportForm", "Form_Load");
    reportMode_ = reportMode;
    RetCode = 0;
    const err::ReportState& r = err::reportState();
    const err::ReportSettings settings = err::reportSettings();
    txtHost = settings.smtpHost;
    smtpPort = settings.smtpPort;
    txtRecipient = settings.recipient;

    ui::setMousePointer(ui::vbDefault);
    setWindowTitle(ui::programTitle());
    errorText_ = r.MessageString;
    txtSubject = r.SubjectString;
    lblReport->setText(QStringLiteral("We would like to provide a fix for this error and therefore ask that you ")
                       + QStringLiteral("send us an error report to help us identify and fix the problem.  "));

    txtEmail->blockSignals(true);
    txtDescribe->blockSignals(true);
    txtEmail->setPlainText(r.EmailString.isEmpty() ? txtEmailDefault : r.EmailString);
    txtDescribe->setPlainText(r.CircumstancesString.isEmpty() ? txtDescribeDefault : r.CircumstancesString);
    txtEmail->blockSignals(false);
    txtDescribe->blockSignals(false);
    ChartCheckBox->setChecked(r.ChartDontSendFlag != -1);
    txtEmailChanged = txtDescribeChanged = txtChartCheckChanged = false;

    const bool autosaved = !err::readOnlyAutosaveCopies().isEmpty();
    const bool charts = err::anyChartToInclude();
    ChartCheckBox->setVisible(charts);
    txtDescribe->setGeometry(tw(240, 1560, 5535, charts ? 1455 : 2055));
    if (autosaved) {
        const QChar cr(13);
        errorText_ += QString(cr) + cr
            + QStringLiteral("A temporary chart file was autosaved prior to the error.  When Corvane Trader") + cr
            + QStringLiteral("is rerun, it will ask if you want to load the temporary chart and restart at the point")
            + cr + QStringLiteral("where the chart was autosaved.") + cr;
    }
    lblErrorString->setText(screenText(errorText_));
    lblErrorString->adjustSize();

    // Enabled again for a new showing.
    for (QWidget* w : {static_cast<QWidget*>(cmdLook), static_cast<QWidget*>(cmdSendMail),
                       static_cast<QWidget*>(cmdAction), static_cast<QWidget*>(txtEmail),
                       static_cast<QWidget*>(txtDescribe), static_cast<QWidget*>(ChartCheckBox)})
        w->setEnabled(true);
    cmdAction->setText(QStringLiteral("&Don't Send"));
    SendingLabel->hide();

    layoutWindow();
    // The window opens with the default button in focus, so that the crash sound plays until
    // the user turns to a field.
    cmdSendMail->setFocus();
    QApplication::beep();

    if (!reportMode) {
        if (!ErrorMod::globals().CrashSound.isEmpty())
            Timer2->setEnabled(true);
        setWindowFlag(Qt::WindowStaysOnTopHint, true);
    } else {
        setWindowFlag(Qt::WindowStaysOnTopHint, false);
        ui::singleShot(0, this, [this] {
            if (err::reportState().fViewReportFlag)
                cmdLook_Click();
            else
                cmdSendMail_Click();
        });
    }
}

void ErrorReportForm::layoutWindow()
{
    const int panelW = picButtons->width();
    const int labelBottom = lblErrorString->y() + lblErrorString->height();
    const int w = ui::twipsToPixelsX(6495);
    picButtons->move((w - panelW) / 2, labelBottom);
    const int h = picButtons->y() + picButtons->height();
    setFixedSize(w, h);
    if (QScreen* s = screen() ? screen() : QGuiApplication::primaryScreen()) {
        const QRect a = s->availableGeometry();
        move(a.x() + (a.width() - w) / 2, a.y() + (a.height() - h) / 2);
    }
}

bool ErrorReportForm::warn(const QString& text, QWidget* focus)
{
    ui::MsgBox(text, ui::vbExclamation, ui::programTitle());
    if (focus)
        focus->setFocus();
    return false;
}

void ErrorReportForm::cmdLook_Click()
{
    CORV_PROC("ErrorReportForm", "cmdLook_Click");
    stopCrashSound();
    if (sReport.isEmpty() || txtChartCheckChanged) {
        if (!sReport.isEmpty())
            err::tryRun([&] { QFile::remove(sReport); });
        err::reportState().fViewReportFlag = true;
        RequestReportBundle();
        return;
    }
    if (openFile)
        openFile(sReport);
    err::reportState().fViewReportFlag = false;
}

void ErrorReportForm::cmdSendMail_Click()
{
    CORV_PROC("ErrorReportForm", "cmdSendMail_Click");
    stopCrashSound();
    const QString email = txtEmail->toPlainText();
    const err::ReportSettings settings = err::reportSettings();
    if (email == txtEmailDefault) {
        warn(QStringLiteral("Please enter an email address so that we may contact you if we have further "
                            "questions about this error.  Additionally, an email address will allow us to "
                            "notify you as soon as an updated version is available which fixes the problem."),
             txtEmail);
        return;
    }
    if (email.compare(settings.supportAddress, Qt::CaseInsensitive) == 0) {
        warn(QStringLiteral("Please enter YOUR email address, not Tolvane Systems Group's email address, so "
                            "that we may contact you if we have further questions about this error.  "
                            "Additionally, entering YOUR email address will allow us to notify you as soon "
                            "as an updated version is available which fixes the problem."),
             txtEmail);
        return;
    }
    // An "@" at the second character or later; one in the first place alone does not do.
    if (email.indexOf(QLatin1Char('@'), 1) < 0) {
        warn(QStringLiteral("Please enter a valid email address so that we may contact you if we have further "
                            "questions about this error.  Additionally, an email address will allow us to "
                            "notify you as soon as an updated version is available which fixes the problem."),
             txtEmail);
        return;
    }
    if (txtDescribe->toPlainText() == txtDescribeDefault) {
        warn(QStringLiteral("Please enter a description of what you were doing when the error occurred.  The "
                            "more description you provide, the better the chance we will be able to "
                            "duplicate your actions and therefore reproduce and fix the error."),
             txtDescribe);
        return;
    }
    if (sReport.isEmpty() || txtChartCheckChanged) {
        RequestReportBundle();
        return;
    }
    for (QWidget* w : {static_cast<QWidget*>(cmdSendMail), static_cast<QWidget*>(cmdLook),
                       static_cast<QWidget*>(cmdAction), static_cast<QWidget*>(txtEmail),
                       static_cast<QWidget*>(txtDescribe), static_cast<QWidget*>(ChartCheckBox)})
        w->setEnabled(false);
    EmailReport(sReport);
}

void ErrorReportForm::cmdAction_Click()
{
    RetCode = 3;
    close();
}

void ErrorReportForm::RequestReportBundle()
{
    setWindowFlag(Qt::WindowStaysOnTopHint, false);
    RetCode = 8;
    err::ReportState& r = err::reportState();
    r.CircumstancesString = txtDescribe->toPlainText();
    r.EmailString = txtEmail->toPlainText();
    r.ChartDontSendFlag = ChartCheckBox->isChecked() ? 0 : -1;
    txtEmailChanged = txtDescribeChanged = txtChartCheckChanged = false;
    close();
}

void ErrorReportForm::EmailReport(const QString& reportFile)
{
    CORV_PROC("ErrorReportForm", "EmailReport");
    if (!reportFile.isEmpty()) {
        QFile f(reportFile);
        QByteArray bytes;
        if (f.open(QIODevice::ReadOnly))
            bytes = f.readAll();
        int shown = 0;
        SendingLabel->setText(QStringLiteral("Encoding Error Report ... 0% complete"));
        SendingLabel->show();
        EncodedFile = err::uuencode(bytes, platform::FileSys::fileName(reportFile), [&](int done, int total) {
            const double pct = double(done) * 100.0 / total;
            if (pct > shown) {
                shown = int(std::lround(pct));
                SendingLabel->setText(QStringLiteral("Encoding Error Report ... %1% complete").arg(shown));
                SendingLabel->repaint();
                ui::pumpEvents();
            }
            ui::clearFloatingPointFlags();
        });
        SendingLabel->hide();
    }
    conversation_ = std::make_unique<err::SmtpConversation>(txtEmail->toPlainText(), txtRecipient, txtSubject,
                                                            txtDescribe->toPlainText(), EncodedFile);
    EncodedFile.clear();
    Timer1->setEnabled(true);
    if (smtp)
        smtp->deleteLater();
    smtp = new QSslSocket(this);
    ui::connect(smtp, &QSslSocket::readyRead, this, [this] { smtpDataArrival(); });
    ui::connect(smtp, &QSslSocket::errorOccurred, this, [this] { smtpError(); });
    // A server that accepts the connection and never answers ends the conversation after a minute.
    if (!timeout_) {
        timeout_ = new ui::FormTimer(60000, false, this);
        timeout_->onTimer([this] {
            timeout_->setEnabled(false);
            if (smtp)
                smtp->abort();
            finishSending(false, QStringLiteral("The mail server did not answer."));
        });
    }
    timeout_->setEnabled(false);
    timeout_->setEnabled(true);
    smtp->connectToHostEncrypted(txtHost.trimmed(), quint16(smtpPort));
}

void ErrorReportForm::smtpDataArrival()
{
    if (!smtp || !conversation_)
        return;
    const QString reply = QString::fromUtf8(smtp->readAll());
    const err::SmtpConversation::Step s = conversation_->onReply(reply);
    for (const QString& w : s.writes)
        smtp->write(w.toUtf8());
    if (timeout_ && !s.finished) {
        timeout_->setEnabled(false);
        timeout_->setEnabled(true);
    }
    if (s.close) {
        smtp->disconnectFromHost();
        if (s.finished)
            finishSending(s.success, reply);
    }
}

void ErrorReportForm::finishSending(bool success, const QString& reply)
{
    conversation_.reset(); // later socket events belong to no conversation
    if (timeout_)
        timeout_->setEnabled(false);
    Timer1->setEnabled(false);
    SendingLabel->hide();
    if (success) {
        ui::MsgBox(QStringLiteral("The error report has been sent to Tolvane Systems Group.  Thank you for "
                                  "reporting this error!"),
                   ui::vbInformation, ui::programTitle());
    } else {
        ui::MsgBox(QStringLiteral("Error: ") + reply, ui::vbCritical, QStringLiteral("Error"));
    }
    if (isVisible())
        cmdAction_Click();
    else
        leaveOpenWithClose();
}

void ErrorReportForm::leaveOpenWithClose()
{
    cmdSendMail->setEnabled(false);
    cmdAction->setText(QStringLiteral("&Close"));
    cmdAction->setEnabled(true);
}

void ErrorReportForm::smtpError()
{
    if (!smtp || !conversation_)
        return; // the conversation is over
    if (conversation_->state() == 6) {
        // The server closed the connection after QUIT: the report went out.
        finishSending(true, QString());
        return;
    }
    if (timeout_)
        timeout_->setEnabled(false);
    Timer1->setEnabled(false);
    SendingLabel->hide();
    const QString crlf = QStringLiteral("\r\n");
    ui::MsgBox(QStringLiteral("Unable to send the error report automatically due to the following error:") + crlf
                   + crlf + QString::number(int(smtp->error())) + QLatin1Char(':') + smtp->errorString() + crlf
                   + crlf + QStringLiteral("Please email the error report below to ") + txtRecipient
                   + QLatin1Char(':') + crlf + crlf + sReport,
               ui::vbExclamation, ui::programTitle());
    smtp->abort();
    // A way out: the only button left closes the dialog and ends the program.
    leaveOpenWithClose();
}

void ErrorReportForm::stopCrashSound()
{
    Timer2->setEnabled(false);
}

void ErrorReportForm::playCrashSound()
{
    Timer2->setEnabled(false);
    const QString sound = ErrorMod::globals().CrashSound;
    if (platform::FileSys::isSafeName(sound)) {
        const QString path = platform::FileSys::findCaseInsensitive(err::programFolder() + QStringLiteral("/sounds/") + sound);
        const QString player = QStandardPaths::findExecutable(QStringLiteral("aplay"));
        if (!path.isEmpty() && !player.isEmpty())
            QProcess::startDetached(player, {QStringLiteral("-q"), path});
    }
    Timer2->setInterval(5000);
    if (ErrorMod::globals().CrashSoundRepeat)
        Timer2->setEnabled(true);
}

void ErrorReportForm::closeEvent(QCloseEvent* e)
{
    if (RetCode == 0)
        RetCode = 4;
    stopCrashSound();
    Timer1->setEnabled(false);
    QDialog::closeEvent(e);
}

void ErrorReportForm::keyPressEvent(QKeyEvent* e)
{
    // The window has no cancel button: Escape does not close it.
    if (e->key() == Qt::Key_Escape) {
        e->accept();
        return;
    }
    QDialog::keyPressEvent(e);
}

bool ErrorReportForm::eventFilter(QObject* watched, QEvent* e)
{
    err::guard([&] { fieldFocusChanged(watched, e); });
    return ui::Guarded<QDialog>::eventFilter(watched, e);
}

void ErrorReportForm::fieldFocusChanged(QObject* watched, QEvent* e)
{
    if (e->type() == QEvent::FocusIn) {
        if (watched == txtDescribe) {
            stopCrashSound();
            txtDescribe->selectAll();
            cmdSendMail->setDefault(false);
        } else if (watched == txtEmail) {
            stopCrashSound();
            cmdSendMail->setDefault(false);
            if (!txtEmail->toPlainText().isEmpty())
                txtEmail->selectAll();
        }
    } else if (e->type() == QEvent::FocusOut && (watched == txtDescribe || watched == txtEmail)) {
        cmdSendMail->setDefault(true);
    }
}

ErrorReportDialogService::ErrorReportDialogService() = default;

ErrorReportDialogService::~ErrorReportDialogService()
{
    if (QCoreApplication::instance())
        delete form_.data();
}

ErrorReportForm* ErrorReportDialogService::form()
{
    if (!form_)
        form_ = new ErrorReportForm();
    return form_.data();
}

int ErrorReportDialogService::ask(const err::ErrorFacts&, err::DialogMode mode)
{
    ErrorReportForm* f = form();
    const bool report = mode == err::DialogMode::Report;
    // A new error starts without a report file, so that its own bundle is collected.
    f->setReport(err::reportState().Report);
    f->load(report);
    // Nobody can answer on a headless display: the dialog ends the program there, as
    // "Don't Send" would, after writing the error to the log.
    QTimer headlessAnswer;
    if (ui::headlessDisplay()) {
        headlessAnswer.setSingleShot(true);
        ui::connect(&headlessAnswer, &QTimer::timeout, f, [f] {
            if (!f->isVisible())
                return;
            qCritical().noquote() << "The error report dialog was closed, as nobody can see it:"
                                  << screenText(f->errorText());
            f->cmdAction_Click();
        });
        headlessAnswer.start(3 * ui::headlessAnswerMs());
    }
    f->exec();
    return f->retCode() == 0 ? 4 : f->retCode();
}

} // namespace corv
