/*
 * Turns what the user typed or picked into values for the export, or into a Failure that says why
 * not. parseAnchor reads a single text, while roleRulesFor fills the rules step by step and
 * returns at the first choice it refuses, so a call reports one problem at a time.
 */
#include "unit/RenderedChoices.h"

#include <cctype>
#include <charconv>

namespace korvane {

namespace {

// from_chars takes neither a leading blank nor a plus sign and reports overflow; the end check
// refuses leftovers, as in "12a". Values from -99999 to 99999 pass. The output may have been
// written even when the answer is false.
bool ParseWhole(std::string_view text, std::int64_t& value) {
    if (text.empty()) return false;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return error == std::errc{} && end == text.data() + text.size() && value > -100000 && value < 100000;
}

}  // namespace

Result<AnchorChoice> parseAnchor(const std::string& text) {
    std::string lower;
    // tolower is undefined for negative values, which a plain char above 127 can have, hence the
    // cast.
    for (const char c : text) lower += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (lower == "feet") return AnchorChoice{AnchorChoice::Kind::Feet, {}};
    const auto comma = text.find(',');
    std::int64_t x = 0, y = 0;
    if (comma == std::string::npos || !ParseWhole(std::string_view(text).substr(0, comma), x) ||
        !ParseWhole(std::string_view(text).substr(comma + 1), y)) {
        return Failure{"--anchor takes X,Y (a point of the cell, from its top left) or feet, not '" + text + "'"};
    }
    return AnchorChoice{AnchorChoice::Kind::Point, CellPoint{x, y}};
}

Result<PixelRoleRules> roleRulesFor(const RenderedChoices& choices) {
    PixelRoleRules rules;
    rules.seeThroughBelow = choices.seeThroughBelow;
    // Checked while still an int: narrowed to a byte first, 256 would pass as 0.
    if (choices.alphaThreshold && (*choices.alphaThreshold < 0 || *choices.alphaThreshold > 255)) {
        return Failure{"--alpha-threshold takes a whole number from 0 to 255, not " +
                       std::to_string(*choices.alphaThreshold)};
    }
    rules.edges.matte = choices.matte;
    // With a matte, soft pixels can be blended instead of cut, so whatever is not see-through is
    // kept: from alpha 8 by default instead of 128.
    const int threshold = choices.alphaThreshold.value_or(choices.matte ? choices.seeThroughBelow
                                                                        : kDefaultAlphaThreshold);
    rules.edges.threshold = static_cast<std::uint8_t>(threshold);
    rules.shadowPass = !choices.shadowPass.empty();
    if (choices.civilizationColour && !choices.civilizationMask.empty()) {
        return Failure{"--civ-colour and --civ-mask both say which pixels are civilization colours; give one"};
    }
    if (choices.civilizationTolerance && !choices.civilizationColour) {
        return Failure{"--civ-tolerance is the hue tolerance of --civ-colour, which is not given"};
    }
    const double tolerance = choices.civilizationTolerance.value_or(kDefaultCivilizationTolerance);
    // Two hues are at most 180 degrees apart, so the upper bound already matches every hue.
    if (tolerance < 0 || tolerance > kLargestCivilizationTolerance) {
        return Failure{"--civ-tolerance takes degrees of hue from 0 to 180"};
    }
    if (choices.civilizationColour) {
        // Pixels are held to this same saturation in matchesCivilizationKey. A key of (200, 180,
        // 180) has 20 / 200 = 0.1 and is refused.
        if (hsvOf(*choices.civilizationColour).saturation < kLeastCivilizationSaturation) {
            return Failure{
                "the civilization colour is too grey to have a hue that pixels could match; choose a "
                "stronger colour or mark them with --civ-mask"};
        }
        rules.civilizationKey = CivilizationKey{*choices.civilizationColour, tolerance};
    }
    rules.civilizationMask = !choices.civilizationMask.empty();
    return rules;
}

}  // namespace korvane
