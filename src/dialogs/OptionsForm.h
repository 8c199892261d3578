#pragma once
// The program options dialog.
//
// LEAST FORM: a modal dialog with OK and Cancel that changes nothing; its pages (wizard options,
// data-change sensitivity, autosave, alerts, integrated trading, ticker maps, point values) come
// with the options dialogs.

#include "core/ui/Guarded.h"

#include <QDialog>

class QPushButton;

namespace corv {

class OptionsForm : public ui::Guarded<QDialog> {
public:
    explicit OptionsForm(QWidget* parent = nullptr);
    QPushButton* OKButton = nullptr;
    QPushButton* CancelButton = nullptr;
};

} // namespace corv
