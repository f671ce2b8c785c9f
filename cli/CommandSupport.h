#pragma once
// What the sub-commands share: reporting, format options and loading with a reason.
#include <cstddef>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "image/DibImage.h"
#include "image/FormatNames.h"
#include "image/Result.h"
#include "storyboard/Orientation.h"

namespace korvane::cli {

constexpr int kExitFailure = 1;
constexpr int kExitUsage = 2;

// Prints "korvane-cli: message" on `err` (stderr by default) and returns kExitFailure.
int Fail(std::ostream& err, const std::string& message);
int Fail(const std::string& message);
// Prints "korvane-cli: message" and a hint to use --help; returns kExitUsage.
int UsageError(std::ostream& err, const std::string& message);
int UsageError(const std::string& message);
void Warn(std::ostream& err, const std::string& message);
void Warn(const std::string& message);

// Resolves an explicit --from/--to value, or else the path's extension.
std::optional<ImageFormat> ChooseFormat(const std::string& explicitName, const std::string& path, std::string& error);

// "WxH" (or "WXH") with each value a whole number from 0 to `largest`; false with `error`
// saying what --size takes.
bool ParseSize(const std::string& text, int largest, int& width, int& height, std::string& error);

// "R,G,B" with each value a whole number from 0 to 255.
bool ParseRgb(const std::string& text, Colour& colour);

// "SW,S,..." (any case, spaces allowed) to orientations in the order named; false with `error`
// naming the first unknown one.
bool ParseOrientationList(const std::string& text, std::vector<Orientation>& list, std::string& error);

// Loads a picture in `format`, or by its extension (as ReadPictureFile does); of a file
// holding several, the one numbered `frameIndex`; alpha below `alphaThreshold` becomes magenta.
// A failure is a one-line reason naming the file.
Result<CDibImage> LoadPicture(const std::string& path, std::optional<ImageFormat> format = std::nullopt,
                              std::int32_t frameIndex = 0, std::int32_t alphaThreshold = kAlphaThreshold);

// What LoadPicture's picture would say of itself, from the file's headers where its format
// allows (ReadPictureHeaders); the same one-line failure.
Result<CDibImage> DescribePicture(const std::string& path, std::optional<ImageFormat> format);

// Saves a picture safely; on failure `error` is a one-line reason naming the file.
bool SavePicture(const std::string& path, ImageFormat format, CDibImage& image, std::string& error);

}  // namespace korvane::cli
