#pragma once
// The AIQ paths file: before AIQ data are read, the data folder is announced to the AIQ library,
// either through AIQ's own AIQ32.INI (when its first equity folder is that folder) or through the
// program's own profile file in the Windows folder.

#include <QString>

namespace corv::QORTEX1 {

// `inifilename` comes in as the base name of the program's file ("KVXRDAIQ") and comes back
// unchanged (that file then names `pathname` under all seven keys of "PATHS") or as "AIQ32".
void INI_writeAIQ(const QString& pathname, QString& inifilename);

} // namespace corv::QORTEX1
