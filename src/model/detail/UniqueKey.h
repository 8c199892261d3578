#pragma once
// The unique name of an entry of a keyed collection: the base name when that key is free, else
// the base name followed by " #" and the lowest of 2, 3, ... that gives a free key. Keys compare
// without regard to case, as the collections do.

#include "core/err/Error.h"

#include <QString>

#include <cstdint>
#include <limits>

namespace corv::modeldetail {

// The candidate counter is 16-bit: going past 32,767 is an overflow (error 6).
template <class List>
QString uniqueKey(const List& list, const QString& base)
{
    for (int32_t c = 1;; ++c) {
        if (c > std::numeric_limits<int16_t>::max())
            err::raise(6);
        QString candidate = c == 1 ? base : base + QStringLiteral(" #") + QString::number(c);
        if (!list.contains(candidate))
            return candidate;
    }
}

} // namespace corv::modeldetail
