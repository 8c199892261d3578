// File > E-mail a Chart: the active chart's file, saved first and, on request, copied with its
// data values, handed to the desktop's mail program as the attachment of a new message. The
// program sends nothing itself; the user addresses and sends the message in the mail program.
#include "mainwindow/Mainform.h"

#include "chart/Graph_Window.h"
#include "core/err/Guard.h"
#include "core/err/ProcFrame.h"
#include "core/helpers/Globals.h"
#include "core/startup/StartupState.h"
#include "core/ui/Cursor.h"
#include "core/ui/MessageBox.h"
#include "dialogs/HelpMod.h"
#include "mainwindow/ChartCalls.h"
#include "mainwindow/FileCommandRules.h"
#include "mainwindow/MailLauncher.h"

#include <QAction>

namespace corv {

void Mainform::File_Email_Click()
{
    CORV_PROC("Mainform", "File_Email_Click");
    Graph_Window* chart = activeChart();
    if (!chart)
        return;
    const QString& title = QORTEX1::startupGlobals().MSGBOXTITLE;
    const auto tutor = [this] {
        if (Help_InteractiveTutor->isChecked())
            HelpMod::SetTutor(78, this, false, false);
    };
    tutor();
    if (chart->GraphFileName.isEmpty() || chart->ChangesMade) {
        EmailSaveDataValuesFlag = false;
        if (ui::MsgBox(FileCommandRules::emailSaveFirstText(), ui::vbOKCancel, title) == ui::vbCancel)
            return;
        if (chart->GraphFileName.isEmpty()) {
            File_SaveAs_Click();
            if (chart->GraphFileName.isEmpty())
                return;
            tutor();
        } else {
            File_Save_Click();
        }
    } else {
        err::ignoreErrors([&] { EmailSaveDataValuesFlag = chartCalls().firstSourceSavesDataValues(*chart); });
    }
    QString attachment = chart->GraphFileName;
    if (!EmailSaveDataValuesFlag && ui::MsgBox(FileCommandRules::emailDataQuestion(), ui::vbYesNo, title) == ui::vbYes) {
        const QString own = chart->GraphFileName;
        attachment = FileCommandRules::emailCopyName(own);
        chart->GraphFileName = attachment;
        Qortex2::globals().FileSave_SaveDataValuesFlag = true;
        File_Save_Click();
        Qortex2::globals().FileSave_SaveDataValuesFlag = false;
        chart->GraphFileName = own;
    }
    ui::setMousePointer(ui::vbHourglass);
    const MailLauncher::Result r = mailLauncher().run(
        QStringLiteral("xdg-email"),
        mailArguments(QStringLiteral("Corvane Trader Chart"), QStringLiteral("(type email message here)"), attachment));
    ui::setMousePointer(ui::vbDefault);
    if (r.outcome == MailLauncher::Outcome::NotInstalled)
        ui::MsgBox(FileCommandRules::emailNoMailProgramText(attachment), ui::vbExclamation + ui::vbOKOnly, title);
    else if (r.outcome == MailLauncher::Outcome::Failed)
        ui::MsgBox(FileCommandRules::emailFailedText(r.exitCode, attachment), ui::vbExclamation + ui::vbOKOnly, title);
}

} // namespace corv
