// Runs the built korvane-cli on small converter inputs and checks exit codes, messages and files.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "tests/support/ConverterTestSupport.h"
#include "converters/CossacksConverter.h"
#include "storyboard/FileNames.h"
#include "tests/support/RunCommand.h"

using namespace korvane;
using namespace korvane::test;

namespace {

bool contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

}  // namespace

TEST(LegionCommand, ConvertsUpperCaseSheetsAndExitsOneWhenASheetIsSkipped) {
    ScratchFolder dir("legion-cli");
    const std::string sheets = dir / "sheets";
    fs::create_directories(sheets);
    CDibImage sheet;
    // Every pixel gets its own colour, from (1, 2, 0) to (6, 2, 23). That makes 6 x 24 = 144
    // colours, few enough for a palette of 256.
    drawPicture(sheet, 6, 24, [](int x, int y) {
        return MakeColour(static_cast<std::uint8_t>(x + 1), 2, static_cast<std::uint8_t>(y));
    });
    ASSERT_TRUE(sheet.Save((sheets + "/A.PCX").c_str(), FORMAT_PCX));

    CommandRun run = RunCli(dir.path(), "legion " + ShellQuote(sheets + "/A.PCX"));  // a file stands for its folder
    EXPECT_EQ(run.exitCode, 0) << run.errors;
    EXPECT_TRUE(fs::exists(sheets + "/A.bmp"));
    EXPECT_TRUE(contains(run.output, "1 storyboard written, 0 files skipped")) << run.output;

    // The temporary stream closes at the end of the statement, so the text is on disk before the
    // command runs. A.PCX is still in the folder and is converted again, hence one storyboard
    // written beside the one file skipped.
    std::ofstream(sheets + "/broken.pcx") << "no picture";
    run = RunCli(dir.path(), "legion " + ShellQuote(sheets));
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_TRUE(contains(run.errors, "broken.pcx")) << run.errors;
    EXPECT_TRUE(contains(run.output, "1 storyboard written, 1 file skipped")) << run.output;

    EXPECT_EQ(RunCli(dir.path(), "legion " + ShellQuote(dir / "missing")).exitCode, 1);
}

TEST(CossacksCommand, WritesUnderCivIIIAndExitsOneForAFrameWithoutMarker) {
    ScratchFolder dir("cossacks-cli");
    const std::string unit = dir / "Horse";
    for (Orientation o : kCossacksOrientations) {
        // The conditions joined by && are evaluated before the ?:, so the marker is drawn at (2,
        // 15) in every orientation but N, whose frame is plain colour throughout.
        ASSERT_TRUE(writeBmp(unit + "/" + orientationName(o) + "/Horse0000.bmp", 20, 20, [o](int x, int y) {
            return x == 2 && y == 15 && o != Orientation::N ? kCossacksMarker : MakeColour(1, 2, 3);
        }));
    }
    // One frame, here from S, stands for the whole unit: the command goes on to the sibling
    // folders, and the NE result is checked below.
    const std::string frame = ShellQuote(unit + "/S/Horse0000.bmp");
    CommandRun run = RunCli(dir.path(), "cossacks " + frame + " --size 8x6");
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_TRUE(contains(run.errors, DisplayPath("N/Horse0000.bmp"))) << run.errors;
    EXPECT_TRUE(contains(run.output, "7 frames written, 1 file skipped")) << run.output;
    CDibImage written((unit + "/CivIII/NE/Horse0000.bmp").c_str(), FORMAT_BMP);
    EXPECT_EQ(written.Width(), 8);
    EXPECT_EQ(written.Height(), 6);

    // A size out of range or without a height is a usage error, 2. A well-formed command whose
    // frame does not exist gives 1.
    EXPECT_EQ(RunCli(dir.path(), "cossacks " + frame + " --size 241x10").exitCode, 2);
    EXPECT_EQ(RunCli(dir.path(), "cossacks " + frame + " --size 10").exitCode, 2);
    EXPECT_EQ(RunCli(dir.path(), "cossacks " + ShellQuote(unit + "/S/Nothing0000.bmp")).exitCode, 1);
}

TEST(ConquestCommand, RangesFollowTheFrameCountAndTheStoryboardIsWritten) {
    ScratchFolder dir("conquest-cli");
    // Nine files make one frame, so 00000 to 00017 are two frames. Each number is also written
    // with an "a" in front, in another colour.
    for (int g = 0; g < 18; ++g) {
        char name[16];
        std::snprintf(name, sizeof name, "%05d.bmp", g);
        ASSERT_TRUE(writeBmp(dir / ("set/" + std::string(name)), 4, 4, [](int, int) { return MakeColour(9, 9, 9); }));
        ASSERT_TRUE(writeBmp(dir / ("set/a" + std::string(name)), 4, 4, [](int, int) { return MakeColour(1, 1, 1); }));
    }
    const std::string set = ShellQuote(dir / "set");
    struct Case {
        std::string arguments;
        int exitCode;
    };
    // With two frames, 2 is accepted as a bound and 3 is refused, and a start above the end is
    // accepted. The kind is required and may be in capitals. All refusals are usage errors, 2.
    for (const Case& c : {Case{"--kind infantry", 0}, Case{"--kind CAVALRY-flag --half --reverse", 0},
                          Case{"--kind infantry --start 2 --end 0", 0}, Case{"--kind infantry --end 3", 2},
                          Case{"--kind infantry --start -1", 2}, Case{"--kind infantry --reduction 101", 2},
                          Case{"--kind horse", 2}, Case{"", 2}}) {
        const CommandRun run = RunCli(dir.path(), "conquest " + set + " " + c.arguments);
        EXPECT_EQ(run.exitCode, c.exitCode) << c.arguments << "\n" << run.errors;
    }
    // A file in the set stands for its folder, so the storyboard covers both frames and not just
    // the one 00004.bmp belongs to.
    const CommandRun run = RunCli(dir.path(),
                                  "conquest " + ShellQuote(dir / "set/00004.bmp") + " --kind infantry --reduction 0");
    ASSERT_EQ(run.exitCode, 0) << run.errors;
    EXPECT_TRUE(contains(run.output, "_Storyboard.bmp (2 columns of 120x160)")) << run.output;
    CDibImage storyboard((dir / "set/_Storyboard.bmp").c_str(), FORMAT_BMP);
    // Each cell takes one pixel more than its size, and one more closes the row: 2 x 121 + 1 = 243
    // wide and 8 x 161 + 1 = 1289 high, although the source pictures are 4 by 4.
    EXPECT_EQ(storyboard.Width(), 2 * 121 + 1);
    EXPECT_EQ(storyboard.Height(), 8 * 161 + 1);
}

// Nothing to convert is a failure that says what was looked for and where, and writes no file.
TEST(ConverterCommands, NothingToConvertExitsOneAndWritesNothing) {
    ScratchFolder dir("nothing-cli");
    const std::string empty = dir.folder() + "EMPTY/";
    fs::create_directories(empty + "SW");
    fs::create_directories(empty + "S");
    std::ofstream(empty + "SW/Knight0000.bmp").close();  // the frame picked; S, which is counted, is empty
    // Nine numbers make exactly one frame, so the set itself is convertible and the third case
    // fails on its range alone.
    for (int g = 0; g < 9; ++g) {
        ASSERT_TRUE(writeBmp(dir / ("set/" + paddedNumber(g, 5) + ".bmp"), 4, 4, [](int, int) { return 0u; }));
    }
    const std::string set = dir.folder() + "set/";
    struct Case {
        std::string arguments;
        std::string message;
    } cases[] = {
        {"legion " + ShellQuote(empty), "korvane-cli: nothing to convert: no *.pcx sheet in " + empty + "\n"},
        {"conquest " + ShellQuote(empty) + " --kind infantry",
         "korvane-cli: nothing to convert: no numbered frame files (?????.bmp, nine to a frame) in " + empty + "\n"},
        {"conquest " + ShellQuote(set) + " --kind infantry --start 1 --end 1",
         "korvane-cli: nothing to convert: the frame range 1 to 1 holds no frame of " + set + "\n"},
        {"cossacks " + ShellQuote(empty + "SW/Knight0000.bmp"),
         "korvane-cli: nothing to convert: no frame files named Knight* in " + empty + "S\n"},
    };
    for (const Case& c : cases) {
        const CommandRun run = RunCli(dir.path(), c.arguments);
        EXPECT_EQ(run.exitCode, 1) << c.arguments;
        // The whole error text is compared, so a second message or a usage hint would fail the
        // test as well.
        EXPECT_EQ(run.errors, c.message) << c.arguments;
        EXPECT_EQ(run.output, "") << c.arguments;
    }
    // The default-constructed iterator marks the end, so this counts every entry at any depth, and
    // a stray output anywhere below would raise it above 3. The set folder has its own frames in
    // it and is checked by name instead.
    EXPECT_EQ(std::distance(fs::recursive_directory_iterator(empty), {}), 3);  // S, SW and the frame alone
    EXPECT_FALSE(fs::exists(set + "_Storyboard.bmp"));
}
