#pragma once
// What a test needs to know of the system it runs on, where Windows differs in a way the test
// cannot show there (a skip says why) or shows differently.
#include <algorithm>
#include <filesystem>
#include <string>
#include <type_traits>
#include <vector>

namespace korvane::test {

inline constexpr bool kOnWindows = std::filesystem::path::preferred_separator == '\\';

// Text that holds paths with the system's separators only, so that two spellings of one path
// compare equal on Windows ("C:\\units/SW\\Foot.bmp" and "C:\\units\\SW/Foot.bmp"). Elsewhere
// the text as it is.
// Any text type: std::string, or QString in the desktop tests.
template <class Text>
Text NativeText(Text text) {
    if constexpr (!std::is_arithmetic_v<Text>) {
        if (kOnWindows) std::replace(text.begin(), text.end(), '/', '\\');
    }
    return text;
}
inline std::vector<std::string> NativeText(std::vector<std::string> texts) {
    for (std::string& text : texts) text = NativeText(std::move(text));
    return texts;
}

// Renames a file to the same name in another letter case. In two steps: Wine takes such a
// rename for one onto the file itself and leaves the name as it was.
inline void RenameInAnotherCase(const std::filesystem::path& from, const std::filesystem::path& to) {
    std::filesystem::path step = from;
    step += ".renaming";
    std::filesystem::rename(from, step);
    std::filesystem::rename(step, to);
}

}  // namespace korvane::test

#define KORVANE_SKIP_ON_WINDOWS(reason) \
    if (korvane::test::kOnWindows) GTEST_SKIP() << (reason)
