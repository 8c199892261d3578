#include "core/startup/UserLock.h"

#include <QDir>
#include <QStandardPaths>

namespace corv::startup {

std::unique_ptr<QLockFile> userLock(const QString& name)
{
    QString dir = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (dir.isEmpty())
        dir = QDir::tempPath();
    auto lock = std::make_unique<QLockFile>(dir + QLatin1Char('/') + name);
    lock->setStaleLockTime(0); // only a lock of an ended process is stale
    return lock;
}

qint64 userLockHolder(const QString& name)
{
    auto probe = userLock(name);
    if (probe->tryLock(0)) {
        probe->unlock();
        return 0;
    }
    qint64 pid = 0;
    QString host, app;
    if (probe->error() == QLockFile::LockFailedError && probe->getLockInfo(&pid, &host, &app))
        return pid > 0 ? pid : 1;
    return 0;
}

} // namespace corv::startup
