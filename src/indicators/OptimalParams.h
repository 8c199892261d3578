#pragma once
// The optimisable parameter lists of the prediction and trading-strategy wizards.
//
// One list per input of a node: entry j stands for parameter j of the indicator behind the input,
// in GetParamSpace2's order, and is a text (range, bracket form or single value), a series entry
// (a CollectionObject of sub-collections, each one series object per chart page) or a per-page
// entry (a CollectionObject of texts or numbers, one per page). Positions are the identity.

#include "core/rt/KeyedList.h"

#include <cstdint>
#include <memory>

namespace corv {
class OutputObject;
}

namespace corv::QORTEX1 {

// Fills a list from the indicator behind element `page` of `outobjs` (nothing for another node):
// an empty list takes its texts from this page; every page adds its series objects.
void zzz_optimalparamfill(int32_t page, const rt::Collection& outobjs, rt::Collection& OptimalParams,
                          int16_t paramrangesflag);
// Merges a node's stored entry of one input into a list (texts only into an empty list).
void zzz_optimalparamadd(rt::Collection& dest, const rt::Collection& Source);
// The candidate values of one input on a page: one collection per entry; empty when the list no
// longer matches the indicator's parameters.
rt::Collection zzz_optimalparamextract(const rt::Collection& params, int32_t page, const std::shared_ptr<OutputObject>& outobj);
// The same for every input: list i with element i of `outobjs`.
rt::Collection zzz_optimalparamextract2(const rt::Collection& paramcol, int32_t page, const rt::Collection& outobjs);

} // namespace corv::QORTEX1
