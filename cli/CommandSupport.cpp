/*
 * Gives the sub-commands one way to report problems, read option texts and load or save pictures.
 * Fail and UsageError print and hand back the exit status, so a caller can report and return in
 * one statement. The parsers and SavePicture instead return success or not and leave the wording
 * in an error string where they take one, while the loaders put it in the Result. Nothing here
 * exits the process; the command decides what to do with a reason.
 */
#include "cli/CommandSupport.h"

#include <filesystem>
#include <iostream>
#include <regex>
#include <sstream>

#include "image/PictureFile.h"
#include "platform/native/NativePath.h"

namespace korvane::cli {

int Fail(std::ostream& err, const std::string& message) {
    err << "korvane-cli: " << message << '\n';
    return kExitFailure;
}

int Fail(const std::string& message) { return Fail(std::cerr, message); }

int UsageError(std::ostream& err, const std::string& message) {
    err << "korvane-cli: " << message << "\nRun with --help for more information.\n";
    return kExitUsage;
}

int UsageError(const std::string& message) { return UsageError(std::cerr, message); }

void Warn(std::ostream& err, const std::string& message) { err << "korvane-cli: warning: " << message << '\n'; }

void Warn(const std::string& message) { Warn(std::cerr, message); }

// An explicit name wins outright: if it is unknown the result is empty, without falling back on
// the path's extension. The error is written only on failure.
std::optional<ImageFormat> ChooseFormat(const std::string& explicitName, const std::string& path, std::string& error) {
    if (!explicitName.empty()) {
        auto format = FormatFromName(explicitName);
        if (!format)
            error = "unknown format '" + explicitName + "' (use bmp, png, pcx, gif, ico, cur, tga, wbmp, wmf or flc)";
        return format;
    }
    auto format = FormatFromPath(path);
    if (!format) error = "cannot tell the format of " + path + " from its name; name it with a format option";
    return format;
}

bool ParseSize(const std::string& text, int largest, int& width, int& height, std::string& error) {
    // Four digits at most keep std::stoi far from overflow, and no sign can match. A static
    // pattern is compiled once.
    static const std::regex pattern("([0-9]{1,4})[xX]([0-9]{1,4})");
    std::smatch m;
    if (std::regex_match(text, m, pattern)) {
        // Both are assigned before the range check, so after a false return they may hold rejected
        // values: "300x100" with largest 240 leaves width at 300.
        width = std::stoi(m[1]);
        height = std::stoi(m[2]);
        if (width <= largest && height <= largest) return true;
    }
    error = "--size takes WIDTHxHEIGHT, each a whole number from 0 to " + std::to_string(largest) + ", not '" + text +
            "'";
    return false;
}

bool ParseRgb(const std::string& text, Colour& colour) {
    static const std::regex pattern("([0-9]{1,3}),([0-9]{1,3}),([0-9]{1,3})");
    std::smatch m;
    if (!std::regex_match(text, m, pattern)) return false;
    const int red = std::stoi(m[1]), green = std::stoi(m[2]), blue = std::stoi(m[3]);
    // Three digits let 256 to 999 through the pattern, so the upper limit is checked here. colour
    // is untouched on failure.
    if (red > 255 || green > 255 || blue > 255) return false;
    colour = MakeColour(static_cast<std::uint8_t>(red), static_cast<std::uint8_t>(green),
                        static_cast<std::uint8_t>(blue));
    return true;
}

Result<CDibImage> LoadPicture(const std::string& path, std::optional<ImageFormat> format, std::int32_t frameIndex,
                              std::int32_t alphaThreshold) {
    auto picture = ReadPictureFile(path, format, frameIndex, alphaThreshold);
    if (!picture) return Failure{"cannot read " + DisplayPath(path) + ": " + picture.error()};
    return picture;
}

Result<CDibImage> DescribePicture(const std::string& path, std::optional<ImageFormat> format) {
    auto picture = ReadPictureHeaders(path, format);
    if (!picture) return Failure{"cannot read " + path + ": " + picture.error()};
    return picture;
}

// Appends to list without clearing it, and keeps duplicates. Names read before an unknown one stay
// in the list when this returns false.
bool ParseOrientationList(const std::string& text, std::vector<Orientation>& list, std::string& error) {
    std::stringstream names(text);
    std::string name;
    while (std::getline(names, name, ',')) {
        const auto first = name.find_first_not_of(" \t");
        // Blank pieces are skipped, so "SW,,S" gives two orientations and an empty text gives
        // none, with success.
        if (first == std::string::npos) continue;
        // For " SE " first is 1 and the last non-blank is 2, so the length is 2 - 1 + 1 = 2.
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
    // The picture's own reason may be empty, and the message must still say something after the
    // colon.
    error = "cannot write " + DisplayPath(path) + ": " +
            (image.LastError().empty() ? std::string("unknown error") : image.LastError());
    return false;
}

}  // namespace korvane::cli
