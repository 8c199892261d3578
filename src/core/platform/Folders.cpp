#include "core/platform/Folders.h"

#include "core/AppContext.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace corv::platform {

namespace {

QString clean(const QString& path)
{
    QString p = QDir::fromNativeSeparators(path);
    while (p.size() > 1 && p.endsWith('/'))
        p.chop(1);
    return p;
}

QString fromEnv(const char* name)
{
    return clean(qEnvironmentVariable(name));
}

QString executableFolder()
{
    if (QCoreApplication::instance())
        return clean(QCoreApplication::applicationDirPath());
    QFileInfo self(QStringLiteral("/proc/self/exe"));
    return clean(QFileInfo(self.symLinkTarget()).absolutePath());
}

FolderState& state()
{
    return AppContext::current().state<FolderState>();
}

// A folder as the test override gives it, else as the environment variable names it, else the
// fallback.
template <class Fallback>
QString chosen(QString FolderState::*overridden, const char* env, Fallback fallback)
{
    const FolderState& s = state();
    if (s.overridden)
        return s.*overridden;
    const QString p = fromEnv(env);
    return p.isEmpty() ? fallback() : p;
}

} // namespace

QString Folders::AppPath()
{
    return chosen(&FolderState::appPath, "CORV_APPPATH", [] { return executableFolder(); });
}

QString Folders::windir()
{
    return chosen(&FolderState::windir, "CORV_WINDIR", [] { return AppPath() + "/windows"; });
}

QString Folders::winsys()
{
    return chosen(&FolderState::winsys, "CORV_WINSYS", [] { return windir() + "/system"; });
}

QString Folders::sysdrive()
{
    return QStringLiteral("/");
}

void Folders::setOverrides(const QString& appPath, const QString& windir, const QString& winsys)
{
    FolderState& s = state();
    s.overridden = true;
    s.appPath = clean(appPath);
    s.windir = clean(windir);
    s.winsys = clean(winsys);
}

void Folders::clearOverrides()
{
    state() = FolderState{};
}

} // namespace corv::platform
