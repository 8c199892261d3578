#pragma once
// The program's own message window: the text in a colour of the caller's choice, a height that
// follows the text, Yes and No or one OK button, shown modal or left on screen without waiting.
// Its layout rules are MessageBoxRules.h.

#include "core/ui/Guarded.h"

#include <QDialog>

#include <cstdint>

class QLabel;
class QPushButton;

namespace corv {

class MessageBox : public ui::Guarded<QDialog> {
public:
    explicit MessageBox(QWidget* owner = nullptr);

    // 6 for Yes (or the single OK), 7 for No, 0 when shown without waiting.
    int32_t Msg_Box(const QString& Prompt, int32_t Buttons, const QString& Title, bool Modal, int32_t TextColor);

    QLabel* Label1 = nullptr;
    QPushButton* BtnNo = nullptr;
    QPushButton* BtnYes = nullptr;
    int32_t returnval = 0;

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

private:
    void answer(int32_t code);
    int32_t showModal();
};

} // namespace corv
