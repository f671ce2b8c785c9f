#include "image/FormatNames.h"

#include <algorithm>
#include <cctype>
#include <filesystem>

namespace korvane {

namespace {

struct NamedFormat {
    const char* name;
    ImageFormat format;
};
// An FLI is read by the FLC codec; the first name of a format is the one FormatName gives.
constexpr NamedFormat kFormats[] = {
    {"bmp", FORMAT_BMP},   {"gif", FORMAT_GIF}, {"ico", FORMAT_ICO}, {"tga", FORMAT_TGA}, {"pcx", FORMAT_PCX},
    {"wbmp", FORMAT_WBMP}, {"wmf", FORMAT_WMF}, {"flc", FORMAT_FLC}, {"fli", FORMAT_FLC},
};

std::string Lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

}  // namespace

std::optional<ImageFormat> FormatFromName(const std::string& name) {
    const std::string lower = Lower(name);
    for (const auto& f : kFormats) {
        if (lower == f.name) return f.format;
    }
    return std::nullopt;
}

std::optional<ImageFormat> FormatFromPath(const std::string& path) {
    const std::string extension = std::filesystem::path(path).extension().string();
    if (extension.size() < 2) return std::nullopt;
    return FormatFromName(extension.substr(1));
}

const char* FormatName(std::int32_t format) {
    for (const auto& f : kFormats) {
        if (f.format == format) return f.name;
    }
    return "unknown";
}

}  // namespace korvane
