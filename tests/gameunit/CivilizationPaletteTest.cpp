// Civilization palettes made from one colour, over base palettes whose ramps the tests know.
#include <gtest/gtest.h>

#include "unit/CivilizationPalette.h"
#include "unit/PixelRoles.h"

using namespace korvane;

namespace {

// The braces fill RgbQuad in blue, green, red order. The last byte is 0 and ColourOf leaves it
// out, so comparisons through ColourOf look at the three channels only.
RgbQuad Quad(Colour c) { return RgbQuad{BlueOf(c), GreenOf(c), RedOf(c), 0}; }
Colour ColourOf(const RgbQuad& q) { return MakeColour(q.red, q.green, q.blue); }

// A base palette as the game's are laid out: a ramp 0 to 15 through `colour` at entry 7 that
// lightens towards 0 and darkens towards 15, tints in the even entries, fixed colours in the
// odd ones and magenta from 70 up.
UnitPaletteEntries Base(Colour colour) {
    UnitPaletteEntries entries{};
    for (std::uint32_t i = 0; i < 16; ++i) {
        const auto scale = [&](std::uint8_t c) {
            // From 7 down to 0 each channel moves by tenths of its way to 255. With c = 200, entry
            // 7 adds nothing and entry 0 gives 200 + 55 * 7 / 10 = 238, rounded down.
            if (i <= 7) return static_cast<std::uint8_t>(c + (255 - c) * (7 - i) / 10);
            // From 8 to 15 it falls by sixteenths: 200 gives 187 at entry 8 and 100, half the
            // colour, at entry 15. Black stays 0, so its entries 7 to 15 are all equal.
            return static_cast<std::uint8_t>(c * (23 - i) / 16);
        };
        entries[i] = Quad(MakeColour(scale(RedOf(colour)), scale(GreenOf(colour)), scale(BlueOf(colour))));
    }
    for (std::uint32_t i = 16; i < 70; ++i) {
        // Multiplying by 3 shuffles the copies: entry 16 takes ramp entry 0 and entry 18 takes 6.
        // From 64 to 69 the odd entries are copies too.
        entries[i] = Quad(i % 2 == 1 && i < 64 ? MakeColour(i, 2 * i, 90) : ColourOf(entries[(i * 3) % 16]));
    }
    for (std::uint32_t i = 70; i < 256; ++i) entries[i] = Quad(kMagenta);
    return entries;
}

}  // namespace

TEST(CivilizationPalette, TheRampRunsThroughTheColourAsTheBaseRunsThroughItsOwn) {
    struct Case {
        const char* what;
        Colour base, colour;
    };
    const Case cases[] = {
        {"red base, teal colour", MakeColour(200, 24, 24), MakeColour(20, 160, 150)},
        {"blue base, orange colour", MakeColour(32, 64, 216), MakeColour(232, 128, 16)},
        {"white base (neutral), dark green colour", MakeColour(240, 240, 240), MakeColour(20, 90, 30)},
        {"black base, yellow colour", MakeColour(0, 0, 0), MakeColour(232, 208, 24)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const UnitPaletteEntries base = Base(c.base);
        const UnitPaletteEntries made = civilizationPaletteFor(c.colour, base);
        EXPECT_EQ(ColourOf(made[7]), c.colour);
        for (std::uint32_t i = 0; i < 256; ++i) {
            if (!isTintedEntry(i)) {
                EXPECT_EQ(ColourOf(made[i]), ColourOf(base[i])) << i;
                continue;
            }
            // Each tint keeps its lightness's side of the base colour, and its order.
            const int baseSide = lightnessOf(ColourOf(base[i])) - lightnessOf(ColourOf(base[7]));
            // Measured from the chosen colour, which the check above puts at entry 7. The bounds
            // below allow 0, since two near shades may round to one lightness.
            const int madeSide = lightnessOf(ColourOf(made[i])) - lightnessOf(c.colour);
            if (baseSide < 0) {
                EXPECT_LE(madeSide, 0) << i;
            }
            if (baseSide > 0) {
                EXPECT_GE(madeSide, 0) << i;
            }
            // Reaches past entry 7 for the black base, whose tints equal to entry 7 must all
            // become exactly the chosen colour.
            if (ColourOf(base[i]) == ColourOf(base[7])) {
                EXPECT_EQ(ColourOf(made[i]), c.colour) << i;
            }
        }
        for (std::uint32_t i = 1; i < 16; ++i) {
            // The made ramp must not rise where the base's does not; a rise in the base puts no
            // demand on it.
            if (lightnessOf(ColourOf(base[i])) <= lightnessOf(ColourOf(base[i - 1]))) {
                EXPECT_LE(lightnessOf(ColourOf(made[i])), lightnessOf(ColourOf(made[i - 1]))) << i;
            }
        }
    }
}

TEST(CivilizationPalette, TintsFollowTheBaseInLightness) {
    const Colour base = MakeColour(200, 100, 50), colour = MakeColour(40, 80, 160);
    struct Case {
        Colour shade, tinted;
    };
    const Case cases[] = {
        {base, colour},
        // Half the base's lightness: half the colour.
        {MakeColour(100, 50, 25), MakeColour(20, 40, 80)},
        {MakeColour(0, 0, 0), MakeColour(0, 0, 0)},
        {MakeColour(255, 255, 255), MakeColour(255, 255, 255)},
    };
    for (const Case& c : cases) EXPECT_EQ(tintLike(c.shade, base, colour), c.tinted) << std::hex << c.shade;
}

TEST(CivilizationPalette, ThePictureIsOnePixelOfEntrySeven) {
    const auto picture = civilizationPalettePicture(Base(MakeColour(200, 24, 24)));
    ASSERT_TRUE(picture.ok()) << picture.error();
    EXPECT_EQ(picture.value().Width(), 1);
    EXPECT_EQ(picture.value().Height(), 1);
    EXPECT_EQ(picture.value().BitCount(), 8);
    EXPECT_EQ(picture.value().PixelIndex(0, 0), 7);
    // Base adds nothing at entry 7, so the input colour comes back exactly. The mask keeps the 24
    // colour bits and drops whatever lies above them.
    EXPECT_EQ(picture.value().PaletteColour(7) & 0xFFFFFFu, MakeColour(200, 24, 24));
}
