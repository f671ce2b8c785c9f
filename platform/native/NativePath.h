#pragma once
// Inside Korvane every path is UTF-8 text in a std::string. These are the one place where such
// a path becomes the system's own (wide characters on Windows, bytes as they are elsewhere) and
// where a system path becomes UTF-8 again; nothing else converts paths.
#include <filesystem>
#include <string>
#include <string_view>

namespace korvane {

// The system's path for a UTF-8 one. Never build a std::filesystem::path from a std::string
// directly: on Windows that reads the bytes in the ANSI code page.
std::filesystem::path NativePath(std::string_view utf8);

// A system path as UTF-8, with the separators it has.
std::string Utf8Path(const std::filesystem::path& path);

// A UTF-8 path as the system writes it, for messages: backslashes on Windows, where a path a
// user typed with slashes would otherwise show both kinds.
std::string DisplayPath(std::string_view utf8);

}  // namespace korvane
