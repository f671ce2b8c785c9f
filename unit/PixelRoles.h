#pragma once
// Which part of the game's palette a rendered pixel belongs in, read from the pixel itself: its
// alpha (see-through, shadow, soft edge), its darkness (a shadow catcher writes black with the
// shadow's density as alpha) and its hue (the key colour that civilization colours replace).
// Each rule is a function of its own, so that the command line, the viewer's export and its
// overlay all decide alike.
#include <cstdint>
#include <optional>

#include "image/Colour.h"

namespace korvane {

// Pixels of less alpha than this are see-through: renderers leave such faint traces around
// every figure.
constexpr std::uint8_t kDefaultSeeThroughAlpha = 8;
// A translucent pixel is shadow when no channel is brighter than this: a shadow catcher
// writes black, and the darkest anti-aliased edges of a figure look like shadow anyway.
constexpr std::uint8_t kShadowDarkness = 48;
// Degrees of hue either side of the key colour that still count as the key colour.
constexpr double kDefaultCivilizationTolerance = 20;
// Civilization pixels must hold some colour: greys and near-black have no hue to match.
constexpr double kLeastCivilizationSaturation = 0.25;
constexpr std::uint8_t kLeastCivilizationValue = 32;

enum class PixelRole : std::uint8_t { SeeThrough, Shadow, Civilization, Own };

// How the soft edges of a figure become opaque pixels.
struct EdgeRule {
    std::uint8_t threshold = 128;  // pixels of less alpha are cut away
    std::optional<Colour> matte;   // the colour the kept ones are blended onto first
};

struct CivilizationKey {
    Colour colour = 0;
    double tolerance = kDefaultCivilizationTolerance;  // in degrees of hue
};

struct PixelRoleRules {
    std::uint8_t seeThroughBelow = kDefaultSeeThroughAlpha;
    EdgeRule edges;
    // The shadow comes from a separate pass's alpha, not from the dark translucent pixels.
    bool shadowPass = false;
    std::optional<CivilizationKey> civilizationKey;
    // The civilization colours are the pixels a mask pass shows, not those of a key colour.
    bool civilizationMask = false;
};

// True when the rules differ from reading the colours alone, as from a storyboard without alpha.
bool readsMoreThanColours(const PixelRoleRules& rules);

constexpr bool isSeeThroughAlpha(std::uint8_t alpha, std::uint8_t bound) { return alpha < bound; }

// Dark and partly transparent: what a shadow catcher writes.
constexpr bool isShadowPixel(Colour colour, std::uint8_t alpha) {
    return alpha < 255 && RedOf(colour) <= kShadowDarkness && GreenOf(colour) <= kShadowDarkness &&
           BlueOf(colour) <= kShadowDarkness;
}

// The shadow index (240 to 254) whose blend over the ground, 16 x (255 - i) of 255, is nearest to
// `density`; a tie goes to the denser one.
constexpr std::uint8_t shadowIndexFor(std::uint8_t density) {
    const int steps = (density + 8) / 16;  // 16ths of coverage, rounded
    const int index = 255 - (steps < 1 ? 1 : steps > 15 ? 15 : steps);
    return static_cast<std::uint8_t>(index);
}

// `colour` at `alpha` over `matte`, rounded.
Colour blendOnMatte(Colour colour, std::uint8_t alpha, Colour matte);

// The colour an edge pixel keeps, or nothing when the rule cuts it away.
std::optional<Colour> keptEdgeColour(Colour colour, std::uint8_t alpha, const EdgeRule& rule);

// Hue in degrees (0 to 360), saturation and value (0 to 1), as HSV reckons them.
struct Hsv {
    double hue = 0, saturation = 0, value = 0;
};
Hsv hsvOf(Colour colour);

// True when `colour` is the key colour within its tolerance of hue, and colourful enough to tell.
bool matchesCivilizationKey(Colour colour, const CivilizationKey& key);

// Lightness as the eye weighs it, 0 to 255.
constexpr std::uint8_t lightnessOf(Colour colour) {
    return static_cast<std::uint8_t>((299 * RedOf(colour) + 587 * GreenOf(colour) + 114 * BlueOf(colour) + 500) / 1000);
}

// The step of the civilization ramp (0 lightest to 15 darkest) of a pixel of `lightness`, the
// ramp spread over the lightnesses the unit's civilization pixels span: the lightest takes 0,
// the darkest 15; a unit of one lightness takes the ramp's base colour, 7.
constexpr std::uint8_t civilizationIndexFor(std::uint8_t lightness, std::uint8_t lightest, std::uint8_t darkest) {
    if (lightest <= darkest) return 7;
    const int span = lightest - darkest;
    const int from = lightest - (lightness > lightest ? lightest : lightness < darkest ? darkest : lightness);
    return static_cast<std::uint8_t>((15 * from + span / 2) / span);
}

// What one pixel becomes. `colour` and `alpha` are the figure's own; `shadowAlpha` the shadow
// pass's alpha there (read only with `rules.shadowPass`); `masked` whether the mask pass shows
// the pixel (read only with `rules.civilizationMask`).
struct PixelVerdict {
    PixelRole role = PixelRole::SeeThrough;
    Colour colour = kMagenta;      // own and civilization pixels: the colour they keep
    std::uint8_t shadowIndex = 0;  // shadow pixels: 240 to 254
    friend bool operator==(const PixelVerdict&, const PixelVerdict&) = default;
};
PixelVerdict classifyPixel(Colour colour, std::uint8_t alpha, std::uint8_t shadowAlpha, bool masked,
                           const PixelRoleRules& rules);

}  // namespace korvane
