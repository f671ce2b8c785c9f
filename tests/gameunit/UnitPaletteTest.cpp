// Which entry each colour of a storyboard takes in a unit palette.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "unit/UnitPalette.h"

using namespace korvane;

namespace {

// Turns a palette entry into a Colour, so that it can be compared with the histogram's colours.
Colour EntryColour(const UnitPalette& palette, std::uint8_t index) {
    const RgbQuad& q = palette.entries[index];
    return MakeColour(q.red, q.green, q.blue);
}

// A reference of 256 distinct greys-and-blues, with chosen entries set to chosen colours.
std::vector<Colour> Reference(const std::vector<std::pair<int, Colour>>& set) {
    // The filler colours have red 1 and green 2, which none of the colours tested against them
    // has, so a match happens just where a case puts one.
    std::vector<Colour> reference(256);
    for (int i = 0; i < 256; ++i)
        reference[static_cast<std::size_t>(i)] = MakeColour(1, 2, static_cast<std::uint8_t>(i));
    // Set before the chosen entries, so that a case can put another colour at 255.
    reference[255] = kMagenta;
    for (const auto& [index, colour] : set) reference[static_cast<std::size_t>(index)] = colour;
    return reference;
}

// The index each colour of the histogram took.
std::map<Colour, std::uint8_t> IndexOf(const UnitPalette& palette, const std::vector<ColourCount>& histogram) {
    std::map<Colour, std::uint8_t> indices;
    // palette.indices runs parallel to the histogram. EXPECT lets the helper go on and return its
    // map, and the loop stops at the shorter of the two.
    EXPECT_EQ(palette.indices.size(), histogram.size());
    for (std::size_t i = 0; i < histogram.size() && i < palette.indices.size(); ++i) {
        indices[histogram[i].colour] = palette.indices[i];
    }
    return indices;
}

// What must hold for every colour, whatever the case: reserved entries only for colours the
// reference put there, 255 only for magenta, 64 to 69 only for exact matches.
void ExpectRangesKept(const UnitPalette& palette, const std::vector<ColourCount>& histogram,
                      const std::vector<Colour>& reference) {
    for (const auto& [colour, index] : IndexOf(palette, histogram)) {
        // Civilization colours, smoke, shadow and 64 to 69: entries the game treats specially or
        // that are kept for exact matches.
        const bool reserved = kCivilizationColours.contains(index) || kSmokeColours.contains(index) ||
                              kShadowColours.contains(index) || (index >= 64 && index < 70);
        if (index == kSeeThroughIndex) {
            EXPECT_EQ(colour, kMagenta);
        } else if (reserved) {
            // Guards the access below. With an empty reference any reserved index fails here, as
            // there is no colour it could have matched. ASSERT leaves this helper, not the test
            // that called it.
            ASSERT_LT(index, reference.size()) << std::hex << colour;
            // The mask compares the 24 bits of red, green and blue and drops whatever the
            // reference has above them.
            EXPECT_EQ(colour, reference[index] & 0xFFFFFFu) << "index " << int(index);
        }
    }
    EXPECT_EQ(EntryColour(palette, kSeeThroughIndex), kMagenta);
}

struct MatchCase {
    // Becomes part of the test's name, so it must be unique and made of letters, digits and
    // underscores.
    const char* name;
    std::vector<std::pair<int, Colour>> reference;
    int expected;  // -1: a free entry of 70 to 223
};

const Colour kRed = MakeColour(200, 10, 10), kGreen = MakeColour(10, 200, 10), kSkin = MakeColour(230, 184, 140);

class ExactMatches : public ::testing::TestWithParam<MatchCase> {};

}  // namespace

TEST_P(ExactMatches, AColourEqualToReferenceEntriesKeepsTheRightOne) {
    const MatchCase& c = GetParam();
    const auto reference = Reference(c.reference);
    // The skin colour is the one each case places. Magenta stands for see-through, and (9, 9, 9)
    // is in no reference, so it always needs a new entry.
    const std::vector<ColourCount> histogram{{kSkin, 40}, {kMagenta, 100}, {MakeColour(9, 9, 9), 3}};
    const UnitPalette palette = makeUnitPalette(histogram, reference);
    const auto indexOf = IndexOf(palette, histogram);
    const std::uint8_t index = indexOf.at(kSkin);
    if (c.expected >= 0) {
        EXPECT_EQ(index, c.expected);
    } else {
        EXPECT_TRUE(kFreeUnitColours.contains(index)) << int(index);
    }
    // Wherever the colour lands, the entry must hold it exactly.
    EXPECT_EQ(EntryColour(palette, index), kSkin);
    EXPECT_EQ(indexOf.at(kMagenta), kSeeThroughIndex);
    // The skin colour and (9, 9, 9); magenta is not counted, although it has the most pixels.
    EXPECT_EQ(palette.reduction.colours, 2u);
    EXPECT_EQ(palette.reduction.reduced, 0u);
    ExpectRangesKept(palette, histogram, reference);
}

// With the colour at several entries, the lowest from 64 to 223 wins: 90 before 120, 68 before
// 200, and 150 before civilization entry 3. Failing those, civilization entry 7 goes before shadow
// 240, and smoke 226 before shadow 250. A colour found nowhere, or just at 255, gets a new entry.
INSTANTIATE_TEST_SUITE_P(
    Table, ExactMatches,
    ::testing::Values(MatchCase{"civilization_colour", {{5, kSkin}}, 5},
                      MatchCase{"between_64_and_69", {{66, kSkin}}, 66}, MatchCase{"unit_colour", {{100, kSkin}}, 100},
                      MatchCase{"smoke", {{230, kSkin}}, 230}, MatchCase{"shadow", {{245, kSkin}}, 245},
                      MatchCase{"civilization_and_unit_colour", {{3, kSkin}, {150, kSkin}}, 150},
                      MatchCase{"two_unit_colours", {{120, kSkin}, {90, kSkin}}, 90},
                      MatchCase{"in_64_to_69_and_later", {{68, kSkin}, {200, kSkin}}, 68},
                      MatchCase{"civilization_and_shadow", {{240, kSkin}, {7, kSkin}}, 7},
                      MatchCase{"shadow_and_smoke", {{250, kSkin}, {226, kSkin}}, 226},
                      MatchCase{"civilization_shadow_and_unit", {{2, kSkin}, {241, kSkin}, {222, kSkin}}, 222},
                      // Entry 255 is see-through whatever the reference holds there.
                      MatchCase{"only_at_255", {{255, kSkin}}, -1}, MatchCase{"nowhere", {}, -1}),
    [](const ::testing::TestParamInfo<MatchCase>& info) { return std::string(info.param.name); });

TEST(UnitPalette, WithoutAReferenceEveryColourFitsExactlyIntoTheUnitsOwnEntries) {
    std::vector<ColourCount> histogram;
    // 154 colours fill the entries 70 to 223 exactly: one more and some would have to be reduced.
    // The counts rise with i, so the last colour, red 153, is the most frequent.
    for (std::uint32_t i = 0; i < 154; ++i) {
        histogram.push_back({MakeColour(static_cast<std::uint8_t>(i), 0, 0), 1 + i});  // black among them
    }
    histogram.push_back({kMagenta, 5});
    // An empty reference means there is nothing to match, so each colour but magenta needs a free
    // entry.
    const UnitPalette palette = makeUnitPalette(histogram, {});
    const auto indexOf = IndexOf(palette, histogram);
    std::set<int> indices;
    for (const ColourCount& c : histogram) {
        const std::uint8_t index = indexOf.at(c.colour);
        indices.insert(index);
        EXPECT_EQ(EntryColour(palette, index), c.colour);
        if (c.colour != kMagenta) {
            EXPECT_TRUE(kFreeUnitColours.contains(index)) << int(index);
        }
    }
    // As many indices as colours, 155 with magenta, so no two colours share an entry.
    EXPECT_EQ(indices.size(), histogram.size());
    EXPECT_EQ(palette.reduction.colours, 154u);
    EXPECT_EQ(palette.reduction.reduced, 0u);
    EXPECT_EQ(palette.reduction.largestError, 0);
    // The most frequent colour takes the first free entry.
    EXPECT_EQ(indexOf.at(MakeColour(153, 0, 0)), kFreeUnitColours.first);
}

TEST(UnitPalette, ExactMatchesTakeTheirEntriesAwayFromTheNewColours) {
    const auto reference = Reference({{70, kRed}, {71, kGreen}});
    // The skin colour is the most frequent and would take entry 70 if new colours were placed
    // first. The exact matches go before it, so it gets 72, the first entry left.
    std::vector<ColourCount> histogram{{kRed, 10}, {kGreen, 10}, {kSkin, 50}};
    const UnitPalette palette = makeUnitPalette(histogram, reference);
    const auto indexOf = IndexOf(palette, histogram);
    EXPECT_EQ(indexOf.at(kRed), 70);
    EXPECT_EQ(indexOf.at(kGreen), 71);
    EXPECT_EQ(indexOf.at(kSkin), 72);
    // Entries no colour took keep the reference's colours: civilization colours, shadows.
    EXPECT_EQ(EntryColour(palette, 10), reference[10]);
    // No colour took this entry, so it keeps the reference's shadow.
    EXPECT_EQ(EntryColour(palette, 245), reference[245]);
    EXPECT_EQ(EntryColour(palette, 100), reference[100]);
}

TEST(UnitPalette, TooManyColoursAreReducedWithinTheUnitsOwnEntriesOnly) {
    // One match among the civilization colours, one in the shadow range and one in the unit's own
    // entries, so the reduction has to leave all three alone.
    const auto reference = Reference({{3, kRed}, {242, MakeColour(20, 20, 20)}, {100, kGreen}});
    std::vector<ColourCount> histogram{{kRed, 500}, {MakeColour(20, 20, 20), 500}, {kGreen, 10}, {kMagenta, 900}};
    // A smooth ramp of 1000 colours, some of them close to the reserved ones.
    for (std::uint32_t i = 0; i < 1000; ++i) {
        // Red repeats after 250 steps, but green has moved on by 62 or 63 by then, so the 1000
        // colours all differ. Blue lies between 20 and 26, which keeps them apart from kRed and
        // kGreen with their blue of 10.
        histogram.push_back({MakeColour(static_cast<std::uint8_t>(i % 250 + 3), static_cast<std::uint8_t>(i / 4),
                                        static_cast<std::uint8_t>(20 + i % 7)),
                             1 + i % 5});
    }
    const UnitPalette palette = makeUnitPalette(histogram, reference);
    ExpectRangesKept(palette, histogram, reference);
    const auto indexOf = IndexOf(palette, histogram);
    EXPECT_EQ(indexOf.at(kRed), 3);
    EXPECT_EQ(indexOf.at(MakeColour(20, 20, 20)), 242);
    EXPECT_EQ(indexOf.at(kGreen), 100);
    // The 1000 of the ramp and the three matches, without magenta.
    EXPECT_EQ(palette.reduction.colours, 1003u);
    // Entry 100 is taken by kGreen, which leaves 153 free entries for 1000 ramp colours, so at
    // least 847 of them cannot keep their exact colour.
    EXPECT_GT(palette.reduction.reduced, 800u);
    EXPECT_GT(palette.reduction.meanError, 0);
    EXPECT_LT(palette.reduction.meanError, 6);
    EXPECT_GE(palette.reduction.largestError, palette.reduction.meanError);
    EXPECT_LT(palette.reduction.largestError, 30);
    for (const ColourCount& c : histogram) {
        const std::uint8_t index = indexOf.at(c.colour);
        // Entries 3 and 242 are let through here for any colour, because ExpectRangesKept above
        // has already tied them to their exact matches.
        EXPECT_TRUE(index == kSeeThroughIndex || kUnitColours.contains(index) || index == 3 || index == 242)
            << std::hex << c.colour;
    }
}

TEST(UnitPalette, ReducedColoursMeetNoMoreErrorThanMedianCutAlone) {
    std::vector<ColourCount> histogram;
    for (std::uint32_t i = 0; i < 4096; ++i) {
        // i is read as three digits of 4 bits for red, green and blue, each times 17 to reach from
        // 0 to 255: 0x123 gives red 51, green 34, blue 17. That is an even grid of 16 x 16 x 16
        // colours.
        histogram.push_back(
            {MakeColour(static_cast<std::uint8_t>((i & 15) * 17), static_cast<std::uint8_t>((i >> 4 & 15) * 17),
                        static_cast<std::uint8_t>((i >> 8) * 17)),
             1});
    }
    const UnitPalette palette = makeUnitPalette(histogram, {});
    // The measure to beat: a plain median cut with the same number of entries, each colour then
    // going to its nearest one.
    std::vector<Colour> plain = MedianCutPalette(histogram, kFreeUnitColours.size());
    CNearestColour nearest(plain);
    double plainError = 0;
    for (const ColourCount& c : histogram) {
        const Colour p = plain[nearest.IndexOf(c.colour)];
        const double dr = RedOf(p) - RedOf(c.colour), dg = GreenOf(p) - GreenOf(c.colour),
                     db = BlueOf(p) - BlueOf(c.colour);
        // The straight distance between the two colours in red, green and blue.
        plainError += std::sqrt(dr * dr + dg * dg + db * db);
    }
    // Each colour has a count of 1, so dividing by the number of colours gives the mean whether or
    // not it is weighted by count. The comparison is strict: doing just as well as the plain cut
    // fails.
    EXPECT_LT(palette.reduction.meanError, plainError / static_cast<double>(histogram.size()));
}
