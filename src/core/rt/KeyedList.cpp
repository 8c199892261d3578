#include "core/rt/KeyedList.h"

#include "core/err/Error.h"

namespace corv::rt::keyedlist_detail {

void raiseDuplicateKey()
{
    err::raise(457, QStringLiteral("This key is already associated with an element of this collection"));
}

void raiseMissingKey()
{
    err::raise(5);
}

void raiseBadIndex()
{
    err::raise(9);
}

void raiseBothPositions()
{
    err::raise(5);
}

QString foldKey(const QString& key)
{
    return key.toCaseFolded();
}

} // namespace corv::rt::keyedlist_detail
