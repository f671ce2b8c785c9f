// A storyboard's cells as the frames of a unit file, and back.
#include <gtest/gtest.h>

#include "tests/support/UnitStoryboard.h"
#include "unit/StoryboardToUnit.h"
#include "unit/UnitToStoryboard.h"

using namespace korvane;
using korvane::test::ExpectSamePixels;
using korvane::test::PaintStoryboard;
using korvane::test::SpriteStoryboard;

namespace {

UnitDirections Directions(std::uint32_t rows, std::vector<Orientation> named = {}) {
    auto directions = unitDirections(rows, named);
    EXPECT_TRUE(directions.ok()) << directions.error();
    return directions.ok() ? directions.value() : UnitDirections{};
}

UnitExport Export(const CDibImage& storyboard, const StoryboardGeometry& grid, const UnitExportOptions& options = {}) {
    auto exported = storyboardToUnit(storyboard, grid, Directions(grid.rows), options);
    EXPECT_TRUE(exported.ok()) << exported.error();
    return exported.ok() ? std::move(exported.value()) : UnitExport{};
}

std::uint8_t FramePixel(const FlcAnimation& animation, std::size_t frame, std::int32_t x, std::int32_t y) {
    return animation.frames.at(frame).at(static_cast<std::size_t>(y * animation.width + x));
}

struct RoundTrip {
    std::uint32_t cellWidth, cellHeight, frames, rows;
};

class UnitRoundTrip : public ::testing::TestWithParam<RoundTrip> {};

}  // namespace

TEST(UnitDirections, EightRowsOrOneAndNothingElse) {
    for (const std::uint32_t rows : {0u, 2u, 3u, 7u, 9u}) {
        const auto directions = unitDirections(rows, {});
        ASSERT_FALSE(directions.ok()) << rows;
        EXPECT_NE(directions.error().find("has " + std::to_string(rows) + " row"), std::string::npos)
            << directions.error();
        EXPECT_NE(directions.error().find("eight directions"), std::string::npos) << directions.error();
    }
    EXPECT_EQ(Directions(8).rows, (std::vector<std::uint32_t>{0, 1, 2, 3, 4, 5, 6, 7}));
    EXPECT_EQ(Directions(8).mask, 0xFF);
    EXPECT_EQ(Directions(1).rows, std::vector<std::uint32_t>{0});
    // The game's one-direction files all carry 0x0001, whichever way their one direction faces.
    EXPECT_EQ(Directions(1).mask, 0x0001);
    EXPECT_EQ(Directions(1, {Orientation::E}).mask, 0x0001);
    // Rows named in another order are taken in the order a unit file holds them.
    const UnitDirections reordered = Directions(8, {Orientation::S, Orientation::SE, Orientation::E, Orientation::NE,
                                                    Orientation::N, Orientation::NW, Orientation::W, Orientation::SW});
    EXPECT_EQ(reordered.rows, (std::vector<std::uint32_t>{7, 0, 1, 2, 3, 4, 5, 6}));
    EXPECT_FALSE(unitDirections(8, {Orientation::S}).ok());
}

TEST(StoryboardToUnit, CellsAreCentredOnTheCanvasAndCroppedToOneBoxOverEveryDirection) {
    const StoryboardGeometry grid{37, 23, 3, 8};
    CDibImage storyboard;
    SpriteStoryboard(storyboard, grid);
    UnitExportOptions options;
    options.speedMs = 90;
    const UnitExport exported = Export(storyboard, grid, options);
    const FlcAnimation& animation = exported.animation;
    ASSERT_TRUE(animation.unit.has_value());
    // The sprite spans x 1 .. 34 and y 2 .. 21 of its cells, over all rows and frames together.
    EXPECT_EQ(animation.width, 34);
    EXPECT_EQ(animation.height, 20);
    const FlcUnitRecord expected{8, 3, (240 - 37) / 2 + 1, (240 - 23) / 2 + 2, 240, 240, 270, 0xFF};
    EXPECT_EQ(*animation.unit, expected);
    EXPECT_EQ(animation.speedMs, 90u);
    ASSERT_EQ(animation.frames.size(), 24u);
    EXPECT_FALSE(exported.ownPalette);
    EXPECT_EQ(exported.reduction.reduced, 0u);
    // Frame 1 of row 2 starts at x = 1 + (1 + 2) % 3 = 1, the box's own left: its first visible
    // pixel is the box's first column; row 2 (even) starts at the box's top line.
    const std::size_t frame = 2 * 3 + 1;
    const RgbQuad& c = animation.palette[FramePixel(animation, frame, 0, 0)];
    EXPECT_EQ(MakeColour(c.red, c.green, c.blue), test::SpriteColour(2, 1, 1, 2, 37, 23));
    // Frame 0 of row 1 starts at x = 2: its first column is see-through.
    EXPECT_EQ(FramePixel(animation, 3, 0, 5), kSeeThroughIndex);
    for (const auto& f : animation.frames) EXPECT_EQ(f.size(), 34u * 20u);
}

TEST(StoryboardToUnit, RefusesWhatAUnitFileCannotHold) {
    CDibImage storyboard;
    const StoryboardGeometry wide{241, 10, 1, 1};
    SpriteStoryboard(storyboard, wide);
    auto refused = storyboardToUnit(storyboard, wide, Directions(1), {});
    ASSERT_FALSE(refused.ok());
    EXPECT_NE(refused.error().find("241 x 10"), std::string::npos) << refused.error();
    EXPECT_NE(refused.error().find("240 x 240"), std::string::npos) << refused.error();

    const StoryboardGeometry grid{4, 4, 2, 1};
    SpriteStoryboard(storyboard, grid);
    UnitExportOptions options;
    options.speedMs = 0;
    EXPECT_FALSE(storyboardToUnit(storyboard, grid, Directions(1), options).ok());
}

TEST(StoryboardToUnit, AnEightBitStoryboardKeepsItsIndicesAndPalette) {
    // As unflc writes it: shadows at 245, a civilization colour at 10, see-through at 255 (here
    // black, as in many of the game's files), and magenta at 252, a shadow entry the game's
    // files paint thousands of pixels in: only index 255 is see-through, whatever the colours.
    const StoryboardGeometry grid{6, 5, 2, 1};
    CDibImage storyboard;
    ASSERT_NE(storyboard.Allocate(static_cast<std::int32_t>(grid.pictureWidth()),
                                  static_cast<std::int32_t>(grid.pictureHeight()), 8, FORMAT_BMP),
              nullptr);
    for (std::uint32_t i = 0; i < 256; ++i) {
        storyboard.SetPaletteColour(i, static_cast<std::uint8_t>(i), 7, 7);
    }
    storyboard.SetPaletteColour(0, 0, 0, 0);
    storyboard.SetPaletteColour(252, 255, 0, 255);
    storyboard.SetPaletteColour(255, 0, 0, 0);
    const std::int32_t top = storyboard.Height() - 1 - 1;  // first line of the cells
    for (std::int32_t y = 0; y < storyboard.Height(); ++y) {
        for (std::int32_t x = 0; x < storyboard.Width(); ++x) {
            const bool separator = x % 7 == 0 || y % 6 == 0;
            storyboard.SetPixelIndex(x, y, separator ? 0 : 255);
        }
    }
    storyboard.SetPixelIndex(2, top - 1, 245);
    storyboard.SetPixelIndex(3, top - 2, 10);
    storyboard.SetPixelIndex(4, top - 2, 252);
    storyboard.SetPixelIndex(7 + 4, top - 3, 100);
    const UnitExport exported = Export(storyboard, grid);
    EXPECT_TRUE(exported.ownPalette);
    const FlcAnimation& animation = exported.animation;
    ASSERT_EQ(animation.width, 3);
    ASSERT_EQ(animation.height, 3);
    EXPECT_EQ(animation.unit->left, (240 - 6) / 2 + 1);
    EXPECT_EQ(animation.unit->top, (240 - 5) / 2 + 1);
    EXPECT_EQ(animation.frames[0], (std::vector<std::uint8_t>{245, 255, 255, 255, 10, 252, 255, 255, 255}));
    EXPECT_EQ(animation.frames[1], (std::vector<std::uint8_t>{255, 255, 255, 255, 255, 255, 255, 255, 100}));
    EXPECT_EQ(animation.palette[100].red, 100);
    EXPECT_EQ(animation.palette[245].red, 245);
    EXPECT_EQ(animation.palette[252].blue, 255);
    EXPECT_EQ(animation.palette[255].red, 0) << "entry 255 keeps its colour";
    EXPECT_EQ(exported.reduction.colours, 4u);
    EXPECT_EQ(animation.unit->directionMask, 0x0001);
}

TEST(StoryboardToUnit, AllSeeThroughGivesOnePixelAndSaysSo) {
    const StoryboardGeometry grid{5, 5, 2, 1};
    CDibImage storyboard;
    PaintStoryboard(storyboard, grid, [](auto, auto, auto, auto) { return kMagenta; });
    const UnitExport exported = Export(storyboard, grid);
    EXPECT_EQ(exported.animation.width, 1);
    EXPECT_EQ(exported.animation.height, 1);
    EXPECT_EQ(exported.animation.frames, (std::vector<std::vector<std::uint8_t>>(2, {kSeeThroughIndex})));
    ASSERT_EQ(exported.warnings.size(), 1u);
}

TEST_P(UnitRoundTrip, TheStoryboardComesBackAtItsCellSize) {
    const RoundTrip& t = GetParam();
    const StoryboardGeometry grid{t.cellWidth, t.cellHeight, t.frames, t.rows};
    CDibImage storyboard;
    SpriteStoryboard(storyboard, grid);
    const UnitExport exported = Export(storyboard, grid);
    ASSERT_EQ(exported.reduction.reduced, 0u);
    for (const std::uint16_t depth : {8, 24}) {
        UnitStoryboardOptions options;
        options.cellWidth = t.cellWidth;
        options.cellHeight = t.cellHeight;
        options.depth = depth;
        auto back = unitToStoryboard(exported.animation, options);
        ASSERT_TRUE(back.ok()) << back.error();
        EXPECT_EQ(back->picture.BitCount(), depth);
        EXPECT_EQ(back->grid.columns, t.frames);
        ExpectSamePixels(back->picture, storyboard);
        EXPECT_TRUE(back->warnings.empty());
    }
}

INSTANTIATE_TEST_SUITE_P(Sizes, UnitRoundTrip,
                         ::testing::Values(RoundTrip{37, 23, 3, 8}, RoundTrip{5, 7, 1, 8}, RoundTrip{240, 240, 2, 1},
                                           RoundTrip{239, 1 + 4, 4, 1}, RoundTrip{6, 9, 5, 1}, RoundTrip{91, 86, 2, 8}),
                         [](const ::testing::TestParamInfo<RoundTrip>& info) {
                             const RoundTrip& t = info.param;
                             return std::to_string(t.cellWidth) + "x" + std::to_string(t.cellHeight) + "_" +
                                    std::to_string(t.frames) + "_frames_" + std::to_string(t.rows) + "_rows";
                         });

// Runs are followed pixel by pixel and then eight pixels at a time: runs of every length
// around those steps, next to colours that differ from theirs in one channel only, and runs
// that end at the cell's edge, come back exactly.
TEST(StoryboardToUnit, RunsOfEveryLengthComeBackExactly) {
    const StoryboardGeometry grid{239, 24, 2, 1};
    CDibImage storyboard;
    PaintStoryboard(storyboard, grid, [](std::uint32_t, std::uint32_t column, std::uint32_t x, std::uint32_t y) {
        // Line y holds runs of 1 + y, 2 + y, ... pixels; frame 1 starts its runs one pixel later.
        std::uint32_t run = 0, length = 1 + y, at = column;
        while (at + length <= x) at += length++, ++run;
        if (y == 0 && x > 200) return kMagenta;  // a see-through run up to the edge
        const auto shade = static_cast<std::uint8_t>(run / 4 % 3);
        switch (run % 4) {
            case 0: return MakeColour(200, 10, shade);
            case 1: return MakeColour(201, 10, shade);  // red alone differs
            case 2: return MakeColour(201, 11, shade);  // green alone
            default: return kMagenta;
        }
    });
    const UnitExport exported = Export(storyboard, grid);
    ASSERT_EQ(exported.reduction.reduced, 0u);
    UnitStoryboardOptions options;
    options.cellWidth = grid.cellWidth;
    options.cellHeight = grid.cellHeight;
    auto back = unitToStoryboard(exported.animation, options);
    ASSERT_TRUE(back.ok()) << back.error();
    ExpectSamePixels(back->picture, storyboard);
}

TEST(UnitToStoryboard, TheEightBitEditLoopGivesTheSameUnitBack) {
    const StoryboardGeometry grid{33, 28, 3, 8};
    CDibImage storyboard;
    SpriteStoryboard(storyboard, grid);
    UnitExport first = Export(storyboard, grid);
    // Shadows and civilization colours, as a unit taken out of the game has them.
    first.animation.frames[4][7] = 243;
    first.animation.frames[9][8] = 12;
    auto taken = unitToStoryboard(first.animation, {});
    ASSERT_TRUE(taken.ok()) << taken.error();
    EXPECT_EQ(taken->picture.BitCount(), 8);
    EXPECT_EQ(taken->grid.cellWidth, 240u);
    EXPECT_EQ(taken->grid.cellHeight, 240u);
    const UnitExport second = Export(taken->picture, taken->grid);
    EXPECT_TRUE(second.ownPalette);
    EXPECT_EQ(second.animation.frames, first.animation.frames);
    EXPECT_EQ(*second.animation.unit, *first.animation.unit);
    EXPECT_EQ(second.animation.width, first.animation.width);
    for (std::size_t i = 0; i < 256; ++i) {
        EXPECT_EQ(second.animation.palette[i].red, first.animation.palette[i].red) << i;
        EXPECT_EQ(second.animation.palette[i].blue, first.animation.palette[i].blue) << i;
    }
}

TEST(UnitToStoryboard, ACellThatWouldCutTheUnitIsRefusedWithTheSmallestThatHoldsIt) {
    const StoryboardGeometry grid{37, 23, 2, 1};
    CDibImage storyboard;
    SpriteStoryboard(storyboard, grid);
    const UnitExport exported = Export(storyboard, grid);
    UnitStoryboardOptions options;
    options.cellWidth = 30;
    options.cellHeight = 23;
    const auto refused = unitToStoryboard(exported.animation, options);
    ASSERT_FALSE(refused.ok());
    // The sprite's box lies at canvas x 102 .. 135 and y 110 .. 129: a centred cell of 35 starts
    // at 102, one of 20 lines at 110.
    EXPECT_NE(refused.error().find("smallest that holds all of it is 35 x 23"), std::string::npos) << refused.error();
    options.cellWidth = 34;
    options.cellHeight = 19;
    const auto also = unitToStoryboard(exported.animation, options);
    ASSERT_FALSE(also.ok());
    EXPECT_NE(also.error().find("is 35 x 20"), std::string::npos) << also.error();
    options.cellWidth = 35;
    options.cellHeight = 20;
    EXPECT_TRUE(unitToStoryboard(exported.animation, options).ok());
    EXPECT_FALSE(unitToStoryboard(exported.animation, {std::nullopt, std::nullopt, 16}).ok());
}

TEST(UnitToStoryboard, FramesThatDoNotMakeWholeDirectionsAreRefused) {
    FlcAnimation animation;
    animation.width = animation.height = 2;
    animation.frames.assign(5, std::vector<std::uint8_t>(4, 1));
    animation.unit = FlcUnitRecord{2, 3, 0, 0, 240, 240, 0, 0};
    const auto refused = unitToStoryboard(animation, {});
    ASSERT_FALSE(refused.ok());
    EXPECT_NE(refused.error().find("2 directions of 3 frames"), std::string::npos) << refused.error();
    // Without the unit's fields, a flic is one direction on its own canvas.
    animation.unit.reset();
    auto plain = unitToStoryboard(animation, {});
    ASSERT_TRUE(plain.ok()) << plain.error();
    EXPECT_EQ(plain->grid.columns, 5u);
    EXPECT_EQ(plain->grid.rows, 1u);
    EXPECT_EQ(plain->grid.cellWidth, 2u);
}

TEST(UnitToStoryboard, SeparatorsAreBlackWhateverThePaletteHolds) {
    FlcAnimation animation;
    animation.width = animation.height = 2;
    animation.frames.assign(1, std::vector<std::uint8_t>{0, 1, 2, 255});
    for (std::size_t i = 0; i < 256; ++i) animation.palette[i] = RgbQuad{200, 200, 200, 0};
    auto picture = unitToStoryboard(animation, {});
    ASSERT_TRUE(picture.ok()) << picture.error();
    // Entry 3 is the first that no pixel uses: it was made black for the lines.
    EXPECT_EQ(picture->picture.PixelIndex(0, 0), 3);
    EXPECT_EQ(picture->picture.PixelColour(0, 0) & 0xFFFFFFu, 0u);
    EXPECT_EQ(picture->picture.PixelIndex(1, 2), 0);  // top left of the cell
    EXPECT_TRUE(picture->warnings.empty());
}

// Magenta at an entry other than 255 is a colour of the unit: an 8-bit storyboard keeps it, and
// one of colours, where magenta is see-through, says what it would lose.
TEST(UnitToStoryboard, MagentaAtAnotherEntryIsKeptInEightBitsAndNamedInTwentyFour) {
    FlcAnimation animation;
    animation.width = 3;
    animation.height = 1;
    animation.frames.assign(1, std::vector<std::uint8_t>{252, 252, 255});
    for (std::size_t i = 0; i < 256; ++i) animation.palette[i] = RgbQuad{40, 50, 60, 0};
    animation.palette[252] = RgbQuad{255, 0, 255, 0};
    animation.palette[255] = RgbQuad{0, 0, 0, 0};
    const auto indexed = unitToStoryboard(animation, {});
    ASSERT_TRUE(indexed.ok()) << indexed.error();
    EXPECT_TRUE(indexed->warnings.empty());
    EXPECT_EQ(indexed->picture.PixelIndex(1, 1), 252);
    const auto back = storyboardToUnit(indexed->picture, indexed->grid, Directions(1), {});
    ASSERT_TRUE(back.ok()) << back.error();
    EXPECT_EQ(back->animation.frames, (std::vector<std::vector<std::uint8_t>>{{252, 252}})) << "cropped to them";

    const auto colours = unitToStoryboard(animation, {std::nullopt, std::nullopt, 24});
    ASSERT_TRUE(colours.ok()) << colours.error();
    ASSERT_EQ(colours->warnings.size(), 1u);
    EXPECT_NE(colours->warnings.front().find("2 visible pixels are magenta"), std::string::npos)
        << colours->warnings.front();
}
