#pragma once
// The registry: keys and typed values kept in the profile file "registry.ini" of the Windows
// folder.
//
// The calls mirror the registry functions the program uses: open a key below one of the root
// keys, ask a value's type and size, read it, overwrite it, close the key. Each key is one
// section named by its full path ("HKEY_LOCAL_MACHINE\Software\MarketStream"); each value is
// one line, its name the key ("@" for the key's default value), written in the manner of a
// registry export:
//     text (REG_SZ)            "C:\M3\"            (the outer quotes delimit the text)
//     32-bit number (DWORD)    dword:000004d2
//     expandable text          hex(2):41,00
//     binary                   hex:01,02
//     other types              hex(<type>):<bytes>
// A value written by hand without quotes and without a type is text. Key paths and value names
// are compared without regard to case. Text values are stored in Windows-1252, so the data of a
// REG_SZ value are its Windows-1252 bytes followed by a zero byte, as the ANSI calls give them.
//
// GetSetting / SaveSetting / DeleteSetting keep per-user program settings under
// HKEY_CURRENT_USER\Software\VB and VBA Program Settings\<application>\<section>.

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <cstdint>

namespace corv::platform {

using RegKey = std::uint32_t;

class Registry {
public:
    static constexpr RegKey HKEY_CLASSES_ROOT = 0x80000000u;
    static constexpr RegKey HKEY_CURRENT_USER = 0x80000001u;
    static constexpr RegKey HKEY_LOCAL_MACHINE = 0x80000002u;
    static constexpr RegKey HKEY_USERS = 0x80000003u;

    static constexpr long REG_NONE = 0;
    static constexpr long REG_SZ = 1;
    static constexpr long REG_EXPAND_SZ = 2;
    static constexpr long REG_BINARY = 3;
    static constexpr long REG_DWORD = 4;
    static constexpr long REG_MULTI_SZ = 7;

    static constexpr long ERROR_SUCCESS = 0;
    static constexpr long ERROR_FILE_NOT_FOUND = 2;
    static constexpr long ERROR_ACCESS_DENIED = 5;
    static constexpr long ERROR_INVALID_HANDLE = 6;
    static constexpr long ERROR_INVALID_PARAMETER = 87;
    static constexpr long ERROR_MORE_DATA = 234;

    static constexpr long KEY_QUERY_VALUE = 0x0001;
    static constexpr long KEY_SET_VALUE = 0x0002;
    static constexpr long KEY_ALL_ACCESS = 0xF003F;

    // Opens `subKey` (either separator) below an open or root key; ERROR_FILE_NOT_FOUND when
    // the key does not exist. The access rights are accepted and not checked.
    static long RegOpenKeyEx(RegKey key, const QString& subKey, long options, long samDesired,
                             RegKey* result);
    // Opens the key, creating it (and its path) when missing.
    static long RegCreateKeyEx(RegKey key, const QString& subKey, RegKey* result);
    static long RegCloseKey(RegKey key);

    // Type and data of a value. With `data` null only `type` and `size` are filled (the size in
    // bytes, a text's terminating zero included). With `data`, `*size` (when given) is the
    // caller's buffer size: a smaller one gives ERROR_MORE_DATA and the size needed.
    static long RegQueryValueEx(RegKey key, const QString& valueName, long* type,
                                QByteArray* data, long* size);
    // Writes a value of the given type; REG_SZ / REG_EXPAND_SZ data are Windows-1252 bytes (up to
    // the first zero byte), REG_DWORD data four little-endian bytes.
    static long RegSetValueEx(RegKey key, const QString& valueName, long type,
                              const QByteArray& data);
    static long RegDeleteValue(RegKey key, const QString& valueName);
    // Deletes the key `subKey` with its values and subkeys.
    static long RegDeleteKey(RegKey key, const QString& subKey);

    // Shorthands over the calls above.
    static long setString(RegKey key, const QString& valueName, const QString& text);
    static long setDword(RegKey key, const QString& valueName, std::int32_t number);

    // Per-user program settings.
    static QString GetSetting(const QString& appName, const QString& section, const QString& key,
                              const QString& defaultValue = QString());
    static void SaveSetting(const QString& appName, const QString& section, const QString& key,
                            const QString& setting);
    // Deletes one setting, or the whole section when `key` is empty.
    static void DeleteSetting(const QString& appName, const QString& section,
                              const QString& key = QString());

    // The file that holds the registry: registry.ini in the Windows folder.
    static QString fileName();
};

} // namespace corv::platform
