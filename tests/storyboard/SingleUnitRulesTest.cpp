/*
 * Checks the small rules that a single-unit build rests on: the allowed cell sides, the defaults
 * taken from the unit, which orientations may be chosen, and when to warn about uneven frame
 * counts. The first three are plain functions of their arguments and can be checked in any order.
 * The warning keeps a memory between calls, so its steps form one sequence and must stay in order.
 */
#include <gtest/gtest.h>

#include "storyboard/SingleUnitRules.h"

using namespace korvane;

// Both ends of the range are allowed, so 0 and 240 pass while -1 and 241 fail.
TEST(SingleUnitRules, CellSidesRunFromZeroTo240) {
    struct Case {
        CellSize size;
        bool width, height;
    } cases[] = {
        {{0, 240}, true, true},
        {{-1, 96}, false, true},
        {{96, 241}, true, false},
        {{300, -5}, false, false},
    };
    // Each side is judged by itself, so one bad side does not hide the state of the other; the
    // size as a whole needs both.
    for (const Case& c : cases) {
        const CellSizeVerdict verdict = checkCellSize(c.size);
        EXPECT_EQ(verdict.widthInRange, c.width) << c.size.width;
        EXPECT_EQ(verdict.heightInRange, c.height) << c.size.height;
        EXPECT_EQ(verdict.buildable(), c.width && c.height);
    }
}

TEST(SingleUnitRules, DefaultsComeFromTheUnit) {
    EXPECT_EQ(defaultCellSize(FrameSize{96, 72}).width, 96);
    EXPECT_EQ(defaultCellSize(FrameSize{96, 72}).height, 72);
    // A frame too large for a cell keeps a size that the range check refuses.
    EXPECT_FALSE(checkCellSize(defaultCellSize(FrameSize{0xFFFFFFFFu, 3})).buildable());

    // The first frame number is 1 here to show that it leaves the storyboard's name alone.
    const FrameSource archer{"/Units/Archer/", "Archer", 1};
    EXPECT_EQ(defaultStoryboardPath(archer), "/Units/Archer/Archer.bmp");
    // Frames named by their number alone: the storyboard takes the folder's name, never ".bmp".
    EXPECT_EQ(defaultStoryboardPath(FrameSource{"/Units/Numbers/", "", 0}), "/Units/Numbers/Numbers.bmp");
    // The root folder has no name to borrow, so a fixed name is used; the next line does the same
    // for an empty folder, without adding a slash.
    EXPECT_EQ(defaultStoryboardPath(FrameSource{"/", "", 0}), "/Storyboard.bmp");
    EXPECT_EQ(defaultStoryboardPath(FrameSource{"", "", 0}), "Storyboard.bmp");
    EXPECT_EQ(firstFrameNumber(true), 1u);
    EXPECT_EQ(firstFrameNumber(false), 0u);
}

TEST(SingleUnitRules, OnlyOrientationsWithFramesCanBeChosen) {
    FolderScan scan;
    scan.counts[indexOf(Orientation::SW)] = 4;
    scan.counts[indexOf(Orientation::E)] = 4;
    OrientationSet wanted;
    wanted.insert(Orientation::SW);
    wanted.insert(Orientation::N);
    wanted.insert(Orientation::W);
    OrientationSet expected;
    expected.insert(Orientation::N);
    expected.insert(Orientation::W);
    // The result is what was wanted minus what has frames: SW, N and W without SW leaves N and W.
    // E has frames but was not asked for, so it does not appear.
    EXPECT_EQ(unavailableOrientations(scan, wanted), expected);
    EXPECT_TRUE(unavailableOrientations(scan, scan.available()).empty());
}

TEST(SingleUnitRules, MismatchWarningAfterTypingOnlyForNewCounts) {
    using Trigger = MismatchWarnings::Trigger;
    // All eight orientations have ten frames, so the mismatch flag stays unset and even a
    // deliberate choice gives no warning.
    FolderScan even;
    even.counts.fill(10);
    even.frameCount = 10;
    FolderScan uneven = even;
    uneven.counts[indexOf(Orientation::SE)] = 12;
    uneven.mismatch = true;
    // The copy keeps the mismatch flag and differs from uneven in its counts alone, so a repeat
    // must be recognised by the counts and not by the flag.
    FolderScan unevenElsewhere = uneven;
    unevenElsewhere.counts[indexOf(Orientation::N)] = 3;

    struct Step {
        const FolderScan* scan;
        Trigger trigger;
        bool due;
    } steps[] = {
        {&even, Trigger::Choice, false},    // nothing to warn about
        {&uneven, Trigger::Typing, true},   // first time these counts are met
        {&uneven, Trigger::Typing, false},  // the same counts again while typing
        {&uneven, Trigger::Choice, true},   // a choice always warns
        {&uneven, Trigger::Typing, false}, {&unevenElsewhere, Trigger::Typing, true},  // the folders changed meanwhile
        {&uneven, Trigger::Typing, true},
    };
    // One object serves all the steps because it remembers the counts it last met. The final step
    // warns again for counts seen earlier, since other counts came in between: just the latest
    // ones are remembered.
    MismatchWarnings warnings;
    int n = 0;
    for (const Step& step : steps) EXPECT_EQ(warnings.due(*step.scan, step.trigger), step.due) << "step " << n++;
}
