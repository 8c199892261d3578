#pragma once
// The one-line input box: a prompt, an editable text, OK, Cancel and Help; or, for questions
// that must be answered, one OK button beside a wrapped prompt.

#include "core/ui/Guarded.h"

#include <QDialog>

#include <cstdint>

class QLabel;
class QLineEdit;
class QPushButton;

namespace corv {

class RenameForm : public ui::Guarded<QDialog> {
public:
    explicit RenameForm(QWidget* parent = nullptr);

    // The entry on OK (possibly empty), "" on Cancel.
    QString InputBox(const QString& Label, const QString& FormCaption, const QString& InitialValue,
                     int16_t HelpContext, bool OKOnly);

    // The text of the last answer; it outlives the window.
    static QString& returntext();

    QLineEdit* Text1 = nullptr;
    QPushButton* Command1 = nullptr;
    QPushButton* Command2 = nullptr;
    QPushButton* Command3 = nullptr;
    QLabel* Label1 = nullptr;

protected:
    void keyPressEvent(QKeyEvent* e) override;

private:
    int16_t helpContext_ = 0;
};

// Asks on a freshly made input box, as every caller does.
QString InputBox(const QString& Label, const QString& FormCaption, const QString& InitialValue,
                 int16_t HelpContext, bool OKOnly);

// Makes this box the input box of the program's services (ui::InputBox).
void installInputBoxes();

} // namespace corv
