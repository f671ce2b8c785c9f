#pragma once
// Colour values and format numbers shared by every part of the image core.
#include <cstdint>

namespace korvane {

// Colours travel in RGBQUAD byte order: byte 0 blue, byte 1 green, byte 2 red,
// byte 3 reserved. Read as an integer that is 0x00RRGGBB.
using Colour = std::uint32_t;

constexpr Colour MakeColour(std::uint8_t red, std::uint8_t green, std::uint8_t blue, std::uint8_t reserved = 0) {
    return static_cast<Colour>(blue) | (static_cast<Colour>(green) << 8) | (static_cast<Colour>(red) << 16) |
           (static_cast<Colour>(reserved) << 24);
}
constexpr std::uint8_t BlueOf(Colour c) { return static_cast<std::uint8_t>(c); }
constexpr std::uint8_t GreenOf(Colour c) { return static_cast<std::uint8_t>(c >> 8); }
constexpr std::uint8_t RedOf(Colour c) { return static_cast<std::uint8_t>(c >> 16); }
constexpr std::uint8_t ReservedOf(Colour c) { return static_cast<std::uint8_t>(c >> 24); }

// Same three bytes, ignoring the reserved one.
constexpr bool SameRgb(Colour a, Colour b) { return ((a ^ b) & 0x00FFFFFFu) == 0; }

// COLORREF is 0x00BBGGRR; swap red and blue, clear the reserved byte.
constexpr Colour QuadFromColorRef(std::uint32_t colorref) {
    return ((colorref & 0xFFu) << 16) | (colorref & 0xFF00u) | ((colorref >> 16) & 0xFFu);
}

// The key colour that pads frames and marks see-through pixels.
constexpr Colour kMagenta = MakeColour(255, 0, 255);

enum ImageFormat : std::int32_t {
    FORMAT_BMP = 0,
    FORMAT_GIF = 1,
    FORMAT_ICO = 2,
    FORMAT_TGA = 3,
    FORMAT_PCX = 4,
    FORMAT_WBMP = 5,
    FORMAT_WMF = 6,
    FORMAT_PNG = 7,
    FORMAT_FLC = 8,
};

}  // namespace korvane
