#pragma once
// Range selection for lists in simple multiple-selection mode: a Shift-press gives every row from
// the last pressed row up to the pressed one that row's state, and dragging with the button held
// gives every row passed over the state of the row where the press began.
//
// The helper is bound to no list: the list comes with every press, and the anchor (the row of the
// last press) carries over from one press to the next, across refills and shared lists.

#include <QObject>
#include <QPointer>

#include <cstdint>
#include <functional>

class QListWidget;

namespace corv {

namespace ListObjectRules {
// The range step: rows anchor+1..current (current above the anchor) or current..anchor-1 take the
// anchor row's state (selected when the anchor is -1 or the list is empty). Rows outside the list
// are never read or written; with no current row nothing changes.
void zzz_listmultiselect(int32_t rowCount, int32_t current, int32_t last,
                         const std::function<bool(int32_t)>& isSelected,
                         const std::function<void(int32_t, bool)>& setSelected);
} // namespace ListObjectRules

class ListObject : public QObject {
public:
    // A press on `list` that the list has applied (its current row is the pressed one); `Shift`
    // as a mouse event gives it (1 Shift, 2 Ctrl, 4 Alt). The press is followed while the button
    // is held: every move over the list runs the range step again, until MouseUp.
    void MouseDown(QListWidget* list, int16_t Shift);
    // Ends the press.
    void MouseUp();

    // Passes the list's presses and releases on to the helper (any mouse button).
    void attach(QListWidget* list);

    int32_t last_mousedown_listindex = 0;
    bool mousedown_flag = false;

protected:
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void rangeStep(QListWidget* list);
    QPointer<QListWidget> pressed_;
};

} // namespace corv
