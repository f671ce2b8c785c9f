/*
 * Looks up paths without regard to letter case, falling back to the path given, and makes sure a
 * failed save carries a reason.
 */
#include "converters/ConverterFiles.h"

#include "storyboard/FileNames.h"

namespace korvane {

std::string existingOrSame(const std::string& path) {
    auto found = FindCaseInsensitive(path);
    return found ? *found : path;
}

Status savePictureAsBmp(const std::string& path, CDibImage& image) {
    if (image.Save(path.c_str(), FORMAT_BMP)) return Success();
    return Failure{image.LastError().empty() ? std::string("the picture could not be written") : image.LastError()};
}

}  // namespace korvane
