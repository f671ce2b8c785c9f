#include "converters/ConverterFiles.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "storyboard/FileNames.h"

namespace korvane {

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
