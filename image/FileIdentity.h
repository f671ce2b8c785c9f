#pragma once
// Whether two paths lead to one file, however they spell it: through a link, `..`, or another
// letter case where the file system ignores it.
#include <string>

namespace korvane {

// True when both paths name one file that exists, so that writing to `b` would replace `a`.
// Compared by the file system's own identity of the file, never by the spelling of the paths.
bool SameFile(const std::string& a, const std::string& b);

}  // namespace korvane
