#include "core/settings/RegistryHelpers.h"

#include "core/platform/Ansi.h"

#include <cstring>

namespace corv::Registry {

using Reg = ::corv::platform::Registry;

long QueryValueEx(platform::RegKey lhKey, const QString& szValueName, rt::Variant& vValue)
{
    long status = 0;
    try {
        long type = 0;
        long size = 0;
        status = Reg::RegQueryValueEx(lhKey, szValueName, &type, nullptr, &size);
        if (status != Reg::ERROR_SUCCESS)
            return status;
        if (type == Reg::REG_SZ) {
            QByteArray data(qsizetype(size), '\0');
            long bufSize = size;
            status = Reg::RegQueryValueEx(lhKey, szValueName, &type, &data, &bufSize);
            if (status == Reg::ERROR_SUCCESS) {
                // The text without its terminator: the first size - 1 characters.
                const qsizetype n = size > 0 ? qsizetype(size - 1) : 0;
                vValue = rt::Variant::fromString(rt::ansi::decode(QByteArrayView(data.constData(), qMin(n, data.size()))));
            } else {
                vValue = rt::Variant();
            }
            return status;
        }
        if (type == Reg::REG_DWORD) {
            QByteArray data(4, '\0');
            long bufSize = 4;
            status = Reg::RegQueryValueEx(lhKey, szValueName, &type, &data, &bufSize);
            if (status == Reg::ERROR_SUCCESS && data.size() >= 4) {
                int32_t v = 0;
                std::memcpy(&v, data.constData(), 4); // little-endian, as stored
                vValue = rt::Variant::fromLong(v);
            }
            return status;
        }
        return -1;
    } catch (...) {
        return status;
    }
}

QString QueryValue(const QString& sKeyName, const QString& sValueName)
{
    QString result;
    try {
        platform::RegKey key = 0;
        Reg::RegOpenKeyEx(Reg::HKEY_LOCAL_MACHINE, sKeyName, 0, 0x3F, &key);
        rt::Variant v;
        QueryValueEx(key, sValueName, v);
        if (!v.isEmpty())
            result = v.toString();
        if (key != 0)
            Reg::RegCloseKey(key);
    } catch (...) {
        return QString();
    }
    return result;
}

} // namespace corv::Registry
