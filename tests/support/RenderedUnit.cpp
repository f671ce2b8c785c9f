#include "tests/support/RenderedUnit.h"

#include <algorithm>
#include <cmath>

#include "storyboard/FrameSource.h"
#include "storyboard/Orientation.h"

namespace korvane::test {

namespace {

// Coverage of a pixel by a shape whose signed distance from its rim (negative inside) is
// `distance` pixels: a one-pixel ramp across the rim, as anti-aliasing leaves it.
double Coverage(double distance) { return std::clamp(0.5 - distance, 0.0, 1.0); }

double EllipseDistance(double x, double y, double cx, double cy, double rx, double ry) {
    const double dx = (x - cx) / rx, dy = (y - cy) / ry;
    const double r = std::sqrt(dx * dx + dy * dy);
    return (r - 1) * std::min(rx, ry);
}

std::uint8_t Byte(double v) { return static_cast<std::uint8_t>(std::clamp(std::lround(v), 0L, 255L)); }

}  // namespace

RenderedPixel RenderedAt(std::int32_t x, std::int32_t y, std::uint32_t direction, std::uint32_t frame,
                         RenderedLayers layers) {
    const double px = x + 0.5, py = y + 0.5;
    // The figure stands right of the frame's middle, feet near its bottom, and sways a pixel a frame.
    const double bodyX = 60 + frame, bodyY = 58, shieldX = 52 + frame + (direction % 3), shieldY = 56;
    const double body = Coverage(EllipseDistance(px, py, bodyX, bodyY, 10, 24));
    const double shield = Coverage(EllipseDistance(px, py, shieldX, shieldY, 9, 9));
    double cover = std::max(body, shield);
    RenderedPixel pixel;
    if (layers == RenderedLayers::ShieldMask) {
        if (shield >= 0.5) return RenderedPixel{MakeColour(255, 255, 255), 255, RenderedPart::Shield, 0, 255};
        return pixel;
    }
    if (layers == RenderedLayers::ShadowOnly) cover = 0;
    // The shadow lies on the ground behind the feet, densest in its middle.
    const double rim = EllipseDistance(px, py, 68, 82, 22, 6) / 6;  // -1 in the middle, 0 on the rim
    const double density = rim < 0 && layers != RenderedLayers::FigureOnly ? 24 + 190 * std::min(1.0, -rim) : 0;
    pixel.shadowDensity = Byte(density);
    // Lit from the top left: lighter up there, darker down the right.
    const double light = std::clamp(1.0 - ((py - shieldY) + (px - shieldX)) / 24.0, 0.3, 1.6);
    const Colour red = MakeColour(Byte(150 * light), Byte(18 * light), Byte(18 * light));
    const Colour own = MakeColour(Byte(60 + (py - 34) / 2), Byte(90 + direction * 4), Byte(130 + frame * 3));
    // The shield's rim lies over the body, mixed with it.
    const double over = body > 0 ? shield / cover : 1;
    const auto mix = [over](std::uint8_t a, std::uint8_t b) { return Byte(a * over + b * (1 - over)); };
    const Colour figure = MakeColour(mix(RedOf(red), RedOf(own)), mix(GreenOf(red), GreenOf(own)),
                                     mix(BlueOf(red), BlueOf(own)));
    pixel.figureCoverage = Byte(cover * 255);
    if (cover <= 0) {
        pixel.alpha = Byte(density);
        pixel.colour = 0;
        pixel.part = pixel.alpha > 0 ? RenderedPart::Shadow : RenderedPart::Nothing;
        return pixel;
    }
    // The figure over its shadow, as a renderer composes them.
    const double a = cover + density / 255 * (1 - cover);
    const double f = cover / a;
    pixel.colour = MakeColour(Byte(RedOf(figure) * f), Byte(GreenOf(figure) * f), Byte(BlueOf(figure) * f));
    pixel.alpha = Byte(a * 255);
    pixel.part = cover < 1 || (shield > 0 && shield < 1) ? RenderedPart::Edge
                 : shield >= 1                           ? RenderedPart::Shield
                                                         : RenderedPart::Body;
    return pixel;
}

CDibImage RenderedFrame(std::uint32_t direction, std::uint32_t frame, RenderedLayers layers) {
    CDibImage picture(kRenderedSize, kRenderedSize, 24, FORMAT_PNG);
    picture.CreateAlpha();
    for (std::int32_t y = 0; y < kRenderedSize; ++y) {
        for (std::int32_t x = 0; x < kRenderedSize; ++x) {
            const RenderedPixel p = RenderedAt(x, y, direction, frame, layers);
            const std::int32_t fromBottom = kRenderedSize - 1 - y;
            picture.SetPixelColour(x, fromBottom, p.colour);
            picture.SetAlphaAt(x, fromBottom, p.alpha);
        }
    }
    return picture;
}

RenderedFeet RenderedFeetOf(std::uint32_t frames) {
    std::int32_t left = kRenderedSize, right = -1, lowest = -1;
    for (std::uint32_t f = 0; f < frames; ++f) {
        for (std::int32_t y = 0; y < kRenderedSize; ++y) {
            for (std::int32_t x = 0; x < kRenderedSize; ++x) {
                const RenderedPixel p = RenderedAt(x, y, 0, f);
                // What the default edge rule keeps of the figure.
                if (p.figureCoverage == 0 || p.alpha < 128) continue;
                left = std::min(left, x), right = std::max(right, x), lowest = std::max(lowest, y);
            }
        }
    }
    return {(left + right + 1) / 2, lowest};
}

std::string WriteRenderedUnit(const std::filesystem::path& root, const std::string& name, std::uint32_t frames,
                              RenderedLayers layers) {
    std::string first;
    for (std::uint32_t d = 0; d < kStoryboardOrder.size(); ++d) {
        const Orientation o = kStoryboardOrder[d];
        const std::filesystem::path folder = root / name / orientationName(o);
        std::filesystem::create_directories(folder);
        for (std::uint32_t f = 0; f < frames; ++f) {
            const std::string path = frameFileIn(folder.string(), name, f, kPngFrames);
            CDibImage picture = RenderedFrame(d, f, layers);
            if (!picture.Save(path.c_str(), FORMAT_PNG)) return {};
            if (first.empty()) first = path;
        }
    }
    return first;
}

}  // namespace korvane::test
