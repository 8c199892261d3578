#include "core/ui/Guarded.h"

namespace corv::ui {

bool GuardedApplication::notify(QObject* receiver, QEvent* e)
{
    return err::guardOr([&] { return QApplication::notify(receiver, e); }, false);
}

} // namespace corv::ui
