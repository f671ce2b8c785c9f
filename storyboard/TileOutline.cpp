/*
 * Draws a tile diamond and its cross lines in one pass of 32 steps, each setting four pixels in
 * three rows.
 */
#include "storyboard/TileOutline.h"

#include <cstdint>

#include "image/DibImage.h"

namespace korvane {

void drawTileOutline(CDibImage& frame) {
    const std::int64_t cx = frame.Width() / 2;
    const std::int64_t cy = frame.Height() / 2;
    // Two columns per row give the slope: the lower left edge runs from cx - 64 on row cy to cx -
    // 2 on row cy + 31.
    for (std::int64_t k = 0; k < 32; ++k) {
        const std::int64_t rows[3] = {cy + k, cy - 16 + k, cy - 32 + k};
        const std::int64_t columns[3][4] = {
            {cx - 64 + 2 * k, cx - 63 + 2 * k, cx + 63 - 2 * k, cx + 64 - 2 * k},
            {cx - 32 + 2 * k, cx - 31 + 2 * k, cx + 31 - 2 * k, cx + 32 - 2 * k},
            {cx - 1 - 2 * k, cx - 2 * k, cx + 2 * k, cx + 1 + 2 * k},
        };
        for (int group = 0; group < 3; ++group) {
            for (std::int64_t x : columns[group]) frame.SetPixelColour(x, rows[group], kTileOutline);
        }
    }
}

}  // namespace korvane
