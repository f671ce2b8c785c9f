// A unit folder from the command line, whole: made of actions at their own speeds, updated
// without losing what its author added by hand, and checked.
#include <gtest/gtest.h>

#include <fstream>

#include "image/DibImage.h"
#include "image/FlcAnimation.h"
#include "tests/support/FrameFolder.h"
#include "tests/support/RunCommand.h"
#include "tests/support/ScratchFolder.h"
#include "tests/support/System.h"
#include "tests/support/TextEdits.h"
#include "tests/support/UnitStoryboard.h"

using namespace korvane;
using korvane::test::CommandRun;
using korvane::test::ReadText;
using korvane::test::ScratchFolder;
using korvane::test::ShellQuote;
namespace fs = std::filesystem;

namespace {

// Builds, updates, checks and takes apart whole unit folders through the command line, and
// compares the resulting files with what was there before. Tests draw storyboards into the scratch
// folder, create a unit called Archer from them, then change the folder by hand or by a second
// command. Later steps depend on the files left by earlier ones, so the order within a test
// matters. At supplies one spelling of each path for both the commands and the expected messages.
class UnitFolderCommands : public ::testing::Test {
protected:
    ScratchFolder scratch{"unit-folder-cli"};

    CommandRun Run(const std::string& arguments) { return test::RunCli(scratch.path(), "-q " + arguments); }
    std::string At(const std::string& name) const { return test::NativeText((scratch / name).string()); }
    std::string Q(const std::string& name) const { return ShellQuote(At(name)); }

    // Only the frame count varies; cells are 24 x 30 with 8 rows, one for each direction. The
    // method returns nothing so that ASSERT can be used, but a failed assertion leaves only this
    // helper, and the calling test goes on.
    void Storyboard(const std::string& name, std::uint32_t frames) {
        CDibImage picture;
        test::SpriteStoryboard(picture, {24, 30, frames, 8});
        ASSERT_TRUE(picture.Save(At(name).c_str(), FORMAT_BMP)) << picture.LastError();
    }
};

}  // namespace

TEST_F(UnitFolderCommands, AUnitOfThreeSpeedsGainsAnActionAndKeepsTheSoundAddedByHand) {
    Storyboard("Idle.bmp", 2);
    Storyboard("Move.bmp", 4);
    Storyboard("Strike.bmp", 3);
    // DEFAULT, RUN and FIDGET each have a speed of their own, and VICTORY=@FIDGET plays FIDGET's
    // FLC without a storyboard. That makes four actions but three FLC files.
    CommandRun run = Run(
        "unit Archer " + Q("Units") + " --action DEFAULT=" + Q("Idle.bmp") +
        ",speed=125 --action RUN=" + Q("Move.bmp") + ",speed=66,sound=" + ShellQuote("..\\Infantry\\InfantryRun.amb") +
        " --action FIDGET=" + Q("Idle.bmp") + ",speed=100 --action VICTORY=@FIDGET --normal-speed 300 --fast-speed 90");
    ASSERT_EQ(run.exitCode, 0) << run.errors;
    EXPECT_NE(run.output.find("Archer: 4 actions written to " + At("Units/Archer/") + "\n"), std::string::npos)
        << run.output;
    EXPECT_NE(run.output.find("RUN: ArcherRun.flc, 8 directions of 4 frames at 66 ms; "), std::string::npos)
        << run.output;
    EXPECT_NE(run.output.find("VICTORY: ArcherFidget.flc, the FLC of FIDGET\n"), std::string::npos) << run.output;
    const std::string ini = ReadText(At("Units/Archer/Archer.INI"));
    for (const char* line :
         {"[Version]\r\nVERSION=1\r\n", "Normal Speed=300\r\nFast Speed=90\r\n", "VICTORY=ArcherFidget.flc\r\n",
          "RUN=..\\Infantry\\InfantryRun.amb\r\n", "[Palette]\r\nPALETTE=\r\n"}) {
        EXPECT_NE(ini.find(line), std::string::npos) << line;
    }
    // A shared action is only a line in the INI; a copy under its own name would be a mistake.
    EXPECT_FALSE(fs::exists(At("Units/Archer/ArcherVictory.flc")));

    // The modder's own sound, then ATTACK1 added later at its own speed.
    const std::string edited = test::ReplacedOnce(ini, "[Sound Effects]\r\nBLANK=\r\nDEFAULT=\r\n",
                                                  "[Sound Effects]\r\nBLANK=\r\nDEFAULT=ArcherIdle.wav\r\n");
    // Binary mode keeps the \r\n endings as they are on Windows. The unnamed stream is closed at
    // the end of the statement, so the command that follows reads the complete file.
    std::ofstream(At("Units/Archer/Archer.INI"), std::ios::binary) << edited;
    // The bytes before the update, to show later that FLCs of actions not named on the command
    // line are left alone.
    const std::string idle = ReadText(At("Units/Archer/ArcherDefault.flc")),
                      move = ReadText(At("Units/Archer/ArcherRun.flc"));
    run = Run("unit Archer " + Q("Units") + " --update --action ATTACK1=" + Q("Strike.bmp") + ",speed=83");
    ASSERT_EQ(run.exitCode, 0) << run.errors;
    EXPECT_NE(run.output.find("Archer: 1 action written to " + At("Units/Archer/") +
                              ", every other action, sound and line kept\n"),
              std::string::npos)
        << run.output;
    // The INI must equal the hand-edited text except for the ATTACK1 line, so the sound added by
    // hand, the other actions and the line endings are all covered by one comparison.
    EXPECT_EQ(ReadText(At("Units/Archer/Archer.INI")),
              test::ReplacedOnce(edited, "ATTACK1=\r\n", "ATTACK1=ArcherAttack1.flc\r\n"));
    EXPECT_EQ(ReadText(At("Units/Archer/ArcherDefault.flc")), idle);
    EXPECT_EQ(ReadText(At("Units/Archer/ArcherRun.flc")), move);
    const auto attack = ReadFlcFile(At("Units/Archer/ArcherAttack1.flc"));
    ASSERT_TRUE(attack) << attack.error();
    EXPECT_EQ(attack->speedMs, 83u);

    // The INI names the RUN sound as ..\Infantry\InfantryRun.amb, which from Units/Archer leads to
    // Units/Infantry. Both named sounds are put in place before check runs, so no missing file can
    // turn up as an error or a warning.
    fs::create_directories(scratch / "Units" / "Infantry");
    std::ofstream(At("Units/Infantry/InfantryRun.amb")) << "RIFF";
    std::ofstream(At("Units/Archer/ArcherIdle.wav")) << "RIFF";
    run = Run("check " + Q("Units/Archer"));
    EXPECT_EQ(run.exitCode, 0) << run.output;
    // Storyboards of 24 bits give each action a palette of its own, and these have no civilization
    // colour or shadow: worth a hint, nothing wrong.
    EXPECT_EQ(run.output.find("error:"), std::string::npos) << run.output;
    EXPECT_EQ(run.output.find("warning:"), std::string::npos) << run.output;
    // The unit now has five actions and four FLC files, since VICTORY still shares FIDGET's.
    EXPECT_NE(run.output.find(At("Units/Archer") + ": 4 hints\n"), std::string::npos) << run.output;
}

TEST_F(UnitFolderCommands, CheckFailsOnErrorsOnlyAndNamesEachFileByItsPath) {
    Storyboard("Idle.bmp", 2);
    ASSERT_EQ(Run("unit Archer " + Q("Units") + " --action DEFAULT=" + Q("Idle.bmp") + " --action RUN=" + Q("Idle.bmp"))
                  .exitCode,
              0);
    // Only the case of the name changes, so the INI's ArcherRun.flc and the file archerrun.flc
    // differ in spelling alone.
    test::RenameInAnotherCase(scratch / "Units/Archer/ArcherRun.flc", scratch / "Units/Archer/archerrun.flc");
    CommandRun run = Run("check " + Q("Units/Archer"));
    // A warning by itself leaves the exit code at 0; only the missing file further down makes it
    // 1.
    EXPECT_EQ(run.exitCode, 0) << run.output;
    EXPECT_NE(run.output.find("warning: " + At("Units/Archer/Archer.INI") +
                              ": [Animations] RUN names ArcherRun.flc, which is there only as archerrun.flc"),
              std::string::npos)
        << run.output;
    fs::remove(At("Units/Archer/ArcherDefault.flc"));
    run = Run("check " + Q("Units/Archer"));
    EXPECT_EQ(run.exitCode, 1) << run.output;
    EXPECT_NE(run.output.find("error: " + At("Units/Archer/Archer.INI") +
                              ": [Animations] DEFAULT names ArcherDefault.flc, which is not there\n"),
              std::string::npos)
        << run.output;
    // The earlier warning must still be counted beside the new error, so check does not stop at
    // the first problem. The expected text ends without a line break, which leaves room for
    // further counts after it.
    EXPECT_NE(run.output.find(At("Units/Archer") + ": 1 error, 1 warning"), std::string::npos) << run.output;
}

TEST_F(UnitFolderCommands, RefusesWhatItCannotDoAndWritesNothing) {
    Storyboard("Idle.bmp", 2);
    // The unit has DEFAULT and nothing else. The table relies on that: RUN is free to be added,
    // and FIDGET has no FLC that VICTORY could share.
    ASSERT_EQ(Run("unit Archer " + Q("Units") + " --action DEFAULT=" + Q("Idle.bmp")).exitCode, 0);
    const std::string ini = ReadText(At("Units/Archer/Archer.INI"));
    struct Case {
        std::string arguments;
        int exitCode;
        std::string message;
    };
    const std::string idle = Q("Idle.bmp");
    // Rows with 2 are wrong as typed, such as a speed of 0 or RUN sharing itself; rows with 1 fail
    // on what is found on disk. The same RUN action without --update is refused because the INI
    // exists, and for Bowman with --update because it does not.
    const std::vector<Case> cases = {
        {"unit Archer {u} --action RUN=", 2, "--action takes KEY=SOURCE[,speed=MS][,sound=FILE], not 'RUN='"},
        {"unit Archer {u} --update --action RUN=" + idle + ",speed=0", 2,
         "speed= takes milliseconds per frame from 1 to 65535, not '0'"},
        {"unit Archer {u} --update --action RUN=@RUN", 2, "RUN cannot share its own FLC"},
        {"unit Archer {u} --update --action RUN=@STAND", 2, "'@STAND' names no action to share the FLC of"},
        {"unit Archer {u} --update --action RUN=@DEFAULT,speed=50", 2,
         "RUN plays another's FLC, which has its own speed"},
        {"unit Archer {u} --update --action RUN=" + Q("Units"), 1, "it is a folder without frames"},
        {"unit Archer {u} --update --force --action RUN=" + idle, 2, "excludes"},
        {"unit Archer {u} --update --normal-speed 0 --action RUN=" + idle, 2, "--normal-speed"},
        {"unit Archer {u} --action RUN=" + idle, 1,
         At("Units/Archer/Archer.INI") + " already exists; nothing was written (--update changes the actions given"},
        {"unit Bowman {u} --update --action RUN=" + idle, 1,
         "no unit to update: " + At("Units/Bowman/Bowman.INI") + " is not there"},
        {"unit Archer {u} --update --action VICTORY=@FIDGET", 1,
         "VICTORY is to play the FLC of FIDGET, which has none"},
        {"unit Archer {u}", 2, "name at least one --action KEY=SOURCE"},
        {"unit Archer", 2, "unit takes NAME OUTDIR, or --from DESCRIPTION [OUTDIR]"},
    };
    // Taken by value because the table is const and the placeholder is replaced in the arguments.
    for (Case c : cases) {
        for (std::size_t at; (at = c.arguments.find("{u}")) != std::string::npos;)
            c.arguments.replace(at, 3, Q("Units"));
        const CommandRun run = Run(c.arguments);
        EXPECT_EQ(run.exitCode, c.exitCode) << c.arguments << "\n" << run.errors;
        EXPECT_NE(run.errors.find(c.message), std::string::npos) << c.arguments << "\n" << run.errors;
        // Every case runs against the same folder, so each must leave it untouched or the next
        // would start from a different unit. These checks name the two things a wrongly accepted
        // case would create: RUN's FLC and a Bowman folder.
        EXPECT_EQ(ReadText(At("Units/Archer/Archer.INI")), ini) << c.arguments;
        EXPECT_FALSE(fs::exists(At("Units/Archer/ArcherRun.flc"))) << c.arguments;
        EXPECT_FALSE(fs::exists(At("Units/Bowman"))) << c.arguments;
    }
}

TEST_F(UnitFolderCommands, UnflcOfAFolderThenUnitFromGivesTheSameFolderBackAndOnlyTheEditedFlcChanges) {
    Storyboard("Idle.bmp", 2);
    Storyboard("Move.bmp", 4);
    // Three actions but two storyboards' worth of FLCs, as FIDGET shares DEFAULT's. Unpacking must
    // keep that sharing and not write a third picture.
    ASSERT_EQ(Run("unit Archer " + Q("Units") + " --action DEFAULT=" + Q("Idle.bmp") + ",speed=125 --action RUN=" +
                  Q("Move.bmp") + ",speed=66,sound=Run.wav --action FIDGET=@DEFAULT --normal-speed 300")
                  .exitCode,
              0);
    // A file's own animation time, a little off as in five of the game's units, and a line by hand.
    auto run = ReadFlcFile(At("Units/Archer/ArcherRun.flc"));
    ASSERT_TRUE(run) << run.error();
    // Makes the time differ from speed times frames, so it cannot be worked out again from the
    // storyboard and has to be carried through unit.txt's round trip. The cast is needed because
    // the sum is an int.
    run->unit->animationTime = static_cast<std::uint16_t>(run->unit->animationTime + 7);
    ASSERT_TRUE(WriteFlcFile(At("Units/Archer/ArcherRun.flc"), run.value()));
    std::ofstream(At("Units/Archer/Archer.INI"), std::ios::binary | std::ios::app) << "ShowLaunch=1\r\n";
    std::ofstream(At("Units/Archer/Run.wav"), std::ios::binary) << "RIFF";  // goes with the unit elsewhere
    auto files = [&](const std::string& folder) { return test::FolderContents(At(folder)); };
    // Taken after the changes by hand, so the odd animation time, the extra INI line and the sound
    // file are all part of what must come back.
    const auto original = files("Units/Archer");

    CommandRun taken = Run("unflc " + Q("Units/Archer") + "/ -o " + Q("work"));
    ASSERT_EQ(taken.exitCode, 0) << taken.errors;
    EXPECT_NE(taken.output.find("Archer: 2 storyboards, its INI and unit.txt written to " + At("work") + "\n"),
              std::string::npos)
        << taken.output;
    EXPECT_NE(taken.output.find("RUN: ArcherRun.flc as ArcherRun.bmp, 8 directions of 4 frames at 66 ms\n"),
              std::string::npos)
        << taken.output;
    EXPECT_NE(taken.output.find("FIDGET: ArcherDefault.flc, the FLC of DEFAULT\n"), std::string::npos) << taken.output;

    // An output folder is given, so the unit lands in Again/Archer and the original stays as it
    // was for the comparison.
    CommandRun put = Run("unit --from " + Q("work/unit.txt") + " " + Q("Again"));
    ASSERT_EQ(put.exitCode, 0) << put.errors;
    EXPECT_EQ(files("Again/Archer"), original);

    // Back where it came from only with --force; then one storyboard edited: its FLC alone is made
    // again, with the file's own animation time, and every other file keeps its bytes.
    put = Run("unit --from " + Q("work/unit.txt"));
    EXPECT_EQ(put.exitCode, 1);
    EXPECT_NE(put.errors.find(At("Units/Archer/Archer.INI") + " already exists"), std::string::npos) << put.errors;
    CDibImage storyboard;
    ASSERT_TRUE(storyboard.Load(At("work/ArcherRun.bmp").c_str(), FORMAT_BMP)) << storyboard.LastError();
    ASSERT_EQ(storyboard.BitCount(), 8);
    // In a layout of 240-pixel cells, 130 pixels in from the edges is inside a corner cell and not
    // on a grid line, so the edit changes a frame and leaves the grid readable.
    const std::int32_t x = 130, y = storyboard.Height() - 1 - 130;
    // Picks an index that differs from the present one, 80 for 255 and 255 for anything else, so
    // the edit is never a change to the same value.
    storyboard.SetPixelIndex(x, y, static_cast<std::uint8_t>(storyboard.PixelIndex(x, y) == 255 ? 80 : 255));
    ASSERT_TRUE(storyboard.Save(At("work/ArcherRun.bmp").c_str(), FORMAT_BMP));
    put = Run("unit --from " + Q("work/unit.txt") + " --force");
    ASSERT_EQ(put.exitCode, 0) << put.errors;
    EXPECT_NE(put.output.find("DEFAULT: ArcherDefault.flc, kept as it was\n"), std::string::npos) << put.output;
    const auto after = files("Units/Archer");
    // Must hold before the loop, which reads both lists with one index.
    ASSERT_EQ(after.size(), original.size());
    for (std::size_t i = 0; i < after.size(); ++i) {
        // Works in both directions: files other than ArcherRun.flc must have equal bytes, and
        // ArcherRun.flc must not, or the edit was lost.
        EXPECT_EQ(after[i].second == original[i].second, after[i].first != "ArcherRun.flc") << after[i].first;
    }
    const auto remade = ReadFlcFile(At("Units/Archer/ArcherRun.flc"));
    ASSERT_TRUE(remade) << remade.error();
    // The FLC was made again from the edited picture, yet keeps the time that was moved by 7, not
    // a newly computed one.
    EXPECT_EQ(remade->unit->animationTime, run->unit->animationTime);
    EXPECT_EQ(remade->speedMs, 66u);
}

TEST_F(UnitFolderCommands, AFrameFolderIsAnActionAtItsOwnSpeed) {
    Storyboard("Idle.bmp", 2);
    ASSERT_EQ(Run("unit Archer " + Q("Units") + " --action DEFAULT=" + Q("Idle.bmp")).exitCode, 0);
    // Lays out one subfolder per orientation with three frames each, 24 files in all, named like
    // Walk/SW/Walk0000.bmp.
    for (const char* orientation : {"SW", "S", "SE", "E", "NE", "N", "NW", "W"}) {
        for (int i = 0; i < 3; ++i) {
            const std::string name = std::string("Walk/") + orientation + "/Walk000" + std::to_string(i) + ".bmp";
            fs::create_directories(fs::path(At(name)).parent_path());
            // The frame number goes into the gradient, so the three frames of a direction are
            // drawn from different values.
            ASSERT_TRUE(test::SaveFrame(At(name), test::GradientFrame(12, 16, static_cast<std::uint8_t>(i))));
        }
    }
    // The slash and the options follow the closing quote directly, and the shell joins them into
    // one argument with the folder.
    const CommandRun run = Run("unit Archer " + Q("Units") + " --update --action WALK=" + Q("Walk") + "/,speed=90");
    ASSERT_EQ(run.exitCode, 0) << run.errors;
    const auto walk = ReadFlcFile(At("Units/Archer/ArcherWalk.flc"));
    ASSERT_TRUE(walk) << walk.error();
    // The 8 comes from the subfolders and the 3 from the files in each; the command line states
    // neither.
    EXPECT_EQ(walk->unit->directions, 8);
    EXPECT_EQ(walk->unit->framesPerDirection, 3);
    EXPECT_EQ(walk->speedMs, 90u);
    EXPECT_NE(ReadText(At("Units/Archer/Archer.INI")).find("WALK=ArcherWalk.flc\r\n"), std::string::npos);
}
