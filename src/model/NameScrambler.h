#pragma once
// The name scrambler of saved forms.
//
// Names inside saved objects (column and reference names, indicator and template names,
// categories, library names) are written to chart and template files scrambled, so that the
// files do not show them as plain text. The writers of a saved form take one key per object
// from the key cycle (`CryptoRnd`) and store it in element 4; readers use the stored key, so
// forms saved in any run read back with any key table. The byte scrambling itself is the
// indicator library's (its scramble/unscramble exports); this module hands it ANSI bytes.
//
// `CryptoString` / `DeCryptoString` are the older character-shifting pair used only for the
// brokerage password that earlier versions kept in the settings file.

#include "core/rt/Variant.h"

#include <QString>

#include <cstdint>
#include <functional>

namespace corv::QORTEX1 {

// Fills the key table (83 keys of 0 to 99) from a generator seeded with the clock and resets
// the cycle's position. `uniform` (tests) replaces the generator: each call gives the next
// number of [0, 1).
void fillCryptoKeys(const std::function<double()>& uniform = {});
// The next key of the cycle: positions 1, 2, ..., 82, 0, 1, ...
int32_t CryptoRnd();
// The name scrambled with `code`: a tagged value holding a Byte array of exactly as many bytes
// as the name has ANSI bytes; the empty name gives an unallocated Byte array.
rt::Variant Crypto(const QString& StartStr, int32_t code);
// Reverses Crypto for the same key. Accepts a Byte array, a String (its ANSI bytes) or Empty
// (the empty name); key -1 gives the stored bytes unchanged.
QString DeCrypto(const rt::Variant& StartStr, int32_t code);

// Character-shifting scramble of a settings text: the character at 1-based position i is
// moved up by (code mod kShiftModulus) + i + kShiftAddend.
QString CryptoString(const QString& StartStr, int32_t code);
// Reverses CryptoString; a character code pushed outside 0..255 raises error 5.
QString DeCryptoString(const QString& StartStr, int32_t code);

} // namespace corv::QORTEX1
