// The file open and save dialogs and the printer set-up of the chooser form.
//
// The dialogs are the toolkit's own (never the desktop's), so that the Help button, the relabelled
// Save button and the "Save data in chart" box exist on every desktop.

#include "core/err/ProcFrame.h"
#include "core/helpers/DialogPlacement.h"
#include "core/helpers/Globals.h"
#include "core/helpers/Progress.h"
#include "core/platform/Folders.h"
#include "core/startup/StartupState.h"
#include "core/ui/Connect.h"
#include "core/ui/Cursor.h"
#include "core/ui/MessageBox.h"
#include "core/ui/Twips.h"
#include "dialogs/ChooserRules.h"
#include "dialogs/DialogSupport.h"
#include "dialogs/FileDialog.h"
#include "dialogs/HelpMod.h"

#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QTimer>

namespace corv {

namespace {

// Runs a modal dialog; on a display nobody looks at it cancels by itself after a while.
int execDialog(QDialog& d)
{
    return dialogs::execModal(d, [&d] { d.reject(); });
}

void setFilters(QFileDialog& d, const QString& filter, QChar separator, int16_t filterindex)
{
    const QStringList filters = FileDialogRules::nameFilters(filter, separator);
    if (filters.isEmpty())
        return;
    d.setOption(QFileDialog::HideNameFilterDetails);
    d.setNameFilters(filters);
    d.selectNameFilter(filters.at(FileDialogRules::filterPosition(filterindex, int(filters.size()))));
}

// A Help button beside the dialog's own buttons that shows the topic.
void addHelpButton(QFileDialog& d, int topic)
{
    auto* box = d.findChild<QDialogButtonBox*>(QStringLiteral("buttonBox"));
    if (!box)
        return;
    QPushButton* help = box->addButton(QStringLiteral("&Help"), QDialogButtonBox::HelpRole);
    help->setObjectName(QStringLiteral("HelpButton"));
    ui::connect(help, &QPushButton::clicked, &d, [topic] { chooser::setHelp(topic); });
}

QFileDialog* makeFileDialog(QWidget* owner, bool save, const QString& initdir, const QString& defaultExt)
{
    auto* d = new QFileDialog(owner);
    d->setObjectName(QStringLiteral("CommonDialog1"));
    d->setOption(QFileDialog::DontUseNativeDialog);
    d->setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    if (!initdir.isEmpty())
        d->setDirectory(initdir);
    d->setDefaultSuffix(defaultExt);
    return d;
}

} // namespace

void FileDialog::placeCommonDialog(bool printer, int topic, QWidget* tutorForm)
{
    const QORTEX1::MonitorLayout layout = QORTEX1::currentMonitorLayout();
    FileDialogRules::Geometry m;
    if (QWidget* w = chooser::mainWindow()) {
        const QRect r = w->frameGeometry();
        m = {float(ui::pixelsToTwipsX(r.x())), float(ui::pixelsToTwipsY(r.y())),
             float(ui::pixelsToTwipsX(r.width())), float(ui::pixelsToTwipsY(r.height()))};
    }
    const float dw = FileDialogRules::dialogWidth(layout.twipsPerPixelX, printer);
    const FileDialogRules::CommonPlacement p = FileDialogRules::placeCommonDialog(
        printer, chooser::tutorChecked(), m, layout.screenWidth(), layout.screenHeight(), dw,
        float(ui::pixelsToTwipsY(height())));
    move(ui::twipsToPixelsX(p.left), ui::twipsToPixelsY(p.top));
    auto host = QORTEX1::dialogPlacementHost();
    if (!host)
        return;
    if (p.tutor == FileDialogRules::TutorCall::SetTutor)
        host->SetTutor(topic, tutorForm, 0, false);
    else if (p.tutor == FileDialogRules::TutorCall::SetTutorPos)
        host->SetTutorPos(topic, p.x, p.y, p.dx, p.dy, tutorForm, 0, false);
}

QString FileDialog::runFileDialog(bool save, const QString& FileName, const QString& defaultExt,
                                  const QString& filter, int16_t filterindex, const QString& initdir,
                                  int topic, bool multiselect, const char* chosenStep, const char* cancelStep)
{
    helpContext_ = topic;
    HelpMod::globals().CurrentTutorOnTop = false;
    std::unique_ptr<QFileDialog> d(makeFileDialog(this, save, initdir, defaultExt));
    if (save) {
        d->setFileMode(QFileDialog::AnyFile);
        if (!FileName.isEmpty())
            d->selectFile(FileName);
    } else {
        d->setFileMode(multiselect ? QFileDialog::ExistingFiles : QFileDialog::ExistingFile);
    }
    setFilters(*d, filter, QLatin1Char('|'), filterindex);
    addHelpButton(*d, topic);
    // The dialog opens where the hidden form stands.
    d->move(pos());
    ui::setMousePointer(ui::vbDefault);
    if (!save)
        if (QWidget* m = chooser::mainWindow())
            m->raise();
    if (execDialog(*d) != QDialog::Accepted || d->selectedFiles().isEmpty()) {
        QORTEX1::DoEventsLog(QString::fromLatin1(cancelStep));
        return {};
    }
    ui::setMousePointer(ui::vbHourglass);
    const QString chosen = FileDialogRules::controlFileName(d->selectedFiles());
    QORTEX1::globals().LastPath = FileDialogRules::lastPathOf(chosen);
    QORTEX1::DoEventsLog(QString::fromLatin1(chosenStep));
    return chosen;
}

QString FileDialog::FileSaveAs(const QString& FileName, const QString& defaultExt, const QString& filter,
                               int16_t filterindex, const QString& initdir, QWidget* ParentForm,
                               int32_t HelpTopic)
{
    CORV_PROC("FileDialog", "FileSaveAs");
    placeCommonDialog(false, HelpTopic, ParentForm);
    return runFileDialog(true, FileName, defaultExt, filter, filterindex, initdir, HelpTopic, false,
                         "FileSaveAs", "FileSaveAs2");
}

QString FileDialog::FileOpen(const QString& initdir, const QString& defaultExt, const QString& filter,
                             int16_t filterindex, QWidget* ParentForm, bool multiselect)
{
    CORV_PROC("FileDialog", "FileOpen");
    placeCommonDialog(false, 36, ParentForm);
    return runFileDialog(false, QString(), defaultExt, filter, filterindex, initdir, 36, multiselect,
                         "FileOpen1", "FileOpen2");
}

bool FileDialog::PrintDialog(int32_t)
{
    CORV_PROC("FileDialog", "PrintDialog");
    helpContext_ = 42;
    HelpMod::globals().CurrentTutorOnTop = false;
    placeCommonDialog(true, 42, chooser::mainWindow());
    QPrinter printer;
    QPrintDialog d(&printer, this);
    d.setObjectName(QStringLiteral("CommonDialog1"));
    d.move(pos());
    ui::setMousePointer(ui::vbDefault);
    if (execDialog(d) != QDialog::Accepted) {
        QORTEX1::DoEventsLog(QStringLiteral("PrintDialog2"));
        return false;
    }
    ui::setMousePointer(ui::vbHourglass);
    QORTEX1::DoEventsLog(QStringLiteral("PrintDialog"));
    return true;
}

QString FileDialog::FileOpenAPI(const QString& initdir, const QString& defaultExt, const QString& filter,
                                int16_t filterindex, QWidget* ParentForm)
{
    CORV_PROC("FileDialog", "FileOpenAPI");
    std::unique_ptr<QFileDialog> d(makeFileDialog(ParentForm, false, initdir, defaultExt));
    d->setWindowTitle(QStringLiteral("Open"));
    d->setFileMode(QFileDialog::ExistingFiles);
    setFilters(*d, filter, QChar(0), filterindex);
    if (execDialog(*d) != QDialog::Accepted)
        return {};
    return FileDialogRules::apiOpenResult(d->selectedFiles());
}

QString FileDialog::FileSaveAsAPI(const QString& FileName, const QString& defaultExt, const QString& filter,
                                  int16_t filterindex, const QString& initdir, QWidget* ParentForm, int32_t,
                                  bool& SaveDataInChart, bool ShowDataSavedFlag)
{
    CORV_PROC("FileDialog", "FileSaveAsAPI");
    std::unique_ptr<QFileDialog> d(makeFileDialog(ParentForm, true, initdir, defaultExt));
    d->setWindowTitle(QStringLiteral("Save As"));
    d->setFileMode(QFileDialog::AnyFile);
    if (!FileName.isEmpty())
        d->selectFile(FileName);
    setFilters(*d, filter, QChar(0), filterindex);
    if (!ShowDataSavedFlag) {
        // Plain mode: the dialog asks its own overwrite question.
        if (execDialog(*d) != QDialog::Accepted || d->selectedFiles().isEmpty())
            return {};
        return d->selectedFiles().constFirst();
    }
    // Check-box mode: the program asks the overwrite question; No shows the dialog again with
    // the last path, filter and check-box state.
    d->setOption(QFileDialog::DontConfirmOverwrite);
    Qortex2::OFNHookProc(d.get());
    for (;;) {
        if (execDialog(*d) != QDialog::Accepted || d->selectedFiles().isEmpty())
            return {};
        const QString path = d->selectedFiles().constFirst();
        if (QFileInfo::exists(path)
            && ui::MsgBox(FileDialogRules::replaceQuestion(path), ui::vbYesNo + ui::vbExclamation,
                          QORTEX1::startupGlobals().MSGBOXTITLE)
                   != ui::vbYes) {
            d->selectFile(path);
            continue;
        }
        SaveDataInChart = Qortex2::saveDataInChartChecked(d.get());
        return path;
    }
}

} // namespace corv
