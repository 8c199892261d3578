#pragma once
// Where templates live: the template folder under the program folder and a template's file.

#include <QString>

namespace corv::QORTEX1 {

// <AppPath>/Template
QString templateFolder();
// <AppPath>/Template/<name>.tpl
QString templateFile(const QString& name);

} // namespace corv::QORTEX1
