#pragma once
// Type-ahead completion for an editable combo box, with commit and revert: while the user types,
// the box completes the text to a matching entry and selects the completed tail; Enter or a
// choice from the list commits the entry; Escape, leaving the box or an empty entry reverts to
// the last committed one. The key-up and click operations return what the owner must do next
// (1: act on the committed entry; -1: undo the boxes; 0: nothing). The helper never acts on the
// chart and never adds, removes or reorders entries.
//
// ComboObject keeps no reference to its box: each operation receives it, and one helper serves
// one box. ComboBoxEvents turns a Qt combo box's events into the box events the helper's
// operations answer (focus, key down, key up, click) for the box's owner to pass on.
//
// The box is read and written as a list box with an edit field: its list index reads -1 from the
// moment its text changes (typed or set) until an entry is chosen again, and setting the list
// index raises the box's click event as a user's choice does.

#include <QObject>
#include <QString>

#include <cstdint>

class QComboBox;

namespace corv {

class ComboObject {
public:
    // Index of the first entry the type-ahead scan considers; always 0 before a scan.
    int16_t Number_MostRecent = 0;

    // Shows entry listindex (its click ignored) and makes it the committed entry.
    void Combo_SetListIndex(QComboBox* combo, int listindex);
    // With no entry selected, returns the box to the last committed or set entry.
    void Combo_UndoTextSelection(QComboBox* combo);
    void yyy_calcmostrecent(QComboBox* combo);
    void Combo_GotFocus(QComboBox* combo);
    // Reverts what was typed and not committed, and clears the selection.
    void Combo_LostFocus(QComboBox* combo);
    // Before the box handles the key: Backspace after a completion takes the completed tail and
    // the last typed character together.
    void Combo_KeyDown(QComboBox* combo, int KeyCode);
    // After the box handled the key: Escape reverts (-1), Enter commits (1 when the entry
    // changed, else -1), any other key completes the text.
    int Combo_KeyUp(QComboBox* combo, int KeyCode);
    // A choice from the list: 1 when the committed entry changed, -1 when not; 0 for the box's
    // own changes and for moving through the list with the arrow keys.
    int Combo_Click(QComboBox* combo);

    // Committed state (for the owner and tests).
    int16_t oldselection = 0;
    QString oldtext;
    int16_t UndoText_ListIndex = 0;

private:
    void recordState(QComboBox* combo);
    void setListIndexIgnoringClick(QComboBox* combo, int index);
    void yyy_OpenLastSettings(QComboBox* combo);
    void yyy_CloseOldSelection(QComboBox* combo);
    bool yyy_CloseNewSelection(QComboBox* combo);
    void yyy_OpenListIndex(QComboBox* combo, int listindex, int selstart, int sellength);
    void yyy_OpenPreserve(QComboBox* combo);
    void putBackRecordedState(QComboBox* combo, bool ignoreClick);

    bool IgnoreClick = false;
    bool KeyPressed = false;
    bool KeyDownEvent = false;
    int16_t KeyDownIndex = 0;
    bool Focus = false;
    int16_t LastListIndex = 0;
    int16_t LastSelStart = 0;
    int16_t LastSelLength = 0;
    QString LastText;
};

// The box as the helper uses it.
namespace combobox {
int listIndex(QComboBox* c);
void setListIndex(QComboBox* c, int index);  // raises the box's click
QString text(QComboBox* c);
void setText(QComboBox* c, const QString& t);
int selStart(QComboBox* c);
int selLength(QComboBox* c);
void setSelStart(QComboBox* c, int start);
void setSelLength(QComboBox* c, int length);
} // namespace combobox

// The events of one editable combo box, as key codes and box events. Made a child of the box;
// it sets the box up for the helper: no entries inserted on Enter and no completion of Qt's own.
class ComboBoxEvents : public QObject {
    Q_OBJECT
public:
    explicit ComboBoxEvents(QComboBox* combo);
    // The events object of a box, or null.
    static ComboBoxEvents* of(QComboBox* combo);
    QComboBox* combo() const { return combo_; }
    // Raises the click event as a user's choice does (used when the list index is set).
    void raiseClick() { emit click(); }

signals:
    void gotFocus();
    void lostFocus();
    void keyDown(int keyCode);
    void keyUp(int keyCode);
    void click();

protected:
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    QComboBox* combo_;
};

// The helper wired to a box's events directly: the owner hears only the results.
class TypeAheadCombo : public QObject {
    Q_OBJECT
public:
    explicit TypeAheadCombo(QComboBox* combo);
    ComboObject& helper() { return helper_; }

signals:
    void committed();      // result 1
    void undoRequested();  // result -1

private:
    void report(int result);

    ComboObject helper_;
    ComboBoxEvents* events_;
};

} // namespace corv
