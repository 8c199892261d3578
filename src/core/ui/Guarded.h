#pragma once
// Guarded event handling for widgets and the application.
//
// `ui::Guarded<QDialog>` (or any QWidget/QObject class) runs every event the object receives,
// and therefore every event handler override (keyPressEvent, closeEvent, paintEvent, ...), and
// its event filter inside err::guard. On the answer Continue the event counts as handled.
//
//     class RenameForm : public ui::Guarded<QDialog> { ... };
//
// GuardedApplication guards every event delivery of the program as the last line of defence.

#include "core/err/Guard.h"

#include <QApplication>
#include <QEvent>

namespace corv::ui {

template <class Base>
class Guarded : public Base {
public:
    using Base::Base;

protected:
    bool event(QEvent* e) override
    {
        return err::guardOr([&] { return Base::event(e); }, true);
    }
    bool eventFilter(QObject* watched, QEvent* e) override
    {
        return err::guardOr([&] { return Base::eventFilter(watched, e); }, false);
    }
};

class GuardedApplication : public QApplication {
public:
    GuardedApplication(int& argc, char** argv) : QApplication(argc, argv) {}
    bool notify(QObject* receiver, QEvent* e) override;
};

} // namespace corv::ui
