#include "cli/CommandSupport.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <regex>
#include <sstream>

namespace korvane::cli {

namespace {

struct NamedFormat {
    const char* name;
    ImageFormat format;
};
constexpr NamedFormat kFormats[] = {
    {"bmp", FORMAT_BMP}, {"gif", FORMAT_GIF},   {"ico", FORMAT_ICO}, {"tga", FORMAT_TGA},
    {"pcx", FORMAT_PCX}, {"wbmp", FORMAT_WBMP}, {"wmf", FORMAT_WMF},
};

std::string Lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

}  // namespace

int Fail(const std::string& message) {
    std::cerr << "korvane-cli: " << message << '\n';
    return kExitFailure;
}

int UsageError(const std::string& message) {
    std::cerr << "korvane-cli: " << message << "\nRun with --help for more information.\n";
    return kExitUsage;
}

void Warn(const std::string& message) { std::cerr << "korvane-cli: warning: " << message << '\n'; }

std::optional<ImageFormat> FormatFromName(const std::string& name) {
    const std::string lower = Lower(name);
    for (const auto& f : kFormats) {
        if (lower == f.name) return f.format;
    }
    return std::nullopt;
}

std::optional<ImageFormat> FormatFromPath(const std::string& path) {
    std::string extension = std::filesystem::path(path).extension().string();
    if (extension.size() < 2) return std::nullopt;
    return FormatFromName(extension.substr(1));
}

const char* FormatName(std::int32_t format) {
    for (const auto& f : kFormats) {
        if (f.format == format) return f.name;
    }
    return "unknown";
}

std::optional<ImageFormat> ChooseFormat(const std::string& explicitName, const std::string& path,
                                        std::string& error) {
    if (!explicitName.empty()) {
        auto format = FormatFromName(explicitName);
        if (!format) error = "unknown format '" + explicitName + "' (use bmp, pcx, gif, ico, tga, wbmp or wmf)";
        return format;
    }
    auto format = FormatFromPath(path);
    if (!format) error = "cannot tell the format of " + path + " from its name; name it with a format option";
    return format;
}

bool ParseSize(const std::string& text, int largest, int& width, int& height, std::string& error) {
    static const std::regex pattern("([0-9]{1,4})[xX]([0-9]{1,4})");
    std::smatch m;
    if (std::regex_match(text, m, pattern)) {
        width = std::stoi(m[1]);
        height = std::stoi(m[2]);
        if (width <= largest && height <= largest) return true;
    }
    error = "--size takes WIDTHxHEIGHT, each a whole number from 0 to " + std::to_string(largest) + ", not '" +
            text + "'";
    return false;
}

bool ParseRgb(const std::string& text, Colour& colour) {
    static const std::regex pattern("([0-9]{1,3}),([0-9]{1,3}),([0-9]{1,3})");
    std::smatch m;
    if (!std::regex_match(text, m, pattern)) return false;
    const int red = std::stoi(m[1]), green = std::stoi(m[2]), blue = std::stoi(m[3]);
    if (red > 255 || green > 255 || blue > 255) return false;
    colour = MakeColour(static_cast<std::uint8_t>(red), static_cast<std::uint8_t>(green), static_cast<std::uint8_t>(blue));
    return true;
}

bool LoadPicture(const std::string& path, ImageFormat format, CDibImage& image, std::string& error) {
    std::error_code ec;
    if (std::filesystem::is_directory(path, ec)) {
        error = "cannot read " + path + ": " + std::strerror(EISDIR);
        return false;
    }
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr) {
        error = "cannot read " + path + ": " + std::strerror(errno);
        return false;
    }
    const bool ok = image.Load(file, format);
    std::fclose(file);
    if (!ok) {
        error = "cannot read " + path + ": " +
                (image.LastError().empty() ? std::string("not a readable picture") : image.LastError());
    }
    return ok;
}

bool ParseOrientationList(const std::string& text, std::vector<Orientation>& list, std::string& error) {
    std::stringstream names(text);
    std::string name;
    while (std::getline(names, name, ',')) {
        const auto first = name.find_first_not_of(" \t");
        if (first == std::string::npos) continue;
        name = name.substr(first, name.find_last_not_of(" \t") - first + 1);
        const auto o = orientationFromName(name);
        if (!o) {
            error = "unknown orientation '" + name + "' (use SW, S, SE, E, NE, N, NW or W)";
            return false;
        }
        list.push_back(*o);
    }
    return true;
}

bool SavePicture(const std::string& path, ImageFormat format, CDibImage& image, std::string& error) {
    if (image.Save(path.c_str(), format)) return true;
    error = "cannot write " + path + ": " +
            (image.LastError().empty() ? std::string("unknown error") : image.LastError());
    return false;
}

}  // namespace korvane::cli
