#pragma once
// The checks every restore of a saved form of the value column and the data cluster starts
// with, and the messages they show.

#include "core/rt/Variant.h"

#include <QString>

#include <cstdint>
#include <initializer_list>

namespace corv::modeldetail {

// An error message of the saved forms: error icon, OK button, the program's message-box title.
void errorMessage(const QString& text);

// Whether a restore goes on. Nothing happens while the load's abort flag is set. Otherwise the
// marker, the class code and the version (one of `versions`, compared exactly) are checked, in
// that order; a failed check shows "Error - Invalid array in <where>", "Error - Invalid object
// (<code> in <where>" or "Error - Invalid version (<version> in <where>" (or the newer-release
// text of the load when one is set) and sets the abort flag as the load expects. A value that
// is not a one-dimensional array of tagged values reaching element 3, and an element that holds
// no number, fail the check they belong to.
bool acceptSavedForm(const rt::Variant& saved, int16_t classCode, std::initializer_list<double> versions,
                     const QString& where);

// The name scrambler's key of an accepted saved form and the shift of the elements behind
// element 3: from `firstKeyedVersion` on, element 4 read as a 16-bit value and 1; before it, the
// key -1 (names stored as plain text) and 0.
struct SavedKey {
    int32_t key = -1;
    int16_t shift = 0;
};
SavedKey savedKey(const rt::Variant& saved, double firstKeyedVersion);

} // namespace corv::modeldetail
