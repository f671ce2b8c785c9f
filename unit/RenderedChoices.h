#pragma once
// What a user chose for making a rendered unit game-ready, as one plain record that the command
// line and the viewer's export dialog both fill, and the rules that turn it into the export's
// palette-range rules: the defaults, the ranges and the choices that exclude each other, so that
// both front ends refuse alike.
#include <cstdint>
#include <optional>
#include <string>

#include "image/Colour.h"
#include "image/Result.h"
#include "unit/PixelRoles.h"
#include "unit/StoryboardToUnit.h"

namespace korvane {

// Where the unit stands on its tile.
struct AnchorChoice {
    enum class Kind { Centre, Point, Feet } kind = Kind::Centre;
    CellPoint point;  // for Point
    friend bool operator==(const AnchorChoice&, const AnchorChoice&) = default;
};

struct RenderedChoices {
    std::uint8_t seeThroughBelow = kDefaultSeeThroughAlpha;
    std::optional<int> alphaThreshold;  // none: 128, or the see-through bound with a matte
    std::optional<Colour> matte;
    std::string shadowPass;  // frames (or a storyboard) whose alpha is the shadow; empty for none
    std::optional<Colour> civilizationColour;
    std::optional<double> civilizationTolerance;  // none: kDefaultCivilizationTolerance
    std::string civilizationMask;                 // frames whose visible pixels are civilization colours
    AnchorChoice anchor;
};

constexpr int kDefaultAlphaThreshold = 128;
constexpr double kLargestCivilizationTolerance = 180;

// "X,Y" (whole numbers, either may be negative) or "feet", in any letter case; the reason when
// neither.
Result<AnchorChoice> parseAnchor(const std::string& text);

// The rules the choices stand for; refused, saying why, when they exclude each other or leave
// their ranges. Option names are the command line's, which the dialog's labels follow.
Result<PixelRoleRules> roleRulesFor(const RenderedChoices& choices);

}  // namespace korvane
