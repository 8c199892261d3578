#pragma once
// The feed window of the feed hub (data server 6) as the main window's command box reaches it.
//
// LEAST FORM: the window's polling state and a GetData that counts its calls; connecting,
// polling and appending the hub's rows come with the real-time feeds.

#include <QObject>

namespace corv {

class RTKVXFeed : public QObject {
public:
    using QObject::QObject;
    // The window's polling timer is on.
    bool pollingEnabled = false;
    // Takes the hub's new rows now.
    void GetData() { ++getDataCalls; }
    int getDataCalls = 0;
};

namespace FeedHub {

// The feed hub library's registration of the main program's command window and of its progress
// call-back. LEAST FORM: the hub is not part of this system; the registration is kept here.
using ProgressCallback = void (*)(int32_t percent);
struct Registration {
    qint64 window = 0;
    ProgressCallback callback = nullptr;
};
Registration& registration();
void SetKVXhwnd(qint64 window, ProgressCallback callback);

} // namespace FeedHub

} // namespace corv
