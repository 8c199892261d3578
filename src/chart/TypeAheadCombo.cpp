#include "chart/TypeAheadCombo.h"

#include "core/err/Guard.h"
#include "core/err/ProcFrame.h"
#include "core/ui/Connect.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>

#include <algorithm>

namespace corv {

namespace {

constexpr int kBackspace = 8, kEnter = 13, kEscape = 27;
// Entries that begin with an em dash are separator lines.
constexpr char16_t kSeparator = 0x2014;
// The box's own record that its text changed since an entry was chosen.
const char* const kTextChanged = "corvTextChanged";

bool isSeparator(const QString& text) { return text.startsWith(QChar(kSeparator)); }

// Key codes of the keys the helper and its owner tell apart (others pass as their Qt code below
// 256).
int keyCodeOf(int key)
{
    switch (key) {
    case Qt::Key_Backspace: return kBackspace;
    case Qt::Key_Return:
    case Qt::Key_Enter: return kEnter;
    case Qt::Key_Escape: return kEscape;
    case Qt::Key_Left: return 0x25;
    case Qt::Key_Up: return 0x26;
    case Qt::Key_Right: return 0x27;
    case Qt::Key_Down: return 0x28;
    case Qt::Key_Shift: return 0x10;
    case Qt::Key_Control: return 0x11;
    case Qt::Key_Alt: return 0x12;
    default: break;
    }
    // Function keys F1.. are 112.. (the box's owner tells them apart).
    if (key >= Qt::Key_F1 && key <= Qt::Key_F24)
        return 0x70 + (key - Qt::Key_F1);
    return key < 0x100 ? key : 0;
}

// One keystroke sent to the box, handled before this returns.
void sendKey(QComboBox* c, Qt::Key key)
{
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
    QCoreApplication::sendEvent(c, &press);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier);
    QCoreApplication::sendEvent(c, &release);
}

} // namespace

namespace combobox {

int listIndex(QComboBox* c)
{
    return c->property(kTextChanged).toBool() ? -1 : c->currentIndex();
}

void setListIndex(QComboBox* c, int index)
{
    c->setProperty(kTextChanged, false);
    // Shows the entry's text even when the index stays the same.
    c->setCurrentIndex(index < c->count() ? index : -1);
    if (ComboBoxEvents* events = ComboBoxEvents::of(c))
        events->raiseClick();
}

QString text(QComboBox* c)
{
    return c->lineEdit() ? c->lineEdit()->text() : c->currentText();
}

void setText(QComboBox* c, const QString& t)
{
    if (c->lineEdit())
        c->lineEdit()->setText(t);
    c->setProperty(kTextChanged, true);
}

int selStart(QComboBox* c)
{
    QLineEdit* e = c->lineEdit();
    return !e ? 0 : e->hasSelectedText() ? e->selectionStart() : e->cursorPosition();
}

int selLength(QComboBox* c)
{
    QLineEdit* e = c->lineEdit();
    return e ? int(e->selectedText().size()) : 0;
}

void setSelStart(QComboBox* c, int start)
{
    if (QLineEdit* e = c->lineEdit())
        e->setCursorPosition(std::clamp(start, 0, int(e->text().size())));
}

void setSelLength(QComboBox* c, int length)
{
    QLineEdit* e = c->lineEdit();
    if (!e)
        return;
    const int start = selStart(c);
    length = std::clamp(length, 0, int(e->text().size()) - start);
    if (length > 0)
        e->setSelection(start, length);
    else
        e->setCursorPosition(start);
}

} // namespace combobox

using namespace combobox;

void ComboObject::recordState(QComboBox* combo)
{
    LastListIndex = int16_t(listIndex(combo));
    LastSelStart = int16_t(selStart(combo));
    LastSelLength = int16_t(selLength(combo));
    LastText = text(combo);
}

void ComboObject::setListIndexIgnoringClick(QComboBox* combo, int index)
{
    IgnoreClick = true;
    setListIndex(combo, index);
    IgnoreClick = false;
}

void ComboObject::Combo_SetListIndex(QComboBox* combo, int listindex)
{
    CORV_PROC("ComboObject", "Combo_SetListIndex");
    setListIndexIgnoringClick(combo, listindex);
    oldselection = int16_t(listIndex(combo));
    oldtext = text(combo);
    if (listIndex(combo) >= 0)
        UndoText_ListIndex = int16_t(listIndex(combo));
}

void ComboObject::Combo_UndoTextSelection(QComboBox* combo)
{
    CORV_PROC("ComboObject", "Combo_UndoTextSelection");
    if (listIndex(combo) != -1)
        return;
    setListIndexIgnoringClick(combo, UndoText_ListIndex);
    setSelStart(combo, 0);
    setSelLength(combo, Focus ? int(text(combo).size()) : 0);
    oldselection = int16_t(listIndex(combo));
    oldtext = text(combo);
    recordState(combo);
}

void ComboObject::yyy_calcmostrecent(QComboBox*)
{
    Number_MostRecent = 0;
}

void ComboObject::Combo_GotFocus(QComboBox* combo)
{
    CORV_PROC("ComboObject", "Combo_GotFocus");
    Focus = true;
    oldselection = int16_t(listIndex(combo));
    oldtext = text(combo);
    recordState(combo);
}

void ComboObject::Combo_LostFocus(QComboBox* combo)
{
    CORV_PROC("ComboObject", "Combo_LostFocus");
    yyy_CloseOldSelection(combo);
    setSelStart(combo, 0);
    setSelLength(combo, 0);
    Focus = false;
    KeyPressed = false;
}

void ComboObject::Combo_KeyDown(QComboBox* combo, int KeyCode)
{
    CORV_PROC("ComboObject", "Combo_KeyDown");
    // After a completion the selection runs to the end of the text: widened by one character,
    // the Backspace takes the last typed character with the tail (or the next completion would
    // bring the tail straight back).
    if (KeyCode == kBackspace && LastListIndex >= 0 && LastSelStart > 0 &&
        LastSelStart + LastSelLength == text(combo).size()) {
        setSelStart(combo, LastSelStart - 1);
        setSelLength(combo, LastSelLength + 1);
    }
    KeyPressed = true;
    KeyDownEvent = true;
    KeyDownIndex = int16_t(listIndex(combo));
}

int ComboObject::Combo_KeyUp(QComboBox* combo, int KeyCode)
{
    CORV_PROC("ComboObject", "Combo_KeyUp");
    int result = 0;
    if (KeyCode == kEscape) {
        yyy_CloseOldSelection(combo);
        result = -1;
    } else if (KeyCode == kEnter) {
        if (text(combo).trimmed().isEmpty()) {
            yyy_CloseOldSelection(combo);
            result = -1;
        } else {
            result = yyy_CloseNewSelection(combo) ? 1 : -1;
        }
    } else {
        const QString typed = text(combo).toUpper();
        const int length = int(typed.size());
        int match = -1, matchdiff = 32000;
        const int index = listIndex(combo);
        if (index >= 0 && combo->itemText(index).toUpper() == typed) {
            match = index;
            matchdiff = 0;
        }
        yyy_calcmostrecent(combo);
        if (length > 0 && match == -1) {
            // A whole-entry match anywhere wins; otherwise the first prefix match in list order.
            for (int i = Number_MostRecent; i < combo->count(); ++i) {
                const QString entry = combo->itemText(i);
                if (entry.left(length).toUpper() != typed)
                    continue;
                if (match == -1 || entry.size() == length) {
                    match = i;
                    matchdiff = int(entry.size()) - length;
                }
                if (entry.size() == length)
                    break;
            }
        }
        if (match == -1)
            yyy_OpenPreserve(combo);
        else if (matchdiff == 0)
            yyy_OpenListIndex(combo, match, selStart(combo), selLength(combo));
        else if (selStart(combo) == length)
            yyy_OpenListIndex(combo, match, length, int(combo->itemText(match).size()) - length);
    }
    recordState(combo);
    KeyPressed = false;
    return result;
}

int ComboObject::Combo_Click(QComboBox* combo)
{
    CORV_PROC("ComboObject", "Combo_Click");
    if (IgnoreClick)
        return 0;
    int result = 0;
    // Only the first click after a key-down comes from the keyboard.
    if (!KeyDownEvent && KeyPressed)
        KeyPressed = false;
    KeyDownEvent = false;
    if (KeyPressed) {
        // The arrow keys move through the list without committing; a separator is stepped over.
        if (isSeparator(text(combo))) {
            IgnoreClick = true;
            sendKey(combo, listIndex(combo) > KeyDownIndex ? Qt::Key_Down : Qt::Key_Up);
            IgnoreClick = false;
        }
    } else if (isSeparator(text(combo))) {
        // A separator chosen with the mouse: back to what the box showed.
        putBackRecordedState(combo, false);
        yyy_OpenLastSettings(combo);
    } else {
        result = yyy_CloseNewSelection(combo) ? 1 : -1;
    }
    recordState(combo);
    return result;
}

void ComboObject::putBackRecordedState(QComboBox* combo, bool ignoreClick)
{
    if (LastListIndex == -1) {
        if (ignoreClick)
            setListIndexIgnoringClick(combo, -1);
        setText(combo, LastText);
    } else if (!ignoreClick || listIndex(combo) != LastListIndex) {
        if (ignoreClick)
            setListIndexIgnoringClick(combo, LastListIndex);
        else
            setListIndex(combo, LastListIndex);
    }
    if (selStart(combo) != LastSelStart)
        setSelStart(combo, LastSelStart);
    if (selLength(combo) != LastSelLength)
        setSelLength(combo, LastSelLength);
}

void ComboObject::yyy_OpenLastSettings(QComboBox* combo)
{
    putBackRecordedState(combo, true);
}

void ComboObject::yyy_CloseOldSelection(QComboBox* combo)
{
    if (oldselection == -1)
        setText(combo, oldtext);
    else
        setListIndexIgnoringClick(combo, oldselection);
    setSelStart(combo, 0);
    setSelLength(combo, int(text(combo).size()));
    if (listIndex(combo) >= 0)
        UndoText_ListIndex = int16_t(listIndex(combo));
}

bool ComboObject::yyy_CloseNewSelection(QComboBox* combo)
{
    const int index = listIndex(combo);
    const QString t = text(combo);
    // Another entry with the committed entry's text is no change.
    const bool changed = index >= 0 ? (index != oldselection && t != oldtext) : t != oldtext;
    setSelStart(combo, 0);
    setSelLength(combo, int(t.size()));
    oldselection = int16_t(index);
    oldtext = t;
    if (index >= 0)
        UndoText_ListIndex = int16_t(index);
    return changed;
}

void ComboObject::yyy_OpenListIndex(QComboBox* combo, int listindex, int selstart, int sellength)
{
    LastSelStart = int16_t(selstart);
    LastSelLength = int16_t(sellength);
    setListIndexIgnoringClick(combo, listindex);
    if (selStart(combo) != LastSelStart)
        setSelStart(combo, LastSelStart);
    setSelLength(combo, LastSelLength);
}

void ComboObject::yyy_OpenPreserve(QComboBox* combo)
{
    recordState(combo);
    putBackRecordedState(combo, true);
}

ComboBoxEvents::ComboBoxEvents(QComboBox* combo) : QObject(combo), combo_(combo)
{
    setObjectName(QStringLiteral("ComboBoxEvents"));
    combo->setEditable(true);
    combo->setInsertPolicy(QComboBox::NoInsert);
    combo->setCompleter(nullptr);
    combo->installEventFilter(this);
    ui::connect(combo->lineEdit(), &QLineEdit::textEdited, this, [this] { combo_->setProperty(kTextChanged, true); });
    // A choice from the list or an arrow key: Qt has moved to the entry already.
    ui::connect(combo, &QComboBox::activated, this, [this] {
        combo_->setProperty(kTextChanged, false);
        emit click();
    });
}

ComboBoxEvents* ComboBoxEvents::of(QComboBox* combo)
{
    return combo ? combo->findChild<ComboBoxEvents*>(QStringLiteral("ComboBoxEvents"), Qt::FindDirectChildrenOnly)
                 : nullptr;
}

bool ComboBoxEvents::eventFilter(QObject* watched, QEvent* e)
{
    if (watched != combo_)
        return false;
    err::guard([&] {
        switch (e->type()) {
        case QEvent::FocusIn:
            if (static_cast<QFocusEvent*>(e)->reason() != Qt::PopupFocusReason)
                emit gotFocus();
            break;
        case QEvent::FocusOut:
            if (static_cast<QFocusEvent*>(e)->reason() != Qt::PopupFocusReason)
                emit lostFocus();
            break;
        case QEvent::KeyPress:
            emit keyDown(keyCodeOf(static_cast<QKeyEvent*>(e)->key()));
            break;
        case QEvent::KeyRelease:
            // The box has handled the key press already; a held key gives one key-up.
            if (!static_cast<QKeyEvent*>(e)->isAutoRepeat())
                emit keyUp(keyCodeOf(static_cast<QKeyEvent*>(e)->key()));
            break;
        default:
            break;
        }
    });
    return false;
}

TypeAheadCombo::TypeAheadCombo(QComboBox* combo) : QObject(combo), events_(new ComboBoxEvents(combo))
{
    ui::connect(events_, &ComboBoxEvents::gotFocus, this, [this] { helper_.Combo_GotFocus(events_->combo()); });
    ui::connect(events_, &ComboBoxEvents::lostFocus, this, [this] { helper_.Combo_LostFocus(events_->combo()); });
    ui::connect(events_, &ComboBoxEvents::keyDown, this, [this](int k) { helper_.Combo_KeyDown(events_->combo(), k); });
    ui::connect(events_, &ComboBoxEvents::keyUp, this,
                [this](int k) { report(helper_.Combo_KeyUp(events_->combo(), k)); });
    ui::connect(events_, &ComboBoxEvents::click, this, [this] { report(helper_.Combo_Click(events_->combo())); });
}

void TypeAheadCombo::report(int result)
{
    if (result == 1)
        emit committed();
    else if (result == -1)
        emit undoRequested();
}

} // namespace corv
