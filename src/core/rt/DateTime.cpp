#include "core/rt/DateTime.h"

#include "core/rt/Convert.h"

namespace corv::rt {

QString CStrDate(double serial)
{
    return CStr(serial);
}

} // namespace corv::rt
