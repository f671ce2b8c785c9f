// The INI of a unit folder, against a file written as the game's own are.
#include <gtest/gtest.h>

#include "tests/support/RunCommand.h"
#include "unit/UnitActions.h"
#include "unit/UnitIni.h"

using namespace korvane;

TEST(UnitIni, MatchesTheGoldenFileByteForByte) {
    // One place for each action, by index; those left empty are written as keys without a file.
    std::array<std::string, kUnitActions.size()> names;
    // The keys are in mixed case on purpose: the file names must come out in the golden file's
    // spelling whatever the case asked for.
    for (const char* key : {"DEFAULT", "run", "FortifyHold", "PAUSEroad"}) {
        const auto action = findUnitAction(key);
        ASSERT_TRUE(action.has_value()) << key;
        names[*action] = unitActionFileName("Spearman", *action);
    }
    const std::string golden = korvane::test::ReadText(std::string(KORVANE_FIXTURES_DIR) + "/unit/Spearman.INI");
    // An empty golden text stops the test here, before it can look like a fault of the writer.
    ASSERT_FALSE(golden.empty());
    EXPECT_EQ(unitIniText(names), golden);
}

TEST(UnitActions, KeysAreFoundWithoutRegardToCaseAndUnknownOnesAreNot) {
    EXPECT_EQ(findUnitAction("BLANK"), 0u);
    EXPECT_EQ(findUnitAction("stop_at_last_frame"), 25u);
    // The start of STOP_AT_LAST_FRAME is not enough: a key has to match whole.
    EXPECT_FALSE(findUnitAction("STOP").has_value());
    EXPECT_FALSE(findUnitAction("").has_value());
    EXPECT_EQ(unitActionFileName("Archer", *findUnitAction("ATTACK2")), "ArcherAttack2.flc");
    const std::string list = unitActionKeyList();
    // 21 characters reach up to and including the comma after WALK.
    EXPECT_EQ(list.substr(0, 21), "BLANK, DEFAULT, WALK,");
    EXPECT_NE(list.find("PauseFOREST"), std::string::npos);
}
