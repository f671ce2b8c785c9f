#pragma once
// A count with its noun, for every message that says how many ("1 storyboard", "3 frames"),
// so that the command line and the windows say it alike.
#include <cstddef>
#include <string>

namespace korvane {

// "1 storyboard", "3 storyboards": `noun` in the singular, made plural by an "s".
std::string Counted(std::size_t count, const std::string& noun);

}  // namespace korvane
