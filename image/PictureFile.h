#pragma once
// Reading a picture file for someone who must be told why it failed.
#include <cstdint>
#include <optional>
#include <string>

#include "image/DibImage.h"
#include "image/Result.h"

namespace korvane {

// The picture in the file at `path`, read in `format`, or else in the format its extension
// names (BMP when it names none); of a file that holds several, the one numbered
// `frameIndex` from 0; pixels whose alpha is below `alphaThreshold` become magenta. A failure carries the reason alone,
// for the caller to word around the file's name: the system's reason when the file cannot be opened ("No such file or
// directory", "Is a directory"), the codec's message when its contents cannot be read.
Result<CDibImage> ReadPictureFile(const std::string& path, std::optional<ImageFormat> format = std::nullopt,
                                  std::int32_t frameIndex = 0, std::int32_t alphaThreshold = kAlphaThreshold);

// What ReadPictureFile's picture would say of itself (head, resolution, version, frame count,
// warnings) with no picture held where the format allows: a PNG from the chunks before its
// pixels (damage past them goes unseen), a flic from its header with every frame drawn in
// turn on one picture, so its warnings are those of reading the whole animation. Files of
// other formats are read whole. The same failures as ReadPictureFile.
Result<CDibImage> ReadPictureHeaders(const std::string& path, std::optional<ImageFormat> format = std::nullopt);

}  // namespace korvane
