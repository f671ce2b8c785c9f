// korvane-cli animate, run as a user runs it.
#include <gtest/gtest.h>

#include "image/DibImage.h"
#include "tests/support/AnimationSheet.h"
#include "tests/support/RunCommand.h"
#include "tests/support/ScratchFolder.h"

using namespace korvane;
using namespace korvane::test;
using korvane::test::CommandRun;
using korvane::test::ReadText;
using korvane::test::RunCli;
using korvane::test::ScratchFolder;
using korvane::test::ShellQuote;
namespace fs = std::filesystem;

namespace {

// GoogleTest builds a new fixture for each test, so SetUp saves the sheet anew before the command
// runs on it. Run passes its arguments on as they are; paths have to go through Quoted first.
class AnimateCommand : public ::testing::Test {
protected:
    void SetUp() override {
        CDibImage sheet;
        // A fatal failure inside the helper only leaves the helper; the macro also ends SetUp, so
        // no half-made sheet is saved.
        ASSERT_NO_FATAL_FAILURE(MakeAnimationSheet(sheet));
        ASSERT_TRUE(sheet.Save(storyboard.string().c_str(), FORMAT_BMP));
    }
    CommandRun Run(const std::string& arguments) { return RunCli(scratch.path(), "-q animate " + arguments); }
    std::string Quoted(const fs::path& path) const { return ShellQuote(path.string()); }

    // Must stay above storyboard: members are initialised in order of declaration, and
    // storyboard's path is made from scratch.
    ScratchFolder scratch{"animate"};
    fs::path storyboard = scratch.path() / "Walk.bmp";
};

}  // namespace

TEST_F(AnimateCommand, WritesTheNamedRowAndSaysWhenColoursWereReduced) {
    // Two rows: they are named from the top, as for split.
    const fs::path out = scratch.path() / "walk.gif";
    CommandRun run = Run(Quoted(storyboard) + " --orientations SW,E --orientation sw --fps 5 --scale 2 -o " +
                         Quoted(out));
    ASSERT_EQ(run.exitCode, 0) << run.errors;
    EXPECT_EQ(run.errors, "");
    EXPECT_EQ(run.output, "3 frames of SW written to " + out.string() + "\n");
    CDibImage frame;
    // Set before Load, which takes it as the frame to decode: 2 is the last of the three.
    frame.info.frameIndex = 2;
    ASSERT_TRUE(frame.Load(out.string().c_str(), FORMAT_GIF)) << frame.LastError();
    EXPECT_EQ(frame.info.frameCount, 3);
    // GIF delays count hundredths of a second: 100 / 5 fps = 20. The width below is the 20 pixel
    // cell times the scale of 2.
    EXPECT_EQ(frame.info.frameDelay, 20);
    EXPECT_EQ(frame.Width(), 40);
    // Rows count from the bottom, so Height() - 1 is the top line.
    EXPECT_EQ(frame.PixelIndex(0, frame.Height() - 1), frame.info.backgroundIndex);  // magenta corner
    // Column 39 at scale 2 comes from column 19 of the cell.
    EXPECT_TRUE(SameRgb(frame.PixelColour(39, 0), AnimationSheetColour(0, 2, 19, 14)));
    const std::string file = ReadText(out);
    // A loop count of 0 makes a GIF repeat without end.
    EXPECT_EQ(GifLoopCount(std::vector<std::uint8_t>(file.begin(), file.end())), 0);

    // The row of many colours, on a background: reduced, with a warning (294 colours and the
    // background that took magenta's place).
    run = Run(Quoted(storyboard) + " --orientations SW,E --orientation E --background 0,0,0 -o " + Quoted(out));
    ASSERT_EQ(run.exitCode, 0) << run.errors;
    // A GIF colour table holds at most 256 entries. Matching the whole text also shows that no
    // other frame of the row was reported.
    EXPECT_EQ(run.errors,
              "korvane-cli: warning: frame 2 of E holds more colours than a GIF frame can (295); its colours were "
              "reduced by median cut\n");
    // The object still asks for frame 2, so the index is set back. With a background given no
    // index is transparent, hence the -1 below.
    frame.info.frameIndex = 0;
    ASSERT_TRUE(frame.Load(out.string().c_str(), FORMAT_GIF));
    EXPECT_EQ(frame.info.backgroundIndex, -1);
    EXPECT_TRUE(SameRgb(frame.PixelColour(0, frame.Height() - 1), MakeColour(0, 0, 0)));
    EXPECT_EQ(frame.Width(), 20);
}

TEST_F(AnimateCommand, RefusesBadArgumentsAndPicturesThatAreNoStoryboard) {
    CDibImage photo;
    ASSERT_NE(photo.Allocate(20, 10, 24, FORMAT_BMP), nullptr);
    // Row 3 puts green 90 into every column, so no column can be all black or all magenta and pass
    // for a separator.
    for (int x = 0; x < 20; ++x) photo.SetPixelColour(x, 3, MakeColour(static_cast<std::uint8_t>(x * 10), 90, 9));
    ASSERT_TRUE(photo.Save((scratch.path() / "photo.bmp").string().c_str(), FORMAT_BMP));
    const std::string rows = Quoted(storyboard) + " --orientations SW,E ";
    struct Case {
        std::string arguments;
        int exitCode;
        std::string message;
    };
    // Exit code 2 is expected where the arguments are at fault, even if that shows only against
    // the picture, as with two rows left unnamed; 1 where the picture or a file does not serve.
    const Case cases[] = {
        {rows + "--orientation SW --fps 0 -o a.gif", 2, "--fps"},
        {rows + "--orientation SW --fps 51 -o a.gif", 2, "--fps"},
        {rows + "--orientation SW --scale 9 -o a.gif", 2, "--scale"},
        {rows + "--orientation SW --background 1,2 -o a.gif", 2, "--background takes R,G,B"},
        {rows + "--orientation SW --background 1,2,256 -o a.gif", 2, "--background takes R,G,B"},
        {rows + "--orientation SW --background 1,2,3 --transparent -o a.gif", 2, "excludes"},
        {rows + "--orientation NNE -o a.gif", 2, "unknown orientation 'NNE'"},
        {rows + "--orientation SW -o " + Quoted(storyboard), 2, "-o names the storyboard itself"},
        {Quoted(storyboard) + " --orientation SW -o a.gif", 2, "has 2 rows, not eight"},
        {rows + "--orientation N -o a.gif", 1, "Walk.bmp: it has no row N"},
        {rows + "--orientation SW --cell 7x7 -o a.gif", 1, "does not fit"},
        {Quoted(scratch.path() / "photo.bmp") + " --orientation SW -o a.gif", 1,
         "photo.bmp: a picture of 20 x 10 pixels shows no grid"},
        {Quoted(scratch.path() / "missing.bmp") + " --orientation SW -o a.gif", 1, "cannot read"},
        {rows + "--orientation SW -o " + Quoted(scratch.path() / "no" / "a.gif"), 1,
         "cannot write " + (scratch.path() / "no" / "a.gif").string() + ": No such file or directory"},
    };
    for (const Case& c : cases) {
        const CommandRun run = Run(c.arguments);
        EXPECT_EQ(run.exitCode, c.exitCode) << c.arguments << "\n" << run.errors;
        EXPECT_NE(run.errors.find(c.message), std::string::npos) << c.arguments << "\n" << run.errors;
        // Refused arguments (2) print two lines, other failures (1) just one.
        EXPECT_EQ(std::count(run.errors.begin(), run.errors.end(), '\n'), c.exitCode == 2 ? 2 : 1) << run.errors;
    }
    EXPECT_FALSE(fs::exists(scratch.path() / "a.gif"));
    // One case named the storyboard itself as the output; it must still load at its full width.
    CDibImage still(storyboard.string().c_str(), FORMAT_BMP);
    EXPECT_EQ(still.Width(), static_cast<std::int32_t>(AnimationSheetGrid().pictureWidth()));
}
