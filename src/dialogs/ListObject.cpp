#include "dialogs/ListObject.h"

#include "core/err/ProcFrame.h"
#include "core/ui/Connect.h"
#include "core/ui/MessageBox.h"

#include <QEvent>
#include <QListWidget>
#include <QMouseEvent>

namespace corv {

void ListObjectRules::zzz_listmultiselect(int32_t rowCount, int32_t current, int32_t last,
                                         const std::function<bool(int32_t)>& isSelected,
                                         const std::function<void(int32_t, bool)>& setSelected)
{
    if (current < 0 || current >= rowCount)
        return;
    const bool state = (last < 0 || last >= rowCount || rowCount == 0) ? true : isSelected(last);
    int32_t from = current > last ? last + 1 : current;
    int32_t to = current > last ? current : last - 1;
    from = std::max<int32_t>(from, 0);
    to = std::min<int32_t>(to, rowCount - 1);
    for (int32_t i = from; i <= to; ++i)
        setSelected(i, state);
}

void ListObject::rangeStep(QListWidget* list)
{
    ListObjectRules::zzz_listmultiselect(
        list->count(), list->currentRow(), last_mousedown_listindex,
        [list](int32_t i) { return list->item(i)->isSelected(); },
        [list](int32_t i, bool s) { list->item(i)->setSelected(s); });
}

void ListObject::MouseDown(QListWidget* list, int16_t Shift)
{
    CORV_PROC("ListObject", "MouseDown");
    if (list->selectionMode() != QAbstractItemView::MultiSelection)
        ui::MsgBox(QStringLiteral("List Object error - must be muliselect #1"), ui::vbOKOnly, QString());
    if (Shift == 1)
        rangeStep(list);
    last_mousedown_listindex = list->currentRow();
    mousedown_flag = true;
    pressed_ = list;
    rangeStep(list);
}

void ListObject::MouseUp()
{
    mousedown_flag = false;
    pressed_ = nullptr;
}

void ListObject::attach(QListWidget* list)
{
    list->viewport()->installEventFilter(this);
}

bool ListObject::eventFilter(QObject* watched, QEvent* e)
{
    auto* list = qobject_cast<QListWidget*>(watched->parent());
    if (!list)
        return false;
    switch (e->type()) {
    case QEvent::MouseButtonPress: {
        // The list applies the press first (toggle and current row), then the helper acts.
        int16_t shift = 0;
        const Qt::KeyboardModifiers m = static_cast<QMouseEvent*>(e)->modifiers();
        if (m & Qt::ShiftModifier)
            shift |= 1;
        if (m & Qt::ControlModifier)
            shift |= 2;
        if (m & Qt::AltModifier)
            shift |= 4;
        QPointer<QListWidget> target(list);
        ui::post(this, [this, target, shift] {
            if (target)
                MouseDown(target, shift);
        });
        return false;
    }
    case QEvent::MouseMove:
        if (mousedown_flag && pressed_ == list) {
            QPointer<QListWidget> target(list);
            ui::post(this, [this, target] {
                if (target && mousedown_flag && pressed_ == target)
                    rangeStep(target);
            });
        }
        return false;
    case QEvent::MouseButtonRelease:
        ui::post(this, [this] { MouseUp(); });
        return false;
    default:
        return false;
    }
}

} // namespace corv
