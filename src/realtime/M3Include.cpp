#include "realtime/M3Include.h"

#include "core/err/Guard.h"
#include "core/err/ProcFrame.h"
#include "core/helpers/Progress.h"
#include "core/ui/Pump.h"

namespace corv::M3Include {

void UMDS_UpdatePercent(std::int32_t percent)
{
    err::guard([&] {
        CORV_PROC("M3Include", "UMDS_UpdatePercent");
        std::int16_t shown = static_cast<std::int16_t>(percent);
        programProgress().UpdatePercent(shown);
        ui::pumpEvents();
    });
}

} // namespace corv::M3Include
