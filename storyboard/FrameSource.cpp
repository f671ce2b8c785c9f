#include "FrameSource.h"

#include <cstdio>
#include <string_view>

#include "DibImage.h"
#include "FileNames.h"

namespace korvane {

namespace {

bool IsSeparator(char c) {
#ifdef _WIN32
    return c == '\\' || c == '/';
#else
    return c == kPathSeparator;
#endif
}

// Position of the last separator, or npos.
std::size_t LastSeparator(std::string_view path) {
    for (std::size_t i = path.size(); i > 0; --i) {
        if (IsSeparator(path[i - 1])) return i - 1;
    }
    return std::string_view::npos;
}

}  // namespace

FrameSource frameSourceFromChosenFile(const std::string& path) {
    FrameSource source;
    const std::size_t fileStart = LastSeparator(path);
    std::string_view name(path);
    if (fileStart != std::string_view::npos) name.remove_prefix(fileStart + 1);
    const std::size_t dot = name.rfind('.');
    const std::string_view title = dot == std::string_view::npos ? name : name.substr(0, dot);
    for (char c : title) {
        if (c < '0' || c > '9') source.prefix.push_back(c);
    }
    // No separator at all means no folder, and so no base folder either.
    const std::string_view folder =
        fileStart == std::string_view::npos ? std::string_view() : std::string_view(path).substr(0, fileStart);
    const std::size_t parentEnd = LastSeparator(folder);
    if (parentEnd != std::string_view::npos) source.baseFolder = std::string(folder.substr(0, parentEnd + 1));
    return source;
}

std::string frameFilePath(const FrameSource& source, Orientation o, std::uint32_t index) {
    char number[16];
    std::snprintf(number, sizeof number, "%04lu",
                  static_cast<unsigned long>(std::uint64_t{index} + source.firstNumber));
    std::string path = source.baseFolder;
    path += orientationName(o);
    path += kPathSeparator;
    path += source.prefix;
    path += number;
    path += ".bmp";
    return path;
}

bool loadFrame(const FrameSource& source, Orientation o, std::uint32_t index, CDibImage& frame) {
    frame.Release();
    frame.head.biWidth = frame.head.biHeight = 0;
    const auto path = FindCaseInsensitive(frameFilePath(source, o, index));
    if (!path) return false;
    CDibImage loaded(path->c_str(), FORMAT_BMP);
    if (loaded.IsEmpty()) return false;
    frame.TakeOver(loaded);
    return true;
}

}  // namespace korvane
