#pragma once
#include "core/err/Error.h"

#include <QString>
#include <gtest/gtest.h>

#include <ostream>

// Readable QString values in test failures.
inline void PrintTo(const QString& s, std::ostream* os)
{
    *os << '"' << s.toStdString() << '"';
}

namespace corv::test {

// Runs f and answers the number of the run-time error it raised (0 when none).
template <class F>
long errorNumberOf(F&& f)
{
    try {
        f();
    } catch (const err::RuntimeError& e) {
        return e.number();
    }
    return 0;
}

} // namespace corv::test
