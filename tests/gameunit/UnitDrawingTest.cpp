// The game's way of drawing a unit's pixels: the palette's ranges, the shadow and smoke blend,
// civilization colours and the canvas on its tile.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "image/DibImage.h"
#include "unit/UnitDrawing.h"

using namespace korvane;

namespace {

// A palette whose entry i is (i, 255 - i, 7), so that each index shows which entry it took.
std::array<RgbQuad, 256> NumberedPalette() {
    std::array<RgbQuad, 256> palette{};
    for (int i = 0; i < 256; ++i) {
        // RgbQuad is filled in the order blue, green, red, the reverse of MakeColour's.
        palette[i] = {7, static_cast<std::uint8_t>(255 - i), static_cast<std::uint8_t>(i), 0};
    }
    return palette;
}

// A plain sum of the channels, from 0 for black to 765 for white; it serves to put colours in
// order, not to measure how bright they look.
int Brightness(Colour c) { return RedOf(c) + GreenOf(c) + BlueOf(c); }

}  // namespace

TEST(UnitDrawing, EachIndexIsDrawnOverTheGroundByItsRange) {
    const auto palette = NumberedPalette();
    CivilizationColours civilization{};
    // Civilization colours are pure blues from 100 up, unlike any palette entry here: index 63
    // draws blue 163 with them and (63, 192, 7) without.
    for (std::uint32_t i = 0; i < civilization.size(); ++i) civilization[i] = MakeColour(0, 0, 100 + i);
    // Three different channel values, so that channels swapped in the blend would show.
    const Colour ground = MakeColour(100, 200, 50);
    struct Case {
        int index;
        PaletteRole role;
        bool withCivilization;
        Colour drawn;  // over `ground`
    };
    // Index 240 leaves 15/255 of the ground: 100 x 15 / 255 = 5.88, drawn as 6. Index 254 leaves
    // 239/255: 200 x 239 / 255 = 187.45, drawn as 187. Smoke 224 mixes its entry (224, 31, 7) with
    // the ground: halves of 224 and 100 make 162. The other cases sit on the first and last index
    // of a range, where a limit off by one would show.
    const Case cases[] = {
        {255, PaletteRole::SeeThrough, true, ground},
        // Black at 240/255 and 16/255: ground x (255 - alpha) / 255, rounded.
        {240, PaletteRole::Shadow, true, MakeColour(6, 12, 3)},
        {247, PaletteRole::Shadow, true, MakeColour(50, 100, 25)},
        {254, PaletteRole::Shadow, true, MakeColour(94, 187, 47)},
        // The palette's own colour at half coverage.
        {224, PaletteRole::Smoke, true, MakeColour(162, 115, 28)},
        {239, PaletteRole::Smoke, true, MakeColour(170, 108, 28)},
        {0, PaletteRole::Civilization, true, MakeColour(0, 0, 100)},
        {63, PaletteRole::Civilization, true, MakeColour(0, 0, 163)},
        {63, PaletteRole::Civilization, false, MakeColour(63, 192, 7)},
        {64, PaletteRole::Own, true, MakeColour(64, 191, 7)},
        {223, PaletteRole::Own, true, MakeColour(223, 32, 7)},
    };
    for (const Case& c : cases) {
        const auto index = static_cast<std::uint8_t>(c.index);
        EXPECT_EQ(paletteRole(index), c.role) << c.index;
        // A null pointer means no civilization is chosen, and indices 0 to 63 then fall back to
        // the palette's own colours.
        const DrawnColour drawn = drawnColour(index, palette, c.withCivilization ? &civilization : nullptr);
        EXPECT_EQ(drawOver(drawn, ground), c.drawn) << c.index << " drew " << std::hex << drawOver(drawn, ground);
        // The table must hold what drawnColour gives for the same index, so that a drawing made
        // through either looks the same.
        EXPECT_EQ(drawingTable(palette, c.withCivilization ? &civilization : nullptr)[index], drawn) << c.index;
    }
}

TEST(UnitDrawing, LowerShadowIndicesAreDarkerAndNoneHidesTheGroundWhole) {
    // Over white the result depends on the shadow's alpha alone.
    const Colour ground = MakeColour(255, 255, 255);
    // Below any brightness, so the first index passes the comparison; from then on each index must
    // be strictly lighter than the one before.
    int previous = -1;
    for (int index = 240; index <= 254; ++index) {
        const int brightness = Brightness(drawOver({0, shadowAlpha(static_cast<std::uint8_t>(index))}, ground));
        EXPECT_GT(brightness, previous) << index;
        EXPECT_GT(brightness, 0) << index;
        // 765 is the bare white ground, so even the faintest shadow has to darken it.
        EXPECT_LT(brightness, 3 * 255) << index;
        previous = brightness;
    }
    // The indices on either side of the range, smoke 239 and see-through 255, have no shadow at
    // all.
    EXPECT_EQ(shadowAlpha(239), 0);
    EXPECT_EQ(shadowAlpha(255), 0);
}

TEST(UnitDrawing, APaletteShorterThan256EntriesDrawsTheRestBlack) {
    // Blue comes first, so entry 1 is red 6, green 5, blue 4.
    const std::array<RgbQuad, 2> two{RgbQuad{1, 2, 3, 0}, RgbQuad{4, 5, 6, 0}};
    EXPECT_EQ(drawnColour(1, two, nullptr), (DrawnColour{MakeColour(6, 5, 4), 255}));
    EXPECT_EQ(drawnColour(100, two, nullptr), (DrawnColour{MakeColour(0, 0, 0), 255}));
    // The role comes from the index and not from the palette's length: 230 has no entry here and
    // is still half-covering smoke.
    EXPECT_EQ(drawnColour(230, two, nullptr).alpha, kSmokeAlpha);
}

TEST(UnitDrawing, TheBuiltInRampsRunLightToDarkThroughTheirColourAsTheGamesPalettes) {
    std::set<std::string> names;
    for (const CivilizationRamp& ramp : kCivilizationRamps) {
        names.insert(ramp.name);
        const CivilizationColours shades = civilizationRamp(ramp.colour);
        // The named colour sits at shade 7, with lighter shades before it and darker ones up to
        // 15.
        EXPECT_EQ(shades[7], ramp.colour) << ramp.name;
        EXPECT_GT(Brightness(shades[0]), Brightness(ramp.colour)) << ramp.name;
        EXPECT_LT(Brightness(shades[15]), Brightness(ramp.colour)) << ramp.name;
        for (std::size_t i = 1; i < 16; ++i) {
            // Neighbouring shades may be equal, since a channel already at its limit cannot change
            // further; they may not turn lighter again.
            EXPECT_LE(Brightness(shades[i]), Brightness(shades[i - 1])) << ramp.name << " " << i;
        }
        // The odd entries above the ramp are the same in every civilization's colours.
        EXPECT_EQ(shades[17], civilizationRamp(MakeColour(1, 2, 3))[17]) << ramp.name;
        if (std::string(ramp.name) == "Blue") {
            // Goes through 0 to 15 one by one, then 16, 18 and so on to 62: above the ramp just
            // the even entries follow the civilization, so the shared odd ones need not be blue.
            for (std::size_t i = 0; i < 64; i += i < 16 ? 1 : 2) EXPECT_GT(BlueOf(shades[i]), RedOf(shades[i])) << i;
        }
    }
    // The set drops repeated names, so equal sizes mean that no two ramps share one.
    EXPECT_EQ(names.size(), kCivilizationRamps.size());
    EXPECT_TRUE(names.count("Red") && names.count("Blue") && names.count("Green") && names.count("Yellow") &&
                names.count("White"));
}

TEST(UnitDrawing, CivilizationColoursComeFromAnEightBitPicturesPalette) {
    CDibImage palette(1, 1, 8, FORMAT_PCX);
    // Red counts up with the index while green and blue stay fixed, so the red of a colour read
    // back tells which entry it came from.
    for (std::uint32_t i = 0; i < 256; ++i) palette.SetPaletteColour(i, static_cast<std::uint8_t>(i), 9, 200);
    const auto colours = civilizationColoursOf(palette);
    ASSERT_TRUE(colours.ok()) << colours.error();
    EXPECT_EQ(colours.value()[0], MakeColour(0, 9, 200));
    EXPECT_EQ(colours.value()[63], MakeColour(63, 9, 200));

    CDibImage deep(1, 1, 24, FORMAT_BMP);
    const auto refused = civilizationColoursOf(deep);
    ASSERT_FALSE(refused.ok());
    EXPECT_EQ(refused.error(),
              "it has 24 bits per pixel; civilization colours come from the palette of an 8-bit picture");
    // A 4-bit picture has a palette too, but is refused like the 24-bit one, and so is an image
    // that holds nothing.
    CDibImage sixteen(1, 1, 4, FORMAT_BMP);
    EXPECT_FALSE(civilizationColoursOf(sixteen).ok());
    EXPECT_FALSE(civilizationColoursOf(CDibImage()).ok());
}

TEST(UnitDrawing, TheCanvasIsCentredOnTheTile) {
    struct Case {
        std::int32_t canvasWidth, canvasHeight, left, top;
        TileOffset offset;
    };
    // The offset is the frame's corner less half the canvas: 100 - 240 / 2 = -20 and 60 - 120 =
    // -60. Halves are whole numbers rounded down, so a 5 x 3 canvas starts at -2, -1.
    const Case cases[] = {
        {240, 240, 0, 0, {-120, -120}},
        {240, 240, 100, 60, {-20, -60}},
        {240, 240, 239, 239, {119, 119}},
        {5, 3, 0, 0, {-2, -1}},  // a cell of a storyboard: the frame is its canvas
    };
    for (const Case& c : cases) {
        EXPECT_EQ(offsetOnTile(c.canvasWidth, c.canvasHeight, c.left, c.top), c.offset) << c.left << "," << c.top;
    }
}
