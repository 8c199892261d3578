#pragma once
// Small helpers shared by the test executables.
#include "core/err/Error.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QString>
#include <QThread>

#include <gtest/gtest.h>

#include <ostream>

// Readable QString values in GoogleTest failure messages.
inline void PrintTo(const QString& s, std::ostream* os)
{
    *os << '"' << s.toStdString() << '"';
}

namespace corv::test {

// Runs f and answers the number of the run-time error it raised (0 when none).
template <class F>
long errorOf(F&& f)
{
    try {
        f();
    } catch (const err::RuntimeError& e) {
        return e.number();
    }
    return 0;
}

inline QByteArray readAll(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return f.readAll();
}

inline bool writeAll(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    return f.write(bytes) == bytes.size();
}

inline QString dataPath(const char* name)
{
#ifdef CORV_TEST_DATA_DIR
    return QString::fromUtf8(CORV_TEST_DATA_DIR) + "/" + QString::fromUtf8(name);
#else
    return QString::fromUtf8(name);
#endif
}

// Files shared between projects (reproducers, real-world data) live beside the checkout in
// ../shared; name is relative to that folder, e.g. "repro/render-slow-30s.bin".
inline QString sharedPath(const char* name)
{
#ifdef CORV_SHARED_DIR
    return QString::fromUtf8(CORV_SHARED_DIR) + "/" + QString::fromUtf8(name);
#else
    return QStringLiteral("../shared/") + QString::fromUtf8(name);
#endif
}

// The path of a shared file, or a skip of the running test when the shared folder is not beside
// this checkout (a clone on its own).
#define CORV_SHARED_FILE_OR_SKIP(var, name)                                                         \
    const QString var = ::corv::test::sharedPath(name);                                            \
    if (!QFile::exists(var))                                                                       \
    GTEST_SKIP() << "shared file absent: " << var.toStdString()

// Runs the event loop until cond() holds or timeoutMs have passed; answers whether it held.
// Use it through CORV_WAIT_FOR, which fails the test (and stops it) when the condition never holds.
template <class Cond>
bool waitFor(Cond&& cond, int timeoutMs = 5000)
{
    QDeadlineTimer deadline(timeoutMs);
    while (!cond()) {
        if (deadline.hasExpired())
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        if (!cond())
            QThread::msleep(1);
    }
    return true;
}

} // namespace corv::test

// Waits for a condition while the event loop runs; a condition that never holds fails the
// test with the condition's text and returns from the test body.
#define CORV_WAIT_FOR(cond, timeoutMs)                                                              \
    do {                                                                                           \
        if (!::corv::test::waitFor([&] { return static_cast<bool>(cond); }, (timeoutMs)))          \
            FAIL() << "condition never held within " << (timeoutMs) << " ms: " #cond;              \
    } while (false)
