#pragma once
// What a test needs to know of the system it runs on, where Windows differs in a way the test
// cannot show there (a skip says why) or shows differently.
#include <filesystem>

namespace korvane::testing {

inline constexpr bool kOnWindows = std::filesystem::path::preferred_separator == '\\';

}  // namespace korvane::testing

#define KORVANE_SKIP_ON_WINDOWS(reason) \
    if (korvane::testing::kOnWindows) GTEST_SKIP() << (reason)
