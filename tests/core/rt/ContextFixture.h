#pragma once
// Fixture of the run-time tests that need program state: a fresh context per test, with the
// en-US regional settings and the folders left as they are.
#include "core/AppContext.h"

#include <gtest/gtest.h>

namespace corv::test {

class FreshContextTest : public ::testing::Test {
protected:
    ScopedAppContext ctx{ScopedAppContext::KeepFolders};
};

} // namespace corv::test
