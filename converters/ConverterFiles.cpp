#include "converters/ConverterFiles.h"

#include "image/PictureFile.h"
#include "storyboard/FileNames.h"

namespace korvane {

std::string existingOrSame(const std::string& path) {
    auto found = FindCaseInsensitive(path);
    return found ? *found : path;
}

bool loadPictureFile(const std::string& path, std::int32_t format, CDibImage& image, std::string& reason) {
    auto picture = ReadPictureFile(path, static_cast<ImageFormat>(format), image.info.frameIndex);
    if (!picture) {
        reason = picture.error();
        return false;
    }
    image.TakeOver(picture.value());
    return true;
}

bool savePictureAsBmp(const std::string& path, CDibImage& image, std::string& reason) {
    if (image.Save(path.c_str(), FORMAT_BMP)) return true;
    reason = image.LastError().empty() ? std::string("the picture could not be written") : image.LastError();
    return false;
}

}  // namespace korvane
