#pragma once
// Parameter optimization links of the prediction and trading-strategy wizards: parameters tied
// to one link optimise to the same value. A numeric parameter's link is the text
// "name [value]"; a data-series parameter's link is its value collection with a first element
// that holds the link name once per series.

#include "core/rt/KeyedList.h"

#include <QString>

namespace corv::QORTEX1 {

// Appends every link among a wizard list's optimisable parameter values (one collection per
// list item, each a collection of values) to `OptimizationLinks`, unchanged and in order.
void ParamMapping_SetupParamForm(rt::Collection& OptimizationLinks, const rt::Collection& prm);
// The link name of a link text: the text before the blank in front of its first "[", trimmed,
// or the whole text trimmed.
QString ParamMapping_getlinkname(const QString& link);

} // namespace corv::QORTEX1
