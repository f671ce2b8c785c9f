#include "ConverterFiles.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "FileNames.h"

namespace korvane {

namespace {

bool isSeparator(char c) { return c == kPathSeparator || c == '/'; }

std::size_t lastSeparator(const std::string& path) {
    for (std::size_t i = path.size(); i > 0; --i) {
        if (isSeparator(path[i - 1])) return i - 1;
    }
    return std::string::npos;
}

}  // namespace

std::string folderOfChosenFile(const std::string& path) {
    const std::size_t cut = lastSeparator(path);
    return cut == std::string::npos ? std::string() : path.substr(0, cut + 1);
}

std::string fileNameOf(const std::string& path) {
    const std::size_t cut = lastSeparator(path);
    return cut == std::string::npos ? path : path.substr(cut + 1);
}

std::string titleOf(const std::string& path) {
    std::string name = fileNameOf(path);
    const std::size_t dot = name.rfind('.');
    if (dot != std::string::npos) name.erase(dot);
    return name;
}

std::string withTrailingSeparator(std::string folder) {
    if (!folder.empty() && !isSeparator(folder.back())) folder.push_back(kPathSeparator);
    return folder;
}

std::string paddedNumber(std::int64_t number, int digits) {
    char text[32];
    std::snprintf(text, sizeof text, "%0*lld", digits, static_cast<long long>(number));
    return text;
}

std::string existingOrSame(const std::string& path) {
    auto found = FindCaseInsensitive(path);
    return found ? *found : path;
}

bool loadPictureFile(const std::string& path, std::int32_t format, CDibImage& image, std::string& reason) {
    std::error_code ec;
    if (std::filesystem::is_directory(path, ec)) {
        reason = std::strerror(EISDIR);
        return false;
    }
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr) {
        reason = std::strerror(errno);
        return false;
    }
    const bool ok = image.Load(file, format);
    std::fclose(file);
    if (!ok) reason = image.LastError().empty() ? std::string("not a readable picture") : image.LastError();
    return ok;
}

bool savePictureAsBmp(const std::string& path, CDibImage& image, std::string& reason) {
    if (image.Save(path.c_str(), FORMAT_BMP)) return true;
    reason = image.LastError().empty() ? std::string("the picture could not be written") : image.LastError();
    return false;
}

}  // namespace korvane
