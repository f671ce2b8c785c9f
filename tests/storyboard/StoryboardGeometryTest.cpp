/*
 * Checks the arithmetic that places equal cells on a storyboard, the allocation of the black
 * picture they are drawn on, and the order and names of the orientations that label its rows.
 * Cells are parted by lines one pixel wide, with one more line closing the far side. Positions
 * exist in two directions, from the top as a viewer sees the picture and from the bottom as its
 * rows are stored, and the tests tie the two together.
 */
#include <gtest/gtest.h>

#include "image/DibImage.h"
#include "storyboard/Orientation.h"
#include "storyboard/StoryboardGeometry.h"

using namespace korvane;

TEST(StoryboardGeometry, PictureSizes) {
    // A side is the number of cells times the cell side plus one, plus one for the closing line:
    // 10 * 101 + 1 = 1011 and 8 * 81 + 1 = 649. The last case needs 64 bits, as 32-bit arithmetic
    // would wrap.
    struct Case {
        StoryboardGeometry geometry;
        std::uint64_t width, height;
    } cases[] = {
        {{100, 80, 10, 8}, 1011, 649},  // ten frames in all eight orientations
        {{1, 1, 1, 1}, 3, 3},
        {{7, 5, 4, 0}, 33, 1},  // no orientation: one black line
        {{7, 5, 0, 3}, 1, 19},  // no frame
        {{0, 5, 4, 2}, 5, 13},  // zero width: separators only
        {{240, 240, 0xFFFFFFFFu, 0xFFFFFFFFu}, 0xFFFFFFFFull * 241 + 1, 0xFFFFFFFFull * 241 + 1},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.geometry.pictureWidth(), c.width);
        EXPECT_EQ(c.geometry.pictureHeight(), c.height);
    }
}

TEST(StoryboardGeometry, CellOfFrameThreeInTheNortheastRow) {
    const StoryboardGeometry g{100, 80, 10, 8};
    // Three cells with their lines take 303 pixels and the line before this cell takes one more,
    // so it starts at 3 * 101 + 1 = 304 and its 100 columns end at 403.
    EXPECT_EQ(g.cellLeft(3), 304u);
    EXPECT_EQ(g.cellLeft(3) + g.cellWidth - 1, 403u);
    EXPECT_EQ(g.cellTop(4), 325u);
    EXPECT_EQ(g.cellTop(4) + g.cellHeight - 1, 404u);
    // Row 4 from the top is row 3 from the bottom: buffer rows 244 to 323.
    EXPECT_EQ(g.cellBottom(g.rows - 1 - 4), 244u);
    EXPECT_EQ(g.cellBottom(3) + g.cellHeight - 1, 323u);
    // Rows follow the storyboard order and not the values of the orientations, so row 4 is the
    // northeast one.
    EXPECT_EQ(kStoryboardOrder[4], Orientation::NE);
}

TEST(StoryboardGeometry, AllocatedPictureIsBlackAndSized) {
    for (const StoryboardGeometry& g :
         {StoryboardGeometry{3, 2, 2, 2}, StoryboardGeometry{0, 0, 0, 0}, StoryboardGeometry{5, 5, 3, 0}}) {
        CDibImage picture;
        std::string error;
        // The loops below read pixels up to the picture's size, so the test stops here if
        // allocation fails. The all-zero geometry still gives a picture of 1 x 1, the closing
        // lines alone.
        ASSERT_TRUE(allocateStoryboard(g, picture, error)) << error;
        EXPECT_EQ(picture.head.biBitCount, 24);
        ASSERT_EQ(static_cast<std::uint64_t>(picture.Width()), g.pictureWidth());
        ASSERT_EQ(static_cast<std::uint64_t>(picture.Height()), g.pictureHeight());
        for (int y = 0; y < picture.Height(); ++y) {
            for (int x = 0; x < picture.Width(); ++x) EXPECT_EQ(picture.PixelColour(x, y) & 0xFFFFFF, 0u);
        }
    }
}

TEST(StoryboardGeometry, TooLargeAPictureIsRefusedWithAReason) {
    CDibImage picture;
    std::string error;
    // At three bytes a pixel this picture would take about 139 billion bytes. It must be refused
    // without leaving a partial picture, and the message must name the size, 100000 * 241 + 1 by 8
    // * 241 + 1.
    EXPECT_FALSE(allocateStoryboard(StoryboardGeometry{240, 240, 100000, 8}, picture, error));
    EXPECT_TRUE(picture.IsEmpty());
    EXPECT_NE(error.find("24100001 x 1929"), std::string::npos) << error;
    EXPECT_FALSE(allocateStoryboard(StoryboardGeometry{240, 240, 0xFFFFFFFFu, 1}, picture, error));
}

TEST(Orientation, NamesAndStoryboardOrder) {
    std::string order;
    for (Orientation o : kStoryboardOrder) order += std::string(orientationName(o)) + " ";
    EXPECT_EQ(order, "SW S SE E NE N NW W ");
    for (Orientation o : kStoryboardOrder) EXPECT_EQ(orientationFromName(orientationName(o)), o);
    // Names are matched without regard to case, but a name has to match as a whole, so NNW is
    // refused rather than read as N or NW.
    EXPECT_EQ(orientationFromName("nw"), Orientation::NW);
    EXPECT_FALSE(orientationFromName("NNW").has_value());
    EXPECT_FALSE(orientationFromName("").has_value());
    // The values double as direction indices, south first in 45-degree steps.
    EXPECT_EQ(indexOf(Orientation::S), 0u);
    // SW comes first in the storyboard but has the last index, so a row number must not be used as
    // an index or the other way round.
    EXPECT_EQ(indexOf(Orientation::SW), 7u);

    OrientationSet set;
    set.insert(Orientation::E);
    set.insert(Orientation::SW);
    // Inserting E a second time changes nothing, which is why the size below is 2.
    set.insert(Orientation::E);
    EXPECT_EQ(set.size(), 2u);
    EXPECT_TRUE(set.contains(Orientation::SW));
    set.erase(Orientation::SW);
    EXPECT_FALSE(set.contains(Orientation::SW));
    EXPECT_EQ(OrientationSet::all().size(), 8u);
}
