#pragma once
// File helpers the converters share: saving that keeps the reason of a failure for the
// report (loading is ReadPictureFile, image/PictureFile.h). Path pieces (folders of chosen
// files, titles, numbered names) are in FileNames.h.
#include <string>

#include "image/DibImage.h"
#include "image/Result.h"
#include "storyboard/FileNames.h"

namespace korvane {

// The existing entry that names `path` without regard to letter case, or `path` itself
// when there is none (so the failure that follows names what was asked for).
std::string existingOrSame(const std::string& path);

// Saves a picture as BMP; a failure says why.
Status savePictureAsBmp(const std::string& path, CDibImage& image);

}  // namespace korvane
