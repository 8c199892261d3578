#pragma once
// Waiting for the modal window a call under test shows, and acting on it like a user.

#include "../support/TestSupport.h"
#include "core/helpers/DialogPlacement.h"

#include <QApplication>
#include <QTimer>
#include <QWidget>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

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

// A main window and a tutor menu state for dialog placement, recording the help and tutor calls;
// installed in the current context for the life of the object.
class RecordingPlacementHost : public QORTEX1::DialogPlacementHost {
public:
    QWidget* main = nullptr;
    bool tutor = false;
    std::vector<int> helpTopics, tutorTopics;
    QWidget* mainWindow() override { return main; }
    bool interactiveTutorChecked() override { return tutor; }
    void SetHelp(int32_t c, int16_t) override { helpTopics.push_back(c); }
    void SetHelpPos(int32_t c, float, float, float, float, int16_t) override { helpTopics.push_back(c); }
    void SetTutor(int32_t c, QWidget*, int16_t, bool) override { tutorTopics.push_back(c); }
    void SetTutorPos(int32_t c, float, float, float, float, QWidget*, int16_t, bool) override
    {
        tutorTopics.push_back(c);
    }
};

// Installs a recording host with a main window at the given place; removes it at the end.
struct ScopedPlacementHost {
    std::shared_ptr<RecordingPlacementHost> host = std::make_shared<RecordingPlacementHost>();
    QWidget mainWindow;
    explicit ScopedPlacementHost(const QRect& mainGeometry)
    {
        mainWindow.setGeometry(mainGeometry);
        host->main = &mainWindow;
        QORTEX1::setDialogPlacementHost(host);
    }
    ~ScopedPlacementHost() { QORTEX1::setDialogPlacementHost(nullptr); }
};

} // namespace corv::test
