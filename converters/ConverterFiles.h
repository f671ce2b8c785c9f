#pragma once
// File helpers the converters share: folders taken from chosen files, numbered names, and
// loading and saving that keep the reason of a failure for the report.
#include <cstdint>
#include <string>

#include "DibImage.h"

namespace korvane {

// The folder of a chosen file, cut after its last separator so the separator stays;
// empty when the path has none.
std::string folderOfChosenFile(const std::string& path);

// The path with its last separator and everything before it removed.
std::string fileNameOf(const std::string& path);

// The file name without its extension (the last dot and what follows it).
std::string titleOf(const std::string& path);

// `folder` ready to be prefixed to names: a separator is added unless it is empty or ends in one.
std::string withTrailingSeparator(std::string folder);

// `number` in decimal, zero-padded to at least `digits` digits ("%04d", "%05d").
std::string paddedNumber(std::int64_t number, int digits);

// The existing entry that names `path` without regard to letter case, or `path` itself
// when there is none (so the failure that follows names what was asked for).
std::string existingOrSame(const std::string& path);

// Loads a picture in `format`; on failure `reason` says why ("No such file or directory",
// the codec's message, ...).
bool loadPictureFile(const std::string& path, std::int32_t format, CDibImage& image, std::string& reason);

// Saves a picture as BMP; on failure `reason` says why.
bool savePictureAsBmp(const std::string& path, CDibImage& image, std::string& reason);

}  // namespace korvane
