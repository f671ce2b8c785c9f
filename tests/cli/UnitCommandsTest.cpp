// korvane-cli flc, unflc and unit, run as a user runs them: a storyboard into the game's files
// and back, and every bad input refused with nothing written.
#include <gtest/gtest.h>

#include <fstream>

#include "image/DibImage.h"
#include "image/FlcAnimation.h"
#include "tests/support/FileSizeLimit.h"
#include "tests/support/RunCommand.h"
#include "tests/support/System.h"
#include "tests/support/ScratchFolder.h"
#include "tests/support/TestSheets.h"
#include "tests/support/UnitStoryboard.h"
#include "unit/UnitPalette.h"

using namespace korvane;
using korvane::test::CommandRun;
using korvane::test::ReadText;
using korvane::test::ScratchFolder;
using korvane::test::ShellQuote;
namespace fs = std::filesystem;

using korvane::test::RunCli;
namespace {

// Runs the flc, unflc and unit commands of the command-line tool against files in a scratch folder
// and checks exit codes, messages and the files left behind. A test first draws its input with
// Storyboard, then passes a command to Run, and reads the result back through Decoded, ReadText or
// Files. The parameterized suites derive from this fixture, so round trips and refusals share the
// same helpers. The scratch folder ties them together: commands run with it, and names given to
// the helpers are relative to it.
class UnitCommands : public ::testing::Test {
protected:
    // GoogleTest builds a new fixture object for each test, so each test or table row has its own
    // ScratchFolder object and must create its own inputs.
    ScratchFolder scratch{"unit-cli"};

    CommandRun Run(const std::string& arguments) { return RunCli(scratch.path(), "-q " + arguments); }
    // The bare path is for opening files and for matching messages; Q gives the same path quoted
    // for use inside a command line. Mixing them up breaks as soon as the path holds a character
    // the shell treats specially.
    std::string At(const std::string& name) const { return (scratch / name).string(); }
    std::string Q(const std::string& name) const { return ShellQuote(At(name)); }

    // A sprite storyboard of that grid, saved as a 24-bit BMP.
    std::string Storyboard(const std::string& name, const StoryboardGeometry& grid) {
        CDibImage picture;
        test::SpriteStoryboard(picture, grid);
        // EXPECT rather than ASSERT, because ASSERT macros return without a value and this method
        // returns a string. A failed save is recorded, and the test carries on to the command.
        EXPECT_TRUE(picture.Save(At(name).c_str(), FORMAT_BMP)) << picture.LastError();
        return At(name);
    }

    FlcAnimation Decoded(const std::string& name) {
        auto animation = ReadFlcFile(At(name));
        EXPECT_TRUE(animation.ok()) << animation.error();
        // A file that cannot be read has already failed the test above; the empty animation only
        // gives the caller something to hold. Callers that go on to use the unit data need it to
        // be present, which is why the round trip asserts has_value first.
        return animation.ok() ? std::move(animation.value()) : FlcAnimation{};
    }

    // Lists folders as well as files, with forward slashes on every platform, so a stray empty
    // folder shows up too.
    std::vector<std::string> Files() const {
        std::vector<std::string> names;
        for (const auto& entry : fs::recursive_directory_iterator(scratch.path())) {
            names.push_back(fs::relative(entry.path(), scratch.path()).generic_string());
        }
        // Directory iteration has no defined order, so the names are sorted before they are
        // compared with a literal list or an earlier snapshot.
        std::sort(names.begin(), names.end());
        return names;
    }
};

// The field order matters, since the table fills it by position: {37, 23, 3, 8} is a cell 37 wide
// and 23 high, 3 frames to a row, 8 rows.
struct RoundTripCase {
    std::uint32_t cellWidth, cellHeight, frames, rows;
};

class UnitCommandRoundTrip : public UnitCommands, public ::testing::WithParamInterface<RoundTripCase> {};

}  // namespace

// Each case goes storyboard to FLC and back three times: as a 24-bit BMP, an 8-bit BMP and a PNG.
// Only the first can be compared byte for byte; the other two are compared by pixel colours, since
// their files are laid out differently.
TEST_P(UnitCommandRoundTrip, FlcThenUnflcAtTheCellSizeGivesTheStoryboardBack) {
    const RoundTripCase& c = GetParam();
    const std::string original = Storyboard("Walk.bmp", {c.cellWidth, c.cellHeight, c.frames, c.rows});
    CommandRun run = Run("flc " + Q("Walk.bmp") + " -o " + Q("Walk.flc") + " --speed 80");
    ASSERT_EQ(run.exitCode, 0) << run.errors;
    EXPECT_NE(run.output.find("every one kept exactly"), std::string::npos) << run.output;
    EXPECT_EQ(run.errors, "");
    const FlcAnimation animation = Decoded("Walk.flc");
    ASSERT_TRUE(animation.unit.has_value());
    EXPECT_EQ(animation.unit->directions, c.rows);
    EXPECT_EQ(animation.unit->framesPerDirection, c.frames);
    // The animation time covers one direction, not the whole file: 3 frames at 80 ms give 240,
    // whether there are 8 rows or 1.
    EXPECT_EQ(animation.unit->animationTime, 80 * c.frames);
    EXPECT_EQ(animation.speedMs, 80u);

    // The original cell size has to be given back to unflc. Without it the cells come out 240 x
    // 240, as the edit loop test below expects, and the storyboard could not match the original.
    const std::string cell = " --cell " + std::to_string(c.cellWidth) + "x" + std::to_string(c.cellHeight);
    run = Run("unflc " + Q("Walk.flc") + " -o " + Q("Back24.bmp") + cell + " --depth 24");
    ASSERT_EQ(run.exitCode, 0) << run.errors;
    // Compared inside EXPECT_TRUE so that a failure prints the short message and not two whole
    // binary files.
    EXPECT_TRUE(ReadText(At("Back24.bmp")) == ReadText(original)) << "the 24-bit storyboard differs from the original";
    run = Run("unflc " + Q("Walk.flc") + " -o " + Q("Back8.bmp") + cell);
    ASSERT_EQ(run.exitCode, 0) << run.errors;
    CDibImage back(At("Back8.bmp").c_str(), FORMAT_BMP), first(original.c_str(), FORMAT_BMP);
    // No --depth was given, so this also fixes 8 bits as the default.
    EXPECT_EQ(back.BitCount(), 8);
    test::ExpectSamePixels(back, first);
    // The extension names the format, as it does for single's storyboards.
    run = Run("unflc " + Q("Walk.flc") + " -o " + Q("Back8.png") + cell);
    ASSERT_EQ(run.exitCode, 0) << run.errors;
    // The first four bytes of the PNG signature. The hex escape ends at P, which is not a hex
    // digit, so the literal is the byte 0x89 followed by the letters PNG.
    EXPECT_EQ(ReadText(At("Back8.png")).substr(0, 4), "\x89PNG");
    CDibImage png(At("Back8.png").c_str(), FORMAT_PNG);
    test::ExpectSamePixels(png, first);
}

// Every width and height is odd, so the space left in a 240-pixel cell cannot be split evenly: 240
// - 37 leaves 203. The 239 case leaves a single pixel. Rows are 8 or 1, the two counts a unit is
// built from here.
INSTANTIATE_TEST_SUITE_P(OddCells, UnitCommandRoundTrip,
                         ::testing::Values(RoundTripCase{37, 23, 3, 8}, RoundTripCase{51, 77, 2, 1},
                                           RoundTripCase{7, 5, 4, 8}, RoundTripCase{239, 9, 1, 1}),
                         [](const ::testing::TestParamInfo<RoundTripCase>& info) {
                             // GoogleTest accepts only letters, digits and underscores in these
                             // names, and they must be unique. The first case becomes
                             // 37x23_3_frames_8_rows.
                             const RoundTripCase& c = info.param;
                             return std::to_string(c.cellWidth) + "x" + std::to_string(c.cellHeight) + "_" +
                                    std::to_string(c.frames) + "_frames_" + std::to_string(c.rows) + "_rows";
                         });

TEST_F(UnitCommands, AOneRowStoryboardIsOneDirectionWithTheGamesMask) {
    Storyboard("Turn.bmp", {20, 20, 3, 1});
    CommandRun run = Run("flc " + Q("Turn.bmp") + " --orientations e --speed 66 -o " + Q("Turn.flc"));
    ASSERT_EQ(run.exitCode, 0) << run.errors;
    EXPECT_NE(run.output.find("1 direction of 3 frames"), std::string::npos) << run.output;
    // Whichever way the row faces: a single direction is shown for every facing.
    EXPECT_EQ(Decoded("Turn.flc").unit->directionMask, 0x0001);
    // The 66 ms expected in this output can only come from the FLC, because unflc is given no
    // speed.
    run = Run("unflc " + Q("Turn.flc") + " -o " + Q("Turn2.bmp"));
    ASSERT_EQ(run.exitCode, 0) << run.errors;
    EXPECT_NE(run.output.find("1 direction of 3 frames at 66 ms a frame written to"), std::string::npos) << run.output;
    run = Run("info " + Q("Turn.flc"));
    EXPECT_NE(run.output.find("unit direction mask: 0x0001 (at byte 0x70)"), std::string::npos) << run.output;
    // Two orientations ask for two rows, but the picture is 22 pixels high, just two more than its
    // one 20-pixel cell, so the command must refuse it instead of cutting the row in half.
    run = Run("flc " + Q("Turn.bmp") + " --orientations E,W -o " + Q("Turn.flc"));
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_NE(run.errors.find("2 rows do not fit a picture 22 pixels height"), std::string::npos) << run.errors;
}

// Neither flc call names a speed, so both use the same default and the two files can be equal in
// every byte. The 33 x 41 cells grow to 240 x 240 in between, which must not move or recolour
// anything in the second FLC.
TEST_F(UnitCommands, TheEightBitEditLoopWritesTheSameUnitFileAgain) {
    Storyboard("Walk.bmp", {33, 41, 3, 8});
    ASSERT_EQ(Run("flc " + Q("Walk.bmp") + " -o " + Q("First.flc")).exitCode, 0);
    CommandRun run = Run("unflc " + Q("First.flc") + " -o " + Q("Edit.bmp"));
    ASSERT_EQ(run.exitCode, 0) << run.errors;
    EXPECT_NE(run.output.find("240 x 240 cells, 8 bits"), std::string::npos) << run.output;
    run = Run("flc " + Q("Edit.bmp") + " -o " + Q("Second.flc"));
    ASSERT_EQ(run.exitCode, 0) << run.errors;
    EXPECT_NE(run.output.find("kept as they are"), std::string::npos) << run.output;
    const std::string first = ReadText(At("First.flc"));
    // Without this, two empty strings would count as a match below.
    ASSERT_FALSE(first.empty());
    EXPECT_TRUE(ReadText(At("Second.flc")) == first);
}

TEST_F(UnitCommands, AUnitFolderHoldsTheIniAndOneFlcPerAction) {
    Storyboard("Idle.bmp", {20, 30, 2, 8});
    Storyboard("Move.bmp", {20, 30, 4, 8});
    // The keys are deliberately in mixed case. The file names must follow the tool's own spelling,
    // so run gives SpearmanRun.flc and PauseROAD gives SpearmanPauseRoad.flc.
    const std::string actions = " --action DEFAULT=" + Q("Idle.bmp") + " --action run=" + Q("Move.bmp") +
                                " --action FortifyHold=" + Q("Idle.bmp") + " --action PauseROAD=" + Q("Move.bmp");
    CommandRun run = Run("unit Spearman " + Q("Units") + actions + " --speed 100");
    ASSERT_EQ(run.exitCode, 0) << run.errors;
    EXPECT_NE(run.output.find("4 actions written to " + DisplayPath(At("Units") + "/Spearman/")), std::string::npos)
        << run.output;
    // The whole folder is compared, so a temporary file left behind or a missing action fails
    // here.
    EXPECT_EQ(Files(), (std::vector<std::string>{
                           "Idle.bmp", "Move.bmp", "Units", "Units/Spearman", "Units/Spearman/Spearman.INI",
                           "Units/Spearman/SpearmanDefault.flc", "Units/Spearman/SpearmanFortifyHold.flc",
                           "Units/Spearman/SpearmanPauseRoad.flc", "Units/Spearman/SpearmanRun.flc"}));
    EXPECT_EQ(ReadText(At("Units/Spearman/Spearman.INI")),
              ReadText(std::string(KORVANE_FIXTURES_DIR) + "/unit/Spearman.INI"));
    // The frame counts tell the two storyboards apart: 4 means Move.bmp went to RUN, 2 means
    // Idle.bmp went to DEFAULT.
    const FlcAnimation run4 = Decoded("Units/Spearman/SpearmanRun.flc");
    EXPECT_EQ(run4.unit->framesPerDirection, 4);
    EXPECT_EQ(run4.speedMs, 100u);
    EXPECT_EQ(Decoded("Units/Spearman/SpearmanDefault.flc").unit->framesPerDirection, 2);

    // A second run would replace what the author may have edited by hand: only with --force.
    { std::ofstream(At("Units/Spearman/Spearman.INI"), std::ios::app) << "edited\r\n"; }
    run = Run("unit Spearman " + Q("Units") + actions);
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_NE(run.errors.find("Spearman.INI already exists; nothing was written"), std::string::npos) << run.errors;
    // The line appended by hand is the marker: it must survive the refused run and be gone after
    // --force, which shows the INI was really written again.
    EXPECT_NE(ReadText(At("Units/Spearman/Spearman.INI")).find("edited"), std::string::npos);
    run = Run("unit Spearman " + Q("Units") + actions + " --force");
    EXPECT_EQ(run.exitCode, 0) << run.errors;
    EXPECT_EQ(ReadText(At("Units/Spearman/Spearman.INI")).find("edited"), std::string::npos);
}

TEST_F(UnitCommands, TheMultiFigureStoryboardKeepsFigureOnesShadowsAndColours) {
    // Figure pixels in a civilization colour (10) and unit colours (80 to 85), a shadow (240 to
    // 244) under them; figure 2 has a palette of other colours.
    const test::CellPainter paint = [](int, int column, int x, int y) -> std::uint8_t {
        if (y < 3 && x >= 4 && x < 14) return static_cast<std::uint8_t>(240 + x % 5);
        if (y >= 5 && y < 20 && x >= 6 && x < 12) return y == 5 ? 10 : static_cast<std::uint8_t>(80 + (x + column) % 6);
        return 255;
    };
    for (const auto& [name, tint] : {std::pair{"Figure1.pcx", 0}, std::pair{"Figure2.pcx", 3}}) {
        CDibImage sheet;
        test::makeSheet(sheet, 18, 24, 4, paint, static_cast<std::uint8_t>(tint));
        ASSERT_TRUE(sheet.Save(At(name).c_str(), FORMAT_PCX)) << sheet.LastError();
    }
    CommandRun run = Run("multi --formation Binome --frames 4 --figure 1:" + Q("Figure1.pcx") +
                         " --figure 2:" + Q("Figure2.pcx") + " -o " + Q("Unit.bmp"));
    ASSERT_EQ(run.exitCode, 0) << run.errors;
    // The palette comes from figure 1's sheet, and the checks below compare the FLC's entries with
    // that same sheet.
    run = Run("flc " + Q("Unit.bmp") + " --palette " + Q("Figure1.pcx") + " -o " + Q("Unit.flc"));
    ASSERT_EQ(run.exitCode, 0) << run.errors;
    // Figures this small stand outside their cells in six of the eight directions, which is said.
    EXPECT_EQ(run.errors, "korvane-cli: warning: " + At("Unit.bmp") +
                              ": 24 frames have no visible pixel, so the game shows nothing there: row 1 (SW) column "
                              "1, row 1 (SW) column 2, row 1 (SW) column 3, row 1 (SW) column 4, row 2 (S) column 1, "
                              "row 2 (S) column 2, row 2 (S) column 3, row 2 (S) column 4 and 16 more\n");

    const FlcAnimation animation = Decoded("Unit.flc");
    // The warning counted 24 of these 32 frames as empty, so the pixels tallied below come from
    // the other 8.
    ASSERT_EQ(animation.frames.size(), 8u * 4u);
    CDibImage figure(At("Figure1.pcx").c_str(), FORMAT_PCX);
    // Counts the pixels of each palette index over all frames. The braces start every count at
    // zero.
    std::array<std::size_t, 256> used{};
    for (const auto& frame : animation.frames) {
        for (const std::uint8_t index : frame) ++used[index];
    }
    std::size_t shadows = 0;
    // Stops before 255, the background index of the sheets, which is no figure colour.
    for (std::uint32_t i = 0; i < 255; ++i) {
        if (used[i] == 0) continue;
        const RgbQuad& q = animation.palette[i];
        const bool reserved = kCivilizationColours.contains(i) || kSmokeColours.contains(i) ||
                              kShadowColours.contains(i);
        // Entries 80 to 85 are not reserved, but figure 1 draws with them, so they must also keep
        // its colours. Used entries outside these groups may hold anything, such as colours of
        // figure 2.
        if (reserved || (i >= 80 && i < 86)) {
            // The mask drops the top byte of the value from PaletteColour, leaving only the colour
            // to compare.
            EXPECT_EQ(MakeColour(q.red, q.green, q.blue), figure.PaletteColour(i) & 0xFFFFFFu) << "entry " << i;
        }
        if (kShadowColours.contains(i)) shadows += used[i];
        EXPECT_FALSE(kSmokeColours.contains(i)) << i;
    }
    EXPECT_GT(shadows, 0u);
    EXPECT_GT(used[10], 0u);
    for (std::uint32_t i = 240; i < 245; ++i) EXPECT_GT(used[i], 0u) << i;
    // The end of the range is exclusive, so this covers 245 to 254: no pixel may land on them,
    // even though the figures use the entries just below.
    EXPECT_EQ(std::count_if(used.begin() + 245, used.begin() + 255, [](std::size_t n) { return n > 0; }), 0);
}

struct RefusalCase {
    const char* name;
    // {big} is a storyboard with one cell of 250 x 10, and {dir} goes in front of other names in
    // the scratch folder. Each is replaced by quoted text, and the shell joins it with what
    // follows, so {dir}Old.flc is one argument.
    const char* arguments;  // {3} a 3-row storyboard, {8} an 8-row one, {noise} one without a grid
    // In this table 2 is for a command line that is wrong in itself, and 1 for files that cannot
    // be read, used or written.
    int exitCode;
    const char* message;
};

class UnitCommandRefusals : public UnitCommands, public ::testing::WithParamInterface<RefusalCase> {};

TEST_P(UnitCommandRefusals, BadInputGetsAClearMessageAndWritesNothing) {
    const RefusalCase& c = GetParam();
    Storyboard("Three.bmp", {10, 10, 2, 3});
    Storyboard("Eight.bmp", {10, 10, 2, 8});
    Storyboard("Big.bmp", {250, 10, 1, 1});
    CDibImage noise;
    // A picture with no grid lines: the green value is x * y cut to a byte, so x = 20, y = 20
    // gives 400 - 256 = 144.
    ASSERT_NE(noise.Allocate(40, 30, 24, FORMAT_BMP), nullptr);
    for (std::int32_t y = 0; y < 30; ++y) {
        for (std::int32_t x = 0; x < 40; ++x)
            noise.SetPixelColour(x, y, MakeColour(9, static_cast<std::uint8_t>(x * y), 9));
    }
    ASSERT_TRUE(noise.Save(At("Noise.bmp").c_str(), FORMAT_BMP));
    { std::ofstream(At("Note.flc")) << "not a flic"; }
    // A folder with the name of an output file, for the case where the output path cannot be
    // replaced by a file.
    fs::create_directories(scratch / "Folder.flc");
    { std::ofstream(At("Old.flc")) << "earlier unit"; }
    // Taken after all inputs exist and before the command, so any difference later is the
    // command's doing.
    const auto before = Files();

    std::string arguments = c.arguments;
    for (const auto& [key, name] :
         {std::pair{"{dir}", ""}, std::pair{"{3}", "Three.bmp"}, std::pair{"{8}", "Eight.bmp"},
          std::pair{"{noise}", "Noise.bmp"}, std::pair{"{big}", "Big.bmp"}}) {
        // Replaces every occurrence, as one case uses {8} twice. The loop ends only because the
        // inserted path does not itself contain the key.
        for (std::size_t at; (at = arguments.find(key)) != std::string::npos;) {
            arguments.replace(at, std::string(key).size(), ShellQuote(At(name)));
        }
    }
    // The table quotes words as a POSIX shell does; cmd.exe takes double quotes only.
    if (korvane::test::kOnWindows) std::replace(arguments.begin(), arguments.end(), '\'', '"');
    const CommandRun run = Run(arguments);
    EXPECT_EQ(run.exitCode, c.exitCode) << run.errors;
    EXPECT_NE(run.errors.find(c.message), std::string::npos) << run.errors;
    // A refusal is one line, and a command-line error adds exactly one more, so stray extra
    // messages fail too.
    EXPECT_EQ(std::count(run.errors.begin(), run.errors.end(), '\n'), c.exitCode == 2 ? 2 : 1) << run.errors;
    EXPECT_EQ(Files(), before);
    // The list of names cannot show that an existing file was overwritten, so its content is
    // checked as well.
    EXPECT_EQ(ReadText(At("Old.flc")), "earlier unit");
}

// Some rows also fix the order of checks. The bad --depth and --cell rows name a file that is not
// a flic yet expect 2, so options are judged before the file is read. unit_bad_storyboard puts a
// good action before the bad one, so every storyboard must be accepted before the first file is
// written.
INSTANTIATE_TEST_SUITE_P(
    Table, UnitCommandRefusals,
    ::testing::Values(
        RefusalCase{"three_rows", "flc {3} -o {dir}Old.flc", 1,
                    "Three.bmp: the storyboard has 3 rows, but a game unit"},
        RefusalCase{"palette_unreadable", "flc {8} --palette {dir}Missing.pcx -o {dir}Old.flc", 1,
                    "Missing.pcx: No such file or directory"},
        RefusalCase{"palette_not_8_bit", "flc {8} --palette {8} -o {dir}Old.flc", 1, "Eight.bmp is a 24-bit picture"},
        RefusalCase{"grid_unreadable", "flc {noise} -o {dir}Old.flc", 1, "shows no grid"},
        RefusalCase{"cells_too_large", "flc {big} -o {dir}Old.flc", 1, "250 x 10 pixels, but a unit's frames"},
        RefusalCase{"output_missing_folder", "flc {8} -o {dir}No/Such.flc", 1, "cannot write"},
        RefusalCase{"output_folder_in_way", "flc {8} -o {dir}Folder.flc", 1, "Is a directory"},
        RefusalCase{"output_is_input", "flc {8} -o {8}", 2, "the storyboard itself"},
        RefusalCase{"unflc_not_a_flic", "unflc {dir}Note.flc -o {dir}Out.bmp", 1, "Note.flc"},
        RefusalCase{"unflc_depth", "unflc {dir}Note.flc -o {dir}Out.bmp --depth 16", 2, "--depth"},
        RefusalCase{"unflc_cell", "unflc {dir}Note.flc -o {dir}Out.bmp --cell 0x5", 2, "--cell takes"},
        RefusalCase{"unflc_format", "unflc {dir}Note.flc -o {dir}Out.gif", 2,
                    "written as .bmp, .png or .pcx, not .gif"},
        RefusalCase{"unit_unknown_action", "unit Spear {dir}Units --action STAND={8}", 2,
                    "unknown action 'STAND'; the actions are BLANK, DEFAULT, WALK"},
        RefusalCase{"unit_action_twice", "unit Spear {dir}Units --action RUN={8} --action run={8}", 2, "given twice"},
        RefusalCase{"unit_bad_storyboard", "unit Spear {dir}Units --action RUN={8} --action DEFAULT={3}", 1, "3 rows"},
        RefusalCase{"unit_name", "unit a/b {dir}Units --action RUN={8}", 2, "folder separator"},
        // Names Windows cannot store: the game's folders could never hold them.
        RefusalCase{"unit_name_colon", "unit 'T:34' {dir}Units --action RUN={8}", 2, "holds ':', which Windows"},
        RefusalCase{"unit_name_question", "unit 'Who?' {dir}Units --action RUN={8}", 2, "holds '?'"},
        RefusalCase{"unit_name_trailing_dot", "unit 'Spear.' {dir}Units --action RUN={8}", 2, "ends in a dot"},
        RefusalCase{"unit_name_trailing_space", "unit 'Spear ' {dir}Units --action RUN={8}", 2, "ends in a space"},
        RefusalCase{"unit_name_device", "unit Con {dir}Units --action RUN={8}", 2, "a device's name on Windows"},
        RefusalCase{"unit_folder_in_way", "unit Spear {dir}Old.flc --action RUN={8}", 1, "cannot write"}),
    [](const ::testing::TestParamInfo<RefusalCase>& info) { return std::string(info.param.name); });

TEST_F(UnitCommands, AFullDiskLeavesTheEarlierFileAndTheUnitFolderAsTheyWere) {
    KORVANE_SKIP_WITHOUT_FILE_SIZE_LIMIT();
    // Drawn before the limit is in force. Its cells hold 60 x 60 x 6 x 8 = 172,800 pixels, and the
    // FLC made from them must pass 4096 bytes for the writes to fail.
    Storyboard("Eight.bmp", {60, 60, 6, 8});
    { std::ofstream(At("Old.flc")) << "earlier unit"; }
    // A cap on file size stands in for a full disk, since a write fails partway in both. Both runs
    // are packed into one string, exit code then message, and checked once the limit no longer
    // applies.
    const std::string outcome = korvane::test::WithFileSizeLimit(4096, [&] {
        const CommandRun flc = Run("flc " + Q("Eight.bmp") + " -o " + Q("Old.flc"));
        const CommandRun unit = Run("unit Spear " + Q("Units") + " --action RUN=" + Q("Eight.bmp"));
        return std::to_string(flc.exitCode) + " " + flc.errors + std::to_string(unit.exitCode) + " " + unit.errors;
    });
    EXPECT_NE(outcome.find("1 korvane-cli: cannot write " + At("Old.flc")), std::string::npos) << outcome;
    // The text spans both runs: the first message ends with the system's error, and the 1 after
    // the line break is the exit code of unit.
    EXPECT_NE(outcome.find("File too large\n1 korvane-cli: cannot write " + At("Units/Spear/SpearRun.flc")),
              std::string::npos)
        << outcome;
    EXPECT_EQ(ReadText(At("Old.flc")), "earlier unit");
    EXPECT_FALSE(fs::exists(scratch / "Units" / "Spear"));
}
