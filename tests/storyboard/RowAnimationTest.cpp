// One storyboard row written as an animated GIF and read back with our own decoder.
#include <gtest/gtest.h>

#include <fstream>

#include "image/DibImage.h"
#include "storyboard/RowAnimation.h"
#include "tests/support/FileContents.h"
#include "tests/support/AnimationSheet.h"
#include "tests/support/FileSizeLimit.h"
#include "tests/support/RunCommand.h"
#include "tests/support/ScratchFolder.h"

using namespace korvane;
using namespace korvane::test;
using korvane::test::ReadBytes;
using korvane::test::ReadText;
using korvane::test::ScratchFolder;

namespace {

bool LoadFrame(const std::filesystem::path& path, std::int32_t index, CDibImage& frame) {
    // The index has to be set before Load, which reads it to pick the frame out of the GIF.
    frame.info.frameIndex = index;
    return frame.Load(path.string().c_str(), FORMAT_GIF);
}

// The largest difference in any one channel, not their sum: (10, 20, 30) against (12, 15, 30)
// gives 5.
int ChannelError(Colour a, Colour b) {
    return std::max(
        {std::abs(RedOf(a) - RedOf(b)), std::abs(GreenOf(a) - GreenOf(b)), std::abs(BlueOf(a) - BlueOf(b))});
}

}  // namespace

TEST(RowAnimation, EveryCellBecomesAFrameEnlargedWithMagentaSeeThroughOrOnTheBackground) {
    CDibImage sheet;
    // A fatal failure inside a helper only leaves the helper. This wrapper ends the test too, so
    // that it does not go on with a half-made sheet.
    ASSERT_NO_FATAL_FAILURE(MakeAnimationSheet(sheet));
    ScratchFolder scratch("animation");
    struct Case {
        std::optional<Colour> background;
        std::uint32_t scale, fps, delay;
    };
    // GIF counts delays in hundredths of a second, so the delay is 100 / fps: 4 gives 25, 50 gives
    // 2, and 3 gives 33 with the fraction lost. The last case asks for magenta as the background,
    // which must give solid magenta and not see-through pixels.
    const Case cases[] = {{std::nullopt, 2, 4, 25},
                          {MakeColour(10, 20, 30), 1, 10, 10},
                          {std::nullopt, 3, 50, 2},
                          {MakeColour(255, 0, 255), 1, 3, 33}};
    for (const Case& c : cases) {
        const std::string what = "scale " + std::to_string(c.scale) + (c.background ? " on a colour" : " see-through");
        // Every case writes to the same path, so each one also replaces the animation of the case
        // before.
        const auto path = scratch.path() / "row.gif";
        RowAnimationOptions options;
        options.look = {c.background, c.scale};
        options.fps = c.fps;
        int written = 0;
        options.onFrameWritten = [&written] { ++written; };
        RowAnimationReport report;
        std::string error;
        ASSERT_TRUE(writeRowAnimation(sheet, AnimationSheetGrid(), 0, options, path.string(), report, error)) << error;
        EXPECT_EQ(report.frames, kSheetFrames) << what;
        EXPECT_EQ(written, static_cast<int>(kSheetFrames)) << what;
        EXPECT_TRUE(report.reducedColumns.empty()) << what;
        EXPECT_EQ(GifLoopCount(ReadBytes(path)), 0) << what;  // for ever

        for (std::uint32_t f = 0; f < kSheetFrames; ++f) {
            CDibImage frame;
            ASSERT_TRUE(LoadFrame(path, static_cast<std::int32_t>(f), frame)) << what << ": " << frame.LastError();
            EXPECT_EQ(frame.info.frameCount, static_cast<std::int32_t>(kSheetFrames)) << what;
            EXPECT_EQ(frame.info.frameDelay, static_cast<std::int32_t>(c.delay)) << what;
            ASSERT_EQ(frame.Width(), static_cast<std::int32_t>(kSheetCellWidth * c.scale)) << what;
            ASSERT_EQ(frame.Height(), static_cast<std::int32_t>(kSheetCellHeight * c.scale)) << what;
            // The index is negative when the frame has no see-through entry, which must be so
            // exactly when a background colour was given.
            EXPECT_EQ(frame.info.backgroundIndex >= 0, !c.background) << what;
            for (std::int32_t y = 0; y < frame.Height(); ++y) {
                for (std::int32_t x = 0; x < frame.Width(); ++x) {
                    // The image counts rows from the bottom and the expected colours from the top,
                    // so the row is turned over before it is divided by the scale. At scale 3,
                    // columns 3 to 5 all come from cell column 1.
                    const auto fromTop = static_cast<std::uint32_t>(frame.Height() - 1 - y);
                    const Colour wanted = AnimationSheetColour(0, f, static_cast<std::uint32_t>(x) / c.scale,
                                                               fromTop / c.scale);
                    // See-through is checked by palette index, because the colour stored for that
                    // entry does not show whether the pixel is transparent.
                    if (SameRgb(wanted, kMagenta) && !c.background) {
                        ASSERT_EQ(frame.PixelIndex(x, y), frame.info.backgroundIndex) << what << " frame " << f;
                    } else {
                        const Colour shown = SameRgb(wanted, kMagenta) ? *c.background : wanted;
                        ASSERT_TRUE(SameRgb(frame.PixelColour(x, y), shown))
                            << what << " frame " << f << " at " << x << "," << y;
                    }
                }
            }
        }
    }
}

TEST(RowAnimation, CellsWithAndWithoutMagentaReadBackFrameForFrame) {
    // One row of 4 x 4 cells: all red; magenta but for one blue pixel; red and green stripes;
    // all magenta; red again. A frame never shows the one before through its see-through pixels.
    const StoryboardGeometry grid{4, 4, 5, 1};
    const Colour red = MakeColour(255, 0, 0), green = MakeColour(0, 160, 0), blue = MakeColour(0, 0, 255);
    // Gives the colour of a cell's pixel, with y counted from the top. The sheet is drawn from it
    // and the frames are checked against it, so the two cannot drift apart.
    auto cellColour = [&](std::uint32_t frame, std::uint32_t x, std::uint32_t y) {
        switch (frame) {
            case 1: return x == 1 && y == 2 ? blue : kMagenta;
            case 2: return x % 2 == 0 ? red : green;
            case 3: return kMagenta;
            default: return red;
        }
    };
    CDibImage sheet;
    ASSERT_NE(sheet.Allocate(static_cast<std::int32_t>(grid.pictureWidth()),
                             static_cast<std::int32_t>(grid.pictureHeight()), 24, FORMAT_BMP),
              nullptr);
    for (std::uint32_t f = 0; f < grid.columns; ++f) {
        // The grid gives cell positions from the top left, while SetPixelColour counts rows from
        // the bottom, hence the subtraction from the sheet's height.
        for (std::uint32_t y = 0; y < 4; ++y) {
            for (std::uint32_t x = 0; x < 4; ++x)
                sheet.SetPixelColour(grid.cellLeft(f) + x, sheet.Height() - 1 - (grid.cellTop(0) + y),
                                     cellColour(f, x, y));
        }
    }
    ScratchFolder scratch("animation-mixed");
    const auto path = scratch.path() / "row.gif";
    RowAnimationReport report;
    std::string error;
    // Options left at their defaults give see-through magenta at scale 1, as the checks below
    // expect.
    ASSERT_TRUE(writeRowAnimation(sheet, grid, 0, {}, path.string(), report, error)) << error;
    for (std::uint32_t f = 0; f < grid.columns; ++f) {
        CDibImage frame;
        ASSERT_TRUE(LoadFrame(path, static_cast<std::int32_t>(f), frame)) << frame.LastError();
        ASSERT_EQ(frame.Width(), 4);
        for (std::uint32_t y = 0; y < 4; ++y) {
            for (std::uint32_t x = 0; x < 4; ++x) {
                const std::int32_t by = 3 - static_cast<std::int32_t>(y);
                const bool seeThrough = static_cast<std::int32_t>(frame.PixelIndex(x, by)) ==
                                        frame.info.backgroundIndex;
                const Colour wanted = cellColour(f, x, y);
                // Checked in both directions: magenta must be see-through and every other colour
                // must not be. Frame 3 is the sharpest case, since nothing of the stripes in frame
                // 2 may remain in it.
                EXPECT_EQ(seeThrough, SameRgb(wanted, kMagenta)) << "frame " << f << " at " << x << "," << y;
                if (!seeThrough) {
                    EXPECT_TRUE(SameRgb(frame.PixelColour(x, by), wanted)) << "frame " << f;
                }
            }
        }
    }
}

// A GIF palette holds 256 entries at most, and see-through pixels take one of them. Row 1 of the
// sheet has a single cell, in column 1, with too many colours for that.
TEST(RowAnimation, ACellOfMoreColoursThanAPaletteIsReducedAndSaidSo) {
    CDibImage sheet;
    ASSERT_NO_FATAL_FAILURE(MakeAnimationSheet(sheet));
    ScratchFolder scratch("animation-colours");
    const auto path = scratch.path() / "row.gif";
    RowAnimationReport report;
    std::string error;
    ASSERT_TRUE(writeRowAnimation(sheet, AnimationSheetGrid(), 1, {}, path.string(), report, error)) << error;
    // The columns on either side fit into a palette and must not be listed.
    EXPECT_EQ(report.reducedColumns, std::vector<std::uint32_t>{1});
    EXPECT_EQ(report.mostColours, 294u);  // 300 pixels, six of them magenta
    for (std::uint32_t f = 0; f < kSheetFrames; ++f) {
        CDibImage frame;
        ASSERT_TRUE(LoadFrame(path, static_cast<std::int32_t>(f), frame)) << frame.LastError();
        int worst = 0;
        for (std::uint32_t y = 0; y < kSheetCellHeight; ++y) {
            for (std::uint32_t x = 0; x < kSheetCellWidth; ++x) {
                const Colour wanted = AnimationSheetColour(1, f, x, y);
                const std::int32_t by = frame.Height() - 1 - static_cast<std::int32_t>(y);
                if (SameRgb(wanted, kMagenta)) {
                    EXPECT_EQ(frame.PixelIndex(x, by), frame.info.backgroundIndex);  // still exactly see-through
                } else {
                    worst = std::max(worst, ChannelError(frame.PixelColour(x, by), wanted));
                }
            }
        }
        // Frames that fit must come back exactly. The reduced one must show some error, or the
        // report would have claimed a loss that did not happen.
        EXPECT_EQ(worst == 0, f != 1) << "frame " << f << ": worst error " << worst;
        // The reduction may move a channel by 16 at most, so the colours stay close to the
        // original.
        EXPECT_LE(worst, 16) << "frame " << f;
    }
}

TEST(RowAnimation, AFailedWriteNamesTheReasonAndLeavesTheOldFile) {
    KORVANE_SKIP_WITHOUT_FILE_SIZE_LIMIT();
    CDibImage sheet;
    ASSERT_NO_FATAL_FAILURE(MakeAnimationSheet(sheet));
    ScratchFolder scratch("animation-fails");
    RowAnimationReport report;
    std::string error;
    // The folder does not exist, and the writer must report that instead of creating it.
    EXPECT_FALSE(writeRowAnimation(sheet, AnimationSheetGrid(), 0, {}, (scratch.path() / "missing" / "a.gif").string(),
                                   report, error));
    EXPECT_EQ(error, "No such file or directory");

    RowAnimationOptions huge;
    huge.look.scale = 8;
    // A cell 9000 pixels wide at scale 8 gives 72000 x 8. GIF stores each side in 16 bits, so the
    // width alone is enough to refuse it.
    const StoryboardGeometry wide{9000, 1, 1, 1};
    EXPECT_FALSE(writeRowAnimation(sheet, wide, 0, huge, (scratch.path() / "b.gif").string(), report, error));
    EXPECT_EQ(error, "its frames would be 72000 x 8 pixels, more than the 65535 a GIF allows each way");
    EXPECT_FALSE(
        writeRowAnimation(sheet, AnimationSheetGrid(), 2, {}, (scratch.path() / "b.gif").string(), report, error));
    // Both refusals above named this file, and neither may leave even an empty one behind.
    EXPECT_FALSE(std::filesystem::exists(scratch.path() / "b.gif"));

    // The disk fills up half-way: the animation that was there stays whole.
    const auto kept = scratch.path() / "kept.gif";
    // The stream is a temporary and closes at the end of the statement, so the text is on disk
    // before the animation is written.
    std::ofstream(kept) << "the animation of yesterday";
    // With files limited to 64 bytes the write starts and then fails part of the way. The result
    // comes back as text, so one comparison covers both an unexpected success and a wrong reason.
    const std::string outcome = korvane::test::WithFileSizeLimit(64, [&] {
        RowAnimationReport childReport;
        std::string childError;
        return writeRowAnimation(sheet, AnimationSheetGrid(), 0, {}, kept.string(), childReport, childError)
                   ? std::string("written")
                   : childError;
    });
    EXPECT_EQ(outcome, "cannot write GIF data: File too large");
    // The old text can only be whole if the new animation does not touch the file until its data
    // has been written in full.
    EXPECT_EQ(ReadText(kept), "the animation of yesterday");
}
