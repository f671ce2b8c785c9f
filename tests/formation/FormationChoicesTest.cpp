/*
 * Covers the helpers between a user's choices and the composer, and the picture that shows a
 * preview. The first group moves figures to a formation, sorts out which input sheets are missing
 * or superfluous, loads a sheet with a readable error, and words the notice about leftover
 * columns. The second group lays a composed frame centred on a background and draws a green
 * outline one pixel outside it. Sheets used for loading are written into a scratch folder first.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "image/DibImage.h"
#include "formation/FormationChoices.h"
#include "formation/PreviewPicture.h"
#include "tests/support/ScratchFolder.h"

namespace korvane {
namespace {

using korvane::test::ScratchFolder;

TEST(FormationChoices, APlacementMovesOnlyTheFiguresItUses) {
    CompositionSettings settings;
    // Starting values from 100 up lie outside the catalogue's range of 75, so a slot the placement
    // failed to set would stand out.
    for (int k = 0; k < kMaxFigures; ++k) settings.figures[k].positionX = settings.figures[k].positionY = 100 + k;
    applyPlacement(placeFormation(Formation::TwoLinesOfThree, Spreading::Normal, Spreading::Normal), settings);
    EXPECT_EQ(settings.figureCount, 6);
    EXPECT_EQ(settings.figures[0].positionX, -27);
    EXPECT_EQ(settings.figures[5].positionY, 21);
    // "Alone" afterwards keeps what figures 2 to 6 had; going back places all six again.
    applyPlacement(placeFormation(Formation::Alone, Spreading::Normal, Spreading::Normal), settings);
    EXPECT_EQ(settings.figureCount, 1);
    EXPECT_EQ(settings.figures[0].positionX, 0);
    EXPECT_EQ(settings.figures[1].positionX, 0);
    // The single-figure placement holds 0 in its sixth slot. Finding 27 here shows that the copy
    // stops at the figure count.
    EXPECT_EQ(settings.figures[5].positionX, 27);
    EXPECT_EQ(settings.figures[5].positionY, 21);
}

TEST(FormationChoices, NeedsListMissingAndIgnoredFigures) {
    struct Case {
        int figureCount;
        std::array<bool, kMaxFigures> chosen;
        // Missing are figures within the count that have no sheet, and ignored are figures beyond
        // it that have one. Both lists are in ascending order and number the figures from 1. With
        // a count of 4 and sheets for 1, 3, 5 and 6, figures 2 and 4 are missing while 5 and 6 are
        // ignored.
        std::vector<std::int32_t> missing, ignored;
    };
    const Case cases[] = {
        {6, {true, true, true, true, true, true}, {}, {}},
        {4, {true, false, true, false, true, true}, {2, 4}, {5, 6}},
        {1, {false, true, false, false, false, false}, {1}, {2}},
    };
    for (const Case& c : cases) {
        const FigureNeeds needs = figureNeeds(c.figureCount, c.chosen);
        EXPECT_EQ(needs.missing, c.missing) << c.figureCount;
        EXPECT_EQ(needs.ignored, c.ignored) << c.figureCount;
    }
}

TEST(FormationChoices, ASheetThatCannotBeReadNamesTheFigureTheFileAndTheReason) {
    ScratchFolder folder("choices");
    std::ofstream(folder / "junk.pcx") << "not a picture at all";
    std::filesystem::create_directory(folder / "folder.pcx");
    CDibImage good(16, 9, 8, FORMAT_PCX);
    ASSERT_TRUE(good.Save((folder / "good.pcx").string().c_str(), FORMAT_PCX));
    struct Case {
        std::string file, reasonPart;
    };
    const Case cases[] = {
        {"missing.pcx", "No such file or directory"},
        {"folder.pcx", "Is a directory"},
        {"junk.pcx", ""},
    };
    for (const Case& c : cases) {
        const std::string path = (folder / c.file).string();
        // The figure number goes into the message as given, unlike the array index in the
        // composer's settings, which is raised by one.
        const Result<CDibImage> sheet = loadFigureSheet(3, path);
        ASSERT_FALSE(sheet.ok());
        // The start of the message is fixed; only the reason after the path varies with the kind
        // of failure.
        EXPECT_EQ(sheet.error().rfind("figure 3: cannot read " + path + ": ", 0), 0u) << sheet.error();
        EXPECT_NE(sheet.error().find(c.reasonPart), std::string::npos) << sheet.error();
    }
    const Result<CDibImage> sheet = loadFigureSheet(1, (folder / "good.pcx").string());
    ASSERT_TRUE(sheet.ok()) << sheet.error();
    EXPECT_EQ(sheet->Width(), 16);
}

TEST(FormationChoices, CellWidthNoticeSaysHowManyColumnsAreLeftOver) {
    struct Case {
        int width, frames;
        std::string notice;
    };
    // The separators come off first, then the rest is divided among the frames. For 1470 pixels
    // and 15 frames that is 1470 - 16 = 1454, or 15 cells of 96 with 14 over. With 16 frames, 1456
    // - 17 = 1439 gives cells of 89 and 15 over.
    const Case cases[] = {
        {1456, 15, ""},  // 15 x (96 + 1) + 1
        {1457, 15, "Figure 1 is 1457 pixels wide: 15 frames of 96 leave 1 column over"},
        {1470, 15, "Figure 1 is 1470 pixels wide: 15 frames of 96 leave 14 columns over"},
        {1456, 16, "Figure 1 is 1456 pixels wide: 16 frames of 89 leave 15 columns over"},
        {12, 1, ""},
        {15, 15, ""},  // too narrow for any cell: refused elsewhere
        {16, 15, ""},  // cells of 0 pixels, exactly
    };
    for (const Case& c : cases) EXPECT_EQ(cellWidthNotice(c.width, c.frames), c.notice) << c.width << " " << c.frames;
}

TEST(FormationChoices, DialPositionsNameTheirViews) {
    // The dial reads W, NW, N, NE, E, SE, S, SW from position 0 on.
    const std::int32_t views[] = {6, 5, 4, 3, 2, 1, 0, 7};
    // The dial runs against the view numbers: the view is (6 - p + 8) % 8, so position 7 wraps
    // round to view 7.
    for (int p = 0; p < 8; ++p) EXPECT_EQ(viewOfDialPosition(p), views[p]) << p;
}

TEST(PreviewPicture, AFrameOf96By80LiesAt72And80InsideItsOutline) {
    CDibImage preview;
    ASSERT_TRUE(makePreviewBackground(preview, MakeColour(180, 180, 180), nullptr));
    CDibImage frame(96, 80, 24, FORMAT_BMP);
    // Column 5 of the frame is magenta from top to bottom and lands on preview column 72 + 5 = 77,
    // which is probed below.
    for (int y = 0; y < 80; ++y)
        for (int x = 0; x < 96; ++x) frame.SetPixelColour(x, y, x == 5 ? kMagenta : MakeColour(1, 2, 3));
    placePreviewFrame(preview, frame, 96, 80, true);
    const Colour grey = MakeColour(180, 180, 180), green = MakeColour(0, 255, 0), body = MakeColour(1, 2, 3);
    struct Probe {
        int x, y;
        Colour colour;
    };
    const Probe probes[] = {
        {72, 80, body},   {167, 159, body}, {77, 100, grey},  // magenta lets the background through
        {71, 79, green},  {168, 79, green}, {71, 160, green}, {168, 160, green}, {120, 79, green},
        {71, 120, green}, {70, 120, grey},  {169, 120, grey}, {120, 78, grey},   {120, 161, grey},
    };
    for (const Probe& p : probes) EXPECT_EQ(preview.PixelColour(p.x, p.y) & 0xFFFFFF, p.colour) << p.x << ", " << p.y;
}

TEST(PreviewPicture, AnEmptyCellLaysNothingButItsOutline) {
    CDibImage preview;
    ASSERT_TRUE(makePreviewBackground(preview, MakeColour(9, 9, 9), nullptr));
    CDibImage frame(96, 80, 24, FORMAT_BMP);  // what an empty output cell leaves: the input cell
    // The size passed in decides how much is laid down, not the size of the image. With 0 by 0
    // nothing is copied although the frame has 96 x 80 pixels.
    placePreviewFrame(preview, frame, 0, 0, true);
    int green = 0, other = 0;
    for (int y = 0; y < kPreviewSize; ++y) {
        for (int x = 0; x < kPreviewSize; ++x) {
            const Colour c = preview.PixelColour(x, y) & 0xFFFFFF;
            // Each comparison adds 0 or 1, so these are pixel counts over the whole picture.
            green += c == MakeColour(0, 255, 0);
            other += c != MakeColour(0, 255, 0) && c != MakeColour(9, 9, 9);
        }
    }
    // An empty cell sits at 120, and the lines just before and after it fall on 119 and 120 in
    // both directions, which makes a 2 x 2 block.
    EXPECT_EQ(green, 4);  // columns 119 and 120 on lines 119 and 120
    EXPECT_EQ(other, 0);
}

}  // namespace
}  // namespace korvane
