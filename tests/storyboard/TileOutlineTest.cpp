/*
 * Checks the red tile outline, a diamond with a small cross at its centre, by collecting the red
 * pixels of a frame after drawing. One frame is large enough to show the shape whole, the other is
 * narrower than the diamond and shows that it is clipped at the sides.
 */
#include <gtest/gtest.h>

#include <set>
#include <utility>
#include <vector>

#include "image/DibImage.h"
#include "storyboard/TileOutline.h"

using namespace korvane;

namespace {

constexpr Colour kRed = MakeColour(255, 0, 0);

// Collects coordinates in a set, so the size is the number of distinct red pixels and a mirrored
// partner can be looked up directly.
std::set<std::pair<int, int>> outlinePixels(const CDibImage& frame) {
    std::set<std::pair<int, int>> drawn;
    for (int y = 0; y < frame.Height(); ++y) {
        for (int x = 0; x < frame.Width(); ++x) {
            if (SameRgb(frame.PixelColour(x, y), kRed)) drawn.insert({x, y});
        }
    }
    return drawn;
}

}  // namespace

TEST(TileOutline, WholeDiamondHas380PixelsSymmetricAboutItsCentre) {
    CDibImage frame(200, 100, 24, FORMAT_BMP);
    drawTileOutline(frame);
    const auto red = outlinePixels(frame);
    EXPECT_EQ(red.size(), 380u);
    // The centre is half the frame's width and height. The diamond then spans x 36 to 164 and y 18
    // to 81, which fits the frame.
    const int cx = 100, cy = 50;
    for (auto [x, y] : red) {
        // Mirrors left and right about the centre column, so x = 36 needs a partner at 164. Up and
        // down are not mirrored, as the lower limits differ: 32 rows on one side of the centre and
        // 31 on the other.
        EXPECT_TRUE(red.count({2 * cx - x, y})) << x << "," << y;
        EXPECT_GE(x, cx - 64);
        EXPECT_LE(x, cx + 64);
        EXPECT_GE(y, cy - 32);
        EXPECT_LE(y, cy + 31);
    }
    // Corners: left and right on row cy, the two tips at cy - 32 and cy + 31.
    for (std::pair<int, int> corner :
         {std::pair{cx - 64, cy}, std::pair{cx + 64, cy}, std::pair{cx - 1, cy - 32}, std::pair{cx + 1, cy - 32},
          std::pair{cx - 2, cy + 31}, std::pair{cx + 2, cy + 31}}) {
        EXPECT_TRUE(red.count(corner)) << corner.first << "," << corner.second;
    }
}

TEST(TileOutline, DefaultFrameClipsTheSideCorners) {
    CDibImage frame(120, 120, 24, FORMAT_BMP);
    drawTileOutline(frame);
    auto rowOf = [&](int y) {
        std::vector<int> xs;
        for (int x = 0; x < 120; ++x) {
            if (SameRgb(frame.PixelColour(x, y), kRed)) xs.push_back(x);
        }
        return xs;
    };
    // Row 60 crosses the side corners (x = -4 and 124, clipped) and the centre of the cross.
    EXPECT_EQ(rowOf(60), (std::vector<int>{59, 60, 61}));
    // Columns 0 and 120 are a mirrored pair, but 120 lies outside the frame, so 119 on the right
    // answers to 1 on the left. The inner pairs are 55 with 65 and 56 with 64.
    EXPECT_EQ(rowOf(62), (std::vector<int>{0, 1, 55, 56, 64, 65, 119}));
    EXPECT_TRUE(rowOf(27).empty());
    EXPECT_TRUE(rowOf(92).empty());
}
