/*
 * Checks how one unit's frames become a storyboard: a black grid with a row for each chosen
 * orientation and a column for each frame. The tests draw frames into a folder, scan it for
 * orientations and a frame count, turn the scan into a request, and then draw, build or preview
 * from it. Results are compared at hand-picked pixels or, for whole images, with a second
 * calculation that works backwards from storyboard pixel to frame pixel. Storyboard rows are
 * counted from the bottom, so y = 0 is the lowest grid line and the first orientation has the
 * highest y.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <map>
#include <optional>
#include <random>
#include <sstream>

#include "image/DibImage.h"
#include "storyboard/FileNames.h"
#include "tests/support/FileSizeLimit.h"
#include "storyboard/FolderScan.h"
#include "storyboard/FrameReadAhead.h"
#include "storyboard/SingleUnitBuilder.h"
#include "tests/support/FrameFolder.h"
#include "tests/support/System.h"

using namespace korvane;
using korvane::test::FrameFolder;
using korvane::test::GradientFrame;
using korvane::test::SaveFrame;
using korvane::test::SolidFrame;
using korvane::test::TestFrame;
namespace fs = std::filesystem;

namespace {

constexpr Colour kBlack = 0;

std::string FrameName(const std::string& prefix, std::uint32_t number) {
    char digits[16];
    // Pads to at least four digits, so 7 with prefix "Foot" gives "Foot0007.bmp". A 32-bit number
    // has at most ten digits, which fits the buffer with its terminator.
    std::snprintf(digits, sizeof digits, "%04u", number);
    return prefix + digits + ".bmp";
}

// The frames of one unit as the test drew them, by orientation and index; absent = no file.
using UnitFrames = std::map<std::pair<Orientation, std::uint32_t>, TestFrame>;

// Map keys hold frame indices while files hold numbers, so first is added: index 0 with first = 1
// is saved as 0001. A failed ASSERT_TRUE returns from this helper alone; the calling test carries
// on.
void WriteUnit(const fs::path& base, const std::string& prefix, std::uint32_t first, const UnitFrames& frames) {
    for (const auto& [key, frame] : frames) {
        ASSERT_TRUE(SaveFrame(base / orientationName(key.first) / FrameName(prefix, key.second + first), frame));
    }
}

// The storyboard computed the other way round: for each storyboard pixel, find its cell and
// follow the sampling back to a frame pixel.
class ReferenceStoryboard {
public:
    // The request and the frame maps are kept by reference and must outlive this object. The row
    // list is fixed here, but the sizes and the replacement are read again for each pixel, so
    // build a new reference after changing a request.
    ReferenceStoryboard(const SingleUnitBuildRequest& request, const UnitFrames& background,
                        const UnitFrames* foreground)
        : r_(request), background_(background), foreground_(foreground) {
        // Walking the fixed order and keeping the chosen orientations packs the rows without gaps,
        // whatever order they were inserted in.
        for (Orientation o : kStoryboardOrder) {
            if (request.orientations.contains(o)) rowsFromTop_.push_back(o);
        }
    }

    // Each cell brings one grid line and one more closes the grid: 3 frames of width 6 give 3 * 7
    // + 1 = 22. The count is widened to 64 bits before the multiplication. No frames leaves a
    // single column.
    std::int64_t width() const { return std::int64_t{r_.frameCount} * (r_.finalSize.width + 1) + 1; }
    std::int64_t height() const {
        return static_cast<std::int64_t>(rowsFromTop_.size()) * (r_.finalSize.height + 1) + 1;
    }

    // Splits each coordinate into a cell number and a position inside the cell. With w = 6, X = 9
    // lies in column 9 / 7 = 1 at x = 9 % 7 - 1 = 1.
    Colour pixel(std::int64_t X, std::int64_t Y) const {
        const std::int64_t w = r_.finalSize.width, h = r_.finalSize.height;
        // Grid lines fall on multiples of the cell size plus one. A cell width or height of 0
        // makes every coordinate a multiple of 1, so the whole image is black and prepared() never
        // divides by zero.
        if (X % (w + 1) == 0 || Y % (h + 1) == 0) return kBlack;
        const auto column = static_cast<std::uint32_t>(X / (w + 1));
        const std::int64_t x = X % (w + 1) - 1, y = Y % (h + 1) - 1;
        // Turns the bottom-counted row into an index from the top. With three rows and h = 2, Y =
        // 7 gives 7 / 3 = 2, so index 3 - 1 - 2 = 0, the first orientation.
        const Orientation o = rowsFromTop_[rowsFromTop_.size() - 1 - static_cast<std::size_t>(Y / (h + 1))];
        // The last two columns of a cell repeat the prepared frame's pixel (0, 0) instead of their
        // own. Cells narrower than two pixels have no such columns.
        const bool corner = w >= 2 && x >= w - 2;
        Colour colour = prepared(background_, o, column, corner ? 0 : x, corner ? 0 : y);
        // Whether the foreground covers is decided by its own pixel at (x, y), but the colour
        // written is the corner pixel in the last two columns. A key-coloured corner can therefore
        // be written as plain magenta over the background. Testing the corner for transparency
        // instead would give other results.
        if (foreground_ != nullptr && prepared(*foreground_, o, column, x, y) != kMagenta) {
            colour = prepared(*foreground_, o, column, corner ? 0 : x, corner ? 0 : y);
        }
        return colour;
    }

private:
    // Pixel (x, y) of the prepared frame.
    Colour prepared(const UnitFrames& frames, Orientation o, std::uint32_t index, std::int64_t x,
                    std::int64_t y) const {
        // Works from the cell back to the file: scale to a canvas position, look that position up
        // in the centred frame, then apply the colour replacement.
        const std::int64_t cw = r_.canvas.width, ch = r_.canvas.height;
        std::int64_t cx = x, cy = y;
        if (r_.finalSize.width != cw || r_.finalSize.height != ch) {
            // The factor is rounded to float, then multiplied as double and truncated. Canvas 4
            // with cell 8 gives 0.5, so x = 5 reads canvas pixel 2. Keep this precision: a
            // different rounding could pick the neighbouring pixel where a product lies close to a
            // whole number.
            const float sx = static_cast<float>(static_cast<double>(cw) / r_.finalSize.width);
            const float sy = static_cast<float>(static_cast<double>(ch) / r_.finalSize.height);
            cx = static_cast<std::int64_t>(static_cast<double>(x) * sx);
            cy = static_cast<std::int64_t>(static_cast<double>(y) * sy);
        }
        // This is what an empty canvas gives: with cw = 0, even cx = 0 is outside, so the cell is
        // black and not key colour.
        if (cx >= cw || cy >= ch) return kBlack;  // outside the canvas
        // Key colour is the starting value, so it remains for an absent frame, for the padding
        // around a small frame and for a frame that does not fit.
        Colour c = kMagenta;
        const auto found = frames.find({o, index});
        if (found != frames.end()) {
            const TestFrame& f = found->second;
            // Centres by whole-number division: a frame 2 wide on a canvas 6 wide starts at 2, and
            // on a canvas 5 wide at 1, with the odd pixel of padding on the high side.
            const std::int64_t x0 = (cw - f.width) / 2, y0 = (ch - f.height) / 2;
            // A frame larger than the canvas in either direction is left out whole, not cropped.
            // The test on size also keeps negative offsets from being used.
            if (f.width <= cw && f.height <= ch && cx >= x0 && cx < x0 + f.width && cy >= y0 && cy < y0 + f.height) {
                // Drops the top byte, so colours compare by their red, green and blue parts alone.
                c = f.at(cx - x0, cy - y0) & 0xFFFFFFu;
            }
        }
        // Replacement comes after padding, so replacing magenta also recolours the padding, and
        // pixel() then no longer takes it as see-through.
        return c == r_.replacement.from() ? r_.replacement.to() : c;
    }

    const SingleUnitBuildRequest& r_;
    std::vector<Orientation> rowsFromTop_;
    const UnitFrames& background_;
    // Null means the request has no foreground layer.
    const UnitFrames* foreground_;
};

// Compares every pixel; stops at the first few differences.
void ExpectMatchesReference(const CDibImage& storyboard, const ReferenceStoryboard& reference,
                            const std::string& what) {
    // Sizes must agree first, since the loops below use the image's bounds to index both sides. A
    // mismatch leaves this function but not the test that called it.
    ASSERT_EQ(storyboard.Width(), reference.width()) << what;
    ASSERT_EQ(storyboard.Height(), reference.height()) << what;
    int differences = 0;
    // The count is checked in both loops, so a wholly wrong image reports five pixels and stops
    // instead of flooding the log.
    for (std::int64_t y = 0; y < storyboard.Height() && differences < 5; ++y) {
        for (std::int64_t x = 0; x < storyboard.Width() && differences < 5; ++x) {
            const Colour got = storyboard.PixelColour(x, y) & 0xFFFFFFu, want = reference.pixel(x, y);
            if (got != want) {
                ++differences;
                ADD_FAILURE() << what << ": pixel " << x << "," << y << " is " << std::hex << got << ", expected "
                              << want;
            }
        }
    }
}

// Builds a background-only request from what the scan found. Tests that need a foreground, a
// colour replacement, an output path or fewer rows set them afterwards.
SingleUnitBuildRequest RequestFor(const std::string& base, const std::string& prefix, const FolderScan& scan,
                                  FrameSize canvas, CellSize size) {
    SingleUnitBuildRequest request;
    // The first number is 0 here; a unit whose files start at another number must set firstNumber
    // itself.
    request.background = FrameSource{base, prefix, 0};
    request.orientations = scan.available();
    request.frameCount = scan.frameCount;
    request.canvas = canvas;
    request.finalSize = size;
    return request;
}

Colour At(const CDibImage& image, std::int64_t x, std::int64_t y) { return image.PixelColour(x, y) & 0xFFFFFFu; }

}  // namespace

TEST(SingleUnitBuilder, EachCellIsItsFrameButForTheLastTwoColumns) {
    FrameFolder unit("cells");
    UnitFrames frames;
    for (std::uint32_t i = 0; i < 3; ++i)
        frames[{Orientation::S, i}] = GradientFrame(6, 4, static_cast<std::uint8_t>(i));
    WriteUnit(unit.root(), "Foot", 0, frames);
    const FolderScan scan = scanFrameFolders(FrameSource{unit.base(""), "Foot", 0});
    SingleUnitBuildRequest request = RequestFor(unit.base(""), "Foot", scan, FrameSize{6, 4}, CellSize{6, 4});
    std::vector<std::pair<int, int>> handed;
    // The callback runs during the draw and should come once per frame, three times here.
    request.onFramePrepared = [&](const CDibImage& prepared) {
        handed.emplace_back(prepared.Width(), prepared.Height());
    };

    CDibImage storyboard;
    std::string error;
    ASSERT_TRUE(drawSingleUnitStoryboard(request, storyboard, error)) << error;
    ASSERT_EQ(storyboard.Width(), 3 * 7 + 1);
    // One row of height 4 between two grid lines: 4 + 1 + 1 = 6.
    ASSERT_EQ(storyboard.Height(), 6);
    EXPECT_EQ(handed.size(), 3u);
    for (std::uint32_t i = 0; i < 3; ++i) {
        const TestFrame& f = frames[{Orientation::S, i}];
        for (int y = 0; y < 4; ++y) {
            for (int x = 0; x < 6; ++x) {
                // Frames are drawn at their own size, so columns 0 to 3 match pixel for pixel,
                // while 4 and 5 take the corner. For frame 1, x = 4 is storyboard column 1 * 7 + 4
                // + 1 = 12. A gradient is used because a solid frame would hide a wrong position.
                const Colour expected = x >= 4 ? f.at(0, 0) : f.at(x, y);
                ASSERT_EQ(At(storyboard, i * 7 + x + 1, y + 1), expected) << i << ":" << x << "," << y;
            }
        }
    }
}

TEST(SingleUnitBuilder, SelectedOrientationsArePackedInStoryboardOrder) {
    FrameFolder unit("rows");
    UnitFrames frames;
    // Each orientation gets its own red value, 10 higher than the one before, so a pixel's colour
    // tells which orientation its row shows.
    std::uint8_t shade = 10;
    for (Orientation o : kStoryboardOrder) {
        for (std::uint32_t i = 0; i < 4; ++i) frames[{o, i}] = SolidFrame(2, 2, MakeColour(shade, 0, 0));
        shade = static_cast<std::uint8_t>(shade + 10);
    }
    WriteUnit(unit.root(), "Foot", 0, frames);
    const FolderScan scan = scanFrameFolders(FrameSource{unit.base(""), "Foot", 0});
    SingleUnitBuildRequest request = RequestFor(unit.base(""), "Foot", scan, FrameSize{2, 2}, CellSize{2, 2});
    request.orientations = OrientationSet{};
    // Inserted in an order that differs from the storyboard's, and with gaps between them, to show
    // that neither affects the packing.
    for (Orientation o : {Orientation::W, Orientation::E, Orientation::SW}) request.orientations.insert(o);

    CDibImage storyboard;
    std::string error;
    ASSERT_TRUE(drawSingleUnitStoryboard(request, storyboard, error)) << error;
    ASSERT_EQ(storyboard.Height(), 3 * 3 + 1);
    // Bottom-counted row 2 (the top) is SW, row 1 E, row 0 W.
    EXPECT_EQ(At(storyboard, 1, 2 * 3 + 1), MakeColour(10, 0, 0));
    EXPECT_EQ(At(storyboard, 1, 1 * 3 + 1), MakeColour(40, 0, 0));
    EXPECT_EQ(At(storyboard, 1, 0 * 3 + 1), MakeColour(80, 0, 0));
    // Column 0 is the left border, and y = 3 in the next check is the line between the two lowest
    // rows.
    EXPECT_EQ(At(storyboard, 0, 1), kBlack);
    EXPECT_EQ(At(storyboard, 1, 3), kBlack);
}

TEST(SingleUnitBuilder, ForegroundIsSeeThroughWhereItIsKeyColour) {
    FrameFolder unit("foreground");
    const Colour body = MakeColour(0, 120, 0);
    UnitFrames back, front;
    back[{Orientation::SW, 0}] = SolidFrame(6, 6, body);
    back[{Orientation::SW, 1}] = SolidFrame(6, 6, body);
    front[{Orientation::SW, 0}] = SolidFrame(2, 2, MakeColour(200, 200, 0));  // centred, magenta corner
    // Seven pixels do not fit a canvas 6 wide, so this frame prepares to pure key colour and the
    // background shows through.
    front[{Orientation::SW, 1}] = SolidFrame(7, 1, MakeColour(1, 1, 1));      // too wide: not drawn
    WriteUnit(unit.root() / "Back", "Man", 0, back);
    WriteUnit(unit.root() / "Front", "Shield", 0, front);

    const FolderScan scan = scanFrameFolders(FrameSource{unit.base("Back"), "Man", 0});
    SingleUnitBuildRequest request = RequestFor(unit.base("Back"), "Man", scan, FrameSize{6, 6}, CellSize{6, 6});
    request.foreground = FrameSource{unit.base("Front"), "Shield", 0};
    int handed = 0;
    request.onFramePrepared = [&](const CDibImage&) { ++handed; };
    // Two frames in one orientation for two layers: 2 * 1 * 2 = 4, which must also be the number
    // of callbacks.
    EXPECT_EQ(framesToPrepare(request), 4u);

    CDibImage storyboard;
    std::string error;
    ASSERT_TRUE(drawSingleUnitStoryboard(request, storyboard, error)) << error;
    EXPECT_EQ(handed, 4);
    ReferenceStoryboard reference(request, back, &front);
    ExpectMatchesReference(storyboard, reference, "foreground");
    // The shield sits on pixels 2..3; the last two columns of the background carry its corner.
    EXPECT_EQ(At(storyboard, 1 + 2, 1 + 2), MakeColour(200, 200, 0));
    EXPECT_EQ(At(storyboard, 1 + 1, 1 + 2), body);
    EXPECT_EQ(At(storyboard, 7 + 1 + 3, 1 + 3), body);  // second frame: the oversized shield is dropped

    // Magenta padding turned black is no longer see-through: the whole foreground cell covers.
    request.replacement = ColourReplacement{255, 0, 255, 0, 0, 0};
    ASSERT_TRUE(drawSingleUnitStoryboard(request, storyboard, error)) << error;
    ExpectMatchesReference(storyboard, ReferenceStoryboard(request, back, &front), "padding to black");
    // Cell pixel (1, 2) lies just left of the centred shield. It showed the body before and now
    // shows the blackened padding.
    EXPECT_EQ(At(storyboard, 1 + 1, 1 + 2), kBlack);
    EXPECT_EQ(At(storyboard, 1 + 2, 1 + 2), MakeColour(200, 200, 0));
}

TEST(SingleUnitBuilder, MagentaCornerOfTheForegroundIsWrittenInTheLastColumns) {
    FrameFolder unit("corner");
    UnitFrames back, front;
    back[{Orientation::N, 0}] = SolidFrame(5, 3, MakeColour(0, 0, 90));
    // On a canvas 3 high the single row lands at y = (3 - 1) / 2 = 1. Pixel (0, 0) is therefore
    // padding, which makes the prepared foreground's corner magenta.
    front[{Orientation::N, 0}] = SolidFrame(5, 1, MakeColour(90, 0, 0));  // one row, centred: padding below
    WriteUnit(unit.root() / "Back", "A", 0, back);
    WriteUnit(unit.root() / "Front", "B", 0, front);
    const FolderScan scan = scanFrameFolders(FrameSource{unit.base("Back"), "A", 0});
    SingleUnitBuildRequest request = RequestFor(unit.base("Back"), "A", scan, FrameSize{5, 3}, CellSize{5, 3});
    request.foreground = FrameSource{unit.base("Front"), "B", 0};
    CDibImage storyboard;
    std::string error;
    ASSERT_TRUE(drawSingleUnitStoryboard(request, storyboard, error)) << error;
    // Middle row: the shield's own pixels, except its last two, which take the padding corner.
    EXPECT_EQ(At(storyboard, 1 + 2, 1 + 1), MakeColour(90, 0, 0));
    // The foreground pixel at x = 3 is opaque, so the foreground is written here, but with the
    // colour of its magenta corner.
    EXPECT_EQ(At(storyboard, 1 + 3, 1 + 1), kMagenta);
    EXPECT_EQ(At(storyboard, 1 + 4, 1 + 1), kMagenta);
    // In the lowest row the foreground is key colour, so the background's corner stays.
    EXPECT_EQ(At(storyboard, 1 + 4, 1 + 0), MakeColour(0, 0, 90));
}

TEST(SingleUnitBuilder, ForegroundWithoutPrefixIsIgnoredAndMissingFramesAreKeyColour) {
    FrameFolder unit("missing");
    UnitFrames back, front;
    back[{Orientation::SW, 0}] = SolidFrame(3, 3, MakeColour(5, 5, 5));
    back[{Orientation::SW, 2}] = SolidFrame(3, 3, MakeColour(6, 6, 6));
    front[{Orientation::SW, 0}] = SolidFrame(3, 3, MakeColour(7, 7, 7));
    WriteUnit(unit.root() / "Back", "U", 0, back);
    WriteUnit(unit.root() / "Front", "", 0, front);
    unit.touch("Back/SW/U-notes.txt");  // a third entry: frame 1 is looked for and missing

    const FolderScan scan = scanFrameFolders(FrameSource{unit.base("Back"), "U", 0});
    // The count comes from folder entries, not from the highest frame number: two frames and the
    // notes file make 3, so index 2 is still reached.
    ASSERT_EQ(scan.frameCount, 3u);
    SingleUnitBuildRequest request = RequestFor(unit.base("Back"), "U", scan, FrameSize{3, 3}, CellSize{3, 3});
    // The chosen file's name is digits alone, which leaves no prefix, so the request counts as
    // having no foreground. Cell 0 must keep colour 5 and not take 7.
    request.foreground = frameSourceFromChosenFile(unit.base("Front") + "SW" + kPathSeparator + "0000.bmp");
    EXPECT_FALSE(hasForeground(request));
    CDibImage storyboard;
    std::string error;
    ASSERT_TRUE(drawSingleUnitStoryboard(request, storyboard, error)) << error;
    EXPECT_EQ(At(storyboard, 1, 1), MakeColour(5, 5, 5));
    for (int y = 1; y <= 3; ++y) {
        // Cells are 3 wide with a line between them, so columns 5 to 7 are cell 1 and column 9
        // starts cell 2.
        for (int x = 5; x <= 7; ++x) EXPECT_EQ(At(storyboard, x, y), kMagenta);
    }
    EXPECT_EQ(At(storyboard, 9, 1), MakeColour(6, 6, 6));
}

// A cell left all key colour is named with why: no file, or a frame that is all see-through.
// A frame named as unreadable is not named again, and a foreground frame fills its cell.
TEST(SingleUnitBuilder, CellsThatShowNothingAreNamed) {
    FrameFolder unit("blank");
    UnitFrames back;
    back[{Orientation::SW, 0}] = SolidFrame(3, 3, MakeColour(5, 5, 5));
    back[{Orientation::SW, 2}] = SolidFrame(3, 3, kMagenta);
    back[{Orientation::E, 0}] = SolidFrame(3, 3, MakeColour(6, 6, 6));
    back[{Orientation::E, 2}] = SolidFrame(3, 3, MakeColour(6, 6, 6));
    WriteUnit(unit.root() / "Back", "U", 0, back);
    unit.touch("Back/SW/U-notes.txt");  // a third entry, so frame 1 is looked for
    unit.touch("Back/E/U0001.bmp");     // there, but no picture
    UnitFrames front;
    front[{Orientation::E, 2}] = SolidFrame(3, 3, kMagenta);
    WriteUnit(unit.root() / "Front", "F", 0, front);

    const FolderScan scan = scanFrameFolders(FrameSource{unit.base("Back"), "U", 0});
    SingleUnitBuildRequest request = RequestFor(unit.base("Back"), "U", scan, FrameSize{3, 3}, CellSize{3, 3});
    request.outputPath = (unit.root() / "U.bmp").string();
    StoryboardWriteResult result = buildSingleUnitStoryboard(request);
    ASSERT_TRUE(result.written) << result.error;
    // The entry is E/U0001.bmp, which exists but holds no picture. Its cell must then be absent
    // from blankCells, which leaves the two SW cells.
    ASSERT_EQ(result.unreadable.size(), 1u);
    const std::string sw = unit.base("Back") + "SW" + kPathSeparator;
    // The foreground files are on disk already but the request does not name them yet, so they
    // have no effect on this first build.
    ASSERT_EQ(result.blankCells.size(), 2u);
    EXPECT_EQ(blankCellText(result.blankCells[0]),
              "the SW cell of frame 1 shows nothing: there is no frame file " + sw + "U0001.bmp");
    EXPECT_EQ(blankCellText(result.blankCells[1]),
              "the SW cell of frame 2 shows nothing: every pixel of " + sw + "U0002.bmp is see-through");

    // A foreground frame that draws something fills the cell; one of key colour does not.
    front[{Orientation::SW, 1}] = SolidFrame(3, 3, MakeColour(7, 7, 7));
    WriteUnit(unit.root() / "Front", "F", 0, front);
    request.foreground = FrameSource{unit.base("Front"), "F", 0};
    result = buildSingleUnitStoryboard(request);
    // SW frame 1 is now filled by the foreground and SW frame 2 has no foreground file. E frame 2
    // has a key-coloured foreground, but its background still shows, so it is not blank.
    ASSERT_EQ(result.blankCells.size(), 1u);
    EXPECT_EQ(result.blankCells[0].index, 2u);

    // A cell of no pixels at all has nothing to show.
    request.finalSize = CellSize{0, 3};
    EXPECT_TRUE(buildSingleUnitStoryboard(request).blankCells.empty());
}

TEST(SingleUnitBuilder, NothingReadableGivesBlackCells) {
    FrameFolder unit("nothing");
    unit.touch("S/Ghost0000.bmp");
    unit.touch("S/Ghost0001.bmp");
    const FolderScan scan = scanFrameFolders(FrameSource{unit.base(""), "Ghost", 0});
    // The files hold no pictures, so the canvas is 0 by 0 while the cell size is still 4 by 3.
    // Drawing must succeed, with a width of 2 * 5 + 1 = 11.
    SingleUnitBuildRequest request = RequestFor(unit.base(""), "Ghost", scan, FrameSize{0, 0}, CellSize{4, 3});
    CDibImage storyboard;
    std::string error;
    ASSERT_TRUE(drawSingleUnitStoryboard(request, storyboard, error)) << error;
    ASSERT_EQ(storyboard.Width(), 11);
    for (int y = 0; y < storyboard.Height(); ++y) {
        for (int x = 0; x < storyboard.Width(); ++x) EXPECT_EQ(At(storyboard, x, y), kBlack);
    }
}

TEST(SingleUnitBuilder, MatchesTheReferenceOnRandomUnits) {
    // The fixed seed repeats the same rounds on each run with one build. The standard fixes the
    // engine's output but not that of uniform_int_distribution, so another standard library may
    // draw different units.
    std::mt19937 random(20240611);
    auto pick = [&](int low, int high) { return std::uniform_int_distribution<int>(low, high)(random); };
    // Includes the key colour, a near miss that differs by one in blue, and black, which is also
    // the grid colour. Replacements are picked from the same list, so they often hit pixels that
    // exist.
    const Colour palette[] = {kMagenta,
                              MakeColour(255, 0, 254),
                              MakeColour(0, 0, 0),
                              MakeColour(40, 200, 90),
                              MakeColour(250, 250, 250),
                              MakeColour(12, 34, 56)};
    // About a third of the frames are marked to be saved with a palette. In the others, a quarter
    // of the pixels come from the list above, so key colour turns up inside frames too.
    auto randomFrame = [&](int maxW, int maxH) {
        TestFrame f{pick(1, maxW), pick(1, maxH), {}, pick(0, 2) == 0};
        for (int k = 0; k < f.width * f.height; ++k) {
            f.pixels.push_back(pick(0, 3) == 0 ? palette[pick(0, 5)]
                                               : MakeColour(static_cast<std::uint8_t>(pick(0, 255)),
                                                            static_cast<std::uint8_t>(pick(0, 255)),
                                                            static_cast<std::uint8_t>(pick(0, 3) * 60)));
        }
        if (f.palette) {
            for (Colour& c : f.pixels) c = palette[c % 6];  // few enough colours for a palette
        }
        return f;
    };

    for (int round = 0; round < 25; ++round) {
        FrameFolder unit("random");
        const std::uint32_t frameCount = static_cast<std::uint32_t>(pick(0, 4));
        const std::uint32_t first = static_cast<std::uint32_t>(pick(0, 1));
        UnitFrames back, front;
        for (Orientation o : kStoryboardOrder) {
            if (pick(0, 3) == 0) continue;
            for (std::uint32_t i = 0; i < frameCount; ++i) {
                if (pick(0, 5) != 0) back[{o, i}] = randomFrame(12, 9);
                // Foreground frames may be up to 14 by 10 against 12 by 9 for the background, so
                // some do not fit the canvas and must be dropped.
                if (pick(0, 2) != 0) front[{o, i}] = randomFrame(14, 10);
            }
        }
        WriteUnit(unit.root() / "Back", "Man", first, back);
        WriteUnit(unit.root() / "Front", "Flag", first, front);
        // Stray entries beside the frames raise some counts: some indices are then missing files.
        for (Orientation o : kStoryboardOrder) {
            for (std::uint32_t i = 0; i < frameCount; ++i) {
                // Index 0 gets a stray whenever its frame is absent, so with a non-zero frame
                // count each orientation has at least one entry. Other absent indices get one
                // about half the time, which leaves some counts short of the last frame.
                if (back.count({o, i}) == 0 && (pick(0, 1) == 0 || i == 0)) {
                    unit.touch(fs::path("Back") / orientationName(o) / ("Man" + std::to_string(i) + "x"));
                }
            }
        }

        const FrameSource source{unit.base("Back"), "Man", first};
        const FolderScan scan = scanFrameFolders(source);
        const FrameSize canvas = largestFrameSize(source, scan.frameCount, scan.available());
        FrameSize expectedCanvas;
        for (const auto& [key, frame] : back) {
            // Frames beyond the scanned count are not part of the unit, so they must not enlarge
            // the canvas. The foreground has no say in the canvas size either.
            if (key.second >= scan.frameCount || !scan.isAvailable(key.first)) continue;
            expectedCanvas.width = std::max(expectedCanvas.width, static_cast<std::uint32_t>(frame.width));
            expectedCanvas.height = std::max(expectedCanvas.height, static_cast<std::uint32_t>(frame.height));
        }
        ASSERT_EQ(canvas, expectedCanvas) << "round " << round;
        CellSize size{static_cast<std::int32_t>(canvas.width), static_cast<std::int32_t>(canvas.height)};
        // In about a third of the rounds the cell equals the canvas and nothing is scaled.
        // Otherwise each side is 0 to 20, which covers enlarging, shrinking and empty cells.
        if (pick(0, 2) != 0) size = CellSize{pick(0, 20), pick(0, 20)};
        SingleUnitBuildRequest request = RequestFor(source.baseFolder, "Man", scan, canvas, size);
        request.background.firstNumber = first;
        // The selection may turn out empty. The storyboard is then a single black line of height
        // 1.
        OrientationSet selection;
        for (Orientation o : kStoryboardOrder) {
            if (scan.isAvailable(o) && pick(0, 3) != 0) selection.insert(o);
        }
        request.orientations = selection;
        const bool withForeground = pick(0, 1) == 1;
        if (withForeground) request.foreground = FrameSource{unit.base("Front"), "Flag", first};
        if (pick(0, 1) == 1) {
            const Colour from = palette[pick(0, 5)], to = palette[pick(0, 5)];
            // Both colours come from one list, so they may be equal, and either may be the key
            // colour.
            request.replacement = ColourReplacement{RedOf(from), GreenOf(from), BlueOf(from),
                                                    RedOf(to),   GreenOf(to),   BlueOf(to)};
        }

        CDibImage storyboard;
        std::string error;
        ASSERT_TRUE(drawSingleUnitStoryboard(request, storyboard, error)) << error;
        std::ostringstream what;
        what << "round " << round << " (F " << request.frameCount << ", canvas " << canvas.width << "x" << canvas.height
             << ", cell " << size.width << "x" << size.height << ")";
        ExpectMatchesReference(storyboard, ReferenceStoryboard(request, back, withForeground ? &front : nullptr),
                               what.str());
    }
}

TEST(SingleUnitBuilder, WritesTheStoryboardFileAndReportsWhyItCannot) {
    FrameFolder unit("write");
    UnitFrames frames;
    frames[{Orientation::E, 0}] = GradientFrame(4, 3, 1);
    WriteUnit(unit.root(), "Foot", 0, frames);
    const FolderScan scan = scanFrameFolders(FrameSource{unit.base(""), "Foot", 0});
    SingleUnitBuildRequest request = RequestFor(unit.base(""), "Foot", scan, FrameSize{4, 3}, CellSize{8, 6});

    request.outputPath = (unit.root() / "Foot.bmp").string();
    const StoryboardWriteResult written = buildSingleUnitStoryboard(request);
    ASSERT_TRUE(written.written) << written.error;
    CDibImage saved((unit.root() / "Foot.bmp").string().c_str(), FORMAT_BMP);
    // The 4 by 3 frame is enlarged to 8 by 6, so the file measures 8 + 1 + 1 = 10 by 6 + 1 + 1 =
    // 8.
    EXPECT_EQ(saved.Width(), 10);
    EXPECT_EQ(saved.Height(), 8);
    EXPECT_EQ(saved.head.biBitCount, 24);

    // No folder to write into, or a folder where the file should be.
    fs::create_directories(unit.root() / "taken.bmp" / "inside");
    // Both targets must fail with a reason given: the first because its parent folders do not
    // exist, the second because a directory that is not empty has its name. That directory must
    // survive the attempt.
    for (const fs::path& target : {unit.root() / "no" / "such" / "folder.bmp", unit.root() / "taken.bmp"}) {
        request.outputPath = target.string();
        const StoryboardWriteResult failed = buildSingleUnitStoryboard(request);
        EXPECT_FALSE(failed.written) << target;
        EXPECT_FALSE(failed.error.empty()) << target;
    }
    EXPECT_TRUE(fs::is_directory(unit.root() / "taken.bmp" / "inside"));

    // A storyboard too large to hold is not written, and the earlier file stays as it was.
    const auto before = fs::file_size(unit.root() / "Foot.bmp");
    // The loop above changed the path, so it is set back to the good file, whose size must not
    // change.
    request.outputPath = (unit.root() / "Foot.bmp").string();
    // A million columns of 241 pixels by 242 rows is about 58 billion pixels, or some 175 GB at 24
    // bits each. The error must name the failed allocation.
    request.frameCount = 1000000;
    request.finalSize = CellSize{240, 240};
    const StoryboardWriteResult tooLarge = buildSingleUnitStoryboard(request);
    EXPECT_FALSE(tooLarge.written);
    EXPECT_NE(tooLarge.error.find("allocate"), std::string::npos) << tooLarge.error;
    EXPECT_EQ(fs::file_size(unit.root() / "Foot.bmp"), before);
}

TEST(SingleUnitBuilder, AFailedWriteLeavesTheExistingStoryboardUntouched) {
    KORVANE_SKIP_WITHOUT_FILE_SIZE_LIMIT();
    FrameFolder unit("full");
    { std::ofstream(unit.root() / "Old.bmp") << "earlier storyboard"; }
    // No frames are needed: an otherwise default request still gets as far as writing, which is
    // the step under test.
    SingleUnitBuildRequest request;
    request.outputPath = (unit.root() / "Old.bmp").string();
    // No file may grow at all, as on a disk that is full.
    const std::string error = korvane::test::WithFileSizeLimit(0, [&] {
        const StoryboardWriteResult result = buildSingleUnitStoryboard(request);
        // Returning "written" on success makes an unexpected success fail the comparison below
        // with a readable message.
        return result.written ? std::string("written") : result.error;
    });
    EXPECT_EQ(error, "cannot write BMP data: File too large");
    std::ifstream old(unit.root() / "Old.bmp");
    std::string content;
    std::getline(old, content);
    EXPECT_EQ(content, "earlier storyboard");
    // One entry means that the failed attempt left no partial or temporary file beside the old
    // storyboard.
    EXPECT_EQ(std::distance(fs::directory_iterator(unit.root()), fs::directory_iterator()), 1);
}

TEST(SingleUnitBuilder, PreviewIsFrameZeroOfTheFirstAvailableOrientation) {
    FrameFolder unit("preview");
    UnitFrames frames;
    frames[{Orientation::W, 0}] = SolidFrame(2, 2, MakeColour(1, 0, 0));
    frames[{Orientation::SE, 0}] = SolidFrame(2, 2, MakeColour(2, 0, 0));
    // S has a file for index 1 but none for index 0. One entry is enough to make it available,
    // though its preview is then key colour.
    frames[{Orientation::S, 1}] = SolidFrame(2, 2, MakeColour(3, 0, 0));
    WriteUnit(unit.root(), "P", 0, frames);
    const FrameSource source{unit.base(""), "P", 0};
    const FolderScan scan = scanFrameFolders(source);
    std::optional<Colour> shown;
    auto handler = [&](const CDibImage& prepared) { shown = At(prepared, 0, 0); };
    // S is available (one entry), so its frame 0, which is missing, is the one shown.
    EXPECT_TRUE(previewFirstFrame(source, scan, FrameSize{2, 2}, CellSize{4, 4}, ColourReplacement{}, handler));
    EXPECT_EQ(shown, kMagenta);

    FolderScan withoutS = scan;
    // With S removed from the counts, SE comes next, ahead of W, so red value 2 is expected and
    // not 1.
    withoutS.counts[indexOf(Orientation::S)] = 0;
    EXPECT_TRUE(previewFirstFrame(source, withoutS, FrameSize{2, 2}, CellSize{4, 4}, ColourReplacement{}, handler));
    EXPECT_EQ(shown, MakeColour(2, 0, 0));

    // Cleared because the earlier preview left a colour here; it must stay empty to prove that the
    // handler was not called.
    shown.reset();
    EXPECT_FALSE(
        previewFirstFrame(source, FolderScan{}, FrameSize{2, 2}, CellSize{4, 4}, ColourReplacement{}, handler));
    EXPECT_FALSE(shown.has_value());
}

namespace {

// The threads of this process, as the system lists them.
std::size_t ThreadsNow() {
    // The count covers the whole process, including the calling thread, so it means something only
    // against a count taken earlier.
    return static_cast<std::size_t>(std::distance(fs::directory_iterator("/proc/self/task"), fs::directory_iterator()));
}

}  // namespace

// A request may forbid reading frames ahead on other threads (a batch building units side by
// side asks so); the storyboard is the same either way.
TEST(SingleUnitBuilder, ReadsAheadOnNoMoreThreadsThanTheRequestAllows) {
    KORVANE_SKIP_ON_WINDOWS("threads are counted in /proc/self/task, which Windows has not");
    FrameFolder unit("read-ahead-threads");
    // More frames than the workers may hold ahead, so they are still there at the first cell.
    for (std::uint32_t i = 0; i < 24; ++i) {
        ASSERT_TRUE(SaveFrame(unit.root() / "SW" / ("Foot" + paddedNumber(i, 4) + ".png"),
                              GradientFrame(5, 4, static_cast<std::uint8_t>(i))));
    }
    // The format is given explicitly because these frames are PNG files. RequestFor builds its
    // source without a format, so the background is replaced below.
    const FrameSource source{unit.base(""), "Foot", 0, kPngFrames};
    const FolderScan scan = scanFrameFolders(source);
    SingleUnitBuildRequest request = RequestFor(unit.base(""), "Foot", scan, FrameSize{5, 4}, CellSize{5, 4});
    request.background = source;
    const std::size_t before = ThreadsNow();
    std::size_t most = 0;
    // Sampled inside the callback because that runs while the draw is under way. The highest count
    // is kept, as a single sample could miss the workers.
    request.onFramePrepared = [&most](const CDibImage&) { most = std::max(most, ThreadsNow()); };

    CDibImage suited, none;
    std::string error;
    ASSERT_TRUE(drawSingleUnitStoryboard(request, suited, error)) << error;
    // The reader may choose no extra threads for this source, in which case there is nothing to
    // see and the check is skipped.
    if (FrameReadAhead::threadsFor(source) > 0) {
        EXPECT_GT(most, before);  // the count sees the workers
    }
    most = 0;
    request.readAheadThreads = 0;
    ASSERT_TRUE(drawSingleUnitStoryboard(request, none, error)) << error;
    // Equality with the count taken before the first draw also requires that the first draw's
    // workers have ended.
    EXPECT_EQ(most, before);
    ASSERT_EQ(suited.Width(), none.Width());
    for (std::int32_t y = 0; y < suited.Height(); ++y) {
        for (std::int32_t x = 0; x < suited.Width(); ++x) ASSERT_EQ(At(suited, x, y), At(none, x, y)) << x << "," << y;
    }
}
