#include <gtest/gtest.h>
#include <unistd.h>

#include <cctype>
#include <fstream>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "converters/AmericanConquestConverter.h"
#include "tests/support/ConverterTestSupport.h"
#include "tests/support/FileSizeLimit.h"
#include "storyboard/StoryboardGrid.h"
#include "tests/support/System.h"

using namespace korvane;
using namespace korvane::test;

namespace {

constexpr Colour kWhite = MakeColour(255, 255, 255);
constexpr Colour kGreen = MakeColour(0, 255, 0);

std::string number5(int g) {
    char text[16];
    std::snprintf(text, sizeof text, "%05d", g);
    return text;
}

// One colour file and its mask for every direction of frames 0 .. frames - 1.
void writeFrameSet(
    const ScratchFolder& dir, int frames, int width, int height,
    const std::function<Colour(int frame, int direction, int x, int y)>& colour,
    const PixelRule& mask = [](int, int) { return kWhite; }) {
    for (int g = 0; g < 9 * frames; ++g) {
        ASSERT_TRUE(writeBmp(dir / (number5(g) + ".bmp"), width, height,
                             [&](int x, int y) { return colour(g / 9, g % 9, x, y); }));
        ASSERT_TRUE(writeBmp(dir / ("a" + number5(g) + ".bmp"), width, height, mask));
    }
}

// Frames of one flat colour naming frame and direction.
Colour frameColour(int frame, int direction) {
    return MakeColour(static_cast<std::uint8_t>(10 + frame), static_cast<std::uint8_t>(100 + direction), 50);
}

// Which frame fills the top-left pixel of a cell: nullopt when the cell is still magenta.
std::optional<int> frameInCell(const CDibImage& storyboard, const ConquestOutcome& outcome, int column, int rowFromTop,
                               int direction, bool mirrored) {
    const std::int64_t x = column * (outcome.cellWidth + 1) + (mirrored ? outcome.cellWidth : 1);
    const std::int64_t y = (8 - rowFromTop) * (outcome.cellHeight + 1) - 1;
    const Colour c = rgbOf(storyboard, x, y);
    if (c == kMagenta) return std::nullopt;
    EXPECT_EQ(GreenOf(c), 100 + direction) << "column " << column << " row " << rowFromTop;
    return RedOf(c) - 10;
}

// "half of an odd range" -> "half_of_an_odd_range", for case names.
std::string testName(std::string text) {
    for (char& c : text) {
        if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
    }
    return text;
}

// Small cells (6 x 8 pixels) and frames reduced to a single pixel each.
AmericanConquestParameters tinyParameters(const ScratchFolder& dir, int frames) {
    AmericanConquestParameters p;
    p.sourceFolder = dir.folder();
    p.kind = ConquestUnitKind::Infantry;
    p.reduction = -95;
    p.frameCount = frames;
    p.start = 0;
    p.end = frames;
    return p;
}

}  // namespace

struct KindCase {
    ConquestUnitKind kind;
    int reduction;
    int width, height;
};

TEST(AmericanConquestKinds, CellSizeFollowsKindAndReduction) {
    for (const KindCase c :
         {KindCase{ConquestUnitKind::Infantry, -8, 110, 147}, KindCase{ConquestUnitKind::Cavalry, 0, 130, 140},
          KindCase{ConquestUnitKind::CavalryDeath, 10, 264, 176}, KindCase{ConquestUnitKind::CavalryFlag, -50, 65, 95},
          KindCase{ConquestUnitKind::CavalryFlag, -100, 0, 0}, KindCase{ConquestUnitKind::Infantry, 100, 240, 320}}) {
        const ConquestKindShape shape = conquestKindShape(c.kind);
        EXPECT_EQ(conquestReduced(c.reduction, shape.cellWidth), c.width);
        EXPECT_EQ(conquestReduced(c.reduction, shape.cellHeight), c.height);
    }
    EXPECT_EQ(conquestKindShape(ConquestUnitKind::Cavalry).leftCut, 60);
    EXPECT_EQ(conquestKindShape(ConquestUnitKind::CavalryDeath).topCut, 60);
    EXPECT_EQ(conquestKindShape(ConquestUnitKind::CavalryFlag).topCut, 50);
}

struct MaskCase {
    Colour mask;
    std::optional<Colour> result;
};

TEST(AmericanConquestMask, ShadowColourOrNothing) {
    const Colour colour = MakeColour(9, 8, 7);
    for (const MaskCase c : {MaskCase{MakeColour(64, 64, 64), kGreen}, MaskCase{MakeColour(64, 64, 63), colour},
                             MaskCase{MakeColour(1, 1, 1), colour}, MaskCase{MakeColour(0, 200, 200), std::nullopt},
                             MaskCase{MakeColour(200, 0, 200), std::nullopt},
                             MaskCase{MakeColour(200, 200, 0), std::nullopt}, MaskCase{0, std::nullopt}}) {
        EXPECT_EQ(conquestMaskedPixel(c.mask, colour), c.result) << std::hex << c.mask;
    }
}

TEST(AmericanConquestCount, FiveCharactersBeforeTheExtensionInAnyCase) {
    ScratchFolder dir("conquest-count");
    for (int g = 0; g < 17; ++g) {
        std::ofstream(dir / (number5(g) + (g % 2 ? ".BMP" : ".bmp"))) << "x";
        std::ofstream(dir / ("a" + number5(g) + ".bmp")) << "x";
    }
    for (const char* stray : {"0000.bmp", "000000.bmp", "12345.pcx", "12345.bmpx"}) std::ofstream(dir / stray) << "x";
    EXPECT_EQ(countAmericanConquestFrames(dir.folder()), 1);
    std::ofstream(dir / "AbCdE.Bmp") << "x";
    EXPECT_EQ(countAmericanConquestFrames(dir.folder()), 2);
}

TEST(AmericanConquestStoryboard, SizeOfTheExampleFrameSet) {
    ScratchFolder dir("conquest-size");
    writeFrameSet(dir, 8, 20, 20, [](int f, int d, int, int) { return frameColour(f, d); });
    EXPECT_EQ(countAmericanConquestFrames(dir.folder()), 8);
    AmericanConquestParameters p = tinyParameters(dir, 8);
    p.reduction = -8;
    CDibImage storyboard;
    ConquestOutcome outcome;
    ASSERT_TRUE(drawAmericanConquestStoryboard(p, storyboard, outcome)) << outcome.error;
    EXPECT_EQ(storyboard.Width(), 889);
    EXPECT_EQ(storyboard.Height(), 1185);
    EXPECT_EQ(outcome.columns, 8);
}

struct RangeCase {
    const char* what;
    int start, end;
    bool half, reverse;
    std::vector<std::optional<int>> columns;  // the frame found in each column
};
void PrintTo(const RangeCase& c, std::ostream* out) { *out << c.what; }

class AmericanConquestRange : public ::testing::TestWithParam<RangeCase> {
protected:
    static void SetUpTestSuite() {
        dir_ = new ScratchFolder("conquest-range");
        writeFrameSet(*dir_, 8, 20, 20, [](int f, int d, int, int) { return frameColour(f, d); });
    }
    static void TearDownTestSuite() {
        delete dir_;
        dir_ = nullptr;
    }
    static inline ScratchFolder* dir_ = nullptr;
};

TEST_P(AmericanConquestRange, FramesFillTheirColumnsInEveryRow) {
    const RangeCase c = GetParam();
    AmericanConquestParameters p = tinyParameters(*dir_, 8);
    p.start = c.start;
    p.end = c.end;
    p.half = c.half;
    p.reverse = c.reverse;
    CDibImage storyboard;
    ConquestOutcome outcome;
    ASSERT_TRUE(drawAmericanConquestStoryboard(p, storyboard, outcome)) << outcome.error;
    ASSERT_EQ(outcome.columns, static_cast<std::int64_t>(c.columns.size())) << c.what;
    ASSERT_EQ(storyboard.Width(), outcome.columns * 7 + 1);
    ASSERT_EQ(storyboard.Height(), 8 * 9 + 1);
    // Direction to row from the top, and the row of its mirror.
    const std::map<int, std::pair<int, int>> rows = {{0, {1, -1}}, {2, {0, 2}}, {4, {7, 3}}, {6, {6, 4}}, {8, {5, -1}}};
    for (std::size_t column = 0; column < c.columns.size(); ++column) {
        for (auto [direction, row] : rows) {
            EXPECT_EQ(frameInCell(storyboard, outcome, static_cast<int>(column), row.first, direction, false),
                      c.columns[column])
                << c.what << ", column " << column << ", direction " << direction;
            if (row.second >= 0) {
                EXPECT_EQ(frameInCell(storyboard, outcome, static_cast<int>(column), row.second, direction, true),
                          c.columns[column])
                    << c.what << ", mirrored column " << column << ", direction " << direction;
            }
        }
    }
    EXPECT_TRUE(outcome.report.skipped.empty());
}

INSTANTIATE_TEST_SUITE_P(Cases, AmericanConquestRange,
                         ::testing::Values(RangeCase{"all frames", 0, 8, false, false, {0, 1, 2, 3, 4, 5, 6, 7}},
                                           RangeCase{"reverse", 0, 8, false, true, {7, 6, 5, 4, 3, 2, 1, 0}},
                                           RangeCase{"half", 0, 8, true, false, {0, 2, 4, 6}},
                                           RangeCase{"half reversed", 0, 8, true, true, {6, 4, 2, 0}},
                                           RangeCase{"half of an odd range", 0, 7, true, false, {0, 2, 4}},
                                           RangeCase{"half of an odd range reversed", 0, 7, true, true, {6, 4, 2}},
                                           RangeCase{"middle of the set", 3, 5, false, false, {3, 4}},
                                           RangeCase{"middle reversed", 3, 6, false, true, {5, 4, 3}},
                                           RangeCase{"end below start",
                                                     5,
                                                     2,
                                                     false,
                                                     false,
                                                     {std::nullopt, std::nullopt, std::nullopt, std::nullopt,
                                                      std::nullopt, std::nullopt, std::nullopt, std::nullopt}},
                                           RangeCase{"empty range", 4, 4, false, false, {}}),
                         [](const ::testing::TestParamInfo<RangeCase>& info) { return testName(info.param.what); });

TEST(AmericanConquestStoryboard, CellsStayMagentaAndSeparatorsBlack) {
    ScratchFolder dir("conquest-separators");
    AmericanConquestParameters p = tinyParameters(dir, 3);  // no files at all
    CDibImage storyboard;
    ConquestOutcome outcome;
    ASSERT_TRUE(drawAmericanConquestStoryboard(p, storyboard, outcome));
    for (int y = 0; y < storyboard.Height(); ++y) {
        for (int x = 0; x < storyboard.Width(); ++x) {
            const bool separator = x % 7 == 0 || y % 9 == 0;
            ASSERT_EQ(rgbOf(storyboard, x, y), separator ? 0u : kMagenta) << x << "," << y;
        }
    }
    EXPECT_EQ(outcome.report.skipped.size(), 15u);  // the colour files; their masks are never looked for
}

TEST(AmericanConquestStoryboard, FullReductionLeavesOnlySeparators) {
    ScratchFolder dir("conquest-zero");
    writeFrameSet(dir, 2, 20, 20, [](int f, int d, int, int) { return frameColour(f, d); });
    AmericanConquestParameters p = tinyParameters(dir, 2);
    p.reduction = -100;
    CDibImage storyboard;
    ConquestOutcome outcome;
    ASSERT_TRUE(drawAmericanConquestStoryboard(p, storyboard, outcome));
    ASSERT_EQ(storyboard.Width(), 3);
    ASSERT_EQ(storyboard.Height(), 9);
    for (int y = 0; y < 9; ++y) {
        for (int x = 0; x < 3; ++x) EXPECT_EQ(rgbOf(storyboard, x, y), 0u);
    }
}

TEST(AmericanConquestStoryboard, KindCutsTheFrameAndTheMaskTakesTheColourRectangle) {
    ScratchFolder dir("conquest-cut");
    // Cavalry cuts 60 at the left and 60 at the top: a 64 x 66 frame keeps 4 x 6 pixels.
    for (int g = 0; g < 9; ++g) {
        ASSERT_TRUE(writeBmp(dir / (number5(g) + ".bmp"), 64, 66, [&](int x, int y) {
            return MakeColour(static_cast<std::uint8_t>(x), static_cast<std::uint8_t>(y + 1),
                              static_cast<std::uint8_t>(g + 1));
        }));
        // A larger mask: cut with the colour file's rectangle, its pixel (60, 4) is the
        // frame's bottom-left pixel (rows 60 .. 65 from the top of a 70-pixel mask).
        ASSERT_TRUE(writeBmp(dir / ("a" + number5(g) + ".bmp"), 70, 70, [](int x, int y) {
            if (x == 60 && y == 4) return MakeColour(64, 64, 64);
            if (x == 61 && y == 4) return MakeColour(0, 64, 64);
            return kWhite;
        }));
    }
    AmericanConquestParameters p;
    p.sourceFolder = dir.folder();
    p.kind = ConquestUnitKind::Cavalry;
    p.reduction = 0;
    p.frameCount = 1;
    p.end = 1;
    CDibImage storyboard;
    ConquestOutcome outcome;
    ASSERT_TRUE(drawAmericanConquestStoryboard(p, storyboard, outcome));
    ASSERT_EQ(outcome.cellWidth, 130);
    ASSERT_EQ(outcome.cellHeight, 140);
    // Direction 0 (S) is row 1 from the top, bottom-up row 6; the frame's top row lies on the
    // cell's top line, so its bottom row is 6 lines lower.
    const int bottom = 7 * 141 - 6;
    for (int q = 0; q < 6; ++q) {
        for (int s = 0; s < 4; ++s) {
            Colour expected = MakeColour(static_cast<std::uint8_t>(60 + s), static_cast<std::uint8_t>(q + 1), 1);
            if (q == 0 && s == 0) expected = kGreen;
            if (q == 0 && s == 1) expected = kMagenta;
            EXPECT_EQ(rgbOf(storyboard, 1 + s, bottom + q), expected) << s << "," << q;
        }
    }
    EXPECT_EQ(rgbOf(storyboard, 5, bottom), kMagenta);
    EXPECT_EQ(rgbOf(storyboard, 1, bottom - 1), kMagenta);
    // Direction 2 (SW, row 0) and its mirror (SE, row 2) ending at the cell's right edge.
    const int swBottom = 8 * 141 - 6, seBottom = 6 * 141 - 6;
    EXPECT_EQ(rgbOf(storyboard, 1 + 3, swBottom + 5), MakeColour(63, 6, 3));
    EXPECT_EQ(rgbOf(storyboard, 130 - 3, seBottom + 5), MakeColour(63, 6, 3));
    EXPECT_EQ(rgbOf(storyboard, 130, seBottom + 5), MakeColour(60, 6, 3));
}

TEST(AmericanConquestStoryboard, FramesLargerThanTheirCellRunOverTheSeparators) {
    ScratchFolder dir("conquest-overrun");
    // Cells of 6 x 8; frames of 200 x 400 reduce to 10 x 20, each pixel naming its column and row.
    writeFrameSet(dir, 1, 200, 400, [](int, int d, int x, int y) {
        return MakeColour(static_cast<std::uint8_t>(x / 20 + 1), static_cast<std::uint8_t>(y / 20 + 1),
                          static_cast<std::uint8_t>(d + 1));
    });
    AmericanConquestParameters p = tinyParameters(dir, 1);
    CDibImage storyboard;
    ConquestOutcome outcome;
    ASSERT_TRUE(drawAmericanConquestStoryboard(p, storyboard, outcome));
    ASSERT_EQ(storyboard.Width(), 8);
    ASSERT_EQ(storyboard.Height(), 73);
    // Direction 8 (N) is row 5 from the top, bottom-up row 2: its frame's top row is on line
    // 3 * 9 - 1 = 26 and it runs down 20 lines to line 7, over two separators; the direct
    // copy starts at x = 1 and its columns from x = 8 on fall outside the picture.
    for (int q = 0; q < 20; ++q) {
        for (int s = 0; s < 7; ++s) {
            EXPECT_EQ(rgbOf(storyboard, 1 + s, 27 - 20 + q),
                      MakeColour(static_cast<std::uint8_t>(s + 1), static_cast<std::uint8_t>(q + 1), 9))
                << s << "," << q;
        }
    }
    // Direction 2's mirror (SE, bottom-up row 5, lines 34 .. 53) ends at x = 6 and runs off
    // the left edge (x = 6 - s); it covers direction 0 (S, lines 43 .. 62), drawn before it,
    // except in column 7, where only the direct copy reaches.
    EXPECT_EQ(rgbOf(storyboard, 6, 51), MakeColour(1, 18, 3));
    EXPECT_EQ(rgbOf(storyboard, 0, 51), MakeColour(7, 18, 3));
    EXPECT_EQ(rgbOf(storyboard, 7, 50), MakeColour(7, 8, 1));
    // A frame over twice its cell's height meets its own mirror: direction 2's direct copy
    // (lines 52 .. 71) overlaps its mirror (lines 34 .. 53) on lines 52 and 53. Each source
    // column is written direct and then mirrored, columns from the left, so where the two
    // copies meet the one with the higher source column wins.
    EXPECT_EQ(rgbOf(storyboard, 2, 52), MakeColour(5, 19, 3));  // direct s = 1, mirror s = 4
    EXPECT_EQ(rgbOf(storyboard, 3, 53), MakeColour(4, 20, 3));  // direct s = 2, mirror s = 3
    EXPECT_EQ(rgbOf(storyboard, 4, 52), MakeColour(4, 1, 3));   // direct s = 3, mirror s = 2
    EXPECT_EQ(rgbOf(storyboard, 6, 53), MakeColour(6, 2, 3));   // direct s = 5, mirror s = 0
}

// Frames drawn over the separators hide the grid; given by hand it still cuts the cells.
TEST(AmericanConquestStoryboard, TheGridUnderFramesOverTheSeparatorsIsGivenByHand) {
    ScratchFolder dir("conquest-grid");
    writeFrameSet(dir, 3, 200, 400, [](int f, int d, int, int) { return frameColour(f, d); });
    CDibImage storyboard;
    ConquestOutcome outcome;
    ASSERT_TRUE(drawAmericanConquestStoryboard(tinyParameters(dir, 3), storyboard, outcome));
    std::string error;
    const auto unseen = readStoryboardGrid(storyboard, {}, error);
    EXPECT_FALSE(unseen && unseen->geometry.cellHeight == 8) << "the covered lines cannot be seen";
    struct Case {
        GridHint hint;
    };
    for (const Case& c : {Case{{6, 8, {}, {}}}, Case{{{}, {}, 3, 8}}}) {
        const auto given = readStoryboardGrid(storyboard, c.hint, error);
        ASSERT_TRUE(given) << error;
        EXPECT_EQ(given->geometry.cellWidth, 6u);
        EXPECT_EQ(given->geometry.cellHeight, 8u);
        EXPECT_EQ(given->geometry.columns, 3u);
        EXPECT_EQ(given->geometry.rows, 8u);
        CDibImage cell;
        ASSERT_TRUE(cutCell(storyboard, given->geometry, 2, 5, cell));  // N, frame 2
        EXPECT_EQ(rgbOf(cell, 0, 7), frameColour(2, 8));
    }
}

TEST(AmericanConquestBuild, WritesTheStoryboardIntoTheSourceFolder) {
    ScratchFolder dir("conquest-build");
    writeFrameSet(dir, 2, 20, 20, [](int f, int d, int, int) { return frameColour(f, d); });
    std::ofstream(dir / "_Storyboard.bmp") << "an older storyboard";
    const ConquestOutcome outcome = buildAmericanConquestStoryboard(tinyParameters(dir, 2));
    ASSERT_TRUE(outcome.Written()) << outcome.error;
    ASSERT_EQ(korvane::test::NativeText(outcome.report.written),
              korvane::test::NativeText(std::vector<std::string>{dir / "_Storyboard.bmp"}));
    CDibImage storyboard((dir / "_Storyboard.bmp").c_str(), FORMAT_BMP);
    EXPECT_EQ(storyboard.Width(), 2 * 7 + 1);
    EXPECT_EQ(frameInCell(storyboard, outcome, 1, 5, 8, false), 1);
}

TEST(AmericanConquestBuild, RefusesWithoutSourceFolderAndReportsAFailedWrite) {
    ScratchFolder dir("conquest-refuse");
    const fs::path previous = fs::current_path();
    fs::current_path(dir.path());
    AmericanConquestParameters p;
    const ConquestOutcome refused = buildAmericanConquestStoryboard(p);
    fs::current_path(previous);
    EXPECT_FALSE(refused.Written());
    EXPECT_TRUE(fs::is_empty(dir.path()));

    fs::create_directory(dir / "_Storyboard.bmp");
    const ConquestOutcome failed = buildAmericanConquestStoryboard(tinyParameters(dir, 0));
    EXPECT_FALSE(failed.Written());
    EXPECT_EQ(korvane::test::NativeText(failed.error),
              korvane::test::NativeText("cannot write " + (dir / "_Storyboard.bmp").string() + ": Is a directory"));
    EXPECT_TRUE(failed.report.written.empty());
}

TEST(AmericanConquestBuild, AFullDiskIsGivenAsTheReasonAndTheOlderStoryboardStays) {
    KORVANE_SKIP_WITHOUT_FILE_SIZE_LIMIT();
    ScratchFolder dir("conquest-full");
    writeFrameSet(dir, 1, 20, 20, [](int f, int d, int, int) { return frameColour(f, d); });
    std::ofstream(dir / "_Storyboard.bmp") << "an older storyboard";
    const std::string error = WithFileSizeLimit(0, [&] {
        const ConquestOutcome outcome = buildAmericanConquestStoryboard(tinyParameters(dir, 1));
        return outcome.Written() ? std::string("written") : outcome.error;
    });
    EXPECT_EQ(error, "cannot write " + (dir / "_Storyboard.bmp").string() + ": cannot write BMP data: File too large");
    std::ifstream kept(dir / "_Storyboard.bmp");
    std::string content;
    std::getline(kept, content);
    EXPECT_EQ(content, "an older storyboard");
}
