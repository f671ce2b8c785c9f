// flc and unit on rendered material, run as a user runs them: frame folders and PNG storyboards
// with their alpha, the shadow, civilization colours and the anchor, and what is refused.
#include <gtest/gtest.h>

#include <set>

#include "image/DibImage.h"
#include "storyboard/UnitSource.h"
#include "tests/support/RenderedUnit.h"
#include "tests/support/FileContents.h"
#include "tests/support/RunCommand.h"
#include "tests/support/ScratchFolder.h"

using namespace korvane;
using namespace korvane::test;

namespace {

// Runs single, flc, unit, split and animate on one small rendered unit, given either as a folder
// of frames or as the PNG storyboard that single makes from it. The tests require both routes to
// give the same bytes, the alpha to reach split frames and animations, and a refused command to
// write nothing. GoogleTest builds a new fixture object for each test, so each starts with its own
// scratch folder and frames, and a test that needs Hoplite.png must first make it with single.
class RenderedUnitCommands : public ::testing::Test {
protected:
    // Must stay declared before frames: members are initialised in order of declaration, and the
    // unit is written into this folder.
    ScratchFolder scratch{"rendered-cli"};
    std::string frames = WriteRenderedUnit(scratch.path(), "Hoplite", 2);

    // The summary that flc prints is still there under -q; the first test reads the shadow and
    // civilization colour from it.
    CommandRun Run(const std::string& arguments) {
        return korvane::test::RunCommand(KORVANE_CLI_PATH, "-q " + arguments, scratch.path());
    }
    // For argument strings only, since the path comes back quoted. Code that opens a file uses
    // scratch / name directly.
    std::string Q(const std::string& name) const { return ShellQuote((scratch / name).string()); }
};

// Starts with a space so that it can be appended to a command as it is. Unit files that are
// compared byte for byte must all be made with these same options.
const char* kRendered = " --civ-colour 200,24,24 --anchor feet";

}  // namespace

TEST_F(RenderedUnitCommands, FramesAndAPngStoryboardOfThemGiveTheSameUnit) {
    // An empty path would leave every command below without input, so the test ends here.
    ASSERT_FALSE(frames.empty());
    const CommandRun single = Run("single " + ShellQuote(frames) + " -o " + Q("Hoplite.png"));
    ASSERT_EQ(single.exitCode, 0) << single.errors;
    const auto png = readStoryboardWithAlpha((scratch / "Hoplite.png").string());
    ASSERT_TRUE(png.ok()) << png.error();
    // flc works from this file below and has to match the result from the frames, so the alpha
    // must be in it.
    EXPECT_TRUE(png.value().HasAlpha());

    const CommandRun fromFrames = Run("flc " + Q("Hoplite") + " -o " + Q("frames.flc") + kRendered);
    ASSERT_EQ(fromFrames.exitCode, 0) << fromFrames.errors;
    EXPECT_NE(fromFrames.output.find(" shadow, "), std::string::npos) << fromFrames.output;
    EXPECT_NE(fromFrames.output.find(" civilization colour, "), std::string::npos) << fromFrames.output;
    const CommandRun fromPng = Run("flc " + Q("Hoplite.png") + " -o " + Q("png.flc") + kRendered);
    ASSERT_EQ(fromPng.exitCode, 0) << fromPng.errors;
    const std::string flc = ReadText(scratch / "frames.flc");
    // Without this, two files that were both read as empty would pass the comparison below.
    EXPECT_FALSE(flc.empty());
    EXPECT_EQ(flc, ReadText(scratch / "png.flc"));

    // Without -o, the unit file goes where it would go from the storyboard `single` writes.
    const CommandRun beside = Run("flc " + ShellQuote(frames) + kRendered);
    ASSERT_EQ(beside.exitCode, 0) << beside.errors;
    EXPECT_EQ(ReadText(scratch / "Hoplite/Hoplite.flc"), flc);

    // unit stands every action where the first one's first direction puts it.
    const CommandRun unit = Run("unit Hoplite " + Q("out") + " --action DEFAULT=" + ShellQuote(frames) +
                                " --action RUN=" + Q("Hoplite.png") + kRendered);
    ASSERT_EQ(unit.exitCode, 0) << unit.errors;
    // The file name joins the unit's name and the action's, with DEFAULT becoming Default and RUN
    // becoming Run. One action comes from the frames and the other from the PNG, yet both must
    // equal the file flc made.
    EXPECT_EQ(ReadText(scratch / "out/Hoplite/HopliteDefault.flc"), flc);
    EXPECT_EQ(ReadText(scratch / "out/Hoplite/HopliteRun.flc"), flc);
}

// Options that contradict each other, lack a partner or are malformed give exit 2. An anchor of
// 400,400 and a cell size for a folder are well formed and fail only against the source, so they
// give exit 1.
TEST_F(RenderedUnitCommands, ChoicesThatCannotBeTakenAreRefusedWithNothingWritten) {
    struct Case {
        std::string arguments;
        int exitCode;
        std::string message;
    };
    // Also used as the value of --civ-mask and --shadow: those paths exist, so the refusal is
    // about the combination of options and not about a missing file.
    const std::string source = " " + Q("Hoplite");
    const Case cases[] = {
        {"flc" + source + " -o " + Q("a.flc") + " --civ-colour 200,24,24 --civ-mask" + source, 2, "give one"},
        {"flc" + source + " -o " + Q("a.flc") + " --civ-tolerance 10", 2, "--civ-colour, which is not given"},
        {"flc" + source + " -o " + Q("a.flc") + " --matte 1,2", 2, "--matte takes R,G,B"},
        {"flc" + source + " -o " + Q("a.flc") + " --anchor nose", 2, "--anchor takes X,Y"},
        {"flc" + source + " -o " + Q("a.flc") + " --anchor 400,400", 1, "px past the left edge"},
        {"flc" + source + " -o " + Q("a.flc") + " --cell 96x96", 1, "are for storyboard files"},
        {"unit Hoplite " + Q("out") + " --action DEFAULT=" + Q("Hoplite") + " --action RUN=" + Q("Hoplite") +
             " --shadow" + source,
         2, "give them with one --action"},
    };
    for (const Case& c : cases) {
        const CommandRun run = Run(c.arguments);
        EXPECT_EQ(run.exitCode, c.exitCode) << c.arguments << "\n" << run.errors;
        EXPECT_NE(run.errors.find(c.message), std::string::npos) << c.arguments << "\n" << run.errors;
        // Both outputs are checked after each row. The rows share one folder, so a file left by
        // one row would fail the later ones as well.
        EXPECT_FALSE(std::filesystem::exists(scratch / "a.flc"));
        EXPECT_FALSE(std::filesystem::exists(scratch / "out"));
    }
}

// Splits one storyboard into PNG and BMP frames, compares both with the frame it was rendered
// from, then animates the same storyboard over a white background.
TEST_F(RenderedUnitCommands, SplitAndAnimateReadAPngStoryboardWithItsAlpha) {
    ASSERT_EQ(Run("single " + ShellQuote(frames) + " -o " + Q("Hoplite.png")).exitCode, 0);
    // PNG frames keep the alpha; BMP frames are see-through by the key colour.
    const CommandRun png = Run("split " + Q("Hoplite.png") + " " + Q("png") + " --format png");
    ASSERT_EQ(png.exitCode, 0) << png.errors;
    const CommandRun bmp = Run("split " + Q("Hoplite.png") + " " + Q("bmp"));
    ASSERT_EQ(bmp.exitCode, 0) << bmp.errors;
    CDibImage pngFrame(FORMAT_PNG), bmpFrame(FORMAT_BMP);
    // Has to be set before Load, which uses it to decide what becomes of the alpha. This value
    // keeps it as a plane, so AlphaAt can be compared with the source.
    pngFrame.info.alphaThreshold = kKeepAlphaPlane;
    ASSERT_TRUE(pngFrame.Load((scratch / "png/S/Hoplite0000.png").string().c_str(), FORMAT_PNG));
    ASSERT_TRUE(bmpFrame.Load((scratch / "bmp/S/Hoplite0000.bmp").string().c_str(), FORMAT_BMP));
    ASSERT_TRUE(pngFrame.HasAlpha());
    const CDibImage source = RenderedFrame(1, 0);  // S is the second direction
    for (std::int32_t y = 0; y < source.Height(); ++y) {
        for (std::int32_t x = 0; x < source.Width() - 2; ++x) {
            const std::uint8_t alpha = source.AlphaAt(x, y);
            EXPECT_EQ(pngFrame.AlphaAt(x, y), alpha) << x << ", " << y;
            // BMP frames are cut at 128: a pixel of alpha 127 becomes the key colour, and one of
            // alpha 128 keeps its own colour in full.
            if (alpha < 128) {
                EXPECT_EQ(bmpFrame.PixelColour(x, y) & 0xFFFFFFu, kMagenta) << x << ", " << y;
            } else {
                EXPECT_EQ(bmpFrame.PixelColour(x, y) & 0xFFFFFFu, source.PixelColour(x, y) & 0xFFFFFFu);
            }
        }
    }
    // On a background, the soft shadow is laid over it rather than cut.
    const CommandRun gif = Run("animate " + Q("Hoplite.png") + " --orientation S --background 255,255,255 -o " +
                               Q("S.gif"));
    ASSERT_EQ(gif.exitCode, 0) << gif.errors;
    CDibImage shown(FORMAT_GIF);
    ASSERT_TRUE(shown.Load((scratch / "S.gif").string().c_str(), FORMAT_GIF));
    std::set<Colour> greys;
    for (std::int32_t y = 0; y < shown.Height(); ++y) {
        for (std::int32_t x = 0; x < shown.Width(); ++x) {
            const Colour c = shown.PixelColour(x, y) & 0xFFFFFFu;
            // Counts different neutral greys from 21 to 234. The limits leave out the white
            // background and anything near black, and the set counts a shade once however many
            // pixels have it.
            if (RedOf(c) == GreenOf(c) && GreenOf(c) == BlueOf(c) && RedOf(c) > 20 && RedOf(c) < 235) greys.insert(c);
        }
    }
    // At least six shades are needed. A shadow cut at one alpha value, as in the BMP frames, would
    // not give such a range.
    EXPECT_GT(greys.size(), 5u);  // the shadow's density ramp, grey on white
}

// The first and third actions name files that do not exist, while RUN between them has a good
// source. One run must report both missing names, so unit cannot stop at the first failure, and it
// must not write the action it could make.
TEST_F(RenderedUnitCommands, UnitNamesEveryActionItCannotMakeTheFirstToo) {
    const CommandRun run = Run("unit Hoplite " + Q("out") + " --action DEFAULT=" + Q("Missing.png") +
                               " --action RUN=" + Q("Hoplite") + " --action WALK=" + Q("Gone.bmp") + kRendered);
    EXPECT_EQ(run.exitCode, 1) << run.errors;
    EXPECT_NE(run.errors.find("Missing.png"), std::string::npos) << run.errors;
    EXPECT_NE(run.errors.find("Gone.bmp"), std::string::npos) << run.errors;
    EXPECT_FALSE(std::filesystem::exists(scratch / "out"));
}
