#pragma once
// The fixed list of formations a multi-figure unit can stand in, and the two spreading
// settings that scale the figure positions.
#include <array>
#include <cstdint>
#include <optional>
#include <string>

namespace korvane {

constexpr int kMaxFigures = 6;

// Each value is the unit (in pixels) that the catalogue's multiples are scaled by.
enum class Spreading : std::int32_t { Tight = 2, Normal = 3, Spread = 4, Far = 5 };

enum class Formation : std::int32_t {
    TwoLinesOfThree = 0,
    Column = 1,
    WedgeOfSix = 2,
    WedgeOfFive = 3,
    TriangleOfFive = 4,
    X = 5,
    Cross = 6,
    OneLineOfFour = 7,
    TwoLinesOfTwo = 8,
    Diamond = 9,
    V = 10,
    InvertedV = 11,
    T = 12,
    InvertedT = 13,
    OneLineOfThree = 14,
    WedgeOfThree = 15,
    TriangleOfThree = 16,
    Binome = 17,
    RBinome = 18,
    LBinome = 19,
    Alone = 20,
};
constexpr int kFormationCount = 21;

// Positions as seen when the formation faces the viewer: X to the viewer's right, Y towards
// the back (negative Y is the front rank). Entries beyond figureCount are 0.
struct FormationPlacement {
    std::int32_t figureCount = 0;
    std::array<std::int32_t, kMaxFigures> positionX{};
    std::array<std::int32_t, kMaxFigures> positionY{};
};

FormationPlacement placeFormation(Formation formation, Spreading width, Spreading depth);

// The caption of the formation's button, "2 lines of 3" ... "Alone".
const char* formationLabel(Formation formation);
// "Tight", "Normal", "Spread" or "Far".
const char* spreadingLabel(Spreading spreading);

// A label matched without regard to case, spaces and hyphens alike ("2-lines-of-3"), or a
// code 0..20.
std::optional<Formation> formationFromText(const std::string& text);
std::optional<Spreading> spreadingFromText(const std::string& text);

}  // namespace korvane
