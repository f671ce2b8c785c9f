/*
 * Checks how a user's choices and the scan of a unit's folders are merged into one build request,
 * and what is reported when no storyboard can come of it. Most tests hand singleUnitRequest
 * made-up scan results and need no files; the numbering test lays out real folders, because there
 * the file names decide the answer. Unset choices fall back to the scan, and the verdict carries
 * the request along with the reasons for refusal. Paths, counts and message texts are compared
 * exactly, so a changed wording or default shows up here.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <limits>
#include <optional>
#include <string>

#include "storyboard/FileNames.h"
#include "storyboard/SingleUnitRequest.h"
#include "tests/support/FrameFolder.h"

using namespace korvane;

namespace {

// Takes a brace list so that expected sets can stand inside the case tables; the order in which
// orientations are listed makes no difference.
OrientationSet Set(std::initializer_list<Orientation> orientations) {
    OrientationSet set;
    for (Orientation o : orientations) set.insert(o);
    return set;
}

// Frames in SW, S and E only, six each, the largest 96 x 72.
ScannedUnit ThreeFolders(FrameSize largest = {96, 72}) {
    // The other five orientations keep a count of zero, which is what makes N and W orientations
    // without frames in the cases below.
    ScannedUnit scanned;
    for (Orientation o : {Orientation::SW, Orientation::S, Orientation::E}) {
        scanned.scan.counts[indexOf(o)] = 6;
        // Counts hold the files found and readable those that could be read. Setting both to 6
        // describes an undamaged unit; a test that wants damaged files clears readable alone.
        scanned.readable[indexOf(o)] = 6;
    }
    scanned.scan.frameCount = 6;
    scanned.largest = largest;
    return scanned;
}

// The folder ends in a slash because the default output is joined from folder, prefix and
// extension: /Units/Archer/ and Archer give /Units/Archer/Archer.bmp.
const FrameSource kArcher{"/Units/Archer/", "Archer", 0};
const FrameSource kShield{"/Units/Shield/", "Shield", 0};

// The archer's background with whatever else the user chose.
SingleUnitChoices Archer(std::optional<OrientationSet> orientations = {}, std::optional<CellSize> cellSize = {},
                         std::optional<std::string> outputPath = {}) {
    // An omitted argument leaves the choice unset, which is not the same as choosing none. Without
    // orientations the request takes those that have frames, SW, S and E; with an empty
    // OrientationSet it keeps the empty set and there is nothing to build.
    SingleUnitChoices choices;
    choices.background = kArcher;
    choices.orientations = orientations;
    choices.cellSize = cellSize;
    choices.outputPath = outputPath;
    return choices;
}

}  // namespace

TEST(SingleUnitRequest, ChoicesAndDefaultsMakeTheRequest) {
    // The largest value a signed cell side can hold. Frame sides are unsigned, so 0x80000000 does
    // not fit and must end here; a plain conversion could turn 0xFFFFFFFF into -1 and report a
    // size that no frame has.
    constexpr std::int32_t kMost = std::numeric_limits<std::int32_t>::max();
    // The two orientation sets are separate because a refused orientation stays in the request:
    // choosing S, N and W keeps all three there and lists N and W in withoutFrames as well. Sizes
    // work alike, so 241 x -1 is passed on unchanged and merely flagged as out of range.
    struct Case {
        const char* what;
        SingleUnitChoices choices;
        ScannedUnit scanned;
        OrientationSet orientations, withoutFrames;
        CellSize finalSize;
        bool widthInRange, heightInRange;
        std::string outputPath;
    } cases[] = {
        {"nothing chosen: every orientation with frames at the largest size, beside the folders",
         Archer(),
         ThreeFolders(),
         Set({Orientation::SW, Orientation::S, Orientation::E}),
         {},
         {96, 72},
         true,
         true,
         "/Units/Archer/Archer.bmp"},
        {"a chosen orientation and size and output",
         Archer(Set({Orientation::S}), CellSize{50, 40}, "/out/Archer.bmp"),
         ThreeFolders(),
         Set({Orientation::S}),
         {},
         {50, 40},
         true,
         true,
         "/out/Archer.bmp"},
        {"orientations without frames are named and refused",
         Archer(Set({Orientation::S, Orientation::N, Orientation::W})),
         ThreeFolders(),
         Set({Orientation::S, Orientation::N, Orientation::W}),
         Set({Orientation::N, Orientation::W}),
         {96, 72},
         true,
         true,
         "/Units/Archer/Archer.bmp"},
        {"no orientation chosen at all is no orientation without frames, but nothing to build",
         Archer(OrientationSet{}),
         ThreeFolders(),
         {},
         {},
         {96, 72},
         true,
         true,
         "/Units/Archer/Archer.bmp"},
        {"a chosen size out of range",
         Archer({}, CellSize{241, -1}),
         ThreeFolders(),
         Set({Orientation::SW, Orientation::S, Orientation::E}),
         {},
         {241, -1},
         false,
         false,
         "/Units/Archer/Archer.bmp"},
        {"a chosen size overrides a largest frame too large for a cell",
         Archer({}, CellSize{240, 0}),
         ThreeFolders({300, 72}),
         Set({Orientation::SW, Orientation::S, Orientation::E}),
         {},
         {240, 0},
         true,
         true,
         "/Units/Archer/Archer.bmp"},
        {"the largest frame too large for a cell",
         Archer(),
         ThreeFolders({300, 72}),
         Set({Orientation::SW, Orientation::S, Orientation::E}),
         {},
         {300, 72},
         false,
         true,
         "/Units/Archer/Archer.bmp"},
        {"a largest frame beyond any cell side stays out of range rather than wrapping",
         Archer(),
         ThreeFolders({0xFFFFFFFFu, 0x80000000u}),
         Set({Orientation::SW, Orientation::S, Orientation::E}),
         {},
         {kMost, kMost},
         false,
         false,
         "/Units/Archer/Archer.bmp"},
        {"folders without frames build nothing at size 0",
         Archer(),
         ScannedUnit{},
         {},
         {},
         {0, 0},
         true,
         true,
         "/Units/Archer/Archer.bmp"},
    };
    for (const Case& c : cases) {
        // The verdict is kept in a variable because request on the next line is a reference into
        // it.
        const SingleUnitRequestVerdict verdict = singleUnitRequest(c.choices, c.scanned);
        const SingleUnitBuildRequest& request = verdict.request;
        EXPECT_EQ(request.orientations, c.orientations) << c.what;
        EXPECT_EQ(verdict.withoutFrames, c.withoutFrames) << c.what;
        // Width and height are compared one by one, so a failure tells which side is wrong.
        EXPECT_EQ(request.finalSize.width, c.finalSize.width) << c.what;
        EXPECT_EQ(request.finalSize.height, c.finalSize.height) << c.what;
        EXPECT_EQ(verdict.cellSize.widthInRange, c.widthInRange) << c.what;
        EXPECT_EQ(verdict.cellSize.heightInRange, c.heightInRange) << c.what;
        // A build without a row draws no frame: there is nothing to build.
        EXPECT_EQ(verdict.nothingToBuild.empty(), !c.orientations.empty()) << c.what;
        // Four conditions must hold together: no chosen orientation lacks frames, both sides are
        // in range, and at least one orientation is left. A unit without frames passes the first
        // three at size 0 x 0 and is stopped by the last.
        EXPECT_EQ(verdict.buildable(),
                  c.withoutFrames.empty() && c.widthInRange && c.heightInRange && !c.orientations.empty())
            << c.what;
        EXPECT_EQ(request.outputPath, c.outputPath) << c.what;
        // What was scanned passes on as it is.
        EXPECT_EQ(request.frameCount, c.scanned.scan.frameCount) << c.what;
        // The canvas follows the largest frame even where the user chose another cell size: frames
        // of 300 x 72 with a chosen size of 240 x 0 keep a canvas of 300 x 72.
        EXPECT_EQ(request.canvas, c.scanned.largest) << c.what;
        EXPECT_EQ(request.background.baseFolder, "/Units/Archer/") << c.what;
        EXPECT_FALSE(hasForeground(request)) << c.what;
    }
}

// The choice firstIsOne must win over the number stored in either source. Both sources start with
// the opposite number, so a request that just copied them would fail in both rounds.
TEST(SingleUnitRequest, FirstIsOneNumbersBothSourcesWhateverTheyWereScannedWith) {
    for (const bool firstIsOne : {false, true}) {
        FrameSource background = kArcher, foreground = kShield;
        // Scanned while the box said the opposite.
        background.firstNumber = foreground.firstNumber = firstIsOne ? 0 : 1;
        SingleUnitChoices choices;
        choices.background = background;
        choices.foreground = foreground;
        choices.firstIsOne = firstIsOne;
        // Changing green alone shows that the other two channels keep their default of 255, which
        // gives 255, 200, 255 below.
        choices.replacement.toGreen = 200;
        // The request is copied out here, since the verdict it belongs to is a temporary that ends
        // with this statement.
        const SingleUnitBuildRequest request = singleUnitRequest(choices, ThreeFolders()).request;
        EXPECT_EQ(request.background.firstNumber, firstIsOne ? 1u : 0u);
        EXPECT_EQ(request.foreground.firstNumber, firstIsOne ? 1u : 0u);
        EXPECT_TRUE(hasForeground(request));
        EXPECT_EQ(request.foreground.baseFolder, "/Units/Shield/");
        EXPECT_EQ(request.replacement.to(), MakeColour(255, 200, 255));
        // The default output follows the background alone.
        EXPECT_EQ(request.outputPath, "/Units/Archer/Archer.bmp");
    }
}

// Nothing to build is said with what was looked for and where, before any file is written.
TEST(SingleUnitRequest, NothingToBuildSaysWhatWasLookedForAndWhere) {
    // The files are still counted but none can be read, which calls for a different message than
    // having no files at all.
    ScannedUnit unreadable = ThreeFolders();
    unreadable.readable = {};
    // Starts from the unreadable unit and makes East readable again, so the outcome depends on
    // whether East is among the chosen orientations.
    ScannedUnit onlyEast = unreadable;
    onlyEast.readable[indexOf(Orientation::E)] = 6;
    // With no choice made, the message lists the folders that have frames, or all eight when there
    // are none. With a choice it lists the chosen ones. A single readable folder among them is
    // enough: SW with E gives an empty message although SW has nothing readable.
    struct Case {
        const char* what;
        ScannedUnit scanned;
        std::optional<OrientationSet> orientations;
        std::string nothing;
    } cases[] = {
        {"no frame at all", ScannedUnit{}, std::nullopt,
         "no frame files named like Archer0000.bmp in the orientation folders (SW, S, SE, E, NE, N, NW, W) of "
         "/Units/Archer/"},
        {"frames that cannot be read", unreadable, std::nullopt,
         "none of the frame files in the orientation folders (SW, S, E) of /Units/Archer/ can be read"},
        {"readable frames elsewhere", onlyEast, Set({Orientation::SW}),
         "none of the frame files in the orientation folders (SW) of /Units/Archer/ can be read"},
        {"readable frames among the chosen", onlyEast, Set({Orientation::SW, Orientation::E}), ""},
        {"no orientation chosen", ThreeFolders(), OrientationSet{}, "no orientation is chosen"},
    };
    for (const Case& c : cases) {
        const SingleUnitRequestVerdict verdict = singleUnitRequest(Archer(c.orientations), c.scanned);
        EXPECT_EQ(verdict.nothingToBuild, c.nothing) << c.what;
        // Size and orientations are acceptable wherever the message is empty, so here the message
        // alone decides whether the unit can be built.
        EXPECT_EQ(verdict.buildable(), c.nothing.empty()) << c.what;
    }
}

// Blender numbers frames from 1 unless told otherwise. The files say so, whatever the source
// was told, and a unit whose frames are only looked for under other numbers is said to be so.
TEST(SingleUnitRequest, TheFilesSayWhereTheNumberingStarts) {
    // Four small units differ in their lowest numbers: Zero has a 0000, One starts at 0001,
    // OneElsewhere has 0001 in SW but 0000 in E, and Late starts at 0002.
    test::FrameFolder unit("numbering");
    for (const char* file : {"Zero/SW/Z0000.bmp", "Zero/SW/Z0001.bmp", "One/SW/O0001.bmp", "One/E/O0002.bmp",
                             "OneElsewhere/SW/L0001.bmp", "OneElsewhere/E/L0000.bmp", "Late/SW/L0002.bmp"})
        unit.touch(file);
    // A 0000 in any folder rules out numbering from one, which is why OneElsewhere is not numbered
    // from one despite its SW folder. Late has neither 0000 nor 0001, so its files settle nothing.
    struct Case {
        const char* folder;
        const char* prefix;
        std::optional<std::string> frameZero;
        bool numberedFromOne;
    } cases[] = {
        {"Zero", "Z", unit.base("Zero") + "SW" + kPathSeparator + "Z0000.bmp", false},
        {"One", "O", std::nullopt, true},
        {"OneElsewhere", "L", unit.base("OneElsewhere") + "E" + kPathSeparator + "L0000.bmp", false},
        {"Late", "L", std::nullopt, false},
    };
    for (const Case& c : cases) {
        // Scanning under both first numbers shows that the finding rests on the files and not on
        // what the source was told.
        for (std::uint32_t first : {0u, 1u}) {
            const FrameSource source{unit.base(c.folder), c.prefix, first};
            const FrameNumbering found = findFrameNumbering(source, scanFrameFolders(source).available());
            EXPECT_EQ(found.frameZero, c.frameZero) << c.folder;
            EXPECT_EQ(found.numberedFromOne(), c.numberedFromOne) << c.folder;
            // Files numbered from one force the answer to 1. Otherwise the caller's number stands,
            // even for Zero, where asking for 1 still gives 1.
            EXPECT_EQ(firstNumberFor(first == 1, found), c.numberedFromOne ? 1u : first) << c.folder;
        }
    }

    // One frame numbered 0001 in each folder: read from 0000, none is found, and that is what is said.
    test::FrameFolder single("numbering-single");
    // A real picture is saved here rather than an empty name touched, because the last check
    // expects the frame to count as readable once it is looked for under the right number.
    ASSERT_TRUE(test::SaveFrame(single.root() / "SW" / "H0001.bmp", test::SolidFrame(2, 2, 1)));
    const FrameSource fromZero{single.base(""), "H", 0};
    const ScannedUnit scanned = scanUnit(fromZero);
    EXPECT_EQ(nothingToBuild(fromZero, scanned, scanned.scan.available()),
              "no frame numbered 0000 (H0000.bmp) in the orientation folders of " + single.base("") +
                  ", but frames numbered from 0001");
    // The same folder read from 0001 finds its frame, so the message is empty. The orientations
    // come from the earlier scan, which leaves the first number as the difference between the two
    // calls.
    const FrameSource fromOne{single.base(""), "H", 1};
    EXPECT_EQ(nothingToBuild(fromOne, scanUnit(fromOne), scanned.scan.available()), "");
}
