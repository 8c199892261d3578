#pragma once
// The program entry of Corvtrader and its first initialisation.

#include <QString>

namespace corv::appMod {

// The program entry: starts the error-trace facility (tracing on for "/trace" in the command
// line or the per-user trace setting), then Main_Init and Mn2 under the breadcrumb "appmod MN".
void Main(const QString& commandLine);

// First initialisation: the program, Windows and System folders (QORTEX1 AppPath, windir,
// winsys), each without a trailing separator. Also called by the distributed-optimisation client.
void Main_Init();

// Version text, splash window, start-up routine.
void Mn2();

// A folder as the platform reports it, with one trailing "\" or "/" dropped ("C:\" gives "C:").
QString dropTrailingSeparator(const QString& folder);

} // namespace corv::appMod
