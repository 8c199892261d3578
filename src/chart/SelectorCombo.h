#pragma once
// The symbol and name boxes of the chart window's selector bar as the window's handlers use them:
// an editable combo box read as a list with an edit field, its events turned into box events
// (focus in and out, key down and up with key codes, click), and the type-ahead helper the
// handlers pass every event to.
//
// LEAST FORM of the type-ahead helper (SelectorComboHelper): commits on Enter (1 when the entry
// changed, -1 when not or on an empty text), on a choice from the list, reverts on Escape and on
// leaving the box, and makes programmatic list-index changes the committed entry; it does not
// complete typed text. It has the operations and results of the chart's type-ahead combo helper,
// which takes its place.

#include <QObject>
#include <QString>

#include <cstdint>
#include <functional>

class QComboBox;

namespace corv {

namespace selectorbox {
// The list index: -1 while the edit field does not show the selected entry's text.
int listIndex(QComboBox* c);
// Selects an entry (raises the box's click as a user's choice does); -1 selects none.
void setListIndex(QComboBox* c, int index);
QString text(QComboBox* c);
void setText(QComboBox* c, const QString& t);
void selectAll(QComboBox* c);
int itemData(QComboBox* c, int index);
} // namespace selectorbox

class SelectorComboHelper {
public:
    void Combo_SetListIndex(QComboBox* combo, int listindex);
    void Combo_UndoTextSelection(QComboBox* combo);
    void Combo_GotFocus(QComboBox* combo);
    void Combo_LostFocus(QComboBox* combo);
    void Combo_KeyDown(QComboBox* combo, int KeyCode);
    int Combo_KeyUp(QComboBox* combo, int KeyCode);
    int Combo_Click(QComboBox* combo);

    int16_t oldselection = 0;
    QString oldtext;
    int16_t UndoText_ListIndex = 0;

private:
    void setIgnoringClick(QComboBox* combo, int index);
    void closeOldSelection(QComboBox* combo);
    bool closeNewSelection(QComboBox* combo);

    bool IgnoreClick = false;
    bool KeyPressed = false;
    bool Focus = false;
};

// Turns one box's Qt events into box events. A child of the box; Enter, Escape and typed keys are
// reported as key down and key up codes (the run time's key codes: 13 Enter, 27 Escape, 8
// Backspace, 112.. F1..); setting the list index, or a user's choice from the list, raises click.
class SelectorComboEvents : public QObject {
public:
    explicit SelectorComboEvents(QComboBox* combo);

    std::function<void()> gotFocus, lostFocus, click;
    std::function<void(int keyCode)> keyDown, keyUp;

protected:
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    QComboBox* combo_;
    bool justChanged_ = false;
};

// The run time's key code of a Qt key.
int runtimeKeyCode(int qtKey);

} // namespace corv
