#pragma once
// File names as Windows users expect them: wildcards with Windows semantics and names matched
// without regard to letter case, on file systems that tell case apart.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace korvane {

#ifdef _WIN32
constexpr char kPathSeparator = '\\';
#else
constexpr char kPathSeparator = '/';
#endif

// True when `name` matches `pattern`: '*' any run, '?' exactly one character, letters
// compared without regard to case; "*.*" (and any pattern ending in ".*") also matches a
// name that has no dot at all.
bool WildcardMatch(std::string_view name, std::string_view pattern);

// True when both names are the same without regard to letter case (no wildcards).
bool SameNameIgnoringCase(std::string_view a, std::string_view b);

// The entries of `folder` (files and sub-folders) whose names match `pattern`, sorted by
// name; "." and ".." never count. A folder that does not exist gives none.
std::vector<std::string> ListMatching(const std::string& folder, std::string_view pattern);

// The existing path that equals `path` without regard to letter case: `path` itself when it
// exists (no folder is listed then), otherwise each missing component looked up in its
// folder. Nothing when no such entry exists.
std::optional<std::string> FindCaseInsensitive(const std::string& path);

// The folder of a chosen file, cut after its last separator so the separator stays;
// empty when the path has none.
std::string folderOfChosenFile(const std::string& path);

// The path with its last separator and everything before it removed.
std::string fileNameOf(const std::string& path);

// True when the file name ends in `extension` (".png"), without regard to letter case.
bool hasExtension(const std::string& path, std::string_view extension);

// The file name without its extension (the last dot and what follows it).
std::string titleOf(const std::string& path);

// `folder` ready to be prefixed to names: a separator is added unless it is empty or ends in one.
std::string withTrailingSeparator(std::string folder);

// `number` in decimal, zero-padded to at least `digits` digits ("%04d", "%05d").
std::string paddedNumber(std::int64_t number, int digits);

}  // namespace korvane
