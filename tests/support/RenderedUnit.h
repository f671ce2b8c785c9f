#pragma once
// A unit as a renderer leaves it, drawn by the tests rather than rendered: RGBA frames of a figure
// (a body of its own colours and a shaded shield of a strong red) with anti-aliased edges, standing
// off the frame's centre on a black shadow whose density falls off towards its rim. Every pixel
// comes with what it is, so that a test can tell what each should become.
#include <cstdint>
#include <filesystem>
#include <string>

#include "image/Colour.h"
#include "image/DibImage.h"

namespace korvane::test {

constexpr std::int32_t kRenderedSize = 96;  // frames are square
constexpr Colour kShieldRed = MakeColour(200, 24, 24);

enum class RenderedPart { Nothing, Shadow, Body, Shield, Edge };

struct RenderedPixel {
    Colour colour = 0;  // straight, not premultiplied
    std::uint8_t alpha = 0;
    RenderedPart part = RenderedPart::Nothing;  // Edge: the figure partly covers the pixel
    std::uint8_t shadowDensity = 0;             // of the shadow under the pixel
    std::uint8_t figureCoverage = 0;            // of the figure, 0 to 255
};

// What a render holds: the whole picture, or one of the passes a renderer can write apart.
enum class RenderedLayers { FigureAndShadow, FigureOnly, ShadowOnly, ShieldMask };

// Pixel (x, y) of frame `frame` of direction `direction` (0 to 7), y from the top.
RenderedPixel RenderedAt(std::int32_t x, std::int32_t y, std::uint32_t direction, std::uint32_t frame,
                         RenderedLayers layers = RenderedLayers::FigureAndShadow);

// The frame as a 24-bit picture with its alpha plane.
CDibImage RenderedFrame(std::uint32_t direction, std::uint32_t frame,
                        RenderedLayers layers = RenderedLayers::FigureAndShadow);

// Where the figure stands in every frame of direction 0: its middle column (figure pixels'
// left + right + 1, halved) and its lowest row, as the anchor rule measures them.
struct RenderedFeet {
    std::int32_t middle = 0, lowest = 0;
};
RenderedFeet RenderedFeetOf(std::uint32_t frames);

// Writes `frames` frames of all eight directions as PNG files NAME/<direction>/NAMEnnnn.png under
// `root`; the path of the first frame, or empty when a file cannot be written.
std::string WriteRenderedUnit(const std::filesystem::path& root, const std::string& name, std::uint32_t frames,
                              RenderedLayers layers = RenderedLayers::FigureAndShadow);

}  // namespace korvane::test
