// A unit folder made, updated and replaced: what an update does not name stays as it was, and a
// write that fails part way leaves the folder as it found it; and the folder listed for a window.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "tests/support/RunCommand.h"
#include "tests/support/ScratchFolder.h"
#include "tests/support/TextEdits.h"
#include "unit/UnitActions.h"
#include "unit/UnitFolderWrite.h"
#include "unit/UnitIni.h"
#include "unit/UnitOverview.h"

using namespace korvane;
namespace fs = std::filesystem;
using korvane::test::ReadText;

namespace {

// For known keys only; the optional is dereferenced as it comes.
std::size_t Key(const char* key) { return *findUnitAction(key); }

// A small animation of one frame in each of 8 directions, so the time of the whole animation
// equals the speed of one frame.
FlcAnimation Animation(std::uint8_t colour, std::uint32_t speed) {
    FlcAnimation animation;
    animation.width = 4;
    animation.height = 6;
    animation.speedMs = speed;
    // 24 pixels are the 4 x 6 frame, filled with one index for each direction: colour 70 gives
    // frames of 70 to 77.
    for (int d = 0; d < 8; ++d) animation.frames.emplace_back(24, static_cast<std::uint8_t>(colour + d));
    FlcUnitRecord unit;
    unit.directions = 8;
    unit.framesPerDirection = 1;
    unit.left = 118;
    unit.top = 110;
    unit.animationTime = static_cast<std::uint16_t>(speed);
    unit.directionMask = 0xFF;
    animation.unit = unit;
    return animation;
}

// An action that brings its own animation and so gets an FLC file named after it.
UnitActionWrite Made(const char* key, std::uint8_t colour, std::uint32_t speed) {
    UnitActionWrite action;
    action.action = Key(key);
    action.animation = Animation(colour, speed);
    return action;
}

// An action without an animation: the writer must find the file name of the other action, in the
// same write or in the INI already there.
UnitActionWrite Shared(const char* key, const char* with) {
    UnitActionWrite action;
    action.action = Key(key);
    action.sameAs = Key(with);
    return action;
}

}  // namespace

TEST(UnitFolderWrite, ANewUnitHasTheGameFormAndItsOwnSpeedsSoundsAndSharedFiles) {
    const test::ScratchFolder scratch("write-new");
    // The two numbers are the normal and the fast speed, in that order, as the expected INI below
    // spells out.
    UnitFolderWrite write{scratch.path().string(), "Archer", UnitWriteMode::New, {}, 300, 90, {}, {}};
    write.actions = {Made("DEFAULT", 70, 125), Made("RUN", 80, 66), Made("FIDGET", 90, 83),
                     Shared("VICTORY", "FIDGET")};
    write.actions[1].sound = "..\\Infantry\\InfantryRun.amb";
    const auto written = writeUnitFolder(write);
    ASSERT_TRUE(written) << written.error();
    const fs::path folder = scratch.path() / "Archer";
    // One name for each action in the order given, so the shared file appears twice.
    EXPECT_EQ(written->flcNames,
              (std::vector<std::string>{"ArcherDefault.flc", "ArcherRun.flc", "ArcherFidget.flc", "ArcherFidget.flc"}));
    // The expected text comes from unitIniText, so this checks what the writer passes on to the
    // INI; the layout itself is held by the golden file in the UnitIni test.
    NewUnitIni expected;
    expected.normalSpeed = 300;
    expected.fastSpeed = 90;
    for (const char* key : {"DEFAULT", "RUN", "FIDGET"})
        expected.flcNames[Key(key)] = unitActionFileName("Archer", Key(key));
    expected.flcNames[Key("VICTORY")] = "ArcherFidget.flc";
    expected.sounds[Key("RUN")] = "..\\Infantry\\InfantryRun.amb";
    EXPECT_EQ(ReadText(folder / "Archer.INI"), unitIniText(expected));
    // Read back from the disk, because the speed of an action has to be in the FLC as well.
    const auto run = ReadFlcFile((folder / "ArcherRun.flc").string());
    ASSERT_TRUE(run) << run.error();
    EXPECT_EQ(run->speedMs, 66u);
    EXPECT_FALSE(fs::exists(folder / "ArcherVictory.flc"));

    // The same write a second time: New refuses a folder whose INI is already there.
    const auto again = writeUnitFolder(write);
    ASSERT_FALSE(again);
    EXPECT_EQ(again.error(), (folder / "Archer.INI").string() + " already exists; nothing was written");
}

TEST(UnitFolderWrite, AnUpdateKeepsEveryActionSoundTimingAndLineItDoesNotName) {
    const test::ScratchFolder scratch("write-update");
    const fs::path folder = scratch.path() / "Archer";
    // No speeds are given, so the INI gets its defaults; the fast one, 225, is replaced further
    // down.
    UnitFolderWrite first{scratch.path().string(), "Archer", UnitWriteMode::New, {}, {}, {}, {}, {}};
    first.actions = {Made("DEFAULT", 70, 125), Made("RUN", 80, 66)};
    ASSERT_TRUE(writeUnitFolder(first));
    // What a modder adds by hand: a sound, a key of the unit's own, an edited timing.
    std::string ini = ReadText(folder / "Archer.INI");
    // The section's heading is part of the text looked for because DEFAULT is also a key of the
    // animations.
    ini = test::ReplacedOnce(ini, "[Sound Effects]\r\nBLANK=\r\nDEFAULT=\r\n",
                             "[Sound Effects]\r\nBLANK=\r\nDEFAULT=ArcherIdle.wav\r\n");
    ini = test::ReplacedOnce(ini, "PauseFOREST=\r\n\r\n[Timing]", "PauseFOREST=\r\nShowLaunch=1\r\n\r\n[Timing]");
    ini = test::ReplacedOnce(ini, "[Timing]\r\nBLANK=0.500000", "[Timing]\r\nBLANK=0.250000");
    // Opening without app empties the file first, and the temporary stream closes at the end of
    // this statement, so the update below finds the whole text on disk.
    std::ofstream(folder / "Archer.INI", std::ios::binary) << ini;
    // Kept from before the update, to show that neither file is written anew.
    const std::string defaultFlc = ReadText(folder / "ArcherDefault.flc"), runFlc = ReadText(folder / "ArcherRun.flc");

    // The one speed given is the fast one, 100; the normal speed is left unset and its line must
    // stay as it is.
    UnitFolderWrite update{scratch.path().string(), "Archer", UnitWriteMode::Update, {}, {}, 100, {}, {}};
    // RUN is not part of this update, so its file name has to come from the INI in the folder.
    update.actions = {Made("ATTACK1", 100, 83), Shared("VICTORY", "RUN")};
    update.actions[0].sound = "ArcherAttack.wav";
    const auto written = writeUnitFolder(update);
    ASSERT_TRUE(written) << written.error();
    // The expected text is the hand-edited INI with four values changed, so any other byte the
    // update touched would show.
    std::string expected = test::ReplacedOnce(ini, "Fast Speed=225", "Fast Speed=100");
    expected = test::ReplacedOnce(expected, "ATTACK1=\r\n", "ATTACK1=ArcherAttack1.flc\r\n");
    expected = test::ReplacedOnce(expected, "VICTORY=\r\n", "VICTORY=ArcherRun.flc\r\n");
    // ATTACK1 is an empty key in both the animations and the sounds, so the second one is looked
    // for from the sounds heading on.
    const auto sounds = expected.find("[Sound Effects]");
    // 10 is the length of ATTACK1= with its \r\n.
    expected.replace(expected.find("ATTACK1=\r\n", sounds), 10, "ATTACK1=ArcherAttack.wav\r\n");
    EXPECT_EQ(ReadText(folder / "Archer.INI"), expected);
    EXPECT_EQ(ReadText(folder / "ArcherDefault.flc"), defaultFlc);
    EXPECT_EQ(ReadText(folder / "ArcherRun.flc"), runFlc);
    EXPECT_TRUE(fs::exists(folder / "ArcherAttack1.flc"));
}

TEST(UnitFolderWrite, RefusesWhatCannotBeWrittenAndLeavesTheFolderAsItWas) {
    const test::ScratchFolder scratch("write-refused");
    const fs::path folder = scratch.path() / "Archer";
    UnitFolderWrite first{scratch.path().string(), "Archer", UnitWriteMode::New, {}, {}, {}, {}, {}};
    first.actions = {Made("DEFAULT", 70, 125), Made("RUN", 80, 66)};
    ASSERT_TRUE(writeUnitFolder(first));
    const std::string ini = ReadText(folder / "Archer.INI"), defaultFlc = ReadText(folder / "ArcherDefault.flc");
    // A file cannot take the place of a folder with its name, so a write that reaches
    // ArcherAttack1.flc fails there, after DEFAULT's turn has come.
    fs::create_directories(folder / "ArcherAttack1.flc");  // a folder in the way of the second file

    struct Case {
        const char* what;
        UnitFolderWrite write;
        std::string error;  // the start of it
    };
    // An update of the Archer folder with the given actions and nothing else set.
    auto update = [&](std::vector<UnitActionWrite> actions) {
        return UnitFolderWrite{
            scratch.path().string(), "Archer", UnitWriteMode::Update, std::move(actions), {}, {}, {}, {}};
    };
    // The first three cases are refused for what they ask. The fourth fails on the disk, and its
    // message goes on with the system's own reason, which is why the text here stops at the colon.
    // The last names a unit that has no folder.
    const std::vector<Case> cases = {
        {"a shared FLC of an action that has none", update({Shared("VICTORY", "ATTACK3")}),
         "VICTORY is to play the FLC of ATTACK3, which has none"},
        {"shares in a circle", update({Shared("VICTORY", "FIDGET"), Shared("FIDGET", "VICTORY")}),
         "the actions VICTORY and the ones it shares an FLC with go round in a circle"},
        {"an action twice", update({Made("RUN", 1, 50), Made("RUN", 2, 50)}), "the action RUN is given twice"},
        {"a folder in the way of the second file", update({Made("DEFAULT", 1, 50), Made("ATTACK1", 2, 50)}),
         "cannot write " + (folder / "ArcherAttack1.flc").string() + ": "},
        {"an update of no unit",
         UnitFolderWrite{
             scratch.path().string(), "Nobody", UnitWriteMode::Update, {Made("RUN", 1, 50)}, {}, {}, {}, {}},
         "no unit to update: " + (scratch.path() / "Nobody" / "Nobody.INI").string() + " is not there"},
    };
    for (const Case& c : cases) {
        const auto written = writeUnitFolder(c.write);
        ASSERT_FALSE(written) << c.what;
        // Compares as much of the message as the case gives.
        EXPECT_EQ(written.error().substr(0, c.error.size()), c.error) << c.what;
        // The cases run one after another on the same folder, so it must be whole again after
        // each. In the fourth, DEFAULT comes with a new animation, and its old bytes must still be
        // there after the failure.
        EXPECT_EQ(ReadText(folder / "Archer.INI"), ini) << c.what;
        EXPECT_EQ(ReadText(folder / "ArcherDefault.flc"), defaultFlc) << c.what;
    }
    // A refused update must not leave an empty folder behind.
    EXPECT_FALSE(fs::exists(scratch.path() / "Nobody"));
}

TEST(UnitOverview, ListsTheActionsAsTheIniNamesThemWithWhatTheirFilesHold) {
    const test::ScratchFolder scratch("overview");
    // The normal speed alone is given, and the overview below reports 300 for the fast speed as
    // well.
    UnitFolderWrite write{scratch.path().string(), "Archer", UnitWriteMode::New, {}, 300, {}, {}, {}};
    write.actions = {Made("DEFAULT", 70, 125), Made("RUN", 80, 66), Shared("VICTORY", "DEFAULT")};
    write.actions[1].sound = "..\\Infantry\\InfantryRun.amb";
    ASSERT_TRUE(writeUnitFolder(write));
    const fs::path folder = scratch.path() / "Archer";
    // Read before the stream below opens the same file, since opening it empties it.
    std::string ini = ReadText(folder / "Archer.INI");
    std::ofstream(folder / "Archer.INI", std::ios::binary)
        << test::ReplacedOnce(ini, "FIDGET=\r\n", "FIDGET=Gone.flc\r\n");
    const auto overview = readUnitOverview(folder.string());
    ASSERT_TRUE(overview) << overview.error();
    EXPECT_EQ(overview->name, "Archer");
    EXPECT_EQ(overview->normalSpeed, 300);
    EXPECT_EQ(overview->fastSpeed, 300);
    std::vector<std::string> rows;
    // Rows are compared as text, which checks their order and contents together.
    for (const UnitActionRow& row : overview->actions) rows.push_back(unitActionRowText(row));
    // The order is the INI's and not that of the write: FIDGET, added by hand, stands before
    // VICTORY. Actions without a file get no row, a file that is missing keeps its row with a
    // note, and a shared file names the action it belongs to.
    EXPECT_EQ(rows, (std::vector<std::string>{
                        "DEFAULT: ArcherDefault.flc, 8 directions x 1 frame, 125 ms",
                        "RUN: ArcherRun.flc, 8 directions x 1 frame, 66 ms, sound ..\\Infantry\\InfantryRun.amb",
                        "FIDGET: Gone.flc (not there)",
                        "VICTORY: ArcherDefault.flc, 8 directions x 1 frame, 125 ms, the FLC of DEFAULT",
                    }));
    // The INI looked for takes its name from the folder, hence Nobody.INI.
    const auto none = readUnitOverview((scratch.path() / "Nobody").string());
    ASSERT_FALSE(none);
    EXPECT_EQ(none.error(), (scratch.path() / "Nobody").string() + " holds no unit: there is no Nobody.INI in it");
}
