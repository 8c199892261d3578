#pragma once
// Where templates live: the template folder under the program folder and a template's file.

#include <QString>

namespace corv::QORTEX1 {

// <AppPath>/Template
QString templateFolder();
// <AppPath>/Template/<name>.tpl
QString templateFile(const QString& name);

} // namespace corv::QORTEX1

#include "core/rt/VArray.h"

namespace corv {

// The array of a template file's tagged value, checked: an array of values, element 3 a version,
// element 4 a key of 0 to 99 from version 2 on, and room for field 22.
const rt::VArray& templateArray(const rt::Variant& stored);
// The key of a checked template array (-1 below version 2).
int16_t templateKey(const rt::VArray& a);
// The template record's saved form (field 22) of a checked template array.
rt::Variant templateRecordForm(const rt::VArray& a);

} // namespace corv
