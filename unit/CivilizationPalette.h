#pragma once
// A civilization colour palette made from one colour, for the colours beyond the game's own:
// the base palette's ramp and tints, each moved onto the new colour as far from it, in
// lightness, as it lay from the base's own colour.
#include <array>
#include <vector>

#include "image/Colour.h"
#include "image/DibImage.h"
#include "image/Result.h"
#include "unit/UnitPalette.h"

namespace korvane {

// The entry of a civilization palette whose colour the unit's pixels show.
constexpr std::uint32_t kCivilizationBaseEntry = 7;

// True for the entries a civilization's colour is painted into: the ramp 0 to 15, the even
// entries 16 to 62 and 64 to 69. The odd entries 17 to 63 stay the same in every palette.
constexpr bool isTintedEntry(std::uint32_t index) {
    return index <= 15 || (index <= 62 && index % 2 == 0) || (index >= 64 && index <= 69);
}

// `shade` of the base colour `base` moved onto `colour`: a darker shade scales the colour down by
// the shade's lightness over the base's, a lighter one mixes it towards white as far as the
// shade lies between the base and white. The base itself gives the colour.
Colour tintLike(Colour shade, Colour base, Colour colour);

// The palette `base` with every tinted entry moved onto `colour`, the others as they are.
UnitPaletteEntries civilizationPaletteFor(Colour colour, const UnitPaletteEntries& base);

// The same from a base palette's entries as a picture holds them (readReferencePalette):
// refused, saying why, when it holds fewer than the 70 a civilization palette reaches; entries it
// lacks beyond those are magenta, as in every civilization palette.
Result<UnitPaletteEntries> civilizationPaletteFrom(Colour colour, const std::vector<Colour>& base);

// The game's form of a civilization palette: a 1 x 1 8-bit picture whose pixel is entry 7.
Result<CDibImage> civilizationPalettePicture(const UnitPaletteEntries& entries);

}  // namespace korvane
