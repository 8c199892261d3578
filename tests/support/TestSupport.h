#pragma once
// Small helpers shared by the test executables.
#include <QByteArray>
#include <QFile>
#include <QString>

namespace corv::test {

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
