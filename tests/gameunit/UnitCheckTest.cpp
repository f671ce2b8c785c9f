// The check of a unit folder on folders broken one way each, against the line it must print.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include "image/FlcAnimation.h"
#include "tests/support/System.h"
#include "tests/support/RunCommand.h"
#include "tests/support/ScratchFolder.h"
#include "tests/support/TextEdits.h"
#include "unit/UnitActions.h"
#include "unit/UnitCheck.h"
#include "unit/UnitIni.h"

using namespace korvane;
namespace fs = std::filesystem;

namespace {

// What a test may vary in the unit files it writes; UnitAnimation turns it into frames and header
// fields. The defaults describe a unit that the check accepts in silence, so a case changes one
// trait and expects one finding. Position and canvas go together: a canvas of another size needs
// another left and top to keep the figure centred.
struct Figure {
    std::uint16_t directions = 8, frames = 2;
    // With the 20-pixel width, 110 + 10 = 120 is the middle of a 240 canvas. The lowest row of the
    // figure itself is row 38, as row 39 is shadow: 90 + 38 = 128, which is 8 below 120.
    std::uint16_t left = 110, top = 90;  // feet 8 px below the centre, centred
    std::uint16_t canvas = 240;
    std::uint8_t civilization = 5, shadow = 245;
    std::uint8_t paletteShift = 0;  // changes entry 100
    std::uint16_t mask = 0;         // 0: the one the game's units carry
};

// A figure of 20 x 39 pixels of index 70, one pixel of `civilization`, a shadow row under it.
FlcAnimation UnitAnimation(const Figure& figure) {
    FlcAnimation animation;
    animation.width = 20;
    animation.height = 40;
    animation.speedMs = 100;
    for (int i = 0; i < 256; ++i)
        animation.palette[i] = RgbQuad{static_cast<std::uint8_t>(i), static_cast<std::uint8_t>(255 - i), 7, 0};
    // The sum is cut back to eight bits, so a large shift wraps. A shift of 9 makes red 109
    // instead of 100 and leaves the other 255 entries alone, hence the "1 entry" in the expected
    // hint.
    animation.palette[100].red = static_cast<std::uint8_t>(animation.palette[100].red + figure.paletteShift);
    std::vector<std::uint8_t> frame(20 * 40, 70);
    // Offset 39 * 20 = 780 is the start of the last of the 40 rows, so the whole bottom line is
    // shadow and the feet end one row above it.
    for (int x = 0; x < 20; ++x) frame[39 * 20 + x] = figure.shadow;
    frame[3] = figure.civilization;
    for (int i = 0; i < figure.directions * figure.frames; ++i) {
        // Pixel (10, 10) runs through indices 80 to 87, so that neighbouring frames differ. These
        // lie outside both the civilization range 0-63 and the shadow range 240-254, and so cannot
        // hide the absence of either. The buffer is reused: push_back stores a copy of its present
        // state.
        frame[20 * 10 + 10] = static_cast<std::uint8_t>(80 + i % 8);
        animation.frames.push_back(frame);
    }
    FlcUnitRecord unit;
    unit.directions = figure.directions;
    unit.framesPerDirection = figure.frames;
    unit.left = figure.left;
    unit.top = figure.top;
    unit.canvasWidth = unit.canvasHeight = figure.canvas;
    // Time for one direction, not for the file: 2 frames at 100 ms give 200, 3 give 300. It
    // follows the frame count so that a longer turn stays consistent in itself.
    unit.animationTime = static_cast<std::uint16_t>(100 * figure.frames);
    // A mask given by the figure wins; otherwise eight directions give 0xFF and any other count
    // 0x01. A one-direction figure therefore doesn't bring a mask error along with its warning.
    unit.directionMask = figure.mask != 0 ? figure.mask : figure.directions == 8 ? 0xFF : 0x01;
    animation.unit = unit;
    return animation;
}

// The temporary stream closes at the end of the statement, so the text is on disk before the next
// step reads it. Binary mode keeps line ends as given, and an existing file is replaced.
void WriteText(const fs::path& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

// Spearman: DEFAULT, RUN, TURNLEFT, TURNRIGHT, FIDGET and VICTORY sharing one FLC, a sound.
fs::path HealthyUnit(const fs::path& root) {
    const fs::path folder = root / "Spearman";
    fs::create_directories(folder);
    NewUnitIni ini;
    for (const char* key : {"DEFAULT", "RUN", "TURNLEFT", "TURNRIGHT", "FIDGET"}) {
        const std::size_t action = *findUnitAction(key);
        ini.flcNames[action] = unitActionFileName("Spearman", action);
        EXPECT_TRUE(WriteFlcFile((folder / ini.flcNames[action]).string(), UnitAnimation({})));
    }
    // VICTORY gets no file of its own: it names the one the loop wrote for FIDGET, so that file
    // must stay for both keys.
    ini.flcNames[*findUnitAction("VICTORY")] = "SpearmanFidget.flc";
    // The path is relative to the unit's folder and written with backslashes, so it leads to the
    // Infantry folder beside Spearman, created next.
    ini.sounds[*findUnitAction("RUN")] = "..\\Infantry\\InfantryRun.amb";
    fs::create_directories(root / "Infantry");
    WriteText(root / "Infantry" / "InfantryRun.amb", "RIFF");
    WriteText(folder / "Spearman.INI", unitIniText(ini));
    return folder;
}

// Keeps the order of the findings, so comparing the result checks their number, order and wording
// at once.
std::vector<std::string> Lines(const UnitCheck& check) {
    std::vector<std::string> lines;
    for (const UnitFinding& finding : check.findings) lines.push_back(findingLine(finding));
    return lines;
}

}  // namespace

// The base for the broken folders below: they can expect exactly one line only because the
// unbroken folder gives none.
TEST(UnitCheck, AHealthyUnitHasNothingToSay) {
    const test::ScratchFolder scratch("check-healthy");
    const UnitCheck check = checkUnitFolder(HealthyUnit(scratch.path()));
    EXPECT_TRUE(check.findings.empty()) << ::testing::PrintToString(Lines(check));
    EXPECT_FALSE(check.failed());
}

TEST(UnitCheck, NamesEachFaultOnItsOwnLine) {
    using Break = std::function<void(const fs::path& folder)>;
    // The inner lambda runs long after this one has returned, so it copies both strings rather
    // than keep references to them. The assertion stops a fault whose text isn't in the INI; it
    // leaves only the lambda, and the case goes on.
    auto rewriteIni = [](const std::string& from, const std::string& to) {
        return [=](const fs::path& folder) {
            const std::string text = korvane::test::ReadText(folder / "Spearman.INI");
            ASSERT_NE(text.find(from), std::string::npos) << from;
            WriteText(folder / "Spearman.INI", test::ReplacedOnce(text, from, to));
        };
    };
    auto rewriteFlc = [](const char* file, const Figure& figure) {
        return
            [=](const fs::path& folder) { ASSERT_TRUE(WriteFlcFile((folder / file).string(), UnitAnimation(figure))); };
    };
    // The hints on colours and shadow speak of no pixel at all, so the trait has to go from each
    // FLC in the folder, not from one.
    auto everyFlc = [](const Figure& figure) {
        return [=](const fs::path& folder) {
            for (const auto& entry : fs::directory_iterator(folder)) {
                if (entry.path().extension() == ".flc") {
                    ASSERT_TRUE(WriteFlcFile(entry.path().string(), UnitAnimation(figure)));
                }
            }
        };
    };
    Figure oneDirection;
    oneDirection.directions = 1;
    // Left and top move with the centre, now at 100: 90 + 10 = 100 and 70 + 38 - 100 = 8. The
    // figure stands as before and only the canvas size is reported.
    Figure smallCanvas;
    smallCanvas.canvas = 200;
    smallCanvas.left = 90;
    smallCanvas.top = 70;
    Figure threeFrames;
    threeFrames.frames = 3;
    // 160 + 38 - 120 = 78 pixels below the centre, the number in the expected line.
    Figure low;
    low.top = 160;
    // 140 + 10 - 120 = 30 pixels to the right of the centre.
    Figure aside;
    aside.left = 140;
    Figure otherPalette;
    otherPalette.paletteShift = 9;
    // 70 is the index of the body, so the single civilization pixel merges into it.
    Figure noCivilization;
    noCivilization.civilization = 70;
    Figure oldMask;  // seven of the eight directions marked present
    oldMask.mask = 0x007F;
    // 255 lies just past the shadow range and is see-through, so the bottom row vanishes while the
    // feet stay on row 38.
    Figure noShadow;
    noShadow.shadow = 255;

    struct Case {
        const char* what;
        Break fault;
        std::string line;
        bool fails;
    };
    // Each fault is chosen to touch one thing. The missing FLC is RUN's, which no other key names,
    // and the misspelt key is WALK, which has no FLC here. Errors make the check fail; warnings
    // and hints don't. For the file that is no FLC, the expected text comes from DecodeFlc on the
    // same 200 bytes, so it follows the reader's own wording.
    const std::vector<Case> cases = {
        {"no INI", [](const fs::path& f) { fs::remove(f / "Spearman.INI"); },
         "error: no INI: the game looks for Spearman.INI", true},
        {"INI named unlike its folder", [](const fs::path& f) { fs::rename(f / "Spearman.INI", f / "Spear.INI"); },
         "error: Spear.INI: named unlike its folder: the game looks for Spearman.INI", true},
        {"INI in another letter case",
         [](const fs::path& f) { test::RenameInAnotherCase(f / "Spearman.INI", f / "SPEARMAN.ini"); },
         "warning: SPEARMAN.ini: the game looks for Spearman.INI; a case-sensitive file system will not find it",
         false},
        {"FLC missing", [](const fs::path& f) { fs::remove(f / "SpearmanRun.flc"); },
         "error: Spearman.INI: [Animations] RUN names SpearmanRun.flc, which is not there", true},
        {"FLC in another letter case",
         [](const fs::path& f) { test::RenameInAnotherCase(f / "SpearmanRun.flc", f / "spearmanrun.FLC"); },
         "warning: Spearman.INI: [Animations] RUN names SpearmanRun.flc, which is there only as spearmanrun.FLC: a "
         "case-sensitive file system will not find it",
         false},
        {"no DEFAULT", rewriteIni("DEFAULT=SpearmanDefault.flc", "DEFAULT="),
         "error: Spearman.INI: [Animations] DEFAULT names no FLC: the unit has nothing to stand in", true},
        {"unknown key", rewriteIni("WALK=", "WLAK="),
         "warning: Spearman.INI: [Animations] WLAK is a key the game does not know", false},
        {"unknown section", rewriteIni("[Palette]", "[Palettes]"),
         "warning: Spearman.INI: [Palettes] is a section the game does not read", false},
        {"speed no number", rewriteIni("Normal Speed=225", "Normal Speed=fast"),
         "error: Spearman.INI: [Speed] Normal Speed=fast is no number", true},
        {"sound missing", [](const fs::path& f) { fs::remove(f / ".." / "Infantry" / "InfantryRun.amb"); },
         "warning: Spearman.INI: [Sound Effects] RUN names ..\\Infantry\\InfantryRun.amb, which is not there", false},
        {"a plain FLC",
         [](const fs::path& f) {
             FlcAnimation plain = UnitAnimation({});
             plain.unit.reset();
             ASSERT_TRUE(WriteFlcFile((f / "SpearmanRun.flc").string(), plain));
         },
         "error: SpearmanRun.flc: not a unit file: it carries no directions (a plain FLC)", true},
        {"not an FLC at all", [](const fs::path& f) { WriteText(f / "SpearmanRun.flc", std::string(200, 'x')); },
         "error: SpearmanRun.flc: " +
             DecodeFlc(reinterpret_cast<const std::uint8_t*>(std::string(200, 'x').data()), 200).error(),
         true},
        {"a direction mask unlike the game's", rewriteFlc("SpearmanDefault.flc", oldMask),
         "error: SpearmanDefault.flc: its direction mask is 0x007F, not 0x00FF as every unit of the game with 8 "
         "directions",
         true},
        {"directions unlike DEFAULT's", rewriteFlc("SpearmanRun.flc", oneDirection),
         "warning: SpearmanRun.flc: RUN has 1 direction, DEFAULT 8", false},
        {"a canvas unlike the game's", rewriteFlc("SpearmanRun.flc", smallCanvas),
         "warning: SpearmanRun.flc: its canvas is 200 x 200, not 240 x 240 as every unit of the game", false},
        {"turns of different lengths", rewriteFlc("SpearmanTurnRight.flc", threeFrames),
         "warning: SpearmanTurnRight.flc: TURNRIGHT has 3 frames per direction, TURNLEFT 2", false},
        {"feet off the tile", rewriteFlc("SpearmanDefault.flc", low),
         "warning: SpearmanDefault.flc: the figure's feet are 78 px below the canvas centre, off its tile (the game's "
         "units stand 0 to 18 px below it)",
         false},
        {"figure beside the centre", rewriteFlc("SpearmanDefault.flc", aside),
         "warning: SpearmanDefault.flc: the figure stands 30 px right of the canvas centre (the game's units are "
         "centred on it)",
         false},
        {"palettes that differ", rewriteFlc("SpearmanFidget.flc", otherPalette),
         "hint: SpearmanFidget.flc: its palette differs from that of DEFAULT (SpearmanDefault.flc) in 1 entry of "
         "the unit's own colours and shadows: one palette for every action takes the DEFAULT FLC as the reference "
         "palette",
         false},
        {"no civilization colour", everyFlc(noCivilization),
         "hint: no pixel uses a civilization colour (indices 0-63): the unit looks the same for every player", false},
        {"no shadow", everyFlc(noShadow), "hint: no pixel is shadow (indices 240-254): the unit casts none", false},
    };
    for (const Case& c : cases) {
        // A new folder for each case keeps one fault from showing up in the next.
        const test::ScratchFolder scratch("check-broken");
        const fs::path folder = HealthyUnit(scratch.path());
        c.fault(folder);
        const UnitCheck check = checkUnitFolder(folder);
        // Compares the whole list, so a second finding fails the case just as a missing one does.
        // EXPECT lets the remaining cases run.
        EXPECT_EQ(Lines(check), std::vector<std::string>{c.line}) << c.what;
        EXPECT_EQ(check.failed(), c.fails) << c.what;
    }
}

// The scratch folder exists but "Nobody" is never made in it. The check must stop at that one
// error and not go on to report a missing INI.
TEST(UnitCheck, NamesAFolderThatIsNotThere) {
    const test::ScratchFolder scratch("check-none");
    const UnitCheck check = checkUnitFolder(scratch.path() / "Nobody");
    EXPECT_EQ(Lines(check), std::vector<std::string>{"error: no such folder"});
    EXPECT_TRUE(check.failed());
}

// What the reader says about a cut file isn't pinned down here: the test asks for at least one
// warning, exactly one error, and that error in last place.
TEST(UnitCheck, ADamagedUnitFileIsAnErrorAfterWhatItsReaderAccepted) {
    const test::ScratchFolder scratch("check-damaged");
    const fs::path folder = HealthyUnit(scratch.path());
    const std::string whole = korvane::test::ReadText(folder / "SpearmanRun.flc");
    WriteText(folder / "SpearmanRun.flc", whole.substr(0, 300));
    const UnitCheck check = checkUnitFolder(folder);
    // Must stop the test here, since back() on an empty list is undefined.
    ASSERT_FALSE(check.findings.empty());
    EXPECT_EQ(findingLine(check.findings.back()),
              "error: SpearmanRun.flc: damaged: what can be read of it is no unit file")
        << ::testing::PrintToString(Lines(check));
    EXPECT_GE(check.count(FindingLevel::Warning), 1u);
    EXPECT_EQ(check.count(FindingLevel::Error), 1u);
}
