#pragma once
// The stop requests of the system (SIGTERM, SIGINT) as calls on the event loop.
//
// A signal handler may do almost nothing safely, so it only writes the signal's number into a
// pipe; a socket notifier on the other end runs `onStop(signal)` from the event loop, guarded
// like every other entry from it. The program ends there through its normal shutdown (the main
// window's unload: settings written, lock files removed) instead of dying where it stood.
//
// One StopSignals lives at a time; its destructor puts back the handlers it replaced.

#include <QObject>

#include <functional>
#include <memory>

class QSocketNotifier;

namespace corv::ui {

class StopSignals : public QObject {
public:
    explicit StopSignals(std::function<void(int signal)> onStop, QObject* parent = nullptr);
    ~StopSignals() override;

    StopSignals(const StopSignals&) = delete;
    StopSignals& operator=(const StopSignals&) = delete;

private:
    void readPipe();

    std::function<void(int)> onStop_;
    int readFd_ = -1;
    std::unique_ptr<QSocketNotifier> notifier_;
};

} // namespace corv::ui
