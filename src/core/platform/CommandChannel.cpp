#include "core/platform/CommandChannel.h"

#include "core/platform/Ansi.h"

#include <QDir>
#include <QFile>
#include <QLocalServer>
#include <QLocalSocket>
#include <QPointer>
#include <QStandardPaths>

#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

namespace corv::platform {

class CommandChannel::Impl {
public:
    QLocalServer server;
    QString path;
};

namespace {

// Whether a program already answers on that socket.
bool answering(const QString& path)
{
    QLocalSocket probe;
    probe.connectToServer(path);
    const bool up = probe.waitForConnected(200);
    probe.abort();
    return up;
}

} // namespace

CommandChannel::CommandChannel(QObject* parent) : QObject(parent), impl_(std::make_unique<Impl>())
{
    QObject::connect(&impl_->server, &QLocalServer::newConnection, this, [this] {
        while (QLocalSocket* socket = impl_->server.nextPendingConnection()) {
            socket->setParent(this);
            if (peerUid(socket->socketDescriptor()) != long(::getuid())) {
                ++refused_;
                socket->abort();
                socket->deleteLater();
                continue;
            }
            auto buffer = std::make_shared<QByteArray>();
            QPointer<QLocalSocket> guarded(socket);
            QObject::connect(socket, &QLocalSocket::readyRead, this, [this, guarded, buffer] {
                if (!guarded)
                    return;
                buffer->append(guarded->readAll());
                qsizetype end;
                while ((end = buffer->indexOf('\n')) >= 0) {
                    const QByteArray line = buffer->left(end);
                    buffer->remove(0, end + 1);
                    if (line.size() > kMaxCommandBytes) {
                        buffer->clear();
                        guarded->abort();
                        return;
                    }
                    const QString text = rt::ansi::decode(line);
                    if (handler_)
                        handler_(text);
                    if (!guarded)
                        return;
                }
                if (buffer->size() > kMaxCommandBytes) {
                    buffer->clear();
                    guarded->abort();
                }
            });
            QObject::connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        }
    });
}

CommandChannel::~CommandChannel()
{
    close();
}

QString CommandChannel::pathFor(const QString& program)
{
    QString dir = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (dir.isEmpty())
        dir = QDir::tempPath();
    return dir + QLatin1Char('/') + program + QStringLiteral(".%1.command").arg(qulonglong(::getuid()));
}

bool CommandChannel::listen(const QString& program)
{
    close();
    const QString path = pathFor(program);
    if (answering(path))
        return false; // another start of the program holds the channel
    QLocalServer::removeServer(path);
    impl_->server.setSocketOptions(QLocalServer::UserAccessOption);
    if (!impl_->server.listen(path))
        return false;
    const QByteArray native = QFile::encodeName(impl_->server.fullServerName());
    if (::chmod(native.constData(), S_IRUSR | S_IWUSR) != 0) {
        impl_->server.close();
        return false;
    }
    impl_->path = impl_->server.fullServerName();
    return true;
}

void CommandChannel::close()
{
    if (!impl_ || !impl_->server.isListening())
        return;
    impl_->server.close();
    impl_->path.clear();
}

bool CommandChannel::isListening() const
{
    return impl_->server.isListening();
}

QString CommandChannel::path() const
{
    return impl_->path;
}

bool CommandChannel::send(const QString& program, const QString& text, int timeoutMs)
{
    QLocalSocket socket;
    socket.connectToServer(pathFor(program));
    if (!socket.waitForConnected(timeoutMs))
        return false;
    QByteArray bytes = rt::ansi::encode(text);
    bytes.append('\n');
    if (socket.write(bytes) != bytes.size() || !socket.waitForBytesWritten(timeoutMs))
        return false;
    socket.disconnectFromServer();
    if (socket.state() != QLocalSocket::UnconnectedState)
        socket.waitForDisconnected(timeoutMs);
    return true;
}

long CommandChannel::peerUid(qintptr descriptor)
{
    if (descriptor < 0)
        return -1;
    ucred cred{};
    socklen_t len = sizeof cred;
    if (::getsockopt(int(descriptor), SOL_SOCKET, SO_PEERCRED, &cred, &len) != 0 || len != sizeof cred)
        return -1;
    return long(cred.uid);
}

} // namespace corv::platform
