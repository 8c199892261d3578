#pragma once
// The settings files of the Dial/Data download and the AIQ data-store library (DDDown.ini and
// KVXRDDL.ini in the Windows folder), the key "Directory16" of the install record, and the
// working copies of the download list in the download data folder. The folders written are the
// program folder followed by "Download/" and "Download/Data/", with the program's own separator.

#include <QString>
#include <QStringList>

namespace corv::QORTEX1 {

// The seven folder keys of a "PATHS" section, in the order the download settings write them.
const QStringList& downloadPathKeys();

// The short form of a path. This platform has no short names, so the path itself serves.
QString GetShortName(const QString& sLongFileName);

// Writes DDDown.ini, KVXRDDL.ini and "Directory16" of corvtrader.ini, and restores the three
// download list files in the download data folder when one of them is missing. A program folder
// without the delivered download list gets the folders and the list in its empty form.
void KVXRD_DL();

} // namespace corv::QORTEX1
