#pragma once
// The name scrambler of saved forms: a cycle of keys and a reversible scrambling of texts.
//
// LEAST FORM: keys and scrambled content are this scrambler's own business; the catalogue
// subsystem's scrambler replaces it.

#include "core/rt/Variant.h"

#include <QString>

#include <cstdint>

namespace corv::QORTEX1 {

// The next key of the key cycle (fits in 16 bits).
int32_t CryptoRnd();
// The text scrambled with the key, as a byte array (empty text: empty byte array).
rt::Variant Crypto(const QString& text, int32_t key);
// Reverses Crypto; the stored value may hold a byte array or text; key -1 gives the stored text
// unchanged.
QString DeCrypto(const rt::Variant& stored, int32_t key);

} // namespace corv::QORTEX1
