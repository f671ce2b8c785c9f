/*
 * Turns the palette indices of a unit's pixels into colours with a coverage, and builds the 64
 * colours a civilization paints in. drawingTable runs drawnColour over all 256 indices, so that a
 * frame can be drawn by lookup and drawOver. The civilization colours both accept can be made from
 * one colour by civilizationRamp or read from a picture by civilizationColoursOf.
 */
#include "unit/UnitDrawing.h"

namespace korvane {

DrawnColour drawnColour(std::uint8_t index, std::span<const RgbQuad> palette, const CivilizationColours* civilization) {
    const auto own = [&] {
        if (index >= palette.size()) return MakeColour(0, 0, 0);
        const RgbQuad& entry = palette[index];
        return MakeColour(entry.red, entry.green, entry.blue);
    };
    switch (paletteRole(index)) {
        case PaletteRole::SeeThrough: return {own(), 0};
        case PaletteRole::Shadow: return {MakeColour(0, 0, 0), shadowAlpha(index)};
        case PaletteRole::Smoke: return {own(), kSmokeAlpha};
        case PaletteRole::Civilization:
            // The mask clears the top byte, so stray bits there cannot make two equal colours
            // differ under DrawnColour's ==.
            if (civilization != nullptr) return {(*civilization)[index] & 0x00FFFFFFu, 255};
            return {own(), 255};
        case PaletteRole::Own: break;
    }
    return {own(), 255};
}

std::array<DrawnColour, 256> drawingTable(std::span<const RgbQuad> palette, const CivilizationColours* civilization) {
    std::array<DrawnColour, 256> table{};
    for (std::size_t i = 0; i < table.size(); ++i)
        table[i] = drawnColour(static_cast<std::uint8_t>(i), palette, civilization);
    return table;
}

CivilizationColours civilizationRamp(Colour colour) {
    CivilizationColours ramp{};
    // Lighter steps go two thirds of the way to white at 0, darker ones down to half at 15.
    const auto step = [colour](std::uint32_t i) {
        const auto shade = [i](std::uint8_t c) {
            // For a channel of 200, step 0 gives 200 + 55 x 14 / 21 = 236, step 7 leaves 200 and
            // step 15 gives 200 x 8 / 16 = 100.
            if (i <= 7) return static_cast<std::uint8_t>(c + (255 - c) * (7 - i) * 2 / 21);
            return static_cast<std::uint8_t>(c * (23 - i) / 16);
        };
        return MakeColour(shade(RedOf(colour)), shade(GreenOf(colour)), shade(BlueOf(colour)));
    };
    for (std::uint32_t i = 0; i < 16; ++i) ramp[i] = step(i);
    for (std::uint32_t i = 16; i < ramp.size(); i += 2) {
        // The 24 even entries stretch over the same sixteen steps: 16 takes step 0, 38 step 7 and
        // 62 step 15. The greys beside them climb from 40 to 224, which still fits a byte.
        ramp[i] = step((i - 16) * 15 / 46);
        const auto grey = static_cast<std::uint8_t>(40 + (i - 16) * 4);
        ramp[i + 1] = MakeColour(grey, grey, grey);
    }
    return ramp;
}

Result<CivilizationColours> civilizationColoursOf(const CDibImage& picture) {
    if (picture.IsEmpty()) return Failure{"it holds no picture"};
    if (picture.BitCount() != 8) {
        return Failure{"it has " + std::to_string(picture.BitCount()) +
                       " bits per pixel; civilization colours come from the palette of an 8-bit picture"};
    }
    // Four bytes an entry. The loop below reads 64 entries without a check, so a shorter palette
    // has to be turned away first.
    const std::uint32_t entries = picture.PaletteBytes() / 4;
    if (entries < kCivilizationColours.size()) {
        return Failure{"its palette has only " + std::to_string(entries) + " colours; civilization colours need " +
                       std::to_string(kCivilizationColours.size())};
    }
    CivilizationColours colours{};
    const RgbQuad* palette = picture.Palette();
    for (std::uint32_t i = 0; i < colours.size(); ++i) {
        colours[i] = MakeColour(palette[i].red, palette[i].green, palette[i].blue);
    }
    return colours;
}

}  // namespace korvane
