// The rules the converter dialogs and commands share: what a choice stands for, ranges and
// the verdicts each front end shows its own way.
#include <gtest/gtest.h>

#include "converters/ConquestChoices.h"
#include "converters/ConverterChoices.h"
#include "tests/support/ConverterTestSupport.h"
#include "converters/CossacksChoices.h"
#include "storyboard/FileNames.h"
#include "tests/support/System.h"

using namespace korvane;
using namespace korvane::test;

using korvane::test::NativeText;

TEST(ConverterChoices, AChoiceStandsForItsFolderFoundInAnyLetterCase) {
    ScratchFolder dir("choices");
    ASSERT_TRUE(writeBmp(dir / "Set/00000.bmp", 2, 2, [](int, int) { return 0u; }));
    std::string folder, error;
    // The choice is spelled in the wrong case for both folder and file, and the answer is the
    // folder holding the file, ending in a slash. When the choice is itself a folder, as in the
    // next call, the answer is that folder.
    ASSERT_TRUE(folderOfChoice(dir / "SET/00000.BMP", folder, error)) << error;
    // Windows finds a name in any letter case itself, and keeps it as it was asked for.
    const auto asFound = [](const std::string& asked) { return korvane::test::kOnWindows ? asked : "Set/"; };
    EXPECT_EQ(NativeText(folder), NativeText(dir.folder() + asFound("SET/")));
    ASSERT_TRUE(folderOfChoice(dir / "set", folder, error)) << error;
    EXPECT_EQ(NativeText(folder), NativeText(dir.folder() + asFound("set/")));
    EXPECT_FALSE(folderOfChoice(dir / "Set/missing.bmp", folder, error));
    EXPECT_EQ(error, "cannot read " + (dir / "Set/missing.bmp").string() + ": No such file or directory");
}

TEST(ConverterChoices, CossacksOutputGoesToTheCivIIIFolderThatExists) {
    ScratchFolder dir("choices");
    ASSERT_TRUE(writeBmp(dir / "Knight/SW/Knight0003.bmp", 2, 2, [](int, int) { return 0u; }));
    CossacksParameters parameters = cossacksParametersFor(dir / "Knight/SW/Knight0003.bmp", 90, 80);
    EXPECT_EQ(parameters.width, 90);
    EXPECT_EQ(parameters.height, 80);
    // CivIII does not exist yet, so its default spelling comes back. It sits beside SW in the
    // unit's folder, not inside the orientation the user picked from.
    EXPECT_EQ(NativeText(cossacksOutputFolder(parameters)), NativeText(dir.folder() + "Knight/CivIII/"));
    // No frame in S: nothing to convert, and why.
    EXPECT_EQ(NativeText(cossacksNothingToConvert(parameters)),
              NativeText("no frame files named Knight* in " + dir.folder() + "Knight/S"));

    // The lower-case knight still counts as a frame of the prefix Knight, taken from the chosen
    // file.
    ASSERT_TRUE(writeBmp(dir / "Knight/S/knight0000.bmp", 2, 2, [](int, int) { return 0u; }));
    fs::create_directories(dir / "Knight/civiii");
    // CossacksParameters carries a frame count, so the parameters are built again once S has a
    // frame instead of being reused.
    parameters = cossacksParametersFor(dir / "Knight/SW/Knight0003.bmp", 90, 80);
    EXPECT_EQ(cossacksNothingToConvert(parameters), "");
    // Windows finds CivIII in any letter case itself, so there the name stays as written.
    EXPECT_EQ(NativeText(cossacksOutputFolder(parameters)),
              NativeText(dir.folder() + (korvane::test::kOnWindows ? "Knight/CivIII/" : "Knight/civiii/")));
}

TEST(ConverterChoices, ConquestRangeDefaultsAndVerdicts) {
    ScratchFolder dir("choices");
    for (int g = 0; g < 20; ++g)
        ASSERT_TRUE(writeBmp(dir / ("set/" + paddedNumber(g, 5) + ".bmp"), 2, 2, [](int, int) { return 0u; }));
    AmericanConquestParameters parameters;
    std::string error;
    // Files 00000.bmp to 00019.bmp are expected to give a frame count of 2, and that count is also
    // the default end of the range.
    ASSERT_TRUE(conquestParametersFor(dir / "set/00007.bmp", parameters, error)) << error;
    EXPECT_EQ(NativeText(parameters.sourceFolder), NativeText(dir.folder() + "set/"));
    EXPECT_EQ(parameters.frameCount, 2);
    EXPECT_EQ(parameters.start, 0);
    EXPECT_EQ(parameters.end, 2);

    struct Case {
        int start, end;
        ConquestRangeField outside;
    };
    // With a frame count of 2, both ends may be 0 to 2 inclusive and may run backwards, so 2..0
    // passes. In -1..3 both ends are outside and Start is the one reported, so the start is judged
    // before the end.
    for (const Case& c : {Case{0, 2, ConquestRangeField::None}, Case{2, 0, ConquestRangeField::None},
                          Case{-1, 3, ConquestRangeField::Start}, Case{3, 1, ConquestRangeField::Start},
                          Case{0, 3, ConquestRangeField::End}}) {
        parameters.start = c.start;
        parameters.end = c.end;
        EXPECT_EQ(conquestFieldOutOfRange(parameters), c.outside) << c.start << ".." << c.end;
    }

    // A positive and a negative second argument are tried on two unit kinds, so the expected sizes
    // pin down the handling of the sign as well as the size that belongs to the kind.
    const ConquestCellSize death = conquestFinalCellSize(ConquestUnitKind::CavalryDeath, 10);
    EXPECT_EQ(death.width, 264);
    EXPECT_EQ(death.height, 176);
    const ConquestCellSize infantry = conquestFinalCellSize(ConquestUnitKind::Infantry, -8);
    EXPECT_EQ(infantry.width, 110);
    EXPECT_EQ(infantry.height, 147);
}
