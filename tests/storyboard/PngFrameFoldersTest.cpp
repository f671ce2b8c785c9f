// Frame folders of PNG files, as today's renderers write them.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>

#include "image/DibImage.h"
#include "storyboard/FrameSource.h"
#include "storyboard/SingleUnitRequest.h"
#include "tests/support/FileContents.h"
#include "tests/support/FrameFolder.h"
#include "tests/support/System.h"

using namespace korvane;
using korvane::test::FrameFolder;
using korvane::test::GradientFrame;
using korvane::test::SaveFrame;
using korvane::test::SolidFrame;
using korvane::test::TestFrame;
namespace fs = std::filesystem;

using korvane::test::ReadText;
namespace {

// Builds with every choice left to its default, as `single FRAME` does.
StoryboardWriteResult BuildDefault(const std::string& chosenFrame, const fs::path& output) {
    // The choices hold only a background and an output path. The unit is scanned before the
    // request is made, because the verdict rests on what the scan found in the folders.
    SingleUnitChoices choices;
    choices.background = frameSourceFromChosenFile(chosenFrame);
    choices.outputPath = output.string();
    SingleUnitRequestVerdict verdict = singleUnitRequest(choices, scanUnit(choices.background));
    // An ASSERT_ macro returns nothing from the function it stands in, so a function with a result
    // can only use EXPECT_. A refused verdict is recorded as a failure and the build is still
    // tried.
    EXPECT_TRUE(verdict.buildable());
    return buildSingleUnitStoryboard(verdict.request);
}

}  // namespace

// The same six frames are saved twice, under bmp/ and under png/, and each folder is built with
// the same default choices. Any difference in how a format is decoded, measured or padded would
// then show up as a differing byte.
TEST(PngFrameFolders, GiveTheStoryboardOfTheSameFramesInBmpByteForByte) {
    FrameFolder unit("png-frames");
    // Frames of different sizes (so some are padded with magenta), a palette frame among them.
    TestFrame palette = SolidFrame(5, 4, MakeColour(10, 200, 30));
    // A second colour keeps the palette frame from being a single index throughout.
    palette.pixels[3] = MakeColour(1, 2, 3);
    palette.palette = true;
    // The names carry no extension, so that one list serves both folders. The widest frame is 6
    // pixels and the tallest 7, and no frame is both, so each of them needs padding.
    const std::pair<const char*, TestFrame> frames[] = {
        {"SW/Foot0000", GradientFrame(6, 5, 1)},
        {"SW/Foot0001", GradientFrame(4, 7, 2)},
        {"E/Foot0000", palette},
        {"E/Foot0001", GradientFrame(6, 6, 3)},
        {"N/Foot0000", GradientFrame(3, 3, 4)},
        {"N/Foot0001", SolidFrame(2, 2, kMagenta)},
    };
    for (const auto& [name, frame] : frames) {
        ASSERT_TRUE(SaveFrame(unit.root() / "bmp" / (std::string(name) + ".bmp"), frame));
        ASSERT_TRUE(SaveFrame(unit.root() / "png" / (std::string(name) + ".png"), frame));
    }
    // The two builds start from different frames, 0000 here and 0001 below, so the result must not
    // depend on which frame of the unit was chosen.
    const StoryboardWriteResult fromBmp = BuildDefault((unit.root() / "bmp/SW/Foot0000.bmp").string(),
                                                       unit.root() / "FromBmp.bmp");
    // The chosen file's extension decides in any letter case.
    const StoryboardWriteResult fromPng = BuildDefault((unit.root() / "png/SW/Foot0001.PNG").string(),
                                                       unit.root() / "FromPng.bmp");
    // Without these two checks a build that failed would only show up below as a puzzling
    // difference in bytes.
    ASSERT_TRUE(fromBmp.written) << fromBmp.error;
    ASSERT_TRUE(fromPng.written) << fromPng.error;
    const std::string bmpBytes = ReadText(unit.root() / "FromBmp.bmp");
    // Two files that are both empty or cut short would also compare equal, so the size is checked
    // first. 54 bytes are the BMP headers, and with the 1080 for pixels the file must be larger
    // than 1134 bytes.
    EXPECT_GT(bmpBytes.size(), 54u + 3 * 15 * 8 * 3);
    // Compared inside EXPECT_TRUE so that a mismatch does not print two binary files into the test
    // log.
    EXPECT_TRUE(bmpBytes == ReadText(unit.root() / "FromPng.bmp"));
}

// Size and colour tell the formats apart: the BMP frames are 2 x 2 and red, the PNG frames 3 x 3
// and blue. Frames 0 and 1 exist in both formats and frame 2 only as BMP, so reading the wrong
// file or falling back to the other format is noticed.
TEST(PngFrameFolders, AFolderThatHoldsBothReadsAndCountsTheChosenExtensionOnly) {
    FrameFolder unit("mixed-frames");
    for (std::uint32_t i = 0; i < 3; ++i) {
        ASSERT_TRUE(SaveFrame(unit.root() / "SW" / ("Foot000" + std::to_string(i) + ".bmp"),
                              SolidFrame(2, 2, MakeColour(200, 0, 0))));
    }
    // The names differ from the chosen one in letter case, both in the stem and in the extension,
    // and must still be found.
    for (std::uint32_t i = 0; i < 2; ++i) {
        ASSERT_TRUE(SaveFrame(unit.root() / "SW" / ("foot000" + std::to_string(i) + ".PNG"),
                              SolidFrame(3, 3, MakeColour(0, 0, 200))));
    }
    unit.touch("SW/Foot-notes.txt");  // a stray file still counts, as it always has

    const FrameSource png = frameSourceFromChosenFile(unit.base("SW") + "Foot0000.png");
    EXPECT_EQ(png.extension, ".png");
    // Two PNG frames and the stray text file make 3; the three BMP frames are left out.
    EXPECT_EQ(countFrameEntries(png, Orientation::SW), 3u);
    CDibImage frame;
    ASSERT_TRUE(loadFrame(png, Orientation::SW, 1, frame));
    EXPECT_EQ(frame.Width(), 3);
    EXPECT_EQ(frame.PixelColour(0, 0), MakeColour(0, 0, 200));
    // Frame 2 is there as BMP only. A source for PNG must report it missing instead of loading the
    // other format.
    EXPECT_FALSE(loadFrame(png, Orientation::SW, 2, frame));
    // The count of 3 includes the stray file, so index 2 is asked for and has no PNG. Such a gap
    // must not disturb the largest size.
    EXPECT_EQ(largestFrameSize(png, 3, OrientationSet::all()), (FrameSize{3, 3}));

    const FrameSource bmp = frameSourceFromChosenFile(unit.base("SW") + "Foot0002.bmp");
    EXPECT_EQ(bmp.extension, ".bmp");
    // Three BMP frames and the stray file make 4, while the two PNG frames are left out.
    EXPECT_EQ(countFrameEntries(bmp, Orientation::SW), 4u);
    ASSERT_TRUE(loadFrame(bmp, Orientation::SW, 1, frame));
    EXPECT_EQ(frame.PixelColour(0, 0), MakeColour(200, 0, 0));
    EXPECT_EQ(largestFrameSize(bmp, 4, OrientationSet::all()), (FrameSize{2, 2}));
}

TEST(PngFrameFolders, ATransparentBackgroundBecomesMagentaAroundTheUnit) {
    FrameFolder unit("rgba-frames");
    // A 6 x 4 frame as a renderer writes it: an opaque 2 x 2 figure, the rest fully transparent
    // (and black, as renderers leave it). The figure keeps off the last two columns, which the
    // builder fills from the frame's first pixel.
    CDibImage rendered(6, 4, 24, FORMAT_BMP);
    // The loop below sets alpha only inside the figure, so the test relies on a new alpha channel
    // starting at 0, fully transparent.
    ASSERT_TRUE(rendered.CreateAlpha());
    for (int y = 1; y < 3; ++y) {
        for (int x = 1; x < 3; ++x) {
            rendered.SetPixelColour(x, y, MakeColour(90, 60, 30));
            rendered.SetAlphaAt(x, y, 255);
        }
    }
    fs::create_directories(unit.root() / "S");
    ASSERT_TRUE(rendered.Save((unit.root() / "S/Knight0000.png").string().c_str(), FORMAT_PNG));

    const StoryboardWriteResult built = BuildDefault((unit.root() / "S/Knight0000.png").string(),
                                                     unit.root() / "Knight.bmp");
    ASSERT_TRUE(built.written) << built.error;
    CDibImage storyboard((unit.root() / "Knight.bmp").string().c_str(), FORMAT_BMP);
    // One frame of 6 x 4 with a border of one pixel on every side gives 8 x 6.
    ASSERT_EQ(storyboard.Width(), 8);
    ASSERT_EQ(storyboard.Height(), 6);
    for (int y = 0; y < 4; ++y) {
        for (int x = 0; x < 6; ++x) {
            // The figure fills rows 1 and 2 of 4, which is the same counted from the top or from
            // the bottom, so the row order of the file does not matter here.
            const bool figure = x >= 1 && x < 3 && y >= 1 && y < 3;
            // The added 1 steps over the border. Columns 4 and 5 are filled from the frame's first
            // pixel, which is transparent, so they too must come out magenta and not the black
            // stored beneath the alpha.
            EXPECT_EQ(storyboard.PixelColour(x + 1, y + 1), figure ? MakeColour(90, 60, 30) : kMagenta)
                << x << "," << y;
        }
    }
    EXPECT_EQ(storyboard.PixelColour(0, 0), MakeColour(0, 0, 0));  // the border stays black
}

// Headers sound, pixel data damaged: measuring takes such frames for readable, so the build
// names them as it draws them, in both passes and whoever reads them (read ahead on other cores
// or not at all), and refuses a unit of nothing else, leaving the file that was there alone.
TEST(PngFrameFolders, FramesDamagedPastTheirHeadersAreNamedAsTheyAreDrawn) {
    FrameFolder unit("damaged-frames");
    const fs::path hostile = fs::path(KORVANE_FIXTURES_DIR) / "hostile";
    // Each of the first two units has one sound frame beside the damaged one, so there is still
    // something to build. The third unit below has damaged frames only.
    ASSERT_TRUE(SaveFrame(unit.root() / "Foot/SW/Foot0000.png", SolidFrame(16, 16, MakeColour(5, 6, 7))));
    fs::copy_file(hostile / "png-bad-crc.png", unit.root() / "Foot/SW/Foot0001.png");
    ASSERT_TRUE(SaveFrame(unit.root() / "Flag/SW/Flag0000.png", SolidFrame(2, 2, MakeColour(1, 1, 1))));
    fs::copy_file(hostile / "png-truncated-idat.png", unit.root() / "Flag/SW/Flag0001.png");
    fs::create_directories(unit.root() / "Bad/SW");
    fs::copy_file(hostile / "png-bad-crc.png", unit.root() / "Bad/SW/Bad0000.png");
    fs::copy_file(hostile / "png-truncated-idat.png", unit.root() / "Bad/SW/Bad0001.png");
    { std::ofstream(unit.root() / "Bad.bmp") << "earlier storyboard"; }
    const std::string crc = "corrupted PNG: IDAT: CRC error", truncated = "corrupted PNG: the file ends too soon";
    // Turns the frames into pairs of plain strings, which gtest can compare and print, with the
    // path in the platform's own spelling.
    const auto named = [](const std::vector<UnreadableFrame>& frames) {
        std::vector<std::pair<std::string, std::string>> pairs;
        for (const UnreadableFrame& frame : frames)
            pairs.emplace_back(korvane::test::NativeText(frame.path), frame.reason);
        return pairs;
    };

    // An empty optional leaves the number of threads to the builder, while 0 turns reading ahead
    // off.
    for (const std::optional<unsigned> threads : {std::optional<unsigned>(), std::optional<unsigned>(0u)}) {
        // The condition asks whether the optional holds a value, not whether that value is zero,
        // so the one holding 0 gives "no read-ahead".
        SCOPED_TRACE(threads ? "no read-ahead" : "read-ahead as suits the frames");
        SingleUnitChoices choices;
        choices.background = frameSourceFromChosenFile((unit.root() / "Foot/SW/Foot0000.png").string());
        choices.foreground = frameSourceFromChosenFile((unit.root() / "Flag/SW/Flag0000.png").string());
        choices.outputPath = (unit.root() / "Foot.bmp").string();
        const ScannedUnit scanned = scanUnit(choices.background);
        // The scan goes by the headers, which are sound, so it must not report the damaged frames
        // yet.
        EXPECT_TRUE(scanned.unreadable.empty());
        SingleUnitRequestVerdict verdict = singleUnitRequest(choices, scanned);
        ASSERT_TRUE(verdict.buildable());
        verdict.request.readAheadThreads = threads;
        const StoryboardWriteResult built = buildSingleUnitStoryboard(verdict.request);
        EXPECT_TRUE(built.written) << built.error;
        EXPECT_EQ(built.nothingToBuild, "");
        using Named = std::vector<std::pair<std::string, std::string>>;
        // Background and foreground keep separate lists. Each must name its damaged frame exactly
        // once, although the frames are gone through in two passes.
        EXPECT_EQ(named(built.unreadable),
                  (Named{{korvane::test::NativeText((unit.root() / "Foot/SW/Foot0001.png").string()), crc}}));
        EXPECT_EQ(named(built.foregroundUnreadable),
                  (Named{{korvane::test::NativeText((unit.root() / "Flag/SW/Flag0001.png").string()), truncated}}));

        choices.background = frameSourceFromChosenFile(
            korvane::test::NativeText((unit.root() / "Bad/SW/Bad0000.png").string()));
        // The choices are used again from the first build, so the flag has to be taken out or it
        // would be laid over this unit as well.
        choices.foreground = {};
        choices.outputPath = korvane::test::NativeText((unit.root() / "Bad.bmp").string());
        verdict = singleUnitRequest(choices, scanUnit(choices.background));
        // The request still passes, since the scan sees two measurable frames. The refusal can
        // only come from the build, once neither of them could be drawn.
        ASSERT_TRUE(verdict.buildable());
        verdict.request.readAheadThreads = threads;
        const StoryboardWriteResult refused = buildSingleUnitStoryboard(verdict.request);
        EXPECT_FALSE(refused.written);
        EXPECT_EQ(refused.nothingToBuild,
                  korvane::test::NativeText("none of the frame files in the orientation folders (SW) of " +
                                            (unit.root() / "Bad").string() + "/ can be read"));
        // Both files are named in frame order, whether or not other threads read them.
        EXPECT_EQ(named(refused.unreadable),
                  (Named{{korvane::test::NativeText((unit.root() / "Bad/SW/Bad0000.png").string()), crc},
                         {korvane::test::NativeText((unit.root() / "Bad/SW/Bad0001.png").string()), truncated}}));
        // The earlier content must survive both turns of the loop, so a refused build may not even
        // truncate its output file.
        EXPECT_EQ(ReadText(unit.root() / "Bad.bmp"), "earlier storyboard");
    }
}
