#include "realtime/FeedWindows.h"

#include "core/AppContext.h"

#include <array>
#include <memory>

namespace corv {

FeedWindow::FeedWindow(const QString& name)
{
    setObjectName(name);
}

void FeedWindow::load()
{
    if (loaded)
        return;
    loaded = true;
    ++loads;
}

void FeedWindow::unload()
{
    loaded = false;
    ++unloads;
}

namespace FeedWindows {

namespace {
struct Instances {
    std::array<std::unique_ptr<FeedWindow>, 8> byServer;
};
} // namespace

FeedWindow* forServer(int16_t server)
{
    auto& windows = AppContext::current().state<Instances>().byServer;
    if (server < 0 || server >= int16_t(windows.size()))
        return nullptr;
    std::unique_ptr<FeedWindow>& w = windows[size_t(server)];
    if (!w) {
        switch (server) {
        case 2:
            w = std::make_unique<RTQuoteComLink>();
            break;
        case 4:
            w = std::make_unique<RTTradeStation>();
            break;
        case 5:
            w = std::make_unique<RTUMDS>();
            break;
        case 6:
            w = std::make_unique<RTKVXFeed>();
            break;
        case 7:
            w = std::make_unique<RTESignal>();
            break;
        default:
            return nullptr;
        }
    }
    return w.get();
}

} // namespace FeedWindows

namespace FeedHub {

Registration& registration()
{
    return AppContext::current().state<Registration>();
}

void SetKVXhwnd(qint64 window, ProgressCallback callback)
{
    registration() = {window, callback};
}

} // namespace FeedHub

} // namespace corv
