// Runs the built korvane-cli, as a user would, and checks what it writes and how it exits.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "image/DibImage.h"
#include "tests/support/System.h"
#include "tests/support/FileContents.h"
#include "tests/support/FileSizeLimit.h"
#include "tests/support/RunCommand.h"
#include "tests/support/FrameFolder.h"

using namespace korvane;
using korvane::test::CommandRun;
using korvane::test::FrameFolder;
using korvane::test::GradientFrame;
using korvane::test::RunCli;
using korvane::test::SaveFrame;
using korvane::test::SolidFrame;
namespace fs = std::filesystem;

namespace {

// A unit of 3 frames of 5 x 4 in SW and 3 of 3 x 2 in E; N has 4 entries (a mismatch).
class SingleCommand : public ::testing::Test {
protected:
    void SetUp() override {
        for (int i = 0; i < 3; ++i) {
            ASSERT_TRUE(SaveFrame(unit.root() / "Foot" / "SW" / ("Foot000" + std::to_string(i) + ".bmp"),
                                  GradientFrame(5, 4, static_cast<std::uint8_t>(i))));
            ASSERT_TRUE(SaveFrame(unit.root() / "Foot" / "e" / ("foot000" + std::to_string(i) + ".BMP"),
                                  SolidFrame(3, 2, MakeColour(10, 20, 30))));
        }
        ASSERT_TRUE(SaveFrame(unit.root() / "Flag" / "SW" / "Flag0000.bmp", SolidFrame(1, 1, MakeColour(9, 9, 9))));
        frame = korvane::test::ShellQuote((unit.root() / "Foot" / "SW" / "Foot0001.bmp").string());
    }
    FrameFolder unit{"cli"};
    std::string frame;
};

}  // namespace

TEST_F(SingleCommand, WritesTheStoryboardBesideTheOrientationFolders) {
    const CommandRun run = RunCli(
        unit.root(), "single " + frame + " --foreground " +
                         korvane::test::ShellQuote((unit.root() / "Flag" / "SW" / "Flag0000.bmp").string()));
    ASSERT_EQ(run.exitCode, 0) << run.errors;
    EXPECT_EQ(run.errors, "");
    CDibImage storyboard((unit.root() / "Foot" / "Foot.bmp").string().c_str(), FORMAT_BMP);
    // Cells of the largest frame size, 5 x 4; rows SW then E.
    ASSERT_EQ(storyboard.Width(), 3 * 6 + 1);
    ASSERT_EQ(storyboard.Height(), 2 * 5 + 1);
    EXPECT_EQ(storyboard.PixelColour(6 + 1 + 1, 5 + 1 + 1) & 0xFFFFFF, MakeColour(1, 1, 1));  // SW frame 1
    EXPECT_EQ(storyboard.PixelColour(2 + 1, 6 + 1) & 0xFFFFFF, MakeColour(9, 9, 9));          // the flag, centred
    EXPECT_EQ(storyboard.PixelColour(1, 1) & 0xFFFFFF, kMagenta);                             // E padding
}

// A frame path with "." and ".." steps stands for the same unit as its plain full path.
TEST_F(SingleCommand, AFramePathWithDotStepsFindsTheSameUnit) {
    const std::string dotted = (unit.root() / "Foot" / "e" / ".." / "SW" / "." / "Foot0001.bmp").string();
    const CommandRun run = RunCli(unit.root(), "-q single " + korvane::test::ShellQuote(dotted));
    ASSERT_EQ(run.exitCode, 0) << run.errors;
    CDibImage storyboard((unit.root() / "Foot" / "Foot.bmp").string().c_str(), FORMAT_BMP);
    EXPECT_EQ(storyboard.Width(), 3 * 6 + 1);
    EXPECT_EQ(storyboard.Height(), 2 * 5 + 1);
}

TEST_F(SingleCommand, OptionsChooseSizeRowsNumberingAndColours) {
    unit.touch("Foot/N/Foot0000.bmp");  // one stray entry: N has a count of 1
    const std::string out = korvane::test::ShellQuote((unit.root() / "out.bmp").string());
    CommandRun run = RunCli(unit.root(), "-q single " + frame + " -o " + out +
                                             " --size 2x3 --orientations e --replace 255,0,255:1,2,3 --first-one");
    ASSERT_EQ(run.exitCode, 0) << run.errors;
    EXPECT_NE(run.errors.find("All the folders do not have the same number of bitmap"), std::string::npos);
    CDibImage storyboard((unit.root() / "out.bmp").string().c_str(), FORMAT_BMP);
    ASSERT_EQ(storyboard.Width(), 3 * 3 + 1);
    ASSERT_EQ(storyboard.Height(), 1 * 4 + 1);
    // Numbered from 1, the third frame of E is missing: key colour, then substituted.
    EXPECT_EQ(storyboard.PixelColour(2 * 3 + 1, 1) & 0xFFFFFF, MakeColour(1, 2, 3));
}

// Blender numbers frames from 1 by default: a unit without frame 0000 is read from 0001, as
// --first-one would, and said so; --first-one on frames from 0000 says what it leaves out,
// and the cells it leaves empty.
TEST_F(SingleCommand, TheFilesSayWhereTheNumberingStarts) {
    for (const char* o : {"SW", "E"}) {
        for (int i = 1; i <= 3; ++i) {
            ASSERT_TRUE(SaveFrame(unit.root() / "Hoplite" / o / ("000" + std::to_string(i) + ".png"),
                                  GradientFrame(4, 4, static_cast<std::uint8_t>(i))));
        }
    }
    const std::string hoplite = korvane::test::ShellQuote((unit.root() / "Hoplite" / "SW" / "0001.png").string());
    const std::string told = (unit.root() / "Hoplite").string() + "/";
    const auto out = [this](const char* name) { return korvane::test::ShellQuote((unit.root() / name).string()); };
    CommandRun run = RunCli(unit.root(), "-q single " + hoplite + " -o " + out("guessed.bmp"));
    ASSERT_EQ(run.exitCode, 0) << run.errors;
    EXPECT_EQ(korvane::test::NativeText(run.errors),
              korvane::test::NativeText("korvane-cli: warning: no frame numbered 0000 (0000.png) in the orientation "
                                        "folders of " +
                                        told +
                                        ", but frames numbered from 0001: they are read from 0001, as --first-one "
                                        "would\n"));
    run = RunCli(unit.root(), "-q single " + hoplite + " -o " + out("asked.bmp") + " --first-one");
    ASSERT_EQ(run.exitCode, 0) << run.errors;
    EXPECT_EQ(run.errors, "");
    const std::string guessed = korvane::test::ReadText(unit.root() / "guessed.bmp");
    EXPECT_FALSE(guessed.empty());
    EXPECT_TRUE(guessed == korvane::test::ReadText(unit.root() / "asked.bmp"));

    run = RunCli(unit.root(), "-q single " + frame + " --first-one");
    ASSERT_EQ(run.exitCode, 0) << run.errors;
    const fs::path foot = unit.root() / "Foot";
    EXPECT_EQ(korvane::test::NativeText(run.errors),
              korvane::test::NativeText(
                  "korvane-cli: warning: " + (foot / "SW" / "Foot0000.bmp").string() +
                  " is left out: the frames are read from 0001 (--first-one)\n"
                  "korvane-cli: warning: the SW cell of frame 2 shows nothing: there is no frame file " +
                  (foot / "SW" / "Foot0003.bmp").string() +
                  "\nkorvane-cli: warning: the E cell of frame 2 shows nothing: there is no frame file " +
                  (foot / (korvane::test::kOnWindows ? "E" : "e") / "Foot0003.bmp").string() + "\n"));
}

// What is wrong is named: a row missing among the others, each folder's count beside the
// mismatch warning, the frame too large for a cell, and JPEG frames in one line with a hint.
TEST_F(SingleCommand, MessagesNameTheCulprit) {
    const fs::path hop = unit.root() / "Hop";
    for (const char* o : {"SW", "S", "SE", "E", "N", "NW", "W"}) {
        for (int i = 0; i < 2; ++i) {
            ASSERT_TRUE(SaveFrame(hop / o / ("Hop000" + std::to_string(i) + ".bmp"), SolidFrame(4, 4, 1)));
        }
    }
    ASSERT_TRUE(SaveFrame(hop / "W" / "Hop0002.bmp", SolidFrame(4, 4, 1)));
    const std::string frame0 = korvane::test::ShellQuote((hop / "SW" / "Hop0000.bmp").string());
    CommandRun run = RunCli(unit.root(), "-q single " + frame0);
    ASSERT_EQ(run.exitCode, 0) << run.errors;
    EXPECT_NE(run.errors.find("korvane-cli: warning: All the folders do not have the same number of bitmap: SW 2, S 2, "
                              "SE 2, E 2, N 2, NW 2, W 3\n"),
              std::string::npos)
        << run.errors;
    EXPECT_NE(run.errors.find("korvane-cli: warning: NE has no frames (none named like Hop0000.bmp in " +
                              (hop / "NE").string() + "), so the storyboard has 7 rows, not 8\n"),
              std::string::npos)
        << run.errors;

    ASSERT_TRUE(SaveFrame(hop / "E" / "Hop0001.bmp", SolidFrame(256, 200, 1)));
    ASSERT_TRUE(SaveFrame(hop / "N" / "Hop0001.bmp", SolidFrame(10, 250, 1)));
    run = RunCli(unit.root(), "-q single " + frame0);
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_NE(
        run.errors.find("the largest frame is 256x250 (" + (hop / "E" / "Hop0001.bmp").string() + " is 256 x 200 and " +
                        (hop / "N" / "Hop0001.bmp").string() + " 10 x 250), larger than a 240x240 cell"),
        std::string::npos)
        << run.errors;

    const fs::path fixtures = fs::path(KORVANE_FIXTURES_DIR) / "frames";
    fs::create_directories(unit.root() / "Jpeg" / "SW");
    for (int i = 0; i < 5; ++i)
        fs::copy_file(fixtures / "blue-2x2.jpg", unit.root() / "Jpeg" / "SW" / ("J000" + std::to_string(i) + ".jpg"));
    ASSERT_TRUE(SaveFrame(unit.root() / "Jpeg" / "SW" / "J0005.bmp", SolidFrame(2, 2, 1)));
    run = RunCli(unit.root(),
                 "-q single " + korvane::test::ShellQuote((unit.root() / "Jpeg" / "SW" / "J0005.bmp").string()));
    EXPECT_EQ(run.exitCode, 0) << run.errors;
    const fs::path sw = unit.root() / "Jpeg" / "SW";
    EXPECT_EQ(run.errors, "korvane-cli: warning: 5 frame files: not a BMP file (" + (sw / "J0000.jpg").string() +
                              " to " + (sw / "J0004.jpg").string() +
                              "); frames are read as BMP or PNG: convert the JPEG files to PNG\n");
}

TEST_F(SingleCommand, UsageErrorsExitWithTwo) {
    const char* arguments[] = {
        "--size 241x10",   "--size 10",           "--size -1x5",      "--replace 256,0,0:0,0,0",
        "--replace 1,2,3", "--orientations SW,Q", "--orientations N",  // N has no frames
        "--bogus",
    };
    for (const char* extra : arguments) {
        const CommandRun run = RunCli(unit.root(), "single " + frame + " " + extra);
        EXPECT_EQ(run.exitCode, 2) << extra << ": " << run.errors;
        EXPECT_NE(run.errors.find("korvane-cli: "), std::string::npos) << extra;
    }
    EXPECT_FALSE(fs::exists(unit.root() / "Foot" / "Foot.bmp"));
    EXPECT_EQ(RunCli(unit.root(), "single").exitCode, 2);
}

TEST_F(SingleCommand, AStoryboardThatCannotBeWrittenExitsWithOneNamingTheFile) {
    KORVANE_SKIP_WITHOUT_FILE_SIZE_LIMIT();
    fs::create_directories(unit.root() / "taken.bmp" / "inside");
    const std::string target = (unit.root() / "taken.bmp").string();
    CommandRun run = RunCli(unit.root(), "single " + frame + " -o " + korvane::test::ShellQuote(target));
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.errors, "korvane-cli: cannot write " + target + ": Is a directory\n");

    // A disk too full for the storyboard: the system's reason ends the line, the old file stays.
    const std::string old = (unit.root() / "Old.bmp").string();
    { std::ofstream(old) << "earlier storyboard"; }
    const std::string outcome = korvane::test::WithFileSizeLimit(512, [&] {
        const CommandRun limited = RunCli(unit.root(), "single " + frame + " -o " + korvane::test::ShellQuote(old));
        return std::to_string(limited.exitCode) + " " + limited.errors;
    });
    EXPECT_EQ(outcome, "1 korvane-cli: cannot write " + old + ": cannot write BMP data: File too large\n");
    std::ifstream kept(old);
    std::string content;
    std::getline(kept, content);
    EXPECT_EQ(content, "earlier storyboard");

    run = RunCli(unit.root(),
                 "single " + korvane::test::ShellQuote((unit.root() / "Foot" / "SW" / "Nope0000.bmp").string()));
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_NE(run.errors.find("Nope0000.bmp"), std::string::npos);
}

// Frames that are there but cannot be read (a JPEG saved under a PNG name, a JPEG) are named with the reason; a
// unit without any readable frame is refused and nothing is written.
TEST_F(SingleCommand, FramesThatCannotBeReadAreNamedAndAUnitWithoutAnyIsRefused) {
    const fs::path fixtures = fs::path(KORVANE_FIXTURES_DIR);
    fs::create_directories(unit.root() / "Unit" / "SW");
    fs::copy_file(fixtures / "frames" / "blue-2x2.jpg", unit.root() / "Unit" / "SW" / "Unit0000.png");
    fs::copy_file(fixtures / "frames" / "blue-2x2.jpg", unit.root() / "Unit" / "SW" / "Unit0001.jpg");
    const std::string png = (unit.root() / "Unit" / "SW" / "Unit0000.png").string();
    const std::string jpg = (unit.root() / "Unit" / "SW" / "Unit0001.jpg").string();
    CommandRun run = RunCli(unit.root(), "-q single " + korvane::test::ShellQuote(png));
    EXPECT_EQ(run.exitCode, 1);
    // A JPEG is told apart by its bytes too, whatever its name says.
    EXPECT_NE(run.errors.find(png + ": Not a PNG file; frames are read as BMP or PNG: convert the JPEG files to PNG\n"),
              std::string::npos)
        << run.errors;
    EXPECT_NE(run.errors.find(jpg + ": not a BMP file; frames are read as BMP or PNG: convert the JPEG files to PNG\n"),
              std::string::npos)
        << run.errors;
    EXPECT_NE(run.errors.find("korvane-cli: nothing to build: none of the frame files in the orientation folders (SW) "
                              "of " +
                              DisplayPath((unit.root() / "Unit").string() + "/") + " can be read\n"),
              std::string::npos)
        << run.errors;
    EXPECT_FALSE(fs::exists(unit.root() / "Unit" / "Unit.bmp"));

    // With one frame that can be read the storyboard is built, and the others are still named.
    ASSERT_TRUE(SaveFrame(unit.root() / "Unit" / "SW" / "Unit0002.png", SolidFrame(3, 3, MakeColour(5, 6, 7))));
    run = RunCli(unit.root(), "-q single " + korvane::test::ShellQuote(png));
    EXPECT_EQ(run.exitCode, 0) << run.errors;
    // A JPEG is told apart by its bytes too, whatever its name says.
    EXPECT_NE(run.errors.find(png + ": Not a PNG file; frames are read as BMP or PNG: convert the JPEG files to PNG\n"),
              std::string::npos)
        << run.errors;
    CDibImage storyboard((unit.root() / "Unit" / "Unit.bmp").string().c_str(), FORMAT_BMP);
    EXPECT_EQ(storyboard.Width(), 3 * 4 + 1);
}

// A folder named where a frame is expected stands for the unit through its first frame, or is
// refused; no storyboard is ever named after an empty prefix.
TEST_F(SingleCommand, AFolderStandsForItsUnitOrIsRefused) {
    const std::string built = (unit.root() / "Foot" / "Foot.bmp").string();
    CommandRun run = RunCli(unit.root(),
                            "-q single " + korvane::test::ShellQuote((unit.root() / "Foot").string() + "/"));
    ASSERT_EQ(run.exitCode, 0) << run.errors;
    const std::string fromFolder = korvane::test::ReadText(built);
    fs::remove(built);
    run = RunCli(unit.root(), "-q single " + frame);
    ASSERT_EQ(run.exitCode, 0) << run.errors;
    EXPECT_EQ(korvane::test::ReadText(built), fromFolder);

    fs::create_directories(unit.root() / "Empty" / "SW");
    unit.touch("Empty/readme.txt");
    run = RunCli(unit.root(), "-q single " + korvane::test::ShellQuote((unit.root() / "Empty").string() + "/"));
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_NE(run.errors.find(korvane::test::NativeText(std::string("Empty/: it is a folder without frames"))),
              std::string::npos)
        << run.errors;
    EXPECT_FALSE(fs::exists(unit.root() / ".bmp"));
    EXPECT_FALSE(fs::exists(unit.root() / "Empty" / ".bmp"));

    // Frames named by their number alone: the storyboard takes the unit folder's name.
    ASSERT_TRUE(SaveFrame(unit.root() / "Numbers" / "SW" / "0000.bmp", SolidFrame(2, 2, MakeColour(1, 1, 1))));
    run = RunCli(unit.root(), "-q single " + korvane::test::ShellQuote((unit.root() / "Numbers").string()));
    ASSERT_EQ(run.exitCode, 0) << run.errors;
    EXPECT_TRUE(fs::exists(unit.root() / "Numbers" / "Numbers.bmp"));
    EXPECT_FALSE(fs::exists(unit.root() / "Numbers" / ".bmp"));
}

// The foreground is never counted, but its frames that cannot be read are named all the same.
TEST_F(SingleCommand, ForegroundFramesThatCannotBeReadAreNamed) {
    const fs::path jpg = unit.root() / "Flag" / "SW" / "Flag0001.jpg";
    fs::copy_file(fs::path(KORVANE_FIXTURES_DIR) / "frames" / "blue-2x2.jpg", jpg);
    const CommandRun run = RunCli(unit.root(), "-q single " + frame + " --foreground " +
                                                   korvane::test::ShellQuote((unit.root() / "Flag" / "SW").string()));
    EXPECT_EQ(run.exitCode, 0) << run.errors;
    EXPECT_EQ(run.errors, "korvane-cli: warning: " + jpg.string() + ": not a BMP file\n");
    EXPECT_TRUE(fs::exists(unit.root() / "Foot" / "Foot.bmp"));
}

// A frame whose header is sound but whose pixel data is damaged is found only as it is drawn:
// it is named all the same, and a unit of nothing else is refused. Alone, the unit's frames are
// read ahead on other cores; in a batch of several jobs, each as its cell is drawn.
TEST_F(SingleCommand, FramesDamagedPastTheirHeadersAreNamedAndAUnitOfThemAloneIsRefused) {
    const fs::path hostile = fs::path(KORVANE_FIXTURES_DIR) / "hostile";
    const fs::path mixed = unit.root() / "Mixed" / "SW", damaged = unit.root() / "Damaged" / "SW";
    fs::create_directories(damaged);
    ASSERT_TRUE(SaveFrame(mixed / "Mixed0000.png", SolidFrame(16, 16, MakeColour(5, 6, 7))));
    fs::copy_file(hostile / "png-bad-crc.png", mixed / "Mixed0001.png");
    ASSERT_TRUE(SaveFrame(mixed / "Mixed0002.png", SolidFrame(16, 16, MakeColour(8, 9, 10))));
    fs::copy_file(hostile / "png-bad-crc.png", damaged / "Damaged0000.png");
    fs::copy_file(hostile / "png-truncated-idat.png", damaged / "Damaged0001.png");
    const std::string mixedProblem = (mixed / "Mixed0001.png").string() + ": corrupted PNG: IDAT: CRC error\n";
    const std::string damagedProblems[] = {
        (damaged / "Damaged0000.png").string() + ": corrupted PNG: IDAT: CRC error\n",
        (damaged / "Damaged0001.png").string() + ": corrupted PNG: the file ends too soon\n"};
    const std::string refusal = "nothing to build: none of the frame files in the orientation folders (SW) of " +
                                DisplayPath((unit.root() / "Damaged").string() + "/") + " can be read\n";
    const std::string mixedFrame = korvane::test::ShellQuote((mixed / "Mixed0000.png").string());
    const std::string damagedFrame = korvane::test::ShellQuote((damaged / "Damaged0000.png").string());
    const fs::path written = unit.root() / "Mixed" / "Mixed.bmp";

    CommandRun run = RunCli(unit.root(), "-q single " + mixedFrame);
    EXPECT_EQ(run.exitCode, 0) << run.errors;
    EXPECT_EQ(run.errors, "korvane-cli: warning: " + mixedProblem);
    const CDibImage storyboard(written.string().c_str(), FORMAT_BMP);
    ASSERT_EQ(storyboard.Width(), 3 * 17 + 1);
    EXPECT_EQ(storyboard.PixelColour(1, 1), MakeColour(5, 6, 7));
    EXPECT_EQ(storyboard.PixelColour(17 + 1, 1), kMagenta);
    fs::remove(written);

    run = RunCli(unit.root(), "-q single " + damagedFrame);
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.errors, "korvane-cli: warning: " + damagedProblems[0] +
                              "korvane-cli: warning: " + damagedProblems[1] + "korvane-cli: " + refusal);
    EXPECT_FALSE(fs::exists(unit.root() / "Damaged" / "Damaged.bmp"));

    run = RunCli(unit.root(), "-q single " + mixedFrame + " " + damagedFrame + " --jobs 2");
    EXPECT_EQ(run.exitCode, 1);
    for (const std::string& problem : {mixedProblem, damagedProblems[0], damagedProblems[1]})
        EXPECT_NE(run.errors.find(problem), std::string::npos) << run.errors;
    EXPECT_NE(run.errors.find(refusal), std::string::npos) << run.errors;
    EXPECT_TRUE(fs::exists(written));
    EXPECT_FALSE(fs::exists(unit.root() / "Damaged" / "Damaged.bmp"));
}
