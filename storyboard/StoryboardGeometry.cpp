/*
 * Sizes a picture for a whole storyboard grid and reports failure as a sentence giving the
 * dimensions.
 */
#include "storyboard/StoryboardGeometry.h"

#include <limits>

#include "image/DibImage.h"

namespace korvane {

bool allocateStoryboard(const StoryboardGeometry& geometry, CDibImage& picture, std::string& error) {
    constexpr std::uint64_t kLargest = std::numeric_limits<std::int32_t>::max();
    const std::uint64_t width = geometry.pictureWidth();
    const std::uint64_t height = geometry.pictureHeight();
    // The limit is tested before Allocate is called, so the casts to 32 bits cannot cut a size
    // short. Ten columns of 240 pixels need 10 * 241 + 1 = 2411 pixels across.
    if (width > kLargest || height > kLargest ||
        picture.Allocate(static_cast<std::int32_t>(width), static_cast<std::int32_t>(height), 24, FORMAT_BMP) ==
            nullptr) {
        picture.Release();
        error = "Can't allocate memory for a storyboard of " + std::to_string(width) + " x " + std::to_string(height) +
                " pixels";
        return false;
    }
    // Allocate hands out zeroed storage: every pixel is already black.
    return true;
}

}  // namespace korvane
