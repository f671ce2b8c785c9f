// The rules that read a rendered pixel's palette range from its alpha, darkness and hue.
#include <gtest/gtest.h>

#include <cstdlib>
#include <set>

#include "unit/PixelRoles.h"
#include "unit/UnitDrawing.h"

using namespace korvane;

TEST(PixelRoles, ShadowIndexIsTheOneWhoseBlendIsNearestTheDensity) {
    struct Case {
        int density, index;
    };
    // The steps are 16 apart, so a multiple of 16 gives 255 - density / 16: 128 gives 247. A
    // density halfway between two steps takes the denser one, as 200 does between 192 and 208,
    // giving 242. The indices stop at 254 and 240, which is where 0 and 255 end up.
    const Case cases[] = {
        {8, 254},   {16, 254},  {23, 254},  {24, 253},  // 24 lies between 16 and 32: the denser
        {31, 253},  {32, 253},  {128, 247}, {136, 246}, {200, 242},
        {232, 240}, {240, 240}, {254, 240}, {255, 240}, {0, 254},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(shadowIndexFor(static_cast<std::uint8_t>(c.density)), c.index) << c.density;
    }
    // Over every density a shadow pass can hold, no index is more than half a step off.
    for (int density = 8; density <= 248; ++density) {
        const int drawn = shadowAlpha(shadowIndexFor(static_cast<std::uint8_t>(density)));
        // The loop stays within 8 to 248 because the indices run out beyond: density 0 is drawn at
        // 16 and 255 at 240, both more than 8 off.
        EXPECT_LE(std::abs(drawn - density), 8) << density;
    }
}

TEST(PixelRoles, TranslucentDarkPixelsAreShadowAndNothingElseIs) {
    struct Case {
        Colour colour;
        int alpha;
        bool shadow;
    };
    // Every channel must be 48 or less and the alpha below 255. The row with 49 in red alone is
    // darker overall than the grey of 48 yet is not shadow, so the channels count one by one and
    // not as a lightness.
    const Case cases[] = {
        {MakeColour(0, 0, 0), 100, true},       {MakeColour(48, 48, 48), 254, true},
        {MakeColour(0, 0, 0), 255, false},  // an opaque black outline is the figure's
        {MakeColour(49, 0, 0), 100, false},     {MakeColour(0, 0, 60), 20, false},
        {MakeColour(200, 180, 150), 60, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(isShadowPixel(c.colour, static_cast<std::uint8_t>(c.alpha)), c.shadow)
            << std::hex << c.colour << std::dec << " at " << c.alpha;
    }
}

TEST(PixelRoles, EdgesAreCutAtTheThresholdOrBlendedOntoTheMatte) {
    const Colour grass = MakeColour(40, 120, 20);
    struct Case {
        Colour colour;
        int alpha;
        EdgeRule rule;
        std::optional<Colour> kept;
    };
    // The threshold itself is kept: 128 passes the default rule and 127 does not. Without a matte
    // a kept pixel has its full colour whatever its alpha. With one, green at alpha 128 is (100 x
    // 128 + 120 x 127) / 255 = 109.96, which must come out as 110 and not be cut to 109. A matte
    // does not save a pixel below the threshold.
    const Case cases[] = {
        {MakeColour(200, 100, 0), 128, {}, MakeColour(200, 100, 0)},
        {MakeColour(200, 100, 0), 127, {}, std::nullopt},
        {MakeColour(200, 100, 0), 40, {40, std::nullopt}, MakeColour(200, 100, 0)},
        {MakeColour(200, 100, 0), 255, {8, grass}, MakeColour(200, 100, 0)},
        // (200 x 128 + 40 x 127) / 255 and so on, rounded.
        {MakeColour(200, 100, 0), 128, {8, grass}, MakeColour(120, 110, 10)},
        {MakeColour(200, 100, 0), 7, {8, grass}, std::nullopt},
        // A blend that lands on the key colour would vanish: it is moved off it.
        {MakeColour(255, 0, 255), 255, {8, MakeColour(0, 0, 0)}, MakeColour(254, 0, 255)},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(keptEdgeColour(c.colour, static_cast<std::uint8_t>(c.alpha), c.rule), c.kept) << c.alpha;
    }
}

TEST(PixelRoles, CivilizationColoursAreTheKeyHueWithinItsTolerance) {
    const CivilizationKey red{MakeColour(200, 24, 24), 20};
    struct Case {
        Colour colour;
        CivilizationKey key;
        bool matches;
    };
    // Hue is a circle: 344 is 16 away from the key's 0, not 344. One orange is refused at
    // tolerance 20 and taken at 30, so the key's own tolerance decides.
    const Case cases[] = {
        {MakeColour(250, 40, 40), red, true},     // lighter
        {MakeColour(90, 10, 10), red, true},      // darker
        {MakeColour(255, 160, 150), red, true},   // a highlight, saturation 0.41
        {MakeColour(200, 60, 24), red, true},     // hue 14
        {MakeColour(200, 100, 24), red, false},   // hue 27
        {MakeColour(200, 24, 70), red, true},     // hue 344, across 0
        {MakeColour(230, 210, 210), red, false},  // too grey to tell
        {MakeColour(30, 2, 2), red, false},       // too dark to tell
        {MakeColour(200, 100, 24), {MakeColour(200, 24, 24), 30}, true},
        {MakeColour(30, 60, 200), {MakeColour(32, 64, 216), 20}, true},
        {MakeColour(30, 200, 60), {MakeColour(32, 64, 216), 20}, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(matchesCivilizationKey(c.colour, c.key), c.matches) << std::hex << c.colour;
    }
}

TEST(PixelRoles, CivilizationPixelsSpreadOverTheWholeRampLighterOnLowerIndices) {
    struct Case {
        int lightness, lightest, darkest, index;
    };
    // The rows follow (lightest - lightness) * 15 / (lightest - darkest), rounded: 190 gives 10 *
    // 15 / 150 = 1. Equal ends would divide by zero there, so they give 7, the entry that holds
    // the base colour.
    const Case cases[] = {
        {200, 200, 50, 0}, {50, 200, 50, 15}, {125, 200, 50, 8},   // 7.5 rounds up
        {190, 200, 50, 1}, {60, 200, 50, 14}, {100, 100, 100, 7},  // one lightness: the base colour
        {255, 200, 50, 0}, {10, 200, 50, 15},                      // outside the span: its ends
    };
    for (const Case& c : cases) {
        EXPECT_EQ(civilizationIndexFor(static_cast<std::uint8_t>(c.lightness), static_cast<std::uint8_t>(c.lightest),
                                       static_cast<std::uint8_t>(c.darkest)),
                  c.index)
            << c.lightness;
    }
    // Every step is used once the span has sixteen lightnesses or more, in order.
    std::set<int> used;
    int previous = 0;
    for (int l = 230; l >= 30; --l) {
        const int index = civilizationIndexFor(static_cast<std::uint8_t>(l), 230, 30);
        // Lightness falls by one each turn, so the index may stay or grow but not drop back.
        EXPECT_GE(index, previous);
        previous = index;
        used.insert(index);
    }
    EXPECT_EQ(used.size(), 16u);
}

TEST(PixelRoles, EachPixelFindsItsRange) {
    PixelRoleRules plain;
    PixelRoleRules keyed;
    keyed.civilizationKey = CivilizationKey{MakeColour(200, 24, 24), 20};
    PixelRoleRules passes;
    // With a pass, shadow no longer comes from darkness: translucent black at alpha 200 is then
    // the figure's own colour.
    passes.shadowPass = true;
    passes.civilizationMask = true;
    const Colour blue = MakeColour(60, 90, 130), red = MakeColour(180, 30, 30), black = 0;
    struct Case {
        const char* what;
        Colour colour;
        int alpha, shadowAlpha;
        bool masked;
        // Refers to the rule sets above, which must outlive the table.
        const PixelRoleRules& rules;
        PixelVerdict verdict;
    };
    // An empty verdict is a see-through pixel. The shadow pass shows only where the figure's pixel
    // is cut or faint: blue at alpha 100 over pass density 64 becomes shadow 255 - 64 / 16 = 251,
    // while opaque blue hides the same shadow. A masked pixel needs no matching hue, so even blue
    // becomes a civilization colour.
    const Case cases[] = {
        {"faint trace", blue, 7, 0, false, plain, {}},
        {"opaque own colour", blue, 255, 0, false, plain, {PixelRole::Own, blue, 0}},
        {"edge kept", blue, 128, 0, false, plain, {PixelRole::Own, blue, 0}},
        {"edge cut", blue, 127, 0, false, plain, {}},
        {"shadow by its density", black, 128, 0, false, plain, {PixelRole::Shadow, kMagenta, 247}},
        {"red without a key", red, 255, 0, false, plain, {PixelRole::Own, red, 0}},
        {"red with a red key", red, 255, 0, false, keyed, {PixelRole::Civilization, red, 0}},
        {"key colour's edge cut", red, 100, 0, false, keyed, {}},
        {"blue with a red key", blue, 255, 0, false, keyed, {PixelRole::Own, blue, 0}},
        {"shadow pass under nothing", blue, 0, 64, false, passes, {PixelRole::Shadow, kMagenta, 251}},
        {"shadow pass under a cut edge", blue, 100, 64, false, passes, {PixelRole::Shadow, kMagenta, 251}},
        {"figure over the shadow pass", blue, 255, 64, false, passes, {PixelRole::Own, blue, 0}},
        {"dark translucent with a pass", black, 200, 0, false, passes, {PixelRole::Own, black, 0}},
        {"masked", blue, 255, 0, true, passes, {PixelRole::Civilization, blue, 0}},
        {"faint shadow pass", blue, 0, 7, false, passes, {}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(classifyPixel(c.colour, static_cast<std::uint8_t>(c.alpha), static_cast<std::uint8_t>(c.shadowAlpha),
                                c.masked, c.rules),
                  c.verdict)
            << c.what;
    }
}
