/*
 * Checks the lookup of ready-made formations: placing figures for a width and depth spreading, and
 * turning text back into a formation or spreading. One test compares exact coordinates for a
 * sample of formations. A second walks all the codes and checks rules that must hold whatever the
 * formation, and a third feeds labels, code numbers and bad text to the parsers. The tests share
 * no state, and the coordinates are plan positions before any view is applied, with smaller y
 * nearer the front.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "formation/FormationCatalogue.h"

namespace korvane {
namespace {

// One placement with its expected offsets, figure 1 first. Both offsets are fixed multiples of the
// spreading value: Normal is 3, so the -27 and -21 of TwoLinesOfThree are 9 and 7 units.
struct PlacementCase {
    Formation formation;
    Spreading width, depth;
    std::vector<int> x, y;
};

TEST(FormationCatalogue, PlacesFiguresByTheirMultiplesOfTheSpreadingUnits) {
    const PlacementCase cases[] = {
        {Formation::TwoLinesOfThree,
         Spreading::Normal,
         Spreading::Normal,
         {-27, 0, 27, -27, 0, 27},
         {-21, -21, -21, 21, 21, 21}},
        {Formation::OneLineOfFour, Spreading::Far, Spreading::Tight, {-75, -25, 25, 75}, {0, 0, 0, 0}},
        {Formation::Column, Spreading::Normal, Spreading::Tight, {-15, 15, -15, 15, -15, 15}, {-20, -20, 0, 0, 20, 20}},
        {Formation::WedgeOfFive, Spreading::Spread, Spreading::Far, {-20, 20, -40, 0, 40}, {-30, -30, 30, 30, 30}},
        {Formation::RBinome, Spreading::Normal, Spreading::Normal, {-12, 12}, {-12, 12}},
        {Formation::LBinome, Spreading::Normal, Spreading::Normal, {12, -12}, {-12, 12}},
        {Formation::InvertedT, Spreading::Tight, Spreading::Spread, {-20, 0, 20, 0}, {-28, -28, -28, 28}},
        {Formation::Alone, Spreading::Far, Spreading::Far, {0}, {0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(formationLabel(c.formation));
        const FormationPlacement p = placeFormation(c.formation, c.width, c.depth);
        // Fatal on purpose, because the loop below indexes the expected vectors by the returned
        // count.
        ASSERT_EQ(p.figureCount, static_cast<int>(c.x.size()));
        for (int k = 0; k < p.figureCount; ++k) {
            EXPECT_EQ(p.positionX[k], c.x[k]) << "figure " << k + 1;
            EXPECT_EQ(p.positionY[k], c.y[k]) << "figure " << k + 1;
        }
    }
}

TEST(FormationCatalogue, EveryFormationKeepsFigureOneInFrontAndStaysInsideTheFieldRange) {
    int total = 0;
    for (int code = 0; code < kFormationCount; ++code) {
        const auto formation = static_cast<Formation>(code);
        // Far on both axes gives the 75 of OneLineOfFour in the table above, which is the limit
        // tested here.
        const FormationPlacement p = placeFormation(formation, Spreading::Far, Spreading::Far);
        SCOPED_TRACE(formationLabel(formation));
        ASSERT_GE(p.figureCount, 1);
        ASSERT_LE(p.figureCount, kMaxFigures);
        total += p.figureCount;
        for (int k = 0; k < p.figureCount; ++k) {
            EXPECT_LE(std::abs(p.positionX[k]), 75);
            EXPECT_LE(std::abs(p.positionY[k]), 75);
            EXPECT_GE(p.positionY[k], p.positionY[0]) << "figure 1 is always in the front rank";
        }
        // Slots past the count must read zero, so a caller that looks at all of them finds no
        // leftovers.
        for (int k = p.figureCount; k < kMaxFigures; ++k) {
            EXPECT_EQ(p.positionX[k], 0);
            EXPECT_EQ(p.positionY[k], 0);
        }
    }
    // 6 x 3 + 5 x 4 + 4 x 7 + 3 x 3 + 2 x 3 + 1
    EXPECT_EQ(total, 82);
}

TEST(FormationCatalogue, LabelsAreMatchedWithoutRegardToCaseOrHyphensOrByCode) {
    EXPECT_EQ(formationFromText("2 lines of 3"), Formation::TwoLinesOfThree);
    EXPECT_EQ(formationFromText("2-LINES-of-3"), Formation::TwoLinesOfThree);
    EXPECT_EQ(formationFromText("r-binome"), Formation::RBinome);
    EXPECT_EQ(formationFromText("Inverted V"), Formation::InvertedV);
    EXPECT_EQ(formationFromText("0"), Formation::TwoLinesOfThree);
    EXPECT_EQ(formationFromText("20"), Formation::Alone);
    // Codes run from 0 to 20, so 21 is the first one refused.
    EXPECT_FALSE(formationFromText("21").has_value());
    EXPECT_FALSE(formationFromText("-1").has_value());
    EXPECT_FALSE(formationFromText("square").has_value());
    EXPECT_FALSE(formationFromText("").has_value());
    // The round trip catches two formations sharing a label, or a label the parser cannot read
    // back.
    for (int code = 0; code < kFormationCount; ++code) {
        EXPECT_EQ(formationFromText(formationLabel(static_cast<Formation>(code))), static_cast<Formation>(code));
    }
    EXPECT_EQ(spreadingFromText("far"), Spreading::Far);
    EXPECT_EQ(spreadingFromText("Tight"), Spreading::Tight);
    EXPECT_FALSE(spreadingFromText("wide").has_value());
    // Pinned because the value itself multiplies into every coordinate.
    EXPECT_EQ(static_cast<int>(Spreading::Normal), 3);
}

}  // namespace
}  // namespace korvane
