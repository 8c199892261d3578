#pragma once
// Helpers that the discovery procedures of the module share across its files.

#include "data/GetFiles.h"

class QFile;

namespace corv::GetFiles::detail {

InstList newList();
// The path with a separator at its end (an empty path stays empty).
QString withSeparator(QString path);
// The real folder of `pathname` when it holds a file matching `pattern`, else empty.
QString folderHolding(const QString& pathname, const char* pattern);
// One line without its line end; false at the end of the file. A longer line is cut at
// kMaxLineBytes and the rest of it is passed over.
bool readTextLine(QFile& f, QString& line);

} // namespace corv::GetFiles::detail
