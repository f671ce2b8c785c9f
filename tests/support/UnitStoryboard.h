#pragma once
// Storyboards drawn for the unit tests: black separators, magenta around a sprite whose
// colours tell its row, frame and pixel apart.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>

#include "image/DibImage.h"
#include "storyboard/StoryboardGeometry.h"

namespace korvane::test {

// The colour of cell pixel (x, y) of frame `column` in row `row`, y from the top of the cell.
using UnitPainter = std::function<Colour(std::uint32_t row, std::uint32_t column, std::uint32_t x, std::uint32_t y)>;

// A sprite of a few colours per row (at most 8 rows x 6 colours) that moves with the frame, in a
// box that leaves a magenta margin of at least one pixel (more on the right and below).
inline Colour SpriteColour(std::uint32_t row, std::uint32_t column, std::uint32_t x, std::uint32_t y,
                           std::uint32_t cellWidth, std::uint32_t cellHeight) {
    const std::uint32_t left = 1 + (column + row) % 3, top = 2 + row % 2;
    if (x < left || y < top || x + 3 > cellWidth || y + 2 > cellHeight) return kMagenta;
    const auto shade = static_cast<std::uint8_t>(30 * ((x + y + column) % 6));
    return MakeColour(shade, static_cast<std::uint8_t>(20 + 25 * row), static_cast<std::uint8_t>(255 - shade));
}

inline void PaintStoryboard(CDibImage& picture, const StoryboardGeometry& grid, const UnitPainter& paint) {
    ASSERT_NE(picture.Allocate(static_cast<std::int32_t>(grid.pictureWidth()),
                               static_cast<std::int32_t>(grid.pictureHeight()), 24, FORMAT_BMP),
              nullptr);
    for (std::uint32_t row = 0; row < grid.rows; ++row) {
        for (std::uint32_t column = 0; column < grid.columns; ++column) {
            for (std::uint32_t y = 0; y < grid.cellHeight; ++y) {
                for (std::uint32_t x = 0; x < grid.cellWidth; ++x) {
                    const std::int64_t fromTop = static_cast<std::int64_t>(grid.cellTop(row) + y);
                    picture.SetPixelColour(static_cast<std::int64_t>(grid.cellLeft(column) + x),
                                           picture.Height() - 1 - fromTop, paint(row, column, x, y));
                }
            }
        }
    }
}

inline void SpriteStoryboard(CDibImage& picture, const StoryboardGeometry& grid) {
    PaintStoryboard(picture, grid, [&grid](std::uint32_t row, std::uint32_t column, std::uint32_t x, std::uint32_t y) {
        return SpriteColour(row, column, x, y, grid.cellWidth, grid.cellHeight);
    });
}

// Same size and the same colour at every pixel.
inline void ExpectSamePixels(const CDibImage& a, const CDibImage& b) {
    ASSERT_EQ(a.Width(), b.Width());
    ASSERT_EQ(a.Height(), b.Height());
    for (std::int32_t y = 0; y < a.Height(); ++y) {
        for (std::int32_t x = 0; x < a.Width(); ++x) {
            ASSERT_EQ(a.PixelColour(x, y) & 0xFFFFFFu, b.PixelColour(x, y) & 0xFFFFFFu) << "at " << x << ", " << y;
        }
    }
}

}  // namespace korvane::test
