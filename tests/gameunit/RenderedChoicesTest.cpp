// The choices for a rendered unit: their defaults and the refusals both front ends share.
#include <gtest/gtest.h>

#include "unit/RenderedChoices.h"
#include "unit/UnitActionSource.h"

using namespace korvane;

TEST(RenderedChoices, AnchorsAreAPointOrTheFeet) {
    struct Case {
        std::string text;
        std::optional<AnchorChoice> anchor;
    };
    // The word is matched without regard to case, and negative coordinates are allowed, so a point
    // outside the cell can be named. A point needs exactly two numbers: a third is refused, not
    // ignored.
    const Case cases[] = {
        {"feet", AnchorChoice{AnchorChoice::Kind::Feet, {}}},
        {"FEET", AnchorChoice{AnchorChoice::Kind::Feet, {}}},
        {"120,200", AnchorChoice{AnchorChoice::Kind::Point, {120, 200}}},
        {"-5,300", AnchorChoice{AnchorChoice::Kind::Point, {-5, 300}}},
        {"120", std::nullopt},
        {"120,", std::nullopt},
        {"a,b", std::nullopt},
        {"1,2,3", std::nullopt},
        {"", std::nullopt},
    };
    for (const Case& c : cases) {
        const auto parsed = parseAnchor(c.text);
        // Has to stop here on a mismatch, since value and error below are read on the strength of
        // it.
        ASSERT_EQ(parsed.ok(), c.anchor.has_value()) << c.text;
        if (c.anchor) {
            EXPECT_EQ(parsed.value(), *c.anchor) << c.text;
        } else {
            EXPECT_NE(parsed.error().find("--anchor takes X,Y"), std::string::npos) << parsed.error();
        }
    }
}

TEST(RenderedChoices, DefaultsAndRefusals) {
    const Colour red = MakeColour(200, 24, 24);
    struct Case {
        const char* what;
        RenderedChoices choices;
        int threshold;        // of the rules, when taken
        std::string refusal;  // part of the reason, when refused
    };
    // Starts from untouched defaults for each row, so a row shows the effect of its own changes
    // alone.
    const auto with = [](auto&& change) {
        RenderedChoices c;
        change(c);
        return c;
    };
    // An unset threshold is 128, or 8 once a matte is chosen, since soft edges can then be
    // blended; a threshold that is given wins over both. Tolerances stop at 180 because two hues
    // are never further apart on the circle. Refused rows carry a threshold of 0 that is not
    // looked at.
    const Case cases[] = {
        {"nothing chosen", {}, 128, ""},
        {"a threshold", with([](RenderedChoices& c) { c.alphaThreshold = 60; }), 60, ""},
        {"a matte keeps every edge", with([](RenderedChoices& c) { c.matte = MakeColour(60, 110, 40); }), 8, ""},
        {"a matte and a threshold", with([](RenderedChoices& c) {
             c.matte = MakeColour(60, 110, 40);
             c.alphaThreshold = 100;
         }),
         100, ""},
        {"threshold out of range", with([](RenderedChoices& c) { c.alphaThreshold = 256; }), 0, "0 to 255"},
        {"key colour and mask", with([red](RenderedChoices& c) {
             c.civilizationColour = red;
             c.civilizationMask = "Mask";
         }),
         0, "give one"},
        {"tolerance without a colour", with([](RenderedChoices& c) { c.civilizationTolerance = 10; }), 0, "not given"},
        {"tolerance out of range", with([red](RenderedChoices& c) {
             c.civilizationColour = red;
             c.civilizationTolerance = 200;
         }),
         0, "0 to 180"},
        {"a grey key", with([](RenderedChoices& c) { c.civilizationColour = MakeColour(128, 128, 128); }), 0,
         "too grey"},
    };
    for (const Case& c : cases) {
        const auto rules = roleRulesFor(c.choices);
        ASSERT_EQ(rules.ok(), c.refusal.empty()) << c.what;
        if (rules.ok()) {
            EXPECT_EQ(rules.value().edges.threshold, c.threshold) << c.what;
        } else {
            EXPECT_NE(rules.error().find(c.refusal), std::string::npos) << c.what << ": " << rules.error();
        }
    }
    RenderedChoices keyed;
    keyed.civilizationColour = red;
    const auto rules = roleRulesFor(keyed);
    ASSERT_TRUE(rules.ok());
    ASSERT_TRUE(rules.value().civilizationKey);
    // A key colour without a tolerance is accepted and the default filled in; the reverse, a
    // tolerance alone, is refused above.
    EXPECT_EQ(rules.value().civilizationKey->tolerance, kDefaultCivilizationTolerance);
}

TEST(RenderedChoices, TheReportSaysWhatWentWhere) {
    // The counts are given as see-through, shadow, civilization, own, but the sentence puts them
    // in another order; four different numbers make a swap show.
    EXPECT_EQ(describeRoles(RoleCounts{100, 20, 3, 400}),
              "pixels: 20 shadow, 3 civilization colour, 100 see-through, 400 own colours");
}
