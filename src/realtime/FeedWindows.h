#pragma once
// The hidden feed windows of the data servers, as the main window loads, unloads and commands
// them, and the feed hub library's registration of the main program's command window.
//
// LEAST FORM: each feed window is one program-wide object (per context), created on first use,
// that records its loads and unloads; the feed hub's window adds its polling state and a GetData
// that counts its calls. Connecting to the servers, history and live data come with the
// real-time feeds.

#include <QObject>
#include <QString>

#include <cstdint>

namespace corv {

class FeedWindow : public QObject {
public:
    explicit FeedWindow(const QString& name);
    // The window's load: prepares the feed. Loading a loaded window does nothing.
    void load();
    // The window's unload: ends the connection.
    void unload();
    bool loaded = false;
    int loads = 0;
    int unloads = 0;
};

// QuoteCom (data server 2).
class RTQuoteComLink : public FeedWindow {
public:
    RTQuoteComLink() : FeedWindow(QStringLiteral("RTQuoteComLink")) {}
};

// TradeStation 2000i Global Server (data server 4).
class RTTradeStation : public FeedWindow {
public:
    RTTradeStation() : FeedWindow(QStringLiteral("RTTradeStation")) {}
};

// M3 market data server (data server 5).
class RTUMDS : public FeedWindow {
public:
    RTUMDS() : FeedWindow(QStringLiteral("RTUMDS")) {}
};

// The feed hub (data server 6).
class RTKVXFeed : public FeedWindow {
public:
    RTKVXFeed() : FeedWindow(QStringLiteral("RTKVXFeed")) {}
    // The window's polling timer is on.
    bool pollingEnabled = false;
    // Takes the hub's new rows now.
    void GetData() { ++getDataCalls; }
    int getDataCalls = 0;
};

// eSignal (data server 7).
class RTESignal : public FeedWindow {
public:
    RTESignal() : FeedWindow(QStringLiteral("RTESignal")) {}
};

namespace FeedWindows {
// The feed window of a data server number (2, 4, 5, 6, 7), created on first use; null for any
// other number.
FeedWindow* forServer(int16_t server);
} // namespace FeedWindows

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
