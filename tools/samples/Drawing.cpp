/*
 * Rasterises simple shapes into a CDibImage, reduces a picture to palette form and writes pictures
 * to disk. Rectangles, ellipses and lines all reach the image through Plot, which turns top-down
 * rows into the image's bottom-up ones. Ellipses and lines scan a bounding box and test each
 * pixel's centre, so nothing is blended and no colours beyond those passed in arise, which keeps
 * the count low for ToIndexed.
 */
#include "tools/samples/Drawing.h"

#include <algorithm>
#include <cmath>
#include <iostream>
#include <map>

namespace korvane::samples {

namespace {

// Pixels are addressed bottom-up in the image; the helpers take them top-down.
void Plot(CDibImage& image, int x, int y, Colour colour) {
    // Widened to 64 bits before the subtraction, so a y far outside the picture cannot overflow;
    // in a picture 180 high, y = 0 becomes row 179.
    image.SetPixelColour(x, static_cast<std::int64_t>(image.Height()) - 1 - y, colour);
}

}  // namespace

void FillImage(CDibImage& image, Colour colour) { FillRect(image, 0, 0, image.Width(), image.Height(), colour); }

void FillRect(CDibImage& image, int left, int top, int width, int height, Colour colour) {
    for (int y = std::max(top, 0); y < std::min(top + height, image.Height()); ++y) {
        for (int x = std::max(left, 0); x < std::min(left + width, image.Width()); ++x) Plot(image, x, y, colour);
    }
}

void FillEllipse(CDibImage& image, double cx, double cy, double rx, double ry, Colour colour) {
    if (rx <= 0 || ry <= 0) return;
    const int top = static_cast<int>(std::floor(cy - ry)), bottom = static_cast<int>(std::ceil(cy + ry));
    const int left = static_cast<int>(std::floor(cx - rx)), right = static_cast<int>(std::ceil(cx + rx));
    for (int y = top; y <= bottom; ++y) {
        for (int x = left; x <= right; ++x) {
            const double dx = (x + 0.5 - cx) / rx, dy = (y + 0.5 - cy) / ry;
            if (dx * dx + dy * dy <= 1.0) Plot(image, x, y, colour);
        }
    }
}

void FillDisc(CDibImage& image, double cx, double cy, double radius, Colour colour) {
    FillEllipse(image, cx, cy, radius, radius, colour);
}

void DrawLine(CDibImage& image, double x0, double y0, double x1, double y1, double thickness, Colour colour) {
    const double half = thickness / 2;
    const int top = static_cast<int>(std::floor(std::min(y0, y1) - half));
    const int bottom = static_cast<int>(std::ceil(std::max(y0, y1) + half));
    const int left = static_cast<int>(std::floor(std::min(x0, x1) - half));
    const int right = static_cast<int>(std::ceil(std::max(x0, x1) + half));
    const double dx = x1 - x0, dy = y1 - y0, length2 = dx * dx + dy * dy;
    for (int y = top; y <= bottom; ++y) {
        for (int x = left; x <= right; ++x) {
            const double px = x + 0.5, py = y + 0.5;
            // t is the nearest point's position along the segment, and clamping it rounds the
            // ends. From (0, 0) to (10, 0) with thickness 2, pixel (10, 0) has t = 1 and squared
            // distance 0.5, so it is drawn. A zero-length segment takes t = 0 and becomes a dot.
            const double t = length2 > 0 ? std::clamp(((px - x0) * dx + (py - y0) * dy) / length2, 0.0, 1.0) : 0.0;
            const double ex = px - (x0 + t * dx), ey = py - (y0 + t * dy);
            if (ex * ex + ey * ey <= half * half) Plot(image, x, y, colour);
        }
    }
}

bool ToIndexed(const CDibImage& rgb, CDibImage& indexed) {
    std::map<Colour, std::uint32_t> palette;
    CDibImage result(rgb.Width(), rgb.Height(), 8, FORMAT_BMP);
    if (result.IsEmpty()) return false;
    for (std::int32_t y = 0; y < rgb.Height(); ++y) {
        for (std::int32_t x = 0; x < rgb.Width(); ++x) {
            const Colour c = rgb.PixelColour(x, y) & 0x00FFFFFFu;
            // A new colour gets the number of colours before it: the first gets 0, the 256th gets
            // 255, and a 257th gets 256 and fails below.
            auto [entry, added] = palette.emplace(c, static_cast<std::uint32_t>(palette.size()));
            if (entry->second > 255) return false;
            if (added) result.SetPaletteColour(entry->second, RedOf(c), GreenOf(c), BlueOf(c));
            result.SetPixelIndex(x, y, entry->second);
        }
    }
    // Handed over only once every pixel has fitted, so a failure leaves the caller's image as it
    // was.
    indexed.TakeOver(result);
    return true;
}

bool SaveSample(CDibImage& image, const std::filesystem::path& path, std::int32_t format) {
    std::error_code ec;
    std::filesystem::create_directories(path.parent_path(), ec);
    if (!ec && image.Save(path.string().c_str(), format)) return true;
    std::cerr << "korvane-samples: cannot write " << path.string() << ": " << (ec ? ec.message() : image.LastError())
              << '\n';
    return false;
}

}  // namespace korvane::samples
