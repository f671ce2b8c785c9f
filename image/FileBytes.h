#pragma once
// A file's bytes whole, for formats that are decoded from memory (flics, unit INIs). A failure
// is the system's reason alone; the caller names the file.
#include <cstdint>
#include <string>
#include <vector>

#include "image/Result.h"

namespace korvane {

// `path` is UTF-8; it becomes a native path in the one place that knows how.
Result<std::vector<std::uint8_t>> ReadFileBytes(const std::string& path);

}  // namespace korvane
