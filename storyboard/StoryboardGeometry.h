#pragma once
// The grid of a storyboard: equal cells separated, and surrounded, by black lines one pixel
// wide. Sizes are 64-bit so that no product of the four numbers can wrap.
#include <cstdint>
#include <string>

namespace korvane {

class CDibImage;

struct StoryboardGeometry {
    std::uint32_t cellWidth = 0;   // W
    std::uint32_t cellHeight = 0;  // H
    std::uint32_t columns = 0;     // F, one per frame
    std::uint32_t rows = 0;        // R, one per orientation

    constexpr std::uint64_t pictureWidth() const { return std::uint64_t{columns} * (std::uint64_t{cellWidth} + 1) + 1; }
    constexpr std::uint64_t pictureHeight() const { return std::uint64_t{rows} * (std::uint64_t{cellHeight} + 1) + 1; }
    // Leftmost pixel column of cell column `column`.
    constexpr std::uint64_t cellLeft(std::uint32_t column) const {
        return std::uint64_t{column} * (std::uint64_t{cellWidth} + 1) + 1;
    }
    // Topmost line of cell row `rowFromTop`, counted from the top of the picture as shown.
    constexpr std::uint64_t cellTop(std::uint32_t rowFromTop) const {
        return std::uint64_t{rowFromTop} * (std::uint64_t{cellHeight} + 1) + 1;
    }
    // Lowest buffer row of cell row `rowFromBottom`, in the bottom-up rows of the image buffer.
    constexpr std::uint64_t cellBottom(std::uint32_t rowFromBottom) const {
        return std::uint64_t{rowFromBottom} * (std::uint64_t{cellHeight} + 1) + 1;
    }
};

// Gives `picture` the storyboard's size, 24 bits per pixel, every pixel black, so that the
// separators and border need no drawing. False, with the reason in `error`, when the
// picture is too large to hold.
bool allocateStoryboard(const StoryboardGeometry& geometry, CDibImage& picture, std::string& error);

}  // namespace korvane
