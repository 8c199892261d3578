#pragma once
// Small helpers shared by the test executables.
#include "core/err/Error.h"

#include <QByteArray>
#include <QFile>
#include <QString>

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

} // namespace corv::test
