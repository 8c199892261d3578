#include "core/platform/Registry.h"

#include "core/AppContext.h"
#include "core/platform/FileSys.h"
#include "core/platform/Folders.h"
#include "core/platform/Profile.h"
#include "core/platform/Ansi.h"

#include <QHash>

namespace corv::platform {

namespace {

const QString kSettingsRoot = QStringLiteral("Software\\VB and VBA Program Settings");

struct RegistryState {
    QHash<RegKey, QString> open; // handle -> full key path
    RegKey next = 0x100;
};

RegistryState& state()
{
    return AppContext::current().state<RegistryState>();
}

QString rootName(RegKey key)
{
    switch (key) {
    case Registry::HKEY_CLASSES_ROOT:
        return QStringLiteral("HKEY_CLASSES_ROOT");
    case Registry::HKEY_CURRENT_USER:
        return QStringLiteral("HKEY_CURRENT_USER");
    case Registry::HKEY_LOCAL_MACHINE:
        return QStringLiteral("HKEY_LOCAL_MACHINE");
    case Registry::HKEY_USERS:
        return QStringLiteral("HKEY_USERS");
    default:
        return {};
    }
}

// The full path of an open or root key; empty for an unknown handle.
QString pathOf(RegKey key)
{
    const QString root = rootName(key);
    if (!root.isEmpty())
        return root;
    return state().open.value(key);
}

bool isRoot(const QString& path)
{
    return !path.contains(u'\\');
}

QString childPath(const QString& parent, const QString& subKey)
{
    const QStringList parts = FileSys::splitPath(subKey);
    return parts.isEmpty() ? parent : parent + u'\\' + parts.join(u'\\');
}

bool keyExists(const QString& path)
{
    if (isRoot(path))
        return true;
    const QString file = Registry::fileName();
    if (Profile::hasSection(path, file))
        return true;
    const QString prefix = path + u'\\';
    const QStringList sections = Profile::sectionNames(file);
    return std::any_of(sections.begin(), sections.end(), [&](const QString& s) {
        return s.startsWith(prefix, Qt::CaseInsensitive);
    });
}

QString lineName(const QString& valueName)
{
    return valueName.isEmpty() ? QStringLiteral("@") : valueName;
}

QString toHexList(const QByteArray& data)
{
    QStringList parts;
    parts.reserve(data.size());
    for (char c : data)
        parts.append(QStringLiteral("%1").arg(uint(uchar(c)), 2, 16, QChar(u'0')));
    return parts.join(u',');
}

bool fromHexList(QStringView text, QByteArray* out)
{
    out->clear();
    if (text.trimmed().isEmpty())
        return true;
    for (QStringView part : text.split(u',')) {
        bool ok = false;
        const uint b = part.trimmed().toUInt(&ok, 16);
        if (!ok || b > 0xFF)
            return false;
        out->append(char(b));
    }
    return true;
}

struct Value {
    long type = Registry::REG_NONE;
    QByteArray data;
};

Value decodeValue(const QString& raw)
{
    Value v;
    auto text = [&](const QString& t) {
        v.type = Registry::REG_SZ;
        v.data = rt::ansi::encode(t);
        v.data.append('\0');
    };
    if (raw.size() >= 2 && raw.front() == u'"' && raw.back() == u'"') {
        text(raw.mid(1, raw.size() - 2));
        return v;
    }
    if (raw.startsWith(QStringLiteral("dword:"), Qt::CaseInsensitive)) {
        bool ok = false;
        const uint n = QStringView(raw).mid(6).trimmed().toUInt(&ok, 16);
        if (ok) {
            v.type = Registry::REG_DWORD;
            for (int i = 0; i < 4; ++i)
                v.data.append(char((n >> (8 * i)) & 0xFF));
            return v;
        }
    } else if (raw.startsWith(QStringLiteral("hex:"), Qt::CaseInsensitive)) {
        if (fromHexList(QStringView(raw).mid(4), &v.data)) {
            v.type = Registry::REG_BINARY;
            return v;
        }
    } else if (raw.startsWith(QStringLiteral("hex("), Qt::CaseInsensitive)) {
        const qsizetype close = raw.indexOf(QStringLiteral("):"));
        bool ok = false;
        const long type = close > 4 ? QStringView(raw).mid(4, close - 4).toLong(&ok, 16) : 0;
        if (ok && fromHexList(QStringView(raw).mid(close + 2), &v.data)) {
            v.type = type;
            return v;
        }
    }
    text(raw);
    return v;
}

QString encodeValue(long type, const QByteArray& data)
{
    switch (type) {
    case Registry::REG_SZ: {
        const qsizetype zero = data.indexOf('\0');
        return u'"' + rt::ansi::decode(zero < 0 ? data : data.left(zero)) + u'"';
    }
    case Registry::REG_DWORD: {
        quint32 n = 0;
        for (int i = 0; i < 4; ++i)
            n |= quint32(uchar(data.at(i))) << (8 * i);
        return QStringLiteral("dword:%1").arg(n, 8, 16, QChar(u'0'));
    }
    case Registry::REG_BINARY:
        return QStringLiteral("hex:") + toHexList(data);
    default:
        return QStringLiteral("hex(%1):").arg(type, 0, 16) + toHexList(data);
    }
}

} // namespace

QString Registry::fileName()
{
    return Folders::windir() + QStringLiteral("/registry.ini");
}

long Registry::RegOpenKeyEx(RegKey key, const QString& subKey, long /*options*/,
                            long /*samDesired*/, RegKey* result)
{
    const QString parent = pathOf(key);
    if (parent.isEmpty())
        return ERROR_INVALID_HANDLE;
    const QString path = childPath(parent, subKey);
    if (!keyExists(path))
        return ERROR_FILE_NOT_FOUND;
    RegistryState& st = state();
    const RegKey h = st.next++;
    st.open.insert(h, path);
    if (result)
        *result = h;
    return ERROR_SUCCESS;
}

long Registry::RegCreateKeyEx(RegKey key, const QString& subKey, RegKey* result)
{
    const QString parent = pathOf(key);
    if (parent.isEmpty())
        return ERROR_INVALID_HANDLE;
    const QString path = childPath(parent, subKey);
    if (!keyExists(path) && !Profile::ensureSection(path, fileName()))
        return ERROR_ACCESS_DENIED;
    return RegOpenKeyEx(key, subKey, 0, KEY_ALL_ACCESS, result);
}

long Registry::RegCloseKey(RegKey key)
{
    if (!rootName(key).isEmpty())
        return ERROR_SUCCESS;
    return state().open.remove(key) ? ERROR_SUCCESS : ERROR_INVALID_HANDLE;
}

long Registry::RegQueryValueEx(RegKey key, const QString& valueName, long* type,
                               QByteArray* data, long* size)
{
    const QString path = pathOf(key);
    if (path.isEmpty())
        return ERROR_INVALID_HANDLE;
    const auto raw = Profile::readRaw(path, lineName(valueName), fileName());
    if (!raw)
        return ERROR_FILE_NOT_FOUND;
    const Value v = decodeValue(*raw);
    if (type)
        *type = v.type;
    if (data && size && *size < v.data.size()) {
        *size = long(v.data.size());
        return ERROR_MORE_DATA;
    }
    if (size)
        *size = long(v.data.size());
    if (data)
        *data = v.data;
    return ERROR_SUCCESS;
}

long Registry::RegSetValueEx(RegKey key, const QString& valueName, long type,
                             const QByteArray& data)
{
    const QString path = pathOf(key);
    if (path.isEmpty() || isRoot(path))
        return ERROR_INVALID_HANDLE;
    if (type == REG_DWORD && data.size() < 4)
        return ERROR_INVALID_PARAMETER;
    const QString line = encodeValue(type, data);
    return Profile::WritePrivateProfileString(path, lineName(valueName), line, fileName())
               ? ERROR_SUCCESS
               : ERROR_ACCESS_DENIED;
}

long Registry::RegDeleteValue(RegKey key, const QString& valueName)
{
    const QString path = pathOf(key);
    if (path.isEmpty())
        return ERROR_INVALID_HANDLE;
    if (!Profile::readRaw(path, lineName(valueName), fileName()))
        return ERROR_FILE_NOT_FOUND;
    return Profile::deleteKey(path, lineName(valueName), fileName()) ? ERROR_SUCCESS
                                                                      : ERROR_ACCESS_DENIED;
}

long Registry::RegDeleteKey(RegKey key, const QString& subKey)
{
    const QString parent = pathOf(key);
    if (parent.isEmpty())
        return ERROR_INVALID_HANDLE;
    const QString path = childPath(parent, subKey);
    if (isRoot(path))
        return ERROR_ACCESS_DENIED;
    if (!keyExists(path))
        return ERROR_FILE_NOT_FOUND;
    const QString file = fileName();
    const QString prefix = path + u'\\';
    bool ok = true;
    {
        Profile::Batch batch;
        for (const QString& s : Profile::sectionNames(file)) {
            if (s.compare(path, Qt::CaseInsensitive) == 0 || s.startsWith(prefix, Qt::CaseInsensitive))
                ok = Profile::deleteSection(s, file) && ok;
        }
        ok = batch.flush() && ok;
    }
    return ok ? ERROR_SUCCESS : ERROR_ACCESS_DENIED;
}

long Registry::setString(RegKey key, const QString& valueName, const QString& text)
{
    QByteArray data = rt::ansi::encode(text);
    data.append('\0');
    return RegSetValueEx(key, valueName, REG_SZ, data);
}

long Registry::setDword(RegKey key, const QString& valueName, std::int32_t number)
{
    QByteArray data;
    const auto n = std::uint32_t(number);
    for (int i = 0; i < 4; ++i)
        data.append(char((n >> (8 * i)) & 0xFF));
    return RegSetValueEx(key, valueName, REG_DWORD, data);
}

QString Registry::GetSetting(const QString& appName, const QString& section, const QString& key,
                             const QString& defaultValue)
{
    RegKey h = 0;
    const QString sub = kSettingsRoot + u'\\' + appName + u'\\' + section;
    if (RegOpenKeyEx(HKEY_CURRENT_USER, sub, 0, KEY_QUERY_VALUE, &h) != ERROR_SUCCESS)
        return defaultValue;
    long type = REG_NONE;
    QByteArray data;
    const long rc = RegQueryValueEx(h, key, &type, &data, nullptr);
    RegCloseKey(h);
    if (rc != ERROR_SUCCESS || type != REG_SZ)
        return defaultValue;
    const qsizetype zero = data.indexOf('\0');
    return rt::ansi::decode(zero < 0 ? data : data.left(zero));
}

void Registry::SaveSetting(const QString& appName, const QString& section, const QString& key,
                           const QString& setting)
{
    RegKey h = 0;
    const QString sub = kSettingsRoot + u'\\' + appName + u'\\' + section;
    if (RegCreateKeyEx(HKEY_CURRENT_USER, sub, &h) != ERROR_SUCCESS)
        return;
    setString(h, key, setting);
    RegCloseKey(h);
}

void Registry::DeleteSetting(const QString& appName, const QString& section, const QString& key)
{
    const QString sub = kSettingsRoot + u'\\' + appName + u'\\' + section;
    if (key.isEmpty()) {
        RegDeleteKey(HKEY_CURRENT_USER, sub);
        return;
    }
    RegKey h = 0;
    if (RegOpenKeyEx(HKEY_CURRENT_USER, sub, 0, KEY_SET_VALUE, &h) != ERROR_SUCCESS)
        return;
    RegDeleteValue(h, key);
    RegCloseKey(h);
}

} // namespace corv::platform
