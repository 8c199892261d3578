#include "chart/SelectorCombo.h"

#include "core/err/Guard.h"
#include "core/ui/Connect.h"

#include <QComboBox>
#include <QEvent>
#include <QKeyEvent>
#include <QLineEdit>

namespace corv {

namespace selectorbox {

int listIndex(QComboBox* c)
{
    const int i = c->currentIndex();
    if (i < 0)
        return -1;
    if (c->isEditable() && c->lineEdit()->text() != c->itemText(i))
        return -1;
    return i;
}

void setListIndex(QComboBox* c, int index)
{
    if (index < 0) {
        c->setCurrentIndex(-1);
        return;
    }
    if (c->currentIndex() == index) {
        // The entry is selected already: show its text again and raise the click as a choice does.
        if (c->isEditable())
            c->lineEdit()->setText(c->itemText(index));
        emit c->currentIndexChanged(index);
        return;
    }
    c->setCurrentIndex(index);
}

QString text(QComboBox* c)
{
    return c->isEditable() ? c->lineEdit()->text() : c->currentText();
}

void setText(QComboBox* c, const QString& t)
{
    if (c->isEditable())
        c->lineEdit()->setText(t);
}

void selectAll(QComboBox* c)
{
    if (c->isEditable())
        c->lineEdit()->selectAll();
}

int itemData(QComboBox* c, int index)
{
    return index < 0 ? 0 : c->itemData(index).toInt();
}

} // namespace selectorbox

void SelectorComboHelper::setIgnoringClick(QComboBox* combo, int index)
{
    IgnoreClick = true;
    selectorbox::setListIndex(combo, index);
    IgnoreClick = false;
}

void SelectorComboHelper::Combo_SetListIndex(QComboBox* combo, int listindex)
{
    setIgnoringClick(combo, listindex);
    oldselection = int16_t(selectorbox::listIndex(combo));
    oldtext = selectorbox::text(combo);
    if (oldselection >= 0)
        UndoText_ListIndex = oldselection;
}

void SelectorComboHelper::Combo_UndoTextSelection(QComboBox* combo)
{
    if (selectorbox::listIndex(combo) != -1)
        return;
    setIgnoringClick(combo, UndoText_ListIndex);
    if (Focus)
        selectorbox::selectAll(combo);
    oldselection = int16_t(selectorbox::listIndex(combo));
    oldtext = selectorbox::text(combo);
}

void SelectorComboHelper::Combo_GotFocus(QComboBox* combo)
{
    Focus = true;
    oldselection = int16_t(selectorbox::listIndex(combo));
    oldtext = selectorbox::text(combo);
}

void SelectorComboHelper::Combo_LostFocus(QComboBox* combo)
{
    closeOldSelection(combo);
    Focus = false;
    KeyPressed = false;
}

void SelectorComboHelper::Combo_KeyDown(QComboBox*, int)
{
    KeyPressed = true;
}

int SelectorComboHelper::Combo_KeyUp(QComboBox* combo, int KeyCode)
{
    int result = 0;
    if (KeyCode == 27) {
        closeOldSelection(combo);
        result = -1;
    } else if (KeyCode == 13) {
        if (selectorbox::text(combo).trimmed().isEmpty()) {
            closeOldSelection(combo);
            result = -1;
        } else {
            result = closeNewSelection(combo) ? 1 : -1;
        }
    }
    KeyPressed = false;
    return result;
}

int SelectorComboHelper::Combo_Click(QComboBox* combo)
{
    if (IgnoreClick)
        return 0;
    if (KeyPressed)
        return 0;
    return closeNewSelection(combo) ? 1 : -1;
}

void SelectorComboHelper::closeOldSelection(QComboBox* combo)
{
    if (oldselection == -1)
        selectorbox::setText(combo, oldtext);
    else
        setIgnoringClick(combo, oldselection);
    const int i = selectorbox::listIndex(combo);
    if (i >= 0)
        UndoText_ListIndex = int16_t(i);
}

bool SelectorComboHelper::closeNewSelection(QComboBox* combo)
{
    // A typed text that is an entry's text selects that entry.
    if (selectorbox::listIndex(combo) == -1) {
        const int found = combo->findText(selectorbox::text(combo), Qt::MatchFixedString | Qt::MatchCaseSensitive);
        if (found >= 0)
            setIgnoringClick(combo, found);
    }
    const int i = selectorbox::listIndex(combo);
    const QString t = selectorbox::text(combo);
    const bool changed = i >= 0 ? (i != oldselection && t != oldtext) : t != oldtext;
    selectorbox::selectAll(combo);
    oldselection = int16_t(i);
    oldtext = t;
    if (i >= 0)
        UndoText_ListIndex = int16_t(i);
    return changed;
}

int runtimeKeyCode(int qtKey)
{
    switch (qtKey) {
    case Qt::Key_Return:
    case Qt::Key_Enter: return 13;
    case Qt::Key_Escape: return 27;
    case Qt::Key_Backspace: return 8;
    case Qt::Key_Tab: return 9;
    case Qt::Key_Shift: return 16;
    case Qt::Key_Control: return 17;
    case Qt::Key_Alt: return 18;
    case Qt::Key_Left: return 37;
    case Qt::Key_Up: return 38;
    case Qt::Key_Right: return 39;
    case Qt::Key_Down: return 40;
    case Qt::Key_Delete: return 46;
    default: break;
    }
    if (qtKey >= Qt::Key_F1 && qtKey <= Qt::Key_F24)
        return 112 + (qtKey - Qt::Key_F1);
    if ((qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z) || (qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9))
        return qtKey;
    return qtKey & 0xFF;
}

SelectorComboEvents::SelectorComboEvents(QComboBox* combo) : QObject(combo), combo_(combo)
{
    combo->setInsertPolicy(QComboBox::NoInsert);
    combo->setCompleter(nullptr);
    combo->installEventFilter(this);
    ui::connect(combo, &QComboBox::currentIndexChanged, this, [this](int index) {
        if (index < 0)
            return;
        justChanged_ = true;
        ui::post(this, [this] { justChanged_ = false; });
        if (click)
            click();
    });
    // A user's choice of the entry already selected raises the click as well.
    ui::connect(combo, &QComboBox::activated, this, [this] {
        if (justChanged_)
            return;
        if (click)
            click();
    });
}

bool SelectorComboEvents::eventFilter(QObject*, QEvent* e)
{
    switch (e->type()) {
    case QEvent::FocusIn:
        if (static_cast<QFocusEvent*>(e)->reason() != Qt::PopupFocusReason && gotFocus)
            err::guard([&] { gotFocus(); });
        break;
    case QEvent::FocusOut:
        if (static_cast<QFocusEvent*>(e)->reason() != Qt::PopupFocusReason && !combo_->hasFocus() && lostFocus)
            err::guard([&] { lostFocus(); });
        break;
    case QEvent::KeyPress: {
        auto* k = static_cast<QKeyEvent*>(e);
        const int code = runtimeKeyCode(k->key());
        if (keyDown)
            err::guard([&] { keyDown(code); });
        // Enter and Escape belong to the helper, not to the box's own completion.
        if (code == 13 || code == 27) {
            if (keyUp)
                err::guard([&] { keyUp(code); });
            return true;
        }
        break;
    }
    case QEvent::KeyRelease: {
        auto* k = static_cast<QKeyEvent*>(e);
        const int code = runtimeKeyCode(k->key());
        if (code == 13 || code == 27 || k->isAutoRepeat())
            return true;
        if (keyUp)
            err::guard([&] { keyUp(code); });
        break;
    }
    default:
        break;
    }
    return false;
}

} // namespace corv
