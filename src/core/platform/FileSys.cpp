#include "core/platform/FileSys.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>

namespace corv::platform {

namespace {

bool isSeparator(QChar c)
{
    return c == u'/' || c == u'\\';
}

bool isControl(QChar c)
{
    return c.unicode() < 32 || c.unicode() == 127;
}

// Case-insensitive order with a case-sensitive tie-break, so listings are stable.
bool lessNoCase(const QString& a, const QString& b)
{
    const int c = QString::compare(a, b, Qt::CaseInsensitive);
    return c != 0 ? c < 0 : a < b;
}

QString joinPath(const QString& folder, const QString& name)
{
    if (folder.isEmpty())
        return name;
    if (folder.endsWith(u'/'))
        return folder + name;
    return folder + u'/' + name;
}

// The entry of `folder` whose name equals `name` without regard to case; empty when none.
QString matchInFolder(const QString& folder, const QString& name)
{
    QDir dir(folder.isEmpty() ? QStringLiteral(".") : folder);
    QStringList entries =
        dir.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    std::sort(entries.begin(), entries.end(), lessNoCase);
    for (const QString& e : entries) {
        if (QString::compare(e, name, Qt::CaseInsensitive) == 0)
            return e;
    }
    return {};
}

} // namespace

QString FileSys::toInternal(const QString& path)
{
    QString p = path;
    p.replace(u'\\', u'/');
    return p;
}

QStringList FileSys::splitPath(const QString& path)
{
    QStringList parts;
    QString current;
    for (QChar c : path) {
        if (isSeparator(c)) {
            if (!current.isEmpty())
                parts.append(current);
            current.clear();
        } else {
            current.append(c);
        }
    }
    if (!current.isEmpty())
        parts.append(current);
    return parts;
}

QString FileSys::fileName(const QString& path)
{
    for (qsizetype i = path.size() - 1; i >= 0; --i) {
        if (isSeparator(path.at(i)))
            return path.mid(i + 1);
    }
    return path;
}

QString FileSys::folderOf(const QString& path)
{
    for (qsizetype i = path.size() - 1; i >= 0; --i) {
        if (isSeparator(path.at(i)))
            return i == 0 ? QStringLiteral("/") : toInternal(path.left(i));
    }
    return {};
}

bool FileSys::hasNoFolder(const QString& path)
{
    return std::none_of(path.begin(), path.end(), isSeparator);
}

QString FileSys::findCaseInsensitive(const QString& path)
{
    if (path.isEmpty())
        return {};
    QString p = toInternal(path);
    while (p.size() > 1 && p.endsWith(u'/'))
        p.chop(1);
    if (QFileInfo::exists(p))
        return p;

    const bool absolute = p.startsWith(u'/');
    QString current = absolute ? QStringLiteral("/") : QString();
    const QStringList parts = splitPath(p);
    for (const QString& part : parts) {
        QString next = joinPath(current, part);
        if (part == u"." || part == u".." || QFileInfo::exists(next)) {
            current = next;
            continue;
        }
        const QString real = matchInFolder(current, part);
        if (real.isEmpty())
            return {};
        current = joinPath(current, real);
    }
    return current;
}

bool FileSys::exists(const QString& path)
{
    return !findCaseInsensitive(path).isEmpty();
}

bool FileSys::isDir(const QString& path)
{
    const QString real = findCaseInsensitive(path);
    return !real.isEmpty() && QFileInfo(real).isDir();
}

QString FileSys::makeFolder(const QString& path)
{
    const QString real = findCaseInsensitive(path);
    if (!real.isEmpty())
        return QFileInfo(real).isDir() ? real : QString();
    const QString parent = folderOf(path);
    QString realParent;
    if (!parent.isEmpty() && parent != path) {
        realParent = makeFolder(parent);
        if (realParent.isEmpty())
            return {};
    }
    const QString target = realParent.isEmpty() ? toInternal(path) : joinPath(realParent, fileName(path));
    return QDir().mkpath(target) ? target : QString();
}

bool FileSys::isFile(const QString& path)
{
    const QString real = findCaseInsensitive(path);
    return !real.isEmpty() && !QFileInfo(real).isDir();
}

bool FileSys::isReadOnly(const QString& path)
{
    const QString real = findCaseInsensitive(path);
    if (real.isEmpty())
        return false;
    return !(QFileInfo(real).permissions() & QFileDevice::WriteOwner);
}

bool FileSys::setReadOnly(const QString& path, bool readOnly)
{
    const QString real = findCaseInsensitive(path);
    if (real.isEmpty())
        return false;
    QFileDevice::Permissions perms = QFileInfo(real).permissions();
    if (readOnly)
        perms &= ~(QFileDevice::WriteOwner | QFileDevice::WriteUser | QFileDevice::WriteGroup
                   | QFileDevice::WriteOther);
    else
        perms |= QFileDevice::WriteOwner | QFileDevice::WriteUser;
    return QFile::setPermissions(real, perms);
}

bool FileSys::isSafeName(const QString& name)
{
    if (name.isEmpty())
        return false;
    bool onlyDots = true;
    for (QChar c : name) {
        if (isSeparator(c) || isControl(c))
            return false;
        if (c != u'.')
            onlyDots = false;
    }
    return !onlyDots;
}

QString FileSys::safeName(const QString& name)
{
    if (name.isEmpty())
        return QStringLiteral("_");
    QString out = name;
    bool onlyDots = true;
    for (QChar& c : out) {
        if (isSeparator(c) || isControl(c))
            c = u'_';
        if (c != u'.')
            onlyDots = false;
    }
    if (onlyDots)
        out.fill(u'_');
    return out;
}

bool FileSys::matchesPattern(const QString& name, const QString& pattern)
{
    if (pattern == u"*" || pattern == u"*.*")
        return true;
    const QString n = name.toCaseFolded();
    const QString p = pattern.toCaseFolded();
    // Greedy match with back-tracking to the last "*".
    qsizetype ni = 0, pi = 0, starP = -1, starN = 0;
    while (ni < n.size()) {
        if (pi < p.size() && (p.at(pi) == u'?' || p.at(pi) == n.at(ni))) {
            ++ni;
            ++pi;
        } else if (pi < p.size() && p.at(pi) == u'*') {
            starP = pi++;
            starN = ni;
        } else if (starP >= 0) {
            pi = starP + 1;
            ni = ++starN;
        } else {
            return false;
        }
    }
    while (pi < p.size() && p.at(pi) == u'*')
        ++pi;
    return pi == p.size();
}

QStringList FileSys::list(const QString& pathPattern, int flags)
{
    QString pattern = fileName(pathPattern);
    if (pattern.isEmpty())
        pattern = QStringLiteral("*");
    QString folder = folderOf(pathPattern);
    if (folder.isEmpty())
        folder = QStringLiteral(".");
    const QString realFolder = findCaseInsensitive(folder);
    if (realFolder.isEmpty() || !QFileInfo(realFolder).isDir())
        return {};

    QStringList out;
    const QFileInfoList entries = QDir(realFolder).entryInfoList(
        QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::NoSort);
    for (const QFileInfo& fi : entries) {
        const bool dir = fi.isDir();
        if (dir && !(flags & Dirs))
            continue;
        if (!dir && !(flags & Files))
            continue;
        if (matchesPattern(fi.fileName(), pattern))
            out.append(fi.fileName());
    }
    std::sort(out.begin(), out.end(), lessNoCase);
    return out;
}

} // namespace corv::platform
