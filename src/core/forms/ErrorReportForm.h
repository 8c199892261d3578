#pragma once
// The error report dialog: tells the user that the program has failed and has to close, takes
// his e-mail address and a description, lets him view the packed report and sends it.
//
// The central error handler shows it twice per report (ErrorReportDialogService): in its asking
// mode, where View and Send ask for the report bundle (answer 8) and "Don't Send" ends the
// program (answer 3); then in its report mode, where the chosen View or Send runs at once.
// Closing the window without a choice answers 4.
//
// The report is mailed over an encrypted connection only (implicit TLS to the report host, port
// from the settings, 465 by default).

#include "core/program/ErrorHandler.h"
#include "core/program/ReportMail.h"
#include "core/ui/Guarded.h"

#include <QDialog>
#include <QPointer>

#include <functional>
#include <memory>

class QCheckBox;
class QFrame;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QSslSocket;
class QWidget;

namespace corv::ui {
class FormTimer;
}

namespace corv {

class ErrorReportForm : public ui::Guarded<QDialog> {
public:
    explicit ErrorReportForm(QWidget* parent = nullptr);
    ~ErrorReportForm() override;

    static const QString txtEmailDefault;
    static const QString txtDescribeDefault;

    // The report file that View opens and Send encodes.
    void setReport(const QString& path) { sReport = path; }

    // Prepares the window for a showing (Form_Load); with `reportMode` the View or Send chosen
    // in the asking mode runs as soon as the event loop turns.
    void load(bool reportMode);

    // The answer for the handler: 3, 8 or 4 (0 while the window is up).
    int retCode() const { return RetCode; }

    // Encodes the report and starts the mail conversation.
    void EmailReport(const QString& reportFile);

    // The text that lblErrorString carries (with its own CR LF and CR line breaks).
    const QString& errorText() const { return errorText_; }

    // Opens a file with its associated program; replaced by tests.
    std::function<bool(const QString&)> openFile;

    // Controls, named as the window's design names them.
    QFrame* Frame1 = nullptr;
    QLabel* Label1 = nullptr;
    QLabel* Image1 = nullptr;
    QLabel* lblErrorString = nullptr;
    QWidget* picButtons = nullptr;
    QLabel* Label3 = nullptr;
    QLabel* lblReport = nullptr;
    QPlainTextEdit* txtEmail = nullptr;
    QPlainTextEdit* txtDescribe = nullptr;
    QCheckBox* ChartCheckBox = nullptr;
    QLabel* SendingLabel = nullptr;
    QPushButton* cmdLook = nullptr;
    QPushButton* cmdSendMail = nullptr;
    QPushButton* cmdAction = nullptr;
    ui::FormTimer* Timer1 = nullptr;
    ui::FormTimer* Timer2 = nullptr;

    bool txtEmailChanged = false;
    bool txtDescribeChanged = false;
    bool txtChartCheckChanged = false;
    int sendingcount = 0;
    int smtpState() const { return conversation_ ? conversation_->state() : 0; }

    void cmdLook_Click();
    void cmdSendMail_Click();
    void cmdAction_Click();

protected:
    void closeEvent(QCloseEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    // The fields' focus behaviour: the crash sound stops, the text is selected, and Send gives
    // up the default role while a field has the focus.
    void fieldFocusChanged(QObject* watched, QEvent* e);
    void RequestReportBundle();
    void stopCrashSound();
    void playCrashSound();
    void layoutWindow();
    void smtpDataArrival();
    void smtpError();
    void finishSending(bool success, const QString& reply);
    void leaveOpenWithClose();
    bool warn(const QString& text, QWidget* focus);

    int RetCode = 0;
    QString sReport;
    QString errorText_;
    QString txtHost;
    int smtpPort = 465;
    QString txtRecipient;
    QString txtSubject;
    QString EncodedFile;
    bool reportMode_ = false;
    QSslSocket* smtp = nullptr;
    ui::FormTimer* timeout_ = nullptr;
    std::unique_ptr<err::SmtpConversation> conversation_;
};

// The error dialog service of the program: shows one ErrorReportForm, kept between showings so
// that its fields keep what the user typed.
class ErrorReportDialogService : public err::ErrorDialogService {
public:
    ErrorReportDialogService();
    ~ErrorReportDialogService() override;
    int ask(const err::ErrorFacts& facts, err::DialogMode mode) override;
    ErrorReportForm* form();

private:
    QPointer<ErrorReportForm> form_;
};

} // namespace corv
