#pragma once
// The short names of the picture formats ("bmp", "pcx", "gif", "tga", "ico", "wbmp", "wmf", "flc"),
// which are also the extensions their files carry.
#include <cstdint>
#include <optional>
#include <string>

#include "image/Colour.h"

namespace korvane {

// A name in any letter case; nullopt for one no format has.
std::optional<ImageFormat> FormatFromName(const std::string& name);
// The format a file's extension names; nullopt when it names none.
std::optional<ImageFormat> FormatFromPath(const std::string& path);
// "unknown" for a value no format has.
const char* FormatName(std::int32_t format);

}  // namespace korvane
