#pragma once
// Reading single values of the registry: a text (REG_SZ) or a 32-bit number (REG_DWORD).

#include "core/platform/Registry.h"
#include "core/rt/Variant.h"

#include <QString>

namespace corv::Registry {

// Reads `szValueName` of the open key `lhKey` into `vValue`: a text for REG_SZ, a 32-bit number
// for REG_DWORD. Returns 0 on success, the registry's error code when the value cannot be read,
// -1 for a value of another type (vValue then unchanged). Never raises.
long QueryValueEx(platform::RegKey lhKey, const QString& szValueName, rt::Variant& vValue);

// The value `sValueName` of the key HKEY_LOCAL_MACHINE\`sKeyName` as text (a number in decimal);
// empty when nothing can be read.
QString QueryValue(const QString& sKeyName, const QString& sValueName);

} // namespace corv::Registry
