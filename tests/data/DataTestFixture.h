#pragma once
// Fixture of the data-format tests: a fresh context with the en-US regional settings and the
// clock fixed on 2026-06-15, so that texts without a year and "today" read the same every day.
#include "core/AppContext.h"
#include "core/rt/Clock.h"
#include "core/rt/DateTime.h"

#include <gtest/gtest.h>

namespace corv::test {

class DataFormatTest : public ::testing::Test {
protected:
    DataFormatTest() { rt::installFakeClock(rt::DateSerial(2026, 6, 15)); }
    ScopedAppContext ctx{ScopedAppContext::KeepFolders};
};

} // namespace corv::test
