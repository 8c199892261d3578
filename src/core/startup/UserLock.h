#pragma once
// Per-user lock files by which a start of the program sees another one that is running.
//
// A lock is a file in the user's runtime folder that holds the owner's process id; a lock whose
// process has ended counts as free, so a program that ended abnormally leaves nothing behind.

#include <QLockFile>
#include <QString>

#include <memory>

namespace corv::startup {

// The lock of that name (not yet taken).
std::unique_ptr<QLockFile> userLock(const QString& name);

// The process id of the running process that holds the lock of that name; 0 when none does.
qint64 userLockHolder(const QString& name);

} // namespace corv::startup
