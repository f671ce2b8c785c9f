#pragma once
// The short names of the picture formats ("bmp", "pcx", "gif", "tga", "ico", "wbmp", "wmf", "png",
// "flc"), which are also the extensions their files carry; "cur" (cursors) names the icon format
// too, and "fli" the flic one.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "image/Colour.h"
#include "image/Result.h"

namespace korvane {

// A name in any letter case; nullopt for one no format has.
std::optional<ImageFormat> FormatFromName(const std::string& name);
// The format a file's extension names; nullopt when it names none.
std::optional<ImageFormat> FormatFromPath(const std::string& path);
// "unknown" for a value no format has.
const char* FormatName(std::int32_t format);
// The table's spelling of `name` (any letter case) or, when `name` is empty, of the extension
// of `path`; empty when that names no format. Unlike FormatName, it tells "cur" from "ico".
std::string GivenFormatName(const std::string& name, const std::string& path);

// Names as a sentence lists them: "bmp, png or pcx".
std::string ListOfNames(const std::vector<std::string>& names);
// The format a file about to be written takes from its extension, among `written`, the formats
// a command writes; refused, with what it writes, for any other extension or none: "a
// storyboard is written as .bmp, .png or .pcx, not .jpg". The reason leaves the file unnamed.
Result<ImageFormat> FormatToWrite(const std::string& path, const std::vector<ImageFormat>& written,
                                  const std::string& what);

// Every name of a format Korvane reads ("wmf" is known, never read), as ListOfNames gives them.
std::string ReadableFormatNames();

}  // namespace korvane
