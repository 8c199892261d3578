#pragma once
// Waiting for the modal window a call under test shows, and acting on it like a user.

#include "../support/TestSupport.h"

#include <QApplication>
#include <QTimer>
#include <QWidget>

#include <gtest/gtest.h>

#include <functional>

namespace corv::test {

// The active modal window once it is a W (null when none shows within five seconds).
template <class W>
W* waitForModal()
{
    W* found = nullptr;
    waitFor([&] { return (found = dynamic_cast<W*>(QApplication::activeModalWidget())) != nullptr; }, 5000);
    return found;
}

// Runs `act` on the next modal W, from the event loop of its modal showing.
template <class W>
void onNextModal(std::function<void(W*)> act)
{
    QTimer::singleShot(0, [act] {
        W* w = waitForModal<W>();
        ASSERT_NE(w, nullptr);
        act(w);
    });
}

} // namespace corv::test
