#pragma once
// Starting inputs of the FLC harness: a tiny FLC and a tiny FLI holding every chunk kind the
// reader knows, and unit files and plain animations written by Korvane's own encoder.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace korvane::fuzz {

std::vector<std::pair<std::string, std::vector<std::uint8_t>>> FlcSeeds();

}  // namespace korvane::fuzz
