/*
 * Recolours a base palette by lightness. civilizationPaletteFrom checks and converts a list of
 * colours, then hands it to civilizationPaletteFor, which runs tintLike on each tinted entry;
 * civilizationPalettePicture wraps finished entries in an image.
 */
#include "unit/CivilizationPalette.h"

#include "unit/PixelRoles.h"

namespace korvane {

namespace {

std::uint8_t Clamped(double value) {
    // Adding 0.5 before the cut rounds to the nearest whole number: 100.5 becomes 101.
    return static_cast<std::uint8_t>(value < 0 ? 0 : value > 255 ? 255 : value + 0.5);
}

}  // namespace

Colour tintLike(Colour shade, Colour base, Colour colour) {
    const double lShade = lightnessOf(shade), lBase = lightnessOf(base);
    // Only lightness is compared, so a shade of another hue but equal lightness also gives the
    // plain colour.
    if (lShade == lBase) return colour & 0xFFFFFFu;
    const auto each = [&colour](auto&& channel) {
        return MakeColour(channel(RedOf(colour)), channel(GreenOf(colour)), channel(BlueOf(colour)));
    };
    if (lShade < lBase) {
        const double scale = lShade / lBase;
        return each([scale](std::uint8_t c) { return Clamped(c * scale); });
    }
    // With base lightness 155 and shade 205 this is 50 / 100 = 0.5, which moves a channel of 55 to
    // 155.
    const double towardWhite = (lShade - lBase) / (255 - lBase);
    return each([towardWhite](std::uint8_t c) { return Clamped(c + (255 - c) * towardWhite); });
}

UnitPaletteEntries civilizationPaletteFor(Colour colour, const UnitPaletteEntries& base) {
    UnitPaletteEntries entries = base;
    const RgbQuad& own = base[kCivilizationBaseEntry];
    const Colour baseColour = MakeColour(own.red, own.green, own.blue);
    for (std::uint32_t i = 0; i < entries.size(); ++i) {
        if (!isTintedEntry(i)) continue;
        // Read from base, not entries: entry 7 is itself tinted and must not alter the reference
        // for later ones.
        const Colour shade = MakeColour(base[i].red, base[i].green, base[i].blue);
        const Colour tinted = tintLike(shade, baseColour, colour);
        entries[i] = RgbQuad{BlueOf(tinted), GreenOf(tinted), RedOf(tinted), 0};
    }
    return entries;
}

Result<UnitPaletteEntries> civilizationPaletteFrom(Colour colour, const std::vector<Colour>& base) {
    // One more than 69, the highest tinted entry.
    constexpr std::size_t kReached = 70;
    if (base.size() < kReached) {
        return Failure{"its palette holds " + std::to_string(base.size()) +
                       " entries; a civilization palette's reach " + "entry 69"};
    }
    UnitPaletteEntries entries;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const Colour c = i < base.size() ? base[i] : kMagenta;
        entries[i] = RgbQuad{BlueOf(c), GreenOf(c), RedOf(c), 0};
    }
    return civilizationPaletteFor(colour, entries);
}

Result<CDibImage> civilizationPalettePicture(const UnitPaletteEntries& entries) {
    CDibImage picture;
    if (picture.Allocate(1, 1, 8, FORMAT_PCX) == nullptr) return Failure{"Can't allocate memory"};
    picture.LoadPalette(entries.data(), static_cast<std::uint32_t>(entries.size()));
    picture.Row(0)[0] = static_cast<std::uint8_t>(kCivilizationBaseEntry);
    return picture;
}

}  // namespace korvane
