#pragma once
// How the game draws the 8-bit pixels of a unit over the map, so that a modder sees a unit
// file, or an 8-bit storyboard, as it will look in the game: what each range of the palette
// stands for, how shadows and smoke fall on the ground, which colours a civilization paints
// in, and where the unit's canvas stands on its tile.
#include <array>
#include <cstdint>
#include <span>
#include <string>

#include "image/Colour.h"
#include "image/DibImage.h"
#include "image/Result.h"
#include "unit/UnitPalette.h"

namespace korvane {

// What an index of a unit's palette stands for when the game draws it.
enum class PaletteRole { Civilization, Own, Smoke, Shadow, SeeThrough };

constexpr PaletteRole paletteRole(std::uint8_t index) {
    if (isSeeThroughIndex(index)) return PaletteRole::SeeThrough;
    if (kShadowColours.contains(index)) return PaletteRole::Shadow;
    if (kSmokeColours.contains(index)) return PaletteRole::Smoke;
    if (kCivilizationColours.contains(index)) return PaletteRole::Civilization;
    return PaletteRole::Own;
}

// A colour laid over the ground with a coverage: 0 leaves the ground as it is, 255 hides it.
struct DrawnColour {
    Colour colour = 0;
    std::uint8_t alpha = 255;
    friend bool operator==(const DrawnColour&, const DrawnColour&) = default;
};

// Shadows are black laid over the ground, the lower the index the denser: index i covers
// 16 x (255 - i) of 255, so 240 hides 94 % of the ground and 254 only 6 %. The game's own
// blend is not known; this one keeps the order the palettes rely on (higher index = fainter)
// and spreads the fifteen steps evenly.
constexpr std::uint8_t shadowAlpha(std::uint8_t index) {
    return kShadowColours.contains(index) ? static_cast<std::uint8_t>(16 * (255 - index)) : 0;
}

// Smoke keeps its own colour from the palette and lets half of the ground show through.
constexpr std::uint8_t kSmokeAlpha = 128;

// The colours a civilization paints into indices 0 to 63.
using CivilizationColours = std::array<Colour, kCivilizationColours.size()>;

// How index `index` is drawn with the file's `palette` (entries it lacks are black) and,
// when given, a civilization's colours in place of the palette's first 64 entries.
DrawnColour drawnColour(std::uint8_t index, std::span<const RgbQuad> palette, const CivilizationColours* civilization);

// The same for all 256 indices, to draw whole frames by looking each pixel up.
std::array<DrawnColour, 256> drawingTable(std::span<const RgbQuad> palette, const CivilizationColours* civilization);

// One pixel drawn over the ground: ground + (colour - ground) x alpha / 255 per channel,
// rounded to the nearest value.
constexpr Colour drawOver(DrawnColour top, Colour ground) {
    const auto mix = [&](std::uint8_t over, std::uint8_t under) {
        const int value = under * 255 + (over - under) * top.alpha;
        return static_cast<std::uint8_t>((value + 127) / 255);
    };
    return MakeColour(mix(RedOf(top.colour), RedOf(ground)), mix(GreenOf(top.colour), GreenOf(ground)),
                      mix(BlueOf(top.colour), BlueOf(ground)));
}

// Korvane's own civilization colours, named by the colour they paint in.
struct CivilizationRamp {
    const char* name;
    Colour colour;
};
inline constexpr std::array<CivilizationRamp, 8> kCivilizationRamps{{
    {"Red", MakeColour(200, 24, 24)},
    {"Orange", MakeColour(232, 128, 16)},
    {"Yellow", MakeColour(232, 208, 24)},
    {"Green", MakeColour(32, 160, 40)},
    {"Cyan", MakeColour(24, 184, 200)},
    {"Blue", MakeColour(32, 64, 216)},
    {"Purple", MakeColour(144, 40, 184)},
    {"White", MakeColour(240, 240, 240)},
}};

// Sixty-four civilization colours of `colour` laid out as the game's own palettes: 0 to 15 one
// ramp from light to dark with the colour itself at 7, the even entries 16 to 62 more tints of
// it, the odd ones greys that stay whatever the civilization. Units shade their civilization
// pixels over 0 to 15 so, and show the same in Korvane's colours as in the game's.
CivilizationColours civilizationRamp(Colour colour);

// The first 64 palette entries of an 8-bit picture (the game's civilization palettes are
// such pictures). Fails, saying why, for a picture of another depth or with fewer entries.
Result<CivilizationColours> civilizationColoursOf(const CDibImage& picture);

// Where the top-left pixel of a stored frame stands, counted from the centre of the map
// tile: the canvas (the unit's whole picture, 240 x 240 for the game's units) is centred on
// the tile, and the frame stands at (left, top) inside the canvas.
struct TileOffset {
    std::int32_t x = 0, y = 0;
    friend bool operator==(const TileOffset&, const TileOffset&) = default;
};
constexpr TileOffset offsetOnTile(std::int32_t canvasWidth, std::int32_t canvasHeight, std::int32_t left,
                                  std::int32_t top) {
    return {left - canvasWidth / 2, top - canvasHeight / 2};
}

}  // namespace korvane
