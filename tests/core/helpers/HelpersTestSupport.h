#pragma once
#include "TestSupport.h"

namespace corv::test {

// The helpers' tests name it after what it answers.
template <class F>
long errorNumberOf(F&& f)
{
    return errorOf(std::forward<F>(f));
}

} // namespace corv::test
