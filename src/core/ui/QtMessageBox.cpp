#include "core/ui/QtMessageBox.h"

#include "core/ui/Connect.h"

#include <QApplication>
#include <QDebug>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

#include <algorithm>

namespace corv::ui {

namespace {

QMessageBox::StandardButton standardButtonFor(int answer)
{
    switch (answer) {
    case vbOK: return QMessageBox::Ok;
    case vbCancel: return QMessageBox::Cancel;
    case vbAbort: return QMessageBox::Abort;
    case vbRetry: return QMessageBox::Retry;
    case vbIgnore: return QMessageBox::Ignore;
    case vbYes: return QMessageBox::Yes;
    case vbNo: return QMessageBox::No;
    default: return QMessageBox::NoButton;
    }
}

int answerFor(int standardButton)
{
    switch (standardButton) {
    case QMessageBox::Ok: return vbOK;
    case QMessageBox::Cancel: return vbCancel;
    case QMessageBox::Abort: return vbAbort;
    case QMessageBox::Retry: return vbRetry;
    case QMessageBox::Ignore: return vbIgnore;
    case QMessageBox::Yes: return vbYes;
    case QMessageBox::No: return vbNo;
    default: return 0;
    }
}

} // namespace

int QtMessageBoxService::msgBox(const QString& prompt, int buttons, const QString& title)
{
    // Line breaks come as CR LF or a lone CR.
    QString text = prompt;
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
    if (!qobject_cast<QApplication*>(QCoreApplication::instance())) {
        // A program without windows: the text goes to the log and the default button answers.
        qWarning().noquote() << text;
        return msgBoxDefaultAnswer(buttons);
    }
    QMessageBox box(QApplication::activeWindow());
    box.setText(text);
    box.setWindowTitle(title.isEmpty() ? programTitle() : title);
    switch (buttons & 0x70) {
    case vbCritical: box.setIcon(QMessageBox::Critical); break;
    case vbQuestion: box.setIcon(QMessageBox::Question); break;
    case vbExclamation: box.setIcon(QMessageBox::Warning); break;
    case vbInformation: box.setIcon(QMessageBox::Information); break;
    default: box.setIcon(QMessageBox::NoIcon); break;
    }
    const std::vector<int> answers = msgBoxAnswers(buttons);
    for (int a : answers)
        box.addButton(standardButtonFor(a));
    box.setDefaultButton(standardButtonFor(msgBoxDefaultAnswer(buttons)));
    // Escape answers Cancel where there is one, and OK in a box with only OK.
    if (std::find(answers.begin(), answers.end(), vbCancel) != answers.end())
        box.setEscapeButton(QMessageBox::Cancel);
    else if (answers.size() == 1)
        box.setEscapeButton(QMessageBox::Ok);
    if (buttons & (vbSystemModal | vbMsgBoxSetForeground))
        box.setWindowFlag(Qt::WindowStaysOnTopHint, true);
    box.setTextFormat(Qt::PlainText);
    if (buttons & vbMsgBoxRtlReading)
        box.setLayoutDirection(Qt::RightToLeft);
    QTimer headlessAnswer;
    if (headlessDisplay()) {
        headlessAnswer.setSingleShot(true);
        connect(&headlessAnswer, &QTimer::timeout, &box, [&box, text] {
            qWarning().noquote() << "A message box was answered with its default button, as nobody can see it:"
                                 << text;
            if (QAbstractButton* b = box.defaultButton())
                b->click();
            else
                box.reject();
        });
        headlessAnswer.start(headlessAnswerMs());
    }
    box.exec();
    QAbstractButton* clicked = box.clickedButton();
    const int answer = clicked ? answerFor(box.standardButton(clicked)) : 0;
    return answer ? answer : (answers.size() == 1 ? vbOK : vbCancel);
}

void installQtMessageBoxes()
{
    setDefaultMessageBoxes([] { return std::make_shared<QtMessageBoxService>(); });
}

} // namespace corv::ui
