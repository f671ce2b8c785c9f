/*
 * Runs the composer on small generated sheets and checks single pixels of the result. A sheet goes
 * into a settings object, and the composer then either builds the whole storyboard of eight views
 * by N frames or composes one preview frame. Each cell is made up by reading the figure's input
 * cell, laying shadows and then bodies in drawing order, and scaling to the output size. Failures
 * come back as false or a null pointer, with the reason left in lastError(). The last test goes
 * through the file-writing entry point as well.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "tests/support/FileSizeLimit.h"
#include "formation/FormationComposer.h"
#include "tests/support/ScratchFolder.h"
#include "storyboard/StoryboardGrid.h"
#include "tests/support/TestSheets.h"

namespace korvane {
namespace {

using test::makeSheet;
using test::sheetColour;

// Width and height differ so that swapped axes show up. A storyboard of these cells is 4 x (6 + 1)
// + 1 = 29 pixels wide and 8 x (5 + 1) + 1 = 49 high.
constexpr int kW = 6, kH = 5, kFrames = 4;

// Every cell filled with one ordinary index that names its row and column.
std::uint8_t cellIndex(int row, int column) { return static_cast<std::uint8_t>(1 + row * kFrames + column); }

// Settings for one figure that plays all its columns, with everything else at its default. They
// keep only a pointer to the sheet, so the sheet has to outlive them.
CompositionSettings aloneWith(const CDibImage& sheet) {
    CompositionSettings s;
    s.frameCount = kFrames;
    s.figureCount = 1;
    s.figures[0].picture = &sheet;
    s.figures[0].source = "one.pcx";
    s.figures[0].endFrame = kFrames;
    return s;
}

// Drops the top byte so that a comparison sees red, green and blue only.
Colour at(const CDibImage& picture, int x, int y) { return picture.PixelColour(x, y) & 0xFFFFFFu; }

TEST(FormationComposer, CellSizesComeFromFigureOnesPicture) {
    CDibImage sheet;
    // N columns need N + 1 separator lines, so the cell width is (1456 - 16) / 15 = 96. Eight rows
    // need nine lines, which gives (649 - 9) / 8 = 80.
    sheet.Allocate(1456, 649, 8, FORMAT_PCX);
    CompositionSettings s = aloneWith(sheet);
    s.frameCount = 15;
    CellSizes c = CFormationComposer::cellSizes(s);
    EXPECT_EQ(c.inputWidth, 96);
    EXPECT_EQ(c.inputHeight, 80);
    EXPECT_EQ(c.outputWidth, 96);
    s.sizePercent = 50;
    c = CFormationComposer::cellSizes(s);
    EXPECT_EQ(c.outputWidth, 48);
    EXPECT_EQ(c.outputHeight, 40);
    s.figures[0].endFrame = 15;
    CFormationComposer composer;
    CDibImage out;
    ASSERT_TRUE(composer.buildStoryboard(s, {}, out)) << composer.lastError();
    // Separators stay one pixel wide at any size: 15 x (48 + 1) + 1 = 736 and 8 x (40 + 1) + 1 =
    // 329.
    EXPECT_EQ(out.Width(), 736);
    EXPECT_EQ(out.Height(), 329);
}

TEST(FormationComposer, EachViewAndFrameReadsTheRowAndColumnOfTheFiguresState) {
    CDibImage sheet;
    // The indices run from 1 to 32 with no repeat, so reading any wrong row or column gives a
    // wrong colour.
    makeSheet(sheet, kW, kH, kFrames, [](int row, int column, int, int) { return cellIndex(row, column); });
    CompositionSettings s = aloneWith(sheet);
    s.figures[0].orientation = 6;  // W
    s.figures[0].delay = 2;
    CFormationComposer composer;
    CDibImage out;
    ASSERT_TRUE(composer.buildStoryboard(s, {}, out)) << composer.lastError();
    ASSERT_EQ(out.Width(), kFrames * (kW + 1) + 1);
    ASSERT_EQ(out.Height(), 8 * (kH + 1) + 1);
    for (int view = 0; view < 8; ++view) {
        const int outRow = storyboardRowCode(view);
        // Orientation and row code run in opposite directions, so facing W takes 6 away from the
        // row. In the S view row 6 becomes row 0, and in the E view row 4 becomes (4 - 6 + 8) % 8
        // = 6.
        const int inRow = (storyboardRowCode(view) - 6 + 8) % 8;
        for (int t = 0; t < kFrames; ++t) {
            // A delay of 2 starts the loop two columns in, so the four output frames read columns
            // 2, 3, 0 and 1.
            const Colour expected = sheetColour(cellIndex(inRow, (t + 2) % kFrames), 0);
            for (int y = 0; y < kH; ++y) {
                for (int x = 0; x < kW; ++x) {
                    // Each cell is preceded by one separator line in both directions, hence the
                    // pitch of size + 1 and the extra 1 for the border.
                    ASSERT_EQ(at(out, (kW + 1) * t + x + 1, (kH + 1) * outRow + y + 1), expected)
                        << "view " << view << " frame " << t << " pixel " << x << "," << y;
                }
            }
        }
    }
    // Separators and border are magenta, not black.
    for (int x = 0; x < out.Width(); ++x) EXPECT_EQ(at(out, x, 0), kMagenta);
    for (int y = 0; y < out.Height(); ++y) EXPECT_EQ(at(out, kW + 1, y), kMagenta);
}

// Magenta lines beside cells that are magenta round their figures still show the grid.
TEST(FormationComposer, TheGridOfAComposedStoryboardIsReadFromItsMagentaLines) {
    CDibImage sheet;
    makeSheet(sheet, kW, kH, kFrames, [](int row, int column, int x, int y) {
        return x >= 2 && x <= 3 && y == 2 ? cellIndex(row, column) : std::uint8_t{255};
    });
    CFormationComposer composer;
    CDibImage out;
    ASSERT_TRUE(composer.buildStoryboard(aloneWith(sheet), {}, out)) << composer.lastError();
    std::string error;
    const auto reading = readStoryboardGrid(out, {}, error);
    ASSERT_TRUE(reading) << error;
    EXPECT_EQ(reading->separator, kMagenta);
    EXPECT_EQ(reading->geometry.cellWidth, static_cast<std::uint32_t>(kW));
    EXPECT_EQ(reading->geometry.cellHeight, static_cast<std::uint32_t>(kH));
    EXPECT_EQ(reading->geometry.columns, static_cast<std::uint32_t>(kFrames));
    EXPECT_EQ(reading->geometry.rows, 8u);
}

TEST(FormationComposer, AFigurePushedOutOfItsCellIsCutAtTheEdge) {
    CDibImage sheet;
    makeSheet(sheet, kW, kH, kFrames, [](int row, int column, int, int) { return cellIndex(row, column); });
    CompositionSettings s = aloneWith(sheet);
    s.figures[0].centeringX = kW - 2;
    s.figures[0].centeringY = -(kH - 1);
    CFormationComposer composer;
    CDibImage out;
    ASSERT_TRUE(composer.buildStoryboard(s, {}, out)) << composer.lastError();
    const int bottom = (kH + 1) * storyboardRowCode(0) + 1;
    for (int t = 0; t < kFrames; ++t) {
        const int left = (kW + 1) * t + 1;
        for (int y = 0; y < kH; ++y) {
            for (int x = 0; x < kW; ++x) {
                const bool covered = x >= kW - 2 && y == 0;
                EXPECT_EQ(at(out, left + x, bottom + y) != kMagenta, covered) << "frame " << t << " " << x << "," << y;
            }
        }
        // This pixel lies directly beside the covered ones on the same line, where an uncut figure
        // would continue.
        EXPECT_EQ(at(out, left + kW, bottom), kMagenta) << "nothing spills onto the separator";
    }
}

TEST(FormationComposer, ShadowsComeFirstAndTakeFigureOnesPalette) {
    // Both figures on one spot: the exchange rule draws figure 2 first.
    CDibImage one, two;
    // Figure 1 has a shadow index at (1, 1) and an ordinary one at (2, 2). Figure 2 puts ordinary
    // pixels on both spots and its own shadow at (3, 3), where figure 1 has nothing. The last
    // argument, 0 here and 99 for figure 2, gives the sheets different palettes.
    makeSheet(
        one, kW, kH, kFrames,
        [](int, int, int x, int y) -> std::uint8_t {
            if (x == 1 && y == 1) return 245;
            if (x == 2 && y == 2) return 20;
            return 255;
        },
        0);
    makeSheet(
        two, kW, kH, kFrames,
        [](int, int, int x, int y) -> std::uint8_t {
            if (x == 1 && y == 1) return 30;
            if (x == 3 && y == 3) return 246;
            if (x == 2 && y == 2) return 40;
            return 255;
        },
        99);
    CompositionSettings s = aloneWith(one);
    s.figureCount = 2;
    s.figures[1] = s.figures[0];
    s.figures[1].picture = &two;
    // The pixel checks below mean something only in this order. Figure 1 is drawn last, so its
    // shadow would cover figure 2 at (1, 1) if each figure laid its shadow and body together. The
    // list holds figure numbers from 1, while the figures array counts from 0.
    ASSERT_EQ(CFormationComposer::drawingOrder(s, 0), (std::vector<int>{2, 1}));

    CFormationComposer composer;
    CDibImage out;
    ASSERT_TRUE(composer.buildStoryboard(s, {}, out)) << composer.lastError();
    const int bottom = (kH + 1) * storyboardRowCode(0) + 1;
    // Cell pixel (1, 1) sits at x 2 because of the left border; the line offset already has its
    // border included in the start value.
    EXPECT_EQ(at(out, 2, bottom + 1), sheetColour(30, 99)) << "figure 1's shadow never covers figure 2";
    EXPECT_EQ(at(out, 3, bottom + 2), sheetColour(20, 0)) << "figure 1 is drawn over figure 2";
    EXPECT_EQ(at(out, 4, bottom + 3), sheetColour(246, 0)) << "figure 2's shadow in figure 1's colours";
    // Without a difference between the two palettes at index 246 the check above would pass with
    // either one.
    EXPECT_NE(sheetColour(246, 0), sheetColour(246, 99));

    // With the flag set, a preview shows shadows in one flat grey instead of the palette colour.
    // Bodies still cover them, as at (1, 1). A preview has no border, so cell coordinates apply
    // directly.
    s.previewShadows = true;
    const CDibImage* frame = composer.composePreviewFrame(s, {});
    ASSERT_NE(frame, nullptr) << composer.lastError();
    EXPECT_EQ(at(*frame, 3, 3), MakeColour(100, 100, 100));
    EXPECT_EQ(at(*frame, 1, 1), sheetColour(30, 99));
    EXPECT_EQ(at(*frame, 0, 0), kMagenta);
    s.previewShadows = false;
    frame = composer.composePreviewFrame(s, {});
    ASSERT_NE(frame, nullptr);
    // With the flag off the shadow pixel is left out and the background remains.
    EXPECT_EQ(at(*frame, 3, 3), kMagenta);
}

TEST(FormationComposer, SizeZeroLeavesOnlyMagentaAndTwoHundredDoublesEveryPixel) {
    CDibImage sheet;
    // Every pixel of a cell gets its own index, from 1 to 30, so a misplaced sample is visible.
    makeSheet(sheet, kW, kH, kFrames, [](int, int, int x, int y) { return static_cast<std::uint8_t>(1 + x + kW * y); });
    CompositionSettings s = aloneWith(sheet);
    CFormationComposer composer;
    CDibImage out;
    // Cells shrink to nothing and only the separators are left: 5 columns by 9 lines.
    s.sizePercent = 0;
    ASSERT_TRUE(composer.buildStoryboard(s, {}, out)) << composer.lastError();
    ASSERT_EQ(out.Width(), kFrames + 1);
    ASSERT_EQ(out.Height(), 9);
    for (int y = 0; y < 9; ++y) {
        for (int x = 0; x <= kFrames; ++x) EXPECT_EQ(at(out, x, y), kMagenta);
    }
    // The preview of an empty output cell is the unscaled buffer, as a failed rescale leaves it.
    const CDibImage* frame = composer.composePreviewFrame(s, {});
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->Width(), kW);

    s.sizePercent = 200;
    ASSERT_TRUE(composer.buildStoryboard(s, {}, out)) << composer.lastError();
    ASSERT_EQ(out.Width(), kFrames * (2 * kW + 1) + 1);
    const int bottom = (2 * kH + 1) * storyboardRowCode(0) + 1;
    for (int y = 0; y < 2 * kH; ++y) {
        for (int x = 0; x < 2 * kW; ++x) {
            // Halving the output coordinate with integer division makes each source pixel a 2 x 2
            // block.
            EXPECT_EQ(at(out, x + 1, bottom + y), sheetColour(1 + x / 2 + kW * (y / 2), 0)) << x << "," << y;
        }
    }
    frame = composer.composePreviewFrame(s, {});
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->Width(), 2 * kW);
    // Output pixel (5, 3) comes from source pixel (2, 1), whose index is 1 + 2 + 6 = 9.
    EXPECT_EQ(at(*frame, 5, 3), sheetColour(1 + 2 + kW * 1, 0));
}

TEST(FormationComposer, APictureSmallerThanFigureOnesReadsBlackOutsideItself) {
    CDibImage sheet, tiny;
    // Figure 1 is wholly transparent and only sets the cell size, so whatever appears in the frame
    // comes from figure 2.
    makeSheet(sheet, kW, kH, kFrames, [](int, int, int, int) -> std::uint8_t { return 255; });
    tiny.Allocate(2, 2, 8, FORMAT_PCX);
    // An all-white palette separates the two outcomes: a read inside the picture would give white,
    // so black can only come from outside it. Black also counts as an ordinary colour there, which
    // is why it fills the whole cell.
    for (std::uint32_t i = 0; i < 256; ++i) tiny.SetPaletteColour(i, 255, 255, 255);
    CompositionSettings s = aloneWith(sheet);
    s.figureCount = 2;
    s.figures[1] = s.figures[0];
    s.figures[1].picture = &tiny;
    CFormationComposer composer;
    const CDibImage* frame = composer.composePreviewFrame(s, {});
    ASSERT_NE(frame, nullptr) << composer.lastError();
    for (int y = 0; y < kH; ++y) {
        for (int x = 0; x < kW; ++x) EXPECT_EQ(at(*frame, x, y), 0u) << x << "," << y;
    }
}

TEST(FormationComposer, ProgressStepsOncePerFigurePassAndView) {
    CDibImage sheet;
    makeSheet(sheet, kW, kH, kFrames, [](int, int, int, int) -> std::uint8_t { return 7; });
    CompositionSettings s = aloneWith(sheet);
    s.figureCount = 3;
    s.figures[1] = s.figures[2] = s.figures[0];
    int resets = 0, steps = 0;
    // The reset callback clears the count, so the steps seen afterwards belong to the latest job
    // alone.
    const CompositionProgress progress{[&] {
                                           ++resets;
                                           steps = 0;
                                       },
                                       [&] { ++steps; }};
    CFormationComposer composer;
    CDibImage out;
    ASSERT_TRUE(composer.buildStoryboard(s, progress, out));
    EXPECT_EQ(resets, 1);
    // Eight views, each with a shadow pass and a body pass, make 16 steps for each of the three
    // figures, 48 in all.
    EXPECT_EQ(steps, 16 * 3);
    ASSERT_NE(composer.composePreviewFrame(s, progress), nullptr);
    // A preview resets the progress but reports no steps.
    EXPECT_EQ(resets, 2);
    EXPECT_EQ(steps, 0);
}

TEST(FormationComposer, RefusesInputsThatCannotGiveACell) {
    CDibImage good, empty, narrow, low;
    makeSheet(good, kW, kH, kFrames, [](int, int, int, int) -> std::uint8_t { return 7; });
    narrow.Allocate(kFrames, 100, 8, FORMAT_PCX);  // needs N + 1 columns of separators
    low.Allocate(100, 8, 8, FORMAT_PCX);           // needs 9 lines of separators
    struct Case {
        // Counts from 0, while the messages number the figures from 1: entry 1 is reported as
        // figure 2.
        int figure;
        const CDibImage* picture;
        std::string expected;
    };
    const Case cases[] = {
        {1, &empty, "figure 2 (bad.pcx): the picture could not be loaded"},
        {0, &empty, "figure 1 (bad.pcx): the picture could not be loaded"},
        {1, nullptr, "figure 2 (bad.pcx): no input storyboard chosen"},
        {0, &narrow, "figure 1 (bad.pcx): a picture of 4 x 100 pixels cannot hold"},
        {0, &low, "figure 1 (bad.pcx): a picture of 100 x 8 pixels cannot hold"},
    };
    for (const auto& c : cases) {
        CompositionSettings s = aloneWith(good);
        s.figureCount = 2;
        s.figures[1] = s.figures[0];
        s.figures[c.figure].picture = c.picture;
        s.figures[c.figure].source = "bad.pcx";
        CFormationComposer composer;
        CDibImage out;
        EXPECT_FALSE(composer.buildStoryboard(s, {}, out));
        // Searching backwards from position 0 can match only at the start, so this is a prefix
        // test. The messages about size go on after the part listed.
        EXPECT_EQ(composer.lastError().rfind(c.expected, 0), 0u) << composer.lastError();
        // Both entry points must refuse the same input with the same reason.
        EXPECT_EQ(composer.composePreviewFrame(s, {}), nullptr);
        EXPECT_EQ(composer.lastError().rfind(c.expected, 0), 0u) << composer.lastError();
    }
    // Figures above the count play no part, pictures or not.
    CompositionSettings s = aloneWith(good);
    s.figures[3].picture = &empty;
    CFormationComposer composer;
    EXPECT_NE(composer.composePreviewFrame(s, {}), nullptr) << composer.lastError();
    // Preview frames count from 1, so the last good one is 4 and this is the first beyond the end.
    s.previewFrame = kFrames + 1;
    EXPECT_EQ(composer.composePreviewFrame(s, {}), nullptr);
}

TEST(FormationComposer, ReportsAStoryboardItCannotWrite) {
    KORVANE_SKIP_WITHOUT_FILE_SIZE_LIMIT();
    CDibImage sheet;
    makeSheet(sheet, kW, kH, kFrames, [](int, int, int, int) -> std::uint8_t { return 7; });
    CompositionSettings s = aloneWith(sheet);
    // The parent folder does not exist, so the failure comes from opening the file and carries the
    // system's reason.
    s.outputPath = (std::filesystem::temp_directory_path() / "korvane-no-such-folder" / "unit.bmp").string();
    CFormationComposer composer;
    EXPECT_FALSE(composer.composeStoryboard(s, {}));
    EXPECT_EQ(composer.lastError(), "cannot write " + s.outputPath + ": No such file or directory");

    // A disk that takes no more bytes: the system's reason is given and the old storyboard stays.
    korvane::test::ScratchFolder dir("composer-full");
    s.outputPath = (dir / "unit.bmp").string();
    { std::ofstream(s.outputPath) << "earlier storyboard"; }
    // The error text is fetched inside the limited call and returned as its result. The word
    // "written" would surface in the comparison if composing succeeded against expectation.
    const std::string error = korvane::test::WithFileSizeLimit(
        0, [&] { return composer.composeStoryboard(s, {}) ? std::string("written") : composer.lastError(); });
    EXPECT_EQ(error, "cannot write " + s.outputPath + ": cannot write BMP data: File too large");
    // The earlier content must survive the failed write, so the target cannot have been truncated
    // before the new data was complete.
    std::ifstream kept(s.outputPath);
    std::string content;
    std::getline(kept, content);
    EXPECT_EQ(content, "earlier storyboard");
}

}  // namespace
}  // namespace korvane
