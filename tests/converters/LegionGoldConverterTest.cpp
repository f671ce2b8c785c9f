/*
 * Checks how a Legion Gold sheet, eight bands of square frames, is rearranged into a storyboard
 * with one-pixel black lines between its cells, and how a folder of sheets is converted in one go.
 * A sheet's frame side f is its height divided by 8 and its frames per band n is its width divided
 * by f, both rounded down. The helpers draw a sheet whose colours name band, frame and position,
 * then work out the colour each storyboard pixel should have from the orientation names alone. The
 * batch tests reuse them on files read back from disk.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <fstream>
#include <string>

#include "tests/support/ConverterTestSupport.h"
#include "tests/support/FileSizeLimit.h"
#include "converters/LegionGoldConverter.h"
#include "tests/support/System.h"

using namespace korvane;
using namespace korvane::test;

namespace {

// Sheets hold, from their top band down, these orientations; storyboards stack them in
// the second order. Deriving rows from names keeps the test apart from the row formula.
constexpr std::array<const char*, 8> kSheetTopDown = {"E", "SE", "S", "SW", "W", "NW", "N", "NE"};
constexpr std::array<const char*, 8> kStoryboardTopDown = {"SW", "S", "SE", "E", "NE", "N", "NW", "W"};

// Band counted from the bottom of a sheet whose height is a multiple of 8.
int bandOf(const std::string& orientation) {
    const auto it = std::find_if(kSheetTopDown.begin(), kSheetTopDown.end(),
                                 [&](const char* name) { return orientation == name; });
    // The sheet's top band is number 7 and its bottom band 0, so E gives 7 and NE gives 0. The
    // name must be one of the eight; an unknown one would give -1.
    return 7 - static_cast<int>(it - kSheetTopDown.begin());
}

// A colour naming band, frame and position inside the frame; never black.
Colour sheetColour(int band, int frame, int i, int j) {
    // Values stay distinct while frame, i and j are below 16. Here i is the row inside the frame,
    // counted from its bottom, and j the column.
    return MakeColour(static_cast<std::uint8_t>(16 * band + 1), static_cast<std::uint8_t>(16 * frame + 1),
                      static_cast<std::uint8_t>(16 * i + j + 1));
}

// White cannot be mistaken for a frame pixel, whose red is at most 16 * 7 + 1 = 113.
constexpr Colour kIgnored = MakeColour(255, 255, 255);

// f x f frames, n per band, plus columns and rows that belong to no frame.
void drawSheet(CDibImage& sheet, int f, int n, int extraWidth, int extraHeight) {
    drawPicture(sheet, n * f + extraWidth, 8 * f + extraHeight, [&](int x, int y) {
        // Leftover rows lie at the top and leftover columns at the right. To keep f and n as
        // passed in, extraHeight must be below 8 and extraWidth below f: f 3, n 2 with extra 2 x 7
        // gives a sheet of 8 x 31, and 31 / 8 = 3, 8 / 3 = 2.
        if (y >= 8 * f || x >= n * f) return kIgnored;
        return sheetColour(y / f, x / f, y % f, x % f);
    });
}

// Checks every pixel of a storyboard made from drawSheet(f, n, ...).
void expectStoryboardOfSheet(const CDibImage& storyboard, int f, int n) {
    ASSERT_EQ(storyboard.Width(), n * (f + 1) + 1);
    ASSERT_EQ(storyboard.Height(), 8 * (f + 1) + 1);
    ASSERT_EQ(storyboard.BitCount(), 24);
    for (int y = 0; y < storyboard.Height(); ++y) {
        const int fromTop = storyboard.Height() - 1 - y;
        for (int x = 0; x < storyboard.Width(); ++x) {
            // A cell takes f + 1 pixels, the first being its line, so -1 marks a line. With f = 3,
            // x = 4 is a line and x = 5 is column 0 of the second frame.
            const int j = x % (f + 1) - 1;
            const int topOffset = fromTop % (f + 1) - 1;
            Colour expected = 0;
            // The closing lines at the right and bottom also give -1, which keeps the orientation
            // lookup from going past its eighth entry.
            if (j >= 0 && topOffset >= 0) {
                const int band = bandOf(kStoryboardTopDown[fromTop / (f + 1)]);
                // Storyboard rows are measured from the top here but sheetColour counts from the
                // bottom, hence the reversal: topOffset 0 is frame row f - 1.
                expected = sheetColour(band, x / (f + 1), f - 1 - topOffset, j);
            }
            ASSERT_EQ(rgbOf(storyboard, x, y), expected) << "storyboard pixel " << x << "," << y;
        }
    }
}

}  // namespace

TEST(LegionGold, BandRowFollowsTheSheetOrder) {
    for (int t = 0; t < 8; ++t) {
        // SW, for instance, is the sheet's fourth band from the top, so band 4, and must land in
        // storyboard row 0.
        EXPECT_EQ(legionGoldRowOfBand(bandOf(kStoryboardTopDown[t])), t) << kStoryboardTopDown[t];
    }
}

struct SheetCase {
    int f, n, extraWidth, extraHeight;
};
void PrintTo(const SheetCase& c, std::ostream* out) {
    *out << "f " << c.f << ", n " << c.n << ", extra " << c.extraWidth << " x " << c.extraHeight;
}

class LegionGoldSheet : public ::testing::TestWithParam<SheetCase> {};

TEST_P(LegionGoldSheet, EveryFrameLandsInItsCellAndTheRestIsIgnored) {
    const SheetCase c = GetParam();
    CDibImage sheet;
    drawSheet(sheet, c.f, c.n, c.extraWidth, c.extraHeight);
    CDibImage storyboard;
    std::string reason;
    ASSERT_TRUE(legionGoldStoryboard(sheet, storyboard, reason)) << reason;
    expectStoryboardOfSheet(storyboard, c.f, c.n);
}

INSTANTIATE_TEST_SUITE_P(Sheets, LegionGoldSheet,
                         ::testing::Values(SheetCase{3, 2, 0, 0},   // exact
                                           SheetCase{3, 2, 2, 7},   // rows and columns left over
                                           SheetCase{4, 1, 3, 5},   // one frame per band
                                           SheetCase{1, 5, 0, 0},   // one-pixel frames
                                           SheetCase{5, 0, 4, 0}),  // narrower than one frame
                         [](const ::testing::TestParamInfo<SheetCase>& info) {
                             const SheetCase& c = info.param;
                             // GoogleTest needs these names to be unique, so two cases may not
                             // share the same four numbers.
                             return "f" + std::to_string(c.f) + "_n" + std::to_string(c.n) + "_plus" +
                                    std::to_string(c.extraWidth) + "x" + std::to_string(c.extraHeight);
                         });

TEST(LegionGold, FullSizeSheetGivesTheExpectedStoryboardSize) {
    CDibImage sheet(640, 480, 24, FORMAT_BMP);
    CDibImage storyboard;
    std::string reason;
    ASSERT_TRUE(legionGoldStoryboard(sheet, storyboard, reason));
    // f = 480 / 8 = 60 and n = 640 / 60 = 10, with 40 columns left over. That gives 10 * 61 + 1 =
    // 611 by 8 * 61 + 1 = 489.
    EXPECT_EQ(storyboard.Width(), 611);
    EXPECT_EQ(storyboard.Height(), 489);
}

TEST(LegionGold, PaletteSheetGivesItsPaletteColours) {
    CDibImage sheet(4, 16, 8, FORMAT_PCX);  // f = 2, n = 2
    for (int index = 0; index < 256; ++index) {
        sheet.SetPaletteColour(static_cast<std::uint32_t>(index), static_cast<std::uint8_t>(index), 7,
                               static_cast<std::uint8_t>(255 - index));
    }
    for (int y = 0; y < 16; ++y) {
        // The 64 pixels get indexes 1 to 64, each used once, so a pixel taken from the wrong place
        // shows up as a wrong colour.
        for (int x = 0; x < 4; ++x) sheet.SetPixelIndex(x, y, static_cast<std::uint32_t>(y * 4 + x + 1));
    }
    CDibImage storyboard;
    std::string reason;
    ASSERT_TRUE(legionGoldStoryboard(sheet, storyboard, reason));
    ASSERT_EQ(storyboard.BitCount(), 24);
    // Band 0 (NE, storyboard row 4 from the top, bottom-up row 3), frame 1, pixel (1, 0):
    // sheet pixel (3, 0), index 4.
    EXPECT_EQ(rgbOf(storyboard, 1 + 3 + 1, 3 * 3 + 1), MakeColour(4, 7, 251));
}

TEST(LegionGold, SheetsWithoutAFrameAreRefused) {
    CDibImage storyboard;
    std::string reason;
    CDibImage empty;
    EXPECT_FALSE(legionGoldStoryboard(empty, storyboard, reason));
    // With a height of 7 the frame side would be 7 / 8 = 0, and no frames could be counted across
    // the width.
    CDibImage low(100, 7, 24, FORMAT_BMP);
    EXPECT_FALSE(legionGoldStoryboard(low, storyboard, reason));
    EXPECT_NE(reason.find("lower than 8"), std::string::npos) << reason;
}

TEST(LegionGoldBatch, ConvertsEverySheetAndReportsEachOneSkipped) {
    ScratchFolder dir("legion");
    CDibImage sheet;
    drawSheet(sheet, 3, 2, 1, 1);
    ASSERT_TRUE(sheet.Save((dir / "A.pcx").c_str(), FORMAT_PCX));
    ASSERT_TRUE(sheet.Save((dir / "b.PCX").c_str(), FORMAT_PCX));  // any letter case matches
    ASSERT_TRUE(sheet.Save((dir / "C.pcx").c_str(), FORMAT_PCX));
    fs::create_directory(dir / "C.bmp");  // C's storyboard cannot be written
    CDibImage low(40, 7, 24, FORMAT_BMP);
    ASSERT_TRUE(low.Save((dir / "low.pcx").c_str(), FORMAT_PCX));
    std::ofstream(dir / "broken.pcx") << "not a picture";
    std::ofstream(dir / "notes.txt") << "not a sheet";
    // A.bmp already exists, so converting A.pcx has to replace it; reading it back below proves
    // that it did.
    std::ofstream(dir / "A.bmp") << "an older storyboard";

    std::size_t lastDone = 0, lastTotal = 0;
    const ConversionReport report = convertLegionGoldBatch({dir.folder()}, [&](std::size_t done, std::size_t total) {
        lastDone = done;
        lastTotal = total;
    });
    // Five files end in .pcx in some letter case. The sheets that fail still count towards
    // progress, while notes.txt does not.
    EXPECT_EQ(lastDone, 5u);
    EXPECT_EQ(lastTotal, 5u);
    EXPECT_EQ(korvane::test::NativeText(report.written),
              korvane::test::NativeText(std::vector<std::string>{dir / "A.bmp", dir / "b.bmp"}));
    std::vector<std::string> skipped;
    for (const auto& s : report.skipped) skipped.push_back(s.path);
    // C is listed under the storyboard that could not be written, the other two under the sheets
    // that could not be used.
    EXPECT_EQ(korvane::test::NativeText(skipped),
              korvane::test::NativeText(std::vector<std::string>{dir / "C.bmp", dir / "broken.pcx", dir / "low.pcx"}));

    for (const char* name : {"A.bmp", "b.bmp"}) {
        CDibImage storyboard((dir / name).c_str(), FORMAT_BMP);
        expectStoryboardOfSheet(storyboard, 3, 2);
    }
    // A sheet that is refused must not leave a storyboard behind.
    EXPECT_FALSE(fs::exists(dir / "low.bmp"));
    EXPECT_FALSE(fs::exists(dir / "broken.bmp"));
}

TEST(LegionGoldBatch, AFullDiskIsGivenAsTheReasonAndTheOlderStoryboardStays) {
    KORVANE_SKIP_WITHOUT_FILE_SIZE_LIMIT();
    ScratchFolder dir("legion-full");
    CDibImage sheet;
    drawSheet(sheet, 3, 2, 0, 0);
    ASSERT_TRUE(sheet.Save((dir / "A.pcx").c_str(), FORMAT_PCX));
    std::ofstream(dir / "A.bmp") << "an older storyboard";
    const std::string reason = WithFileSizeLimit(0, [&] {
        const ConversionReport report = convertLegionGoldBatch({dir.folder()});
        // The outcome is packed into one string inside the limited call and checked outside it.
        // Any count other than one is reported as a number, so an empty list is never indexed.
        return report.skipped.size() == 1 ? report.skipped[0].path + " " + report.skipped[0].reason
                                          : std::to_string(report.skipped.size()) + " skipped";
    });
    EXPECT_EQ(reason, (dir / "A.bmp").string() + " cannot write: cannot write BMP data: File too large");
    std::ifstream kept(dir / "A.bmp");
    std::string content;
    std::getline(kept, content);
    EXPECT_EQ(content, "an older storyboard");
}

TEST(LegionGoldBatch, FolderWithoutSheetsWritesNothing) {
    ScratchFolder dir("legion-empty");
    std::ofstream(dir / "readme.txt") << "nothing here";
    const ConversionReport report = convertLegionGoldBatch({dir.folder()});
    EXPECT_TRUE(report.written.empty());
    EXPECT_TRUE(report.skipped.empty());
}
