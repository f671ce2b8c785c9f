#include "platform/native/NativePath.h"

namespace korvane {

// char8_t text is UTF-8 by definition on every system, so the standard library converts it
// to wide characters on Windows and leaves it alone elsewhere: no system test needed here.
std::filesystem::path NativePath(std::string_view utf8) {
    return std::filesystem::path(std::u8string(utf8.begin(), utf8.end()));
}

std::string Utf8Path(const std::filesystem::path& path) {
    const std::u8string text = path.u8string();
    return std::string(text.begin(), text.end());
}

std::string DisplayPath(std::string_view utf8) { return Utf8Path(NativePath(utf8).make_preferred()); }

}  // namespace korvane
