#pragma once
// CommandChannel: the main window's command box as other programs reach it.
//
// Programs and libraries that command the main program send short texts ("RTProc", "Export32!@#
// 1000115!@#930", ...). Here they arrive on a local socket that only the same user can reach:
// the socket lives in the user's runtime folder under a name that holds the user id, its file
// mode is 0600, and a connection whose peer runs as another user is closed before anything is
// read from it.
//
// On the wire each text is its Windows-1252 bytes followed by a line feed; a connection may carry
// any number of texts. A text longer than kMaxCommandBytes is bad input: it is dropped unread,
// with everything after it on that connection, and the connection is closed.

#include <QObject>
#include <QString>

#include <functional>
#include <memory>

namespace corv::platform {

class CommandChannel : public QObject {
public:
    static constexpr int kMaxCommandBytes = 4096;

    explicit CommandChannel(QObject* parent = nullptr);
    ~CommandChannel() override;

    // The socket path of a program's channel for the current user.
    static QString pathFor(const QString& program);

    // Starts listening under pathFor(program); a stale socket left by an ended program is
    // replaced. False when the socket cannot be made.
    bool listen(const QString& program);
    void close();
    bool isListening() const;
    // The socket path while listening, else empty.
    QString path() const;

    // Called once for every text received, in order, from the event loop; the handler lets no
    // exception out (it guards its own work).
    void onCommand(std::function<void(const QString&)> handler) { handler_ = std::move(handler); }

    // Number of connections closed because their peer was another user (for tests and logs).
    int refusedPeers() const { return refused_; }

    // Sends one text to a program's channel; true when it was written. Used by the programs of the
    // suite that command the main program, and by tests.
    static bool send(const QString& program, const QString& text, int timeoutMs = 3000);

    // The user id of the peer of a connected local socket descriptor; -1 when unknown.
    static long peerUid(qintptr descriptor);

private:
    class Impl;
    std::unique_ptr<Impl> impl_;
    std::function<void(const QString&)> handler_;
    int refused_ = 0;
};

} // namespace corv::platform
