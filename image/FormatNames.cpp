#include "image/FormatNames.h"
#include "platform/native/NativePath.h"

#include <algorithm>
#include <cctype>
#include <filesystem>

namespace korvane {

namespace {

struct NamedFormat {
    const char* name;
    ImageFormat format;
};
// Cursors ("cur") are icons with a hot spot in place of two fields the decoder does not read;
// an FLI is read by the FLC codec. The first name of a format is the one FormatName gives.
constexpr NamedFormat kFormats[] = {
    {"bmp", FORMAT_BMP}, {"gif", FORMAT_GIF},   {"ico", FORMAT_ICO}, {"tga", FORMAT_TGA},
    {"pcx", FORMAT_PCX}, {"wbmp", FORMAT_WBMP}, {"wmf", FORMAT_WMF}, {"png", FORMAT_PNG},
    {"flc", FORMAT_FLC}, {"cur", FORMAT_ICO},   {"fli", FORMAT_FLC},
};

std::string Lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

const NamedFormat* Find(const std::string& name) {
    const std::string lower = Lower(name);
    for (const auto& f : kFormats) {
        if (lower == f.name) return &f;
    }
    return nullptr;
}

std::string Extension(const std::string& path) {
    const std::string extension = Utf8Path(NativePath(path).extension());
    return extension.size() < 2 ? std::string() : extension.substr(1);
}

}  // namespace

std::optional<ImageFormat> FormatFromName(const std::string& name) {
    const NamedFormat* found = Find(name);
    return found ? std::optional<ImageFormat>(found->format) : std::nullopt;
}

std::optional<ImageFormat> FormatFromPath(const std::string& path) { return FormatFromName(Extension(path)); }

std::string GivenFormatName(const std::string& name, const std::string& path) {
    const NamedFormat* found = Find(name.empty() ? Extension(path) : name);
    return found ? found->name : "";
}

const char* FormatName(std::int32_t format) {
    for (const auto& f : kFormats) {
        if (f.format == format) return f.name;
    }
    return "unknown";
}

}  // namespace korvane
