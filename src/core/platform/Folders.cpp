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

} // namespace

QString Folders::AppPath()
{
    const FolderState& s = state();
    if (s.overridden)
        return s.appPath;
    QString p = fromEnv("CORV_APPPATH");
    return p.isEmpty() ? executableFolder() : p;
}

QString Folders::windir()
{
    const FolderState& s = state();
    if (s.overridden)
        return s.windir;
    QString p = fromEnv("CORV_WINDIR");
    return p.isEmpty() ? AppPath() + "/windows" : p;
}

QString Folders::winsys()
{
    const FolderState& s = state();
    if (s.overridden)
        return s.winsys;
    QString p = fromEnv("CORV_WINSYS");
    return p.isEmpty() ? windir() + "/system" : p;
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
