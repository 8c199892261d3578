#pragma once
// The alerts and orders window.
//
// LEAST FORM: one top-level window created by the main window's load for the whole run; closing
// it only hides it (and tells its owner, whose View menu item loses its check) unless CodeUnload
// is set, which lets it really close. Its alert, position and order lists come with the orders
// subsystem.

#include "core/ui/Guarded.h"

#include <QWidget>

#include <functional>

namespace corv {

class AlertFormNew : public ui::Guarded<QWidget> {
public:
    explicit AlertFormNew(QWidget* parent = nullptr);

    bool CodeUnload = false;
    // Run when a close only hid the window.
    std::function<void()> onHiddenByClose;

protected:
    void closeEvent(QCloseEvent* e) override;
};

} // namespace corv
