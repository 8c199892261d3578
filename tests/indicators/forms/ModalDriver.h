#pragma once
// Drives a modal window from inside the click that opens it.

#include "TestSupport.h"

#include <QApplication>
#include <QTimer>

#include <functional>

namespace corv::test {

// Runs `drive` on the modal window of type W once it is shown; fails when none comes.
template <class W>
void whenShown(std::function<void(W&)> drive)
{
    QTimer::singleShot(0, [drive] {
        const bool shown = waitFor([] { return dynamic_cast<W*>(QApplication::activeModalWidget()); });
        ASSERT_TRUE(shown);
        drive(*dynamic_cast<W*>(QApplication::activeModalWidget()));
    });
}

} // namespace corv::test
