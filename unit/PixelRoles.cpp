/*
 * Decides what a single rendered pixel becomes, by integer colour mixing, a hue test and a fixed
 * order of rules. The rules meet in classifyPixel: dark translucent shadow first, then the edge
 * rule with its civilization or own colour, and last the shadow pass where the figure left
 * nothing. No state is held between calls, so equal arguments give equal verdicts.
 */
#include "unit/PixelRoles.h"

#include <algorithm>
#include <cmath>

namespace korvane {

bool readsMoreThanColours(const PixelRoleRules& rules) {
    return rules.shadowPass || rules.civilizationKey || rules.civilizationMask || rules.edges.matte;
}

Colour blendOnMatte(Colour colour, std::uint8_t alpha, Colour matte) {
    const auto mix = [alpha](std::uint8_t over, std::uint8_t under) {
        // Adding 127 before the division rounds to nearest: 200 at alpha 128 over 100 is (25600 +
        // 12700 + 127) / 255 = 150.
        return static_cast<std::uint8_t>((over * alpha + under * (255 - alpha) + 127) / 255);
    };
    return MakeColour(mix(RedOf(colour), RedOf(matte)), mix(GreenOf(colour), GreenOf(matte)),
                      mix(BlueOf(colour), BlueOf(matte)));
}

std::optional<Colour> keptEdgeColour(Colour colour, std::uint8_t alpha, const EdgeRule& rule) {
    if (alpha < rule.threshold) return std::nullopt;
    Colour kept = rule.matte ? blendOnMatte(colour, alpha, *rule.matte) : colour & 0xFFFFFFu;
    // The key colour would read as see-through: the nearest colour that is not stands for it.
    if (SameRgb(kept, kMagenta)) kept = MakeColour(254, 0, 255);
    return kept;
}

Hsv hsvOf(Colour colour) {
    const int r = RedOf(colour), g = GreenOf(colour), b = BlueOf(colour);
    const int high = std::max({r, g, b}), low = std::min({r, g, b});
    Hsv hsv;
    hsv.value = high / 255.0;
    // Black would divide by zero in the saturation, and a grey in the hue, so both leave early
    // with a hue of 0.
    if (high == 0) return hsv;
    const int range = high - low;
    hsv.saturation = static_cast<double>(range) / high;
    if (range == 0) return hsv;
    double hue;
    if (high == r) {
        hue = 60.0 * (g - b) / range;
    } else if (high == g) {
        hue = 60.0 * (b - r) / range + 120;
    } else {
        hue = 60.0 * (r - g) / range + 240;
    }
    // Reds that lean to blue come out negative: (255, 0, 128) gives about -30.1, which becomes
    // 329.9.
    hsv.hue = hue < 0 ? hue + 360 : hue;
    return hsv;
}

bool matchesCivilizationKey(Colour colour, const CivilizationKey& key) {
    const Hsv pixel = hsvOf(colour), wanted = hsvOf(key.colour);
    if (pixel.saturation < kLeastCivilizationSaturation || pixel.value * 255 < kLeastCivilizationValue) return false;
    const double apart = std::fabs(pixel.hue - wanted.hue);
    // Hue is a circle: 350 and 10 are 340 apart by subtraction but only 20 the short way round.
    return std::min(apart, 360 - apart) <= key.tolerance;
}

PixelVerdict classifyPixel(Colour colour, std::uint8_t alpha, std::uint8_t shadowAlpha, bool masked,
                           const PixelRoleRules& rules) {
    if (!isSeeThroughAlpha(alpha, rules.seeThroughBelow)) {
        // Must come before the edge rule, whose threshold would cut faint shadows away: black at
        // alpha 100 becomes index 249 here, though it is below a threshold of 128.
        if (!rules.shadowPass && isShadowPixel(colour, alpha)) {
            return {PixelRole::Shadow, kMagenta, shadowIndexFor(alpha)};
        }
        if (const auto kept = keptEdgeColour(colour, alpha, rules.edges)) {
            const bool civilization = rules.civilizationMask  ? masked
                                      : rules.civilizationKey ? matchesCivilizationKey(colour, *rules.civilizationKey)
                                                              : false;
            // A civilization pixel is painted by its lightness alone: a matte would only darken it.
            if (civilization) return {PixelRole::Civilization, colour & 0xFFFFFFu, 0};
            return {PixelRole::Own, *kept, 0};
        }
    }
    // Where the figure is not, its shadow may be.
    if (rules.shadowPass && !isSeeThroughAlpha(shadowAlpha, rules.seeThroughBelow)) {
        return {PixelRole::Shadow, kMagenta, shadowIndexFor(shadowAlpha)};
    }
    return {};
}

}  // namespace korvane
