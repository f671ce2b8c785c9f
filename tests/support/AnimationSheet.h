#pragma once
// A storyboard whose cells the animation tests know: two rows of three 20 x 15 cells with black
// separators. Row 0 is a sprite of a few colours with a magenta corner in every cell; row 1 is
// the same but for its middle cell, which holds 300 colours.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "image/DibImage.h"
#include "storyboard/StoryboardGeometry.h"

namespace korvane::test {

constexpr std::uint32_t kSheetCellWidth = 20, kSheetCellHeight = 15, kSheetFrames = 3, kSheetRows = 2;

inline StoryboardGeometry AnimationSheetGrid() {
    return StoryboardGeometry{kSheetCellWidth, kSheetCellHeight, kSheetFrames, kSheetRows};
}

// The colour of cell pixel (x, y), y from the top of the cell.
inline Colour AnimationSheetColour(std::uint32_t row, std::uint32_t frame, std::uint32_t x, std::uint32_t y) {
    if (x < 3 && y < 2) return kMagenta;
    if (row == 1 && frame == 1) {
        const std::uint32_t i = y * kSheetCellWidth + x;
        return MakeColour(static_cast<std::uint8_t>(i * 5), static_cast<std::uint8_t>(i / 2),
                          static_cast<std::uint8_t>(i % 7 * 30));
    }
    // Stripes of four colours that move with the frame, on a colour of the row.
    const std::uint8_t shade = static_cast<std::uint8_t>(60 * ((x + frame) % 4));
    return MakeColour(shade, static_cast<std::uint8_t>(100 + 50 * row), static_cast<std::uint8_t>(y < 8 ? 40 : 90));
}

inline void MakeAnimationSheet(CDibImage& sheet) {
    const StoryboardGeometry grid = AnimationSheetGrid();
    ASSERT_NE(sheet.Allocate(static_cast<std::int32_t>(grid.pictureWidth()),
                             static_cast<std::int32_t>(grid.pictureHeight()), 24, FORMAT_BMP),
              nullptr);
    std::fill(sheet.Bits(), sheet.Bits() + sheet.RowBytes() * static_cast<std::size_t>(sheet.Height()), 0);
    for (std::uint32_t row = 0; row < kSheetRows; ++row) {
        for (std::uint32_t frame = 0; frame < kSheetFrames; ++frame) {
            for (std::uint32_t y = 0; y < kSheetCellHeight; ++y) {
                for (std::uint32_t x = 0; x < kSheetCellWidth; ++x) {
                    const std::int64_t fromTop = grid.cellTop(row) + y;
                    sheet.SetPixelColour(grid.cellLeft(frame) + x, sheet.Height() - 1 - fromTop,
                                         AnimationSheetColour(row, frame, x, y));
                }
            }
        }
    }
}

// The loop count of the NETSCAPE2.0 block, or -1 when the file has none.
inline int GifLoopCount(const std::vector<std::uint8_t>& file) {
    const std::string name = "NETSCAPE2.0";
    const auto at = std::search(file.begin(), file.end(), name.begin(), name.end());
    if (at == file.end() || file.end() - at < 15) return -1;
    const auto data = at + static_cast<std::ptrdiff_t>(name.size());
    return data[0] == 3 && data[1] == 1 ? data[2] | (data[3] << 8) : -1;
}

}  // namespace korvane::test
