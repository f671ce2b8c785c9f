// korvane-cli split, run as a user runs it: the frames it writes build the same storyboard again.
#include <gtest/gtest.h>

#include "image/DibImage.h"
#include "tests/support/RunCommand.h"
#include "tests/support/FrameFolder.h"
#include "tests/support/System.h"

using namespace korvane;
using korvane::test::CommandRun;
using korvane::test::FrameFolder;
using korvane::test::GradientFrame;
using korvane::test::ReadText;
using korvane::test::RunCli;
using korvane::test::SaveFrame;
using korvane::test::ShellQuote;
namespace fs = std::filesystem;

namespace {

std::string Quoted(const fs::path& path) { return ShellQuote(path.string()); }

// The number is padded to four digits and follows the prefix directly: FrameName("Walk", 0) is
// Walk0000.bmp and FrameName("T34", 2) is T340002.bmp.
std::string FrameName(const std::string& prefix, int i) {
    char number[8];
    std::snprintf(number, sizeof number, "%04d", i);
    return prefix + number + ".bmp";
}

// The size is that of one frame, and frames counts one row. orientationsOption is appended to the
// command line as it stands, so it is empty or begins with a space.
struct Unit {
    int width, height, frames;
    std::vector<std::string> rows;  // in storyboard order
    std::string orientationsOption;
};

// Builds a storyboard with `single` from gradient frames and returns its path.
fs::path BuildWithSingle(const FrameFolder& unit, const Unit& u) {
    // The last argument differs for each frame of a unit while a row has at most 20 of them: row
    // 2, frame 1 gets 1 + 2 * 20 + 1 = 42. The largest value used here, 1 + 7 * 20 + 2 = 143, fits
    // the 8-bit cast.
    for (std::size_t r = 0; r < u.rows.size(); ++r) {
        for (int i = 0; i < u.frames; ++i) {
            EXPECT_TRUE(SaveFrame(unit.root() / "Walk" / u.rows[r] / FrameName("Walk", i),
                                  GradientFrame(u.width, u.height, static_cast<std::uint8_t>(1 + r * 20 + i))));
        }
    }
    const CommandRun run = RunCli(unit.root(),
                                  "-q single " + Quoted(unit.root() / "Walk" / u.rows[0] / FrameName("Walk", 0)));
    // ASSERT_ macros need a function returning void, so this helper uses EXPECT_ and returns the
    // path even when the build failed.
    EXPECT_EQ(run.exitCode, 0) << run.errors;
    return unit.root() / "Walk" / "Walk.bmp";
}

class SplitRoundTrip : public ::testing::TestWithParam<Unit> {};

}  // namespace

TEST_P(SplitRoundTrip, SingleOnTheSplitFoldersGivesTheStoryboardBack) {
    const Unit u = GetParam();
    FrameFolder unit("split");
    const fs::path storyboard = BuildWithSingle(unit, u);
    // A unit named with digits keeps them: its frames are T340000.bmp …, read back as T34's.
    const fs::path copy = unit.root() / "T34.bmp";
    fs::copy_file(storyboard, copy);
    const CommandRun run = RunCli(
        unit.root(), "-q split " + Quoted(copy) + " " + Quoted(unit.root() / "Out") + u.orientationsOption);
    ASSERT_EQ(run.exitCode, 0) << run.errors;
    EXPECT_NE(run.output.find(std::to_string(u.frames * static_cast<int>(u.rows.size())) + " frames"),
              std::string::npos)
        << run.output;
    // Opening the last frame of each row shows that no row was dropped or cut short.
    for (const std::string& row : u.rows) {
        CDibImage frame((unit.root() / "Out" / row / FrameName("T34", u.frames - 1)).string().c_str(), FORMAT_BMP);
        EXPECT_EQ(frame.Width(), u.width) << row;
        EXPECT_EQ(frame.BitCount(), 24);
    }
    // Numbers start at 0: with 3 frames the last is T340002.bmp, and T340003.bmp would be one too
    // many.
    EXPECT_FALSE(fs::exists(unit.root() / "Out" / u.rows[0] / FrameName("T34", u.frames)));

    // Naming the first frame is enough for single to find the rest; the prefix T34 makes its
    // storyboard Out/T34.bmp.
    const CommandRun rebuilt = RunCli(unit.root(),
                                      "-q single " + Quoted(unit.root() / "Out" / u.rows[0] / FrameName("T34", 0)));
    ASSERT_EQ(rebuilt.exitCode, 0) << rebuilt.errors;
    const std::string original = ReadText(storyboard);
    // Two empty strings would compare equal too, so the original must hold bytes before the
    // comparison means anything.
    ASSERT_FALSE(original.empty());
    EXPECT_TRUE(ReadText(unit.root() / "Out" / "T34.bmp") == original);
}

// The units of eight rows are split without --orientations, the shorter ones name their rows, in
// either letter case (sw). The 1 x 1 unit has the smallest grid: 4 * 2 + 1 = 9 pixels wide and 3
// high.
INSTANTIATE_TEST_SUITE_P(Units, SplitRoundTrip,
                         ::testing::Values(Unit{6, 5, 3, {"SW", "S", "SE", "E", "NE", "N", "NW", "W"}, ""},
                                           Unit{7, 3, 2, {"SW", "E", "W"}, " --orientations sw,E,W"},
                                           Unit{1, 1, 4, {"N"}, " --orientations N"},
                                           Unit{9, 4, 2, {"SW", "S", "SE", "E", "NE", "N", "NW", "W"}, " --frames 2"}));

TEST(SplitCommand, RefusesWhatItCannotSplitAndWritesNothing) {
    FrameFolder unit("split-refused");
    const fs::path storyboard = BuildWithSingle(unit, Unit{4, 4, 2, {"SW", "E", "W"}, ""});
    ASSERT_TRUE(SaveFrame(unit.root() / "photo.bmp", GradientFrame(20, 10, 7)));
    std::ofstream(unit.root() / "in-the-way") << "a file where the folder should be";
    struct Case {
        std::string arguments;
        int exitCode;
        std::string message;
    };
    // The storyboard is 2 * 5 + 1 = 11 pixels wide and 3 * 5 + 1 = 16 high. Two rows fail because
    // 15 does not divide by 2, and 5x4 cells because they need a width of 7 or 13.
    const Case cases[] = {
        {Quoted(unit.root() / "photo.bmp") + " out", 1, "photo.bmp: a picture of 20 x 10 pixels shows no grid"},
        {Quoted(unit.root() / "missing.bmp") + " out", 1, "cannot read"},
        {Quoted(storyboard) + " out", 2, "has 3 rows, not eight"},
        {Quoted(storyboard) + " out --orientations SW,E", 1, "2 rows do not fit"},
        {Quoted(storyboard) + " out --orientations SW,E,W --cell 5x4", 1, "does not fit"},
        {Quoted(storyboard) + " out --orientations SW,E,W --cell 4x4 --frames 2", 2, "excludes"},
        {Quoted(storyboard) + " " + Quoted(unit.root() / "in-the-way") + " --orientations SW,E,W", 1, "in-the-way"},
    };
    for (const Case& c : cases) {
        const CommandRun run = RunCli(unit.root(), "-q split " + c.arguments);
        EXPECT_EQ(run.exitCode, c.exitCode) << c.arguments << "\n" << run.errors;
        EXPECT_NE(run.errors.find(c.message), std::string::npos) << c.arguments << "\n" << run.errors;
    }
    // The relative folder out would appear under the folder given to RunCli; a refused run may not
    // leave even an empty one.
    EXPECT_FALSE(fs::exists(unit.root() / "out"));
}

TEST(SplitCommand, ReplacesExistingFramesOnlyWithForce) {
    FrameFolder unit("split-force");
    const fs::path storyboard = BuildWithSingle(unit, Unit{4, 4, 2, {"SW"}, ""});
    // Only the second frame's name is taken, and in another letter case than split would write it.
    unit.touch("Out/SW/walk0001.BMP");
    const std::string arguments = "-q split " + Quoted(storyboard) + " " + Quoted(unit.root() / "Out") +
                                  " --orientations SW";
    CommandRun run = RunCli(unit.root(), arguments);
    EXPECT_EQ(run.exitCode, 1);
    // Windows opens a name in any letter case, so there the frame is named as it was asked for.
    EXPECT_NE(
        run.errors.find(korvane::test::kOnWindows ? "Walk0001.bmp already exists" : "walk0001.BMP already exists"),
        std::string::npos)
        << run.errors;
    // The clash is on frame 1, yet frame 0 must be absent too: a refusal may not leave half a set
    // of frames.
    EXPECT_FALSE(fs::exists(unit.root() / "Out" / "SW" / "Walk0000.bmp"));

    run = RunCli(unit.root(), arguments + " --force");
    EXPECT_EQ(run.exitCode, 0) << run.errors;
    EXPECT_EQ(CDibImage((unit.root() / "Out" / "SW" / "Walk0000.bmp").string().c_str(), FORMAT_BMP).Width(), 4);
    // With --force the frame goes into the file already there, and its width of 4 shows that it
    // now holds a picture.
    EXPECT_EQ(CDibImage((unit.root() / "Out" / "SW" / "walk0001.BMP").string().c_str(), FORMAT_BMP).Width(), 4);
    // Where names differ only in case they are one file; elsewhere the frame kept its own name.
    if (!korvane::test::kOnWindows) {
        EXPECT_FALSE(fs::exists(unit.root() / "Out" / "SW" / "Walk0001.bmp"));
    }
}

TEST(SplitCommand, PngFramesBuildTheSameStoryboardAgain) {
    FrameFolder unit("split-png");
    const fs::path storyboard = BuildWithSingle(unit, Unit{5, 4, 3, {"SW", "S", "SE", "E", "NE", "N", "NW", "W"}, ""});
    const CommandRun run = RunCli(unit.root(),
                                  "-q split --format png " + Quoted(storyboard) + " " + Quoted(unit.root() / "Png"));
    ASSERT_EQ(run.exitCode, 0) << run.errors;
    const fs::path first = unit.root() / "Png" / "SW" / "Walk0000.png";
    CDibImage frame(first.string().c_str(), FORMAT_PNG);
    EXPECT_EQ(frame.Width(), 5);
    EXPECT_FALSE(fs::exists(unit.root() / "Png" / "SW" / "Walk0000.bmp"));

    const CommandRun rebuilt = RunCli(unit.root(), "-q single " + Quoted(first));
    ASSERT_EQ(rebuilt.exitCode, 0) << rebuilt.errors;
    // The storyboard is a BMP whatever the format of its frames, so both files can be compared
    // byte for byte.
    EXPECT_TRUE(ReadText(unit.root() / "Png" / "Walk.bmp") == ReadText(storyboard));
    EXPECT_EQ(
        RunCli(unit.root(), "split --format jpg " + Quoted(storyboard) + " " + Quoted(unit.root() / "J")).exitCode, 2);
}
