// A unit taken apart into storyboards and a description, and put together again from them.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "tests/support/FileContents.h"
#include "tests/support/ScratchFolder.h"
#include "unit/UnitActions.h"
#include "unit/UnitDescription.h"
#include "unit/UnitFolderWrite.h"
#include "unit/UnitIni.h"

using namespace korvane;
namespace fs = std::filesystem;
using korvane::test::ReadText;

namespace {

// The key must be one findUnitAction knows, since the optional it returns is dereferenced without
// a check.
std::size_t Key(const char* key) { return *findUnitAction(key); }

// Builds three frames for each direction, and the unit record below must state the same counts: 8
// directions make 24 frames.
FlcAnimation Animation(std::uint8_t colour, std::uint32_t speed, std::uint16_t directions) {
    FlcAnimation animation;
    animation.width = 6;
    animation.height = 5;
    animation.speedMs = speed;
    for (int f = 0; f < directions * 3; ++f) {
        // 30 pixels are the 6 x 5 frame, begun as see-through index 255 throughout.
        std::vector<std::uint8_t> frame(30, 255);
        // Pixels 8 to 19 take three indices in turn that move on by one with each frame: with
        // colour 10, frame 0 holds 10, 11, 12 and frame 23 holds 33, 34, 35. Frames that differ
        // show up any that are swapped or lost on the way through a storyboard.
        for (int i = 0; i < 12; ++i)
            frame[static_cast<std::size_t>(8 + i)] = static_cast<std::uint8_t>(colour + f + i % 3);
        // One pixel in the shadow range 240 to 254, in row 4 and column 3 counted from 0, so that
        // a shadow makes the trip too.
        frame[27] = 245;
        animation.frames.push_back(frame);
    }
    // RgbQuad lists blue, green, red, so blue is the index itself and no two entries share a
    // colour.
    for (int i = 0; i < 256; ++i)
        animation.palette[i] = RgbQuad{static_cast<std::uint8_t>(i), 40, static_cast<std::uint8_t>(i / 2), 0};
    FlcUnitRecord unit;
    unit.directions = directions;
    unit.framesPerDirection = 3;
    unit.left = 117;
    unit.top = 110;
    // At 125 ms this gives 3 x 125 + 7 = 382, where a time worked out from frames and speed would
    // give 375 and break the byte comparison.
    unit.animationTime = static_cast<std::uint16_t>(3 * speed + 7);  // a file's own value, a little off
    // One bit for each of 8 directions; any other count gets the lowest bit alone, which suits a
    // single direction.
    unit.directionMask = directions == 8 ? 0xFF : 0x01;
    animation.unit = unit;
    return animation;
}

// Archer: three actions at three speeds, VICTORY sharing FIDGET's file, a sound in another
// folder, and a line of its own added by hand.
fs::path MakeArcher(const fs::path& parent) {
    UnitFolderWrite write{parent.string(), "Archer", UnitWriteMode::New, {}, 300, 90, {}, {}};
    // The first element is spelled std::tuple because the bare braces after it give the compiler
    // no type to deduce. The order matters: the tests below find DEFAULT, RUN and FIDGET at
    // positions 0, 1 and 2.
    for (auto [key, colour, speed] : {std::tuple{"DEFAULT", 10, 125}, {"RUN", 70, 66}, {"FIDGET", 100, 83}}) {
        UnitActionWrite action;
        action.action = Key(key);
        action.animation = Animation(static_cast<std::uint8_t>(colour), static_cast<std::uint32_t>(speed), 8);
        write.actions.push_back(std::move(action));
    }
    // Position 1 is RUN, the second in the list above.
    write.actions[1].sound = "..\\Infantry\\InfantryRun.amb";
    UnitActionWrite victory;
    victory.action = Key("VICTORY");
    // VICTORY is given no animation, just the action whose file it plays, so it gets no FLC or
    // storyboard of its own.
    victory.sameAs = Key("FIDGET");
    write.actions.push_back(victory);
    // EXPECT and not ASSERT, because ASSERT returns without a value and this function has to
    // return a path.
    EXPECT_TRUE(writeUnitFolder(write));
    const fs::path folder = parent / "Archer";
    // Binary mode keeps the \r\n as it stands and app adds to the INI just written. The line is
    // one the writer does not make itself, so a unit put together again has it only if the
    // taken-apart INI carried it along.
    std::ofstream(folder / "Archer.INI", std::ios::binary | std::ios::app) << "ShowLaunch=1\r\n";
    return folder;
}

}  // namespace

TEST(UnitDescription, ReadsBackWhatItWrote) {
    UnitDescription description;
    // \xE9 is one byte outside ASCII, and the escape ends there because g is no hex digit. The
    // name, folder and file names must come back with that byte unchanged.
    description.name = "L\xE9gionnaire";
    description.folder = "/units/L\xE9gionnaire";
    description.ini = "L\xE9gionnaire.INI";
    description.normalSpeed = 750;
    DescribedAction run;
    run.action = Key("RUN");
    run.flc = "LegRun.flc";
    run.sound = "..\\Infantry\\InfantryRun.amb";
    run.storyboard = "LegRun.bmp";
    run.palette = "ntp00.pcx";
    run.speedMs = 66;
    run.placement.directions = 8;
    run.placement.framesPerDirection = 12;
    run.placement.animationTime = 801;
    run.placement.directionMask = 0xFF;
    run.storyboardPrint = "0123456789abcdef";
    run.flcPrint = "fedcba9876543210";
    run.original = "/units/L\xE9gionnaire/LegRun.flc";
    DescribedAction victory;
    victory.action = Key("VICTORY");
    victory.flc = "LegRun.flc";
    // sameAs holds the index of an action, as Key gives it, not a position in description.actions.
    victory.sameAs = Key("RUN");
    description.actions = {run, victory};

    const auto read = readUnitDescription(unitDescriptionText(description));
    // Everything after this dereferences read, so a failure has to end the test here.
    ASSERT_TRUE(read) << read.error();
    EXPECT_EQ(read->name, description.name);
    EXPECT_EQ(read->folder, description.folder);
    EXPECT_EQ(read->ini, description.ini);
    EXPECT_EQ(read->normalSpeed, 750);
    // A speed left unset must come back unset, not as 0 or some default.
    EXPECT_FALSE(read->fastSpeed.has_value());
    ASSERT_EQ(read->actions.size(), 2u);
    const DescribedAction& back = read->actions[0];
    EXPECT_EQ(back.action, run.action);
    EXPECT_EQ(back.flc, run.flc);
    EXPECT_EQ(back.sound, run.sound);
    EXPECT_EQ(back.storyboard, run.storyboard);
    EXPECT_EQ(back.palette, run.palette);
    EXPECT_EQ(back.speedMs, run.speedMs);
    // The canvas width was not set above: 240 is what a placement left alone reads back with.
    EXPECT_EQ(back.placement.canvasWidth, 240);
    EXPECT_EQ(back.placement.directions, 8);
    EXPECT_EQ(back.placement.framesPerDirection, 12);
    EXPECT_EQ(back.placement.animationTime, 801);
    EXPECT_EQ(back.placement.directionMask, 0xFF);
    EXPECT_EQ(back.storyboardPrint, run.storyboardPrint);
    EXPECT_EQ(back.flcPrint, run.flcPrint);
    EXPECT_EQ(back.original, run.original);
    EXPECT_EQ(read->actions[1].sameAs, run.action);
    EXPECT_EQ(read->actions[1].flc, "LegRun.flc");
}

TEST(UnitDescription, NamesWhatItCannotRead) {
    const std::string unit = "[Unit]\nName=Archer\n";
    // A value that cannot be read is reported with its line, a missing key with its section. The
    // [RUN] case with nothing but an FLC lacks a speed as well, yet the storyboard is what gets
    // named, so the order of the checks counts.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"Name=Archer\n", "no [Unit] section: this is no unit description"},
        {"[Unit]\nFolder=x\n", "[Unit] names no unit (Name=)"},
        {unit + "Normal Speed=fast\n", "line 3: Normal Speed=fast is no whole number from 0 to 65535"},
        {unit + "[WLAK]\nStoryboard=a.bmp\nSpeed=1\n", "[WLAK] is no action; the actions are " + unitActionKeyList()},
        {unit + "[RUN]\nFLC=a.flc\n", "[RUN] names no storyboard (Storyboard=)"},
        {unit + "[RUN]\nStoryboard=a.bmp\n", "[RUN] has no Speed"},
        {unit + "[RUN]\nStoryboard=a.bmp\nSpeed=70000\n", "line 5: Speed=70000 is no whole number from 0 to 65535"},
        {unit + "[RUN]\nStoryboard=a.bmp\nSpeed=1\nCanvas=240\n", "line 6: Canvas=240 is no WIDTHxHEIGHT"},
        {unit + "[VICTORY]\nSame As=RUNN\n", "line 4: Same As=RUNN names no action"},
        {unit + "[VICTORY]\nSame As=FIDGET\n", "[VICTORY] plays the FLC of FIDGET, which is not described"},
    };
    for (const auto& [text, error] : cases) {
        const auto read = readUnitDescription(text);
        // error() is asked for next and needs a failed result, so a text that is wrongly accepted
        // ends the test.
        ASSERT_FALSE(read) << text;
        EXPECT_EQ(read.error(), error) << text;
    }
}

// Takes a unit apart, plans its remake from the description, writes it under another parent and
// compares the folders. The same description then serves for an edited storyboard, and a second
// taking apart meets the files of the first.
TEST(UnitDescription, AUnitTakenApartAndPutBackIsTheSameFolderByteForByte) {
    const test::ScratchFolder scratch("apart");
    const fs::path folder = MakeArcher(scratch.path() / "Units");
    const fs::path work = scratch.path() / "work";
    const auto apart = takeUnitApart(folder.string(), work.string(), false);
    ASSERT_TRUE(apart) << apart.error();
    EXPECT_EQ(ReadText(work / "Archer.INI"), ReadText(folder / "Archer.INI"));
    for (const char* storyboard : {"ArcherDefault.bmp", "ArcherRun.bmp", "ArcherFidget.bmp", "unit.txt"})
        EXPECT_TRUE(fs::exists(work / storyboard)) << storyboard;
    // VICTORY plays FIDGET's file, so ArcherFidget.bmp stands for both and a second storyboard
    // would be a copy to keep in step.
    EXPECT_FALSE(fs::exists(work / "ArcherVictory.bmp"));

    EXPECT_TRUE(apart->warnings.empty());
    const auto described = readUnitDescription(ReadText(work / "unit.txt"));
    ASSERT_TRUE(described) << described.error();
    // The shared action counts as a fourth entry, and the size is asserted because positions 1 and
    // 3 are read below.
    ASSERT_EQ(described->actions.size(), 4u);
    EXPECT_EQ(described->normalSpeed, 300);
    EXPECT_EQ(described->actions[1].speedMs, 66u);
    EXPECT_EQ(described->actions[1].sound, "..\\Infantry\\InfantryRun.amb");
    EXPECT_EQ(described->actions[3].sameAs, Key("FIDGET"));

    // unitRemake writes no unit itself: it returns the write to hand to writeUnitFolder, with a
    // list of the actions whose storyboards must be made into FLCs again.
    auto remake = unitRemake(described.value(), work.string(), (scratch.path() / "Again").string(), UnitWriteMode::New);
    ASSERT_TRUE(remake) << remake.error();
    // No storyboard was touched, so the list is empty and the original FLC bytes can be used.
    EXPECT_TRUE(remake->remake.empty());
    const auto written = writeUnitFolder(remake->write);
    ASSERT_TRUE(written) << written.error();
    EXPECT_EQ(test::FolderContents(scratch.path() / "Again" / "Archer"), test::FolderContents(folder));

    // An edited storyboard is made again; the others still keep their bytes.
    std::ofstream(work / "ArcherRun.bmp", std::ios::binary | std::ios::app) << '!';
    // described was read before the edit, so it still holds the print of the old storyboard, and
    // one added byte is enough to make the file differ from it.
    remake = unitRemake(described.value(), work.string(), (scratch.path() / "Edited").string(), UnitWriteMode::New);
    ASSERT_TRUE(remake) << remake.error();
    // The list holds positions in described->actions, where RUN is 1.
    EXPECT_EQ(remake->remake, std::vector<std::size_t>{1});
    EXPECT_EQ(remake->storyboards[1], (work / "ArcherRun.bmp").string());
    EXPECT_TRUE(remake->write.actions[0].flcBytes.has_value());

    // The work folder is still full, and with false as the last argument files already there make
    // the call fail instead of being replaced.
    const auto again = takeUnitApart(folder.string(), work.string(), false);
    ASSERT_FALSE(again);
    EXPECT_EQ(again.error(), (work / "ArcherDefault.bmp").string() + " already exists; nothing was written");
}
