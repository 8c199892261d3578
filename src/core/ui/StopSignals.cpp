#include "core/ui/StopSignals.h"

#include "core/err/Error.h"
#include "core/err/Guard.h"

#include <QSocketNotifier>

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <unistd.h>

namespace corv::ui {

namespace {

constexpr int kSignals[] = {SIGTERM, SIGINT};

// The write end of the pipe of the live StopSignals; -1 when there is none.
volatile sig_atomic_t gWriteFd = -1;
struct sigaction gPrevious[std::size(kSignals)];

extern "C" void onSignal(int signal)
{
    const int saved = errno;
    const int fd = gWriteFd;
    if (fd >= 0) {
        const unsigned char byte = static_cast<unsigned char>(signal);
        [[maybe_unused]] const ssize_t n = ::write(fd, &byte, 1); // a full pipe already holds a request
    }
    errno = saved;
}

} // namespace

StopSignals::StopSignals(std::function<void(int)> onStop, QObject* parent)
    : QObject(parent)
    , onStop_(std::move(onStop))
{
    if (gWriteFd >= 0)
        err::raise(5, QStringLiteral("Invalid procedure call or argument: stop signals are already watched"));
    int fds[2];
    if (::pipe2(fds, O_CLOEXEC | O_NONBLOCK) != 0)
        err::raise(7, QStringLiteral("Out of memory: no pipe for the stop signals"));
    readFd_ = fds[0];
    gWriteFd = fds[1];
    notifier_ = std::make_unique<QSocketNotifier>(readFd_, QSocketNotifier::Read);
    QObject::connect(notifier_.get(), &QSocketNotifier::activated, this, [this] { readPipe(); });

    struct sigaction sa = {};
    sa.sa_handler = onSignal;
    sigemptyset(&sa.sa_mask);
    sa.sa_flags = SA_RESTART;
    for (size_t i = 0; i < std::size(kSignals); ++i)
        ::sigaction(kSignals[i], &sa, &gPrevious[i]);
}

StopSignals::~StopSignals()
{
    for (size_t i = 0; i < std::size(kSignals); ++i)
        ::sigaction(kSignals[i], &gPrevious[i], nullptr);
    notifier_.reset();
    const int writeFd = gWriteFd;
    gWriteFd = -1;
    ::close(writeFd);
    ::close(readFd_);
}

void StopSignals::readPipe()
{
    unsigned char bytes[16];
    const ssize_t n = ::read(readFd_, bytes, sizeof bytes);
    // Several requests that arrived together end the program once.
    if (n > 0 && onStop_)
        err::guard([&] { onStop_(bytes[n - 1]); });
}

} // namespace corv::ui
