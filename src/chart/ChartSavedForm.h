#pragma once
// The reading of the chart objects' saved forms (series, subgraph, zoom entry): the checks of
// marker, class code and version that every reader starts with, and the reading of the fields of
// an accepted form into a record, so that a damaged form changes nothing in the object.

#include "core/rt/VArray.h"
#include "core/rt/Variant.h"

#include <QString>

#include <cstdint>
#include <functional>
#include <initializer_list>

namespace corv::chartdetail {

// Whether a restore goes on: nothing while the chart loader's invalid-array flag is set; then
// the marker, the class code and the version (one of `versions`), each failure with its message
// ("... in <where>") and, as the loader expects, the flag.
bool acceptChartForm(const rt::Variant& saved, int16_t classCode, std::initializer_list<double> versions,
                     const QString& where);

// Runs `read` over an accepted form. A form that ends before `lastElement`, or whose elements do
// not convert to their fields, is damaged: "Error - Invalid array in <where>" is shown, the
// invalid-array flag is set and false returned (read's record is then to be dropped).
bool readChartForm(const rt::Variant& saved, int32_t lastElement, const QString& where,
                   const std::function<void(const rt::VArray&)>& read);

// The version element of an accepted form.
double formVersion(const rt::Variant& saved);

} // namespace corv::chartdetail
