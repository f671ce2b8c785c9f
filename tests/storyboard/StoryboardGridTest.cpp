// Reading the grid of storyboards the builder wrote, and refusing pictures that are none.
#include <gtest/gtest.h>

#include "image/DibImage.h"
#include "storyboard/SingleUnitBuilder.h"
#include "storyboard/StoryboardGrid.h"
#include "tests/support/FrameFolder.h"

using namespace korvane;
using korvane::test::FrameFolder;
using korvane::test::GradientFrame;
using korvane::test::SaveFrame;

namespace {

// Pads to four digits, so 5 becomes 0005.bmp. The longest 32-bit number has ten digits, which with
// the extension and the closing zero makes 15 characters and fits the buffer.
std::string paddedName(std::uint32_t i) {
    char name[16];
    std::snprintf(name, sizeof name, "%04u.bmp", i);
    return name;
}

// List rows without repeats, because they go into a set and the test expects as many rows in the
// picture as there are entries here. There must be at least one frame, since the test cuts the
// cell at frames - 1.
struct BuiltUnit {
    std::int32_t width, height;
    std::uint32_t frames;
    std::vector<Orientation> rows;
};

// Builds the unit's storyboard with the builder's defaults: cells of the frame size.
void buildStoryboard(const FrameFolder& unit, const BuiltUnit& u, CDibImage& storyboard) {
    SingleUnitBuildRequest request;
    request.background.baseFolder = unit.base("Unit");
    request.background.prefix = "Unit";
    for (const Orientation o : u.rows) {
        request.orientations.insert(o);
        for (std::uint32_t i = 0; i < u.frames; ++i) {
            // The seed tells orientations apart by steps of 16 and frames by their number modulo
            // 16, so frame 16 looks like frame 0 again. The largest value is 1 + 7 * 16 + 15 =
            // 128, which fits a byte, and the smallest is 1.
            const auto seed = static_cast<std::uint8_t>(1 + indexOf(o) * 16 + i % 16);
            ASSERT_TRUE(SaveFrame(unit.root() / "Unit" / orientationName(o) / ("Unit" + paddedName(i)),
                                  GradientFrame(u.width, u.height, seed)));
        }
    }
    request.frameCount = u.frames;
    request.canvas = FrameSize{static_cast<std::uint32_t>(u.width), static_cast<std::uint32_t>(u.height)};
    // Final size and canvas are both the frame size, so the cells read back can be compared with
    // the frame sizes directly.
    request.finalSize = CellSize{u.width, u.height};
    request.outputPath = (unit.root() / "Unit.bmp").string();
    // The picture is taken from the written file and not from memory, so the build has to succeed
    // before the load.
    ASSERT_TRUE(buildSingleUnitStoryboard(request).written);
    ASSERT_TRUE(storyboard.Load(request.outputPath.c_str(), FORMAT_BMP));
}

class GridOfBuiltStoryboard : public ::testing::TestWithParam<BuiltUnit> {};

}  // namespace

TEST_P(GridOfBuiltStoryboard, IsReadFromItsBlackLines) {
    const BuiltUnit u = GetParam();
    FrameFolder unit("grid");
    CDibImage storyboard;
    // A failed assertion inside the helper leaves just the helper. This wrapper carries the
    // failure over and stops the test before it reads a missing storyboard.
    ASSERT_NO_FATAL_FAILURE(buildStoryboard(unit, u, storyboard));
    std::string error;
    // An empty hint makes the reader find the grid from the separator lines alone.
    const auto reading = readStoryboardGrid(storyboard, {}, error);
    ASSERT_TRUE(reading) << error;
    EXPECT_TRUE(reading->linesSeen);
    EXPECT_EQ(reading->separator, MakeColour(0, 0, 0));
    EXPECT_EQ(reading->geometry.cellWidth, static_cast<std::uint32_t>(u.width));
    EXPECT_EQ(reading->geometry.cellHeight, static_cast<std::uint32_t>(u.height));
    EXPECT_EQ(reading->geometry.columns, u.frames);
    EXPECT_EQ(reading->geometry.rows, u.rows.size());

    // Every cell comes back as the builder drew it.
    CDibImage cell;
    // Cuts the last frame of the top row, where an error in the cell width or the number of
    // columns would have added up most.
    ASSERT_TRUE(cutCell(storyboard, reading->geometry, u.frames - 1, 0, cell));
    ASSERT_EQ(cell.Width(), u.width);
    // Pixel rows count from the bottom, so this is the top left pixel of the cell. In the
    // storyboard the top row of pixels is a separator at Height() - 1, which puts the cell's top
    // row at Height() - 2.
    EXPECT_EQ(cell.PixelColour(0, u.height - 1) & 0xFFFFFF,
              storyboard.PixelColour(static_cast<std::int64_t>(reading->geometry.cellLeft(u.frames - 1)),
                                     storyboard.Height() - 2) &
                  0xFFFFFF);
}

// The units cover both ends of the cell sides drawn, 1 and 240, along with a single column, a
// single row and many columns. With 1 x 1 cells the picture is just 7 x 17 and consists mostly of
// separators.
INSTANTIATE_TEST_SUITE_P(Builder, GridOfBuiltStoryboard,
                         ::testing::Values(BuiltUnit{1, 1, 3, {kStoryboardOrder.begin(), kStoryboardOrder.end()}},
                                           BuiltUnit{240, 240, 1, {Orientation::SW, Orientation::E}},
                                           BuiltUnit{5, 4, 64, {Orientation::S, Orientation::N, Orientation::W}},
                                           BuiltUnit{61, 45, 2, {Orientation::SW}},
                                           BuiltUnit{3, 7, 5, {kStoryboardOrder.begin(), kStoryboardOrder.end()}}));

TEST(StoryboardGrid, AGivenGridMustFillThePictureExactly) {
    CDibImage picture;
    // The picture is 45 x 49 and of one colour, so it has no lines and a grid can come from the
    // hint alone. Without the closing line, 44 columns and 48 rows of pixels remain to be divided.
    picture.Allocate(4 * 11 + 1, 8 * 6 + 1, 24, FORMAT_BMP);
    for (std::int64_t y = 0; y < picture.Height(); ++y) {
        for (std::int64_t x = 0; x < picture.Width(); ++x) picture.SetPixelColour(x, y, MakeColour(30, 40, 50));
    }
    // Hints give cell width, cell height, columns and rows in that order, with unset parts worked
    // out from the rest. Two columns make 44 / 2 - 1 = 21 pixels a cell, while seven do not divide
    // 44. Zero rows are refused, and so is a grid of 48 / 3 = 16 rows.
    struct Case {
        GridHint hint;
        std::optional<StoryboardGeometry> expected;
    };
    const Case cases[] = {
        {{10, 5, {}, {}}, StoryboardGeometry{10, 5, 4, 8}},
        {{{}, {}, 4, 8}, StoryboardGeometry{10, 5, 4, 8}},
        {{{}, {}, 2, 8}, StoryboardGeometry{21, 5, 2, 8}},
        {{9, 5, {}, {}}, std::nullopt},  // 45 is no multiple of 10
        {{10, 5, 3, {}}, std::nullopt},  // the cell width makes 4 columns, not 3
        {{{}, {}, 7, 8}, std::nullopt},
        {{{}, {}, 4, 0}, std::nullopt},
        {{10, 2, {}, {}}, std::nullopt},  // 16 rows
        {{}, std::nullopt},               // no lines to read
    };
    for (const Case& c : cases) {
        std::string error;
        const auto reading = readStoryboardGrid(picture, c.hint, error);
        // The test must stop on a mismatch here, because the branch below reads the expected
        // geometry whenever a reading was made.
        ASSERT_EQ(reading.has_value(), c.expected.has_value()) << error;
        if (reading) {
            EXPECT_EQ(reading->geometry.cellWidth, c.expected->cellWidth);
            EXPECT_EQ(reading->geometry.cellHeight, c.expected->cellHeight);
            EXPECT_EQ(reading->geometry.columns, c.expected->columns);
            EXPECT_EQ(reading->geometry.rows, c.expected->rows);
            // The grid was worked out from the hint, and the reading must say that no lines
            // confirmed it.
            EXPECT_FALSE(reading->linesSeen);
        } else {
            EXPECT_FALSE(error.empty());
        }
    }
}

TEST(StoryboardGrid, PicturesThatAreNoStoryboardAreRefused) {
    // The colour is a plain function pointer, which the lambdas convert to because they capture
    // nothing.
    struct Case {
        const char* what;
        std::int32_t width, height;
        Colour (*colour)(std::int64_t x, std::int64_t y);
    };
    // The pictures fail for different reasons. The photograph has a blue of 99 throughout and so
    // no black line; in the black picture lines and cells cannot be told apart. The third has
    // lines at columns 0, 3 and 6 but ends at column 7, so its last cell is not closed.
    const Case cases[] = {
        {"a photograph", 31, 17,
         [](std::int64_t x, std::int64_t y) {
             return MakeColour(static_cast<std::uint8_t>(x * 8), static_cast<std::uint8_t>(y * 15), 99);
         }},
        {"all black", 21, 19, [](std::int64_t, std::int64_t) { return MakeColour(0, 0, 0); }},
        {"black lines that miss the right edge", 8, 9,
         [](std::int64_t x, std::int64_t y) { return x % 3 == 0 || y % 4 == 0 ? 0u : MakeColour(9, 9, 9); }},
        {"one pixel", 1, 1, [](std::int64_t, std::int64_t) { return MakeColour(0, 0, 0); }},
    };
    for (const Case& c : cases) {
        CDibImage picture;
        picture.Allocate(c.width, c.height, 24, FORMAT_BMP);
        for (std::int64_t y = 0; y < c.height; ++y) {
            for (std::int64_t x = 0; x < c.width; ++x) picture.SetPixelColour(x, y, c.colour(x, y));
        }
        std::string error;
        EXPECT_FALSE(readStoryboardGrid(picture, {}, error)) << c.what;
        EXPECT_NE(error.find("no grid"), std::string::npos) << c.what << ": " << error;
    }
    // An image that was never allocated must be refused as well; the wording of its error is left
    // open.
    CDibImage empty;
    std::string error;
    EXPECT_FALSE(readStoryboardGrid(empty, {}, error));
}

TEST(StoryboardGrid, RowsAreNamedByTheCallerUnlessThereAreEight) {
    std::string error;
    // Eight rows can be just the full storyboard order, so no names are needed.
    EXPECT_EQ(rowOrientations(8, {}, error),
              (std::vector<Orientation>(kStoryboardOrder.begin(), kStoryboardOrder.end())));
    // The caller's order is kept as given, although the storyboard order would put SW before E.
    EXPECT_EQ(rowOrientations(2, {Orientation::E, Orientation::SW}, error),
              (std::vector<Orientation>{Orientation::E, Orientation::SW}));
    EXPECT_FALSE(rowOrientations(3, {}, error));
    EXPECT_NE(error.find("3 rows"), std::string::npos) << error;
    // One name for two rows is refused rather than filled up by a guess, and naming one
    // orientation for both rows is refused too.
    EXPECT_FALSE(rowOrientations(2, {Orientation::E}, error));
    EXPECT_FALSE(rowOrientations(2, {Orientation::E, Orientation::E}, error));
    EXPECT_NE(error.find("twice"), std::string::npos) << error;
}
