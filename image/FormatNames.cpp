/*
 * Translates between format names, file extensions and ImageFormat values, with one table behind
 * every lookup. A path is first cut down to its extension, which Find then looks up the same way
 * as a name given outright. The table's order matters: a search by format stops at the first
 * matching row, while a search by name can also reach the aliases further down. FormatToWrite
 * relies on that difference to refuse an alias where the main name is required.
 */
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
    // tolower is undefined for a negative char other than EOF, so the bytes of a UTF-8 name pass
    // through unsigned char.
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

// Returns a pointer into the constant table, so it stays valid. An empty name matches no row and
// gives null, which is how a path without an extension ends up as no format.
const NamedFormat* Find(const std::string& name) {
    const std::string lower = Lower(name);
    for (const auto& f : kFormats) {
        if (lower == f.name) return &f;
    }
    return nullptr;
}

std::string Extension(const std::string& path) {
    const std::string extension = Utf8Path(NativePath(path).extension());
    // Drops the dot: ".png" becomes "png". A lone "." (a name ending in a dot) counts as no
    // extension.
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

std::string ListOfNames(const std::vector<std::string>& names) {
    std::string list;
    for (std::size_t i = 0; i < names.size(); ++i) {
        // The first name is tested before the last, so a single name gets no " or " in front of
        // it.
        list += (i == 0 ? "" : i + 1 == names.size() ? " or " : ", ") + names[i];
    }
    return list;
}

Result<ImageFormat> FormatToWrite(const std::string& path, const std::vector<ImageFormat>& written,
                                  const std::string& what) {
    // By the name itself: an .fli file holds another flic than the FLC written under it.
    const std::string named = GivenFormatName("", path);
    std::vector<std::string> extensions;
    for (const ImageFormat format : written) {
        // "a.FLI" is named "fli" while FORMAT_FLC is named "flc", so it is refused; "a.FLC"
        // passes. An unknown extension gives an empty name, which equals no format's name.
        if (named == FormatName(format)) return format;
        extensions.push_back(std::string(".") + FormatName(format));
    }
    const std::string extension = Extension(path);
    return Failure{what + " is written as " + ListOfNames(extensions) +
                   (extension.empty() ? ", and this name has no extension" : ", not ." + extension)};
}

std::string ReadableFormatNames() {
    std::vector<std::string> names;
    for (const auto& f : kFormats) {
        // Aliases are listed too, in table order, so the sentence ends with "cur or fli".
        if (f.format != FORMAT_WMF) names.push_back(f.name);
    }
    return ListOfNames(names);
}

const char* FormatName(std::int32_t format) {
    for (const auto& f : kFormats) {
        if (f.format == format) return f.name;
    }
    return "unknown";
}

}  // namespace korvane
