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
    const auto shade = [](std::uint8_t channel, std::uint32_t i) {
        if (i < 48) return static_cast<std::uint8_t>(channel * (i + 16) / 63);
        return static_cast<std::uint8_t>(channel + (255 - channel) * (i - 47) / 32);
    };
    for (std::uint32_t i = 0; i < ramp.size(); ++i) {
        ramp[i] = MakeColour(shade(RedOf(colour), i), shade(GreenOf(colour), i), shade(BlueOf(colour), i));
    }
    return ramp;
}

Result<CivilizationColours> civilizationColoursOf(const CDibImage& picture) {
    if (picture.IsEmpty()) return Failure{"it holds no picture"};
    if (picture.BitCount() != 8) {
        return Failure{"it has " + std::to_string(picture.BitCount()) +
                       " bits per pixel; civilization colours come from the palette of an 8-bit picture"};
    }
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
