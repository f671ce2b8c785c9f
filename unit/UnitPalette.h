#pragma once
// The palette of a game unit: the entries the game reads as civilization colours, smoke,
// shadow and see-through, and the index every colour of a storyboard takes among them.
#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "image/ColourQuantiser.h"
#include "image/DibImage.h"

namespace korvane {

// A run of palette entries the game treats alike, both ends included.
struct IndexRange {
    std::uint32_t first = 0, last = 0;
    constexpr bool contains(std::uint32_t index) const { return index >= first && index <= last; }
    constexpr std::uint32_t size() const { return last - first + 1; }
};

// Replaced at draw time by the player's colours.
constexpr IndexRange kCivilizationColours{0, 63};
// Not reserved by the game; a colour that a reference holds here keeps its entry.
constexpr IndexRange kUnitColours{64, 223};
// Where new colours go: 64 to 69 differ between the civilization palettes, so nothing is put
// there that the reference did not put there.
constexpr IndexRange kFreeUnitColours{70, 223};
constexpr IndexRange kSmokeColours{224, 239};
constexpr IndexRange kShadowColours{240, 254};
// See-through whatever its colour; magenta by convention.
constexpr std::uint8_t kSeeThroughIndex = 255;

// What a storyboard or a unit file leaves see-through, the one rule the viewer and the unit
// export both draw by. In 8-bit material only index 255 is, whatever colour it holds: the
// game's own files hold magenta at other entries (a shadow one) with pixels on it, and black
// or white at 255. In a picture of colours it is the key colour, magenta.
constexpr bool isSeeThroughIndex(std::uint8_t index) { return index == kSeeThroughIndex; }
constexpr bool isSeeThroughColour(Colour colour) { return SameRgb(colour, kMagenta); }

using UnitPaletteEntries = std::array<RgbQuad, 256>;

// What became of a storyboard's colours.
struct ColourReduction {
    std::size_t colours = 0;  // distinct visible colours (magenta is not one)
    std::size_t reduced = 0;  // of those, how many are shown by another colour
    double meanError = 0;     // distance in red, green and blue, over every visible pixel
    double largestError = 0;  // the same, of the worst pixel
};

struct UnitPalette {
    UnitPaletteEntries entries{};
    // The index of each colour of the histogram, in the histogram's order.
    std::vector<std::uint8_t> indices;
    ColourReduction reduction;
};

// The unit palette for the colours of `histogram` (magenta among them or not). `reference`
// holds the entries of an 8-bit picture, index by index (at most 256), or nothing:
// - magenta takes index 255, and no other colour does;
// - a colour equal to reference entries keeps one of them: the lowest in 64 to 223 when it is
//   there, otherwise the lowest of its reserved entries (civilization colours, smoke, shadow);
// - every other colour goes into the entries of 70 to 223 that no such colour took, exactly when
//   they fit, otherwise each is shown by the nearest of the colours a quantiser chose for them
//   (or of the reference's own colours there).
// The entries keep the reference's colours wherever no new colour went; without a reference
// those are black. Entry 255 is magenta.
UnitPalette makeUnitPalette(const std::vector<ColourCount>& histogram, const std::vector<Colour>& reference);

}  // namespace korvane
