#pragma once
// Services of the M3 market data server window that the indicator library calls back.
//
// LEAST FORM: the progress routine of the M3 history read. The rest of the M3 feed window is
// not built yet.

#include <cstdint>

namespace corv::M3Include {

// Progress routine passed by address to TQR_M3GetData: shows the percentage done (0 to 100),
// narrowed to a 16-bit integer, in the percent bar of the main window's status bar and lets the
// main window repaint. A failure inside is reported through the central error handler and never
// reaches the library.
void UMDS_UpdatePercent(std::int32_t percent);

} // namespace corv::M3Include
