#pragma once
// A file's text with one piece changed, as a user editing it by hand would: what a test expects
// a tool to leave, or the edit it makes before running one.
#include <gtest/gtest.h>

#include <string>

namespace korvane::test {

// `text` with its first `from` made `to`; a `from` that is not there fails the test.
inline std::string ReplacedOnce(std::string text, const std::string& from, const std::string& to) {
    const auto at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    return at == std::string::npos ? text : text.replace(at, from.size(), to);
}

}  // namespace korvane::test
