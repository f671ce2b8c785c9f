// Flipping, mirroring and cutting out. Each builds its result in a temporary and takes it
// over only when every step succeeded, so a failure leaves the picture exactly as it was.
// 8- and 24-bit pictures move whole bytes; 1- and 4-bit pictures go pixel by pixel, since
// their pixels do not sit on byte boundaries.
#include <algorithm>
#include <cstring>

#include "image/DibImage.h"

namespace korvane {

namespace {

// The copy constructor made without pixels gives the picture's size, palette, settings and
// alpha plane; it is unusable when its block or the plane could not be allocated.
bool BlankCopyComplete(const CDibImage& source, const CDibImage& copy) {
    return !copy.IsEmpty() && (!source.HasAlpha() || copy.HasAlpha());
}

}  // namespace

bool CDibImage::FlipVertical() {
    if (IsEmpty()) return false;
    CDibImage flipped(*this, false, false, true);
    if (!BlankCopyComplete(*this, flipped)) return false;
    const std::int32_t height = head.biHeight;
    for (std::int32_t y = 0; y < height; ++y) {
        std::memcpy(flipped.Row(height - 1 - y), Row(y), info.rowBytes);
    }
    if (flipped.HasAlpha() && !flipped.FlipAlpha()) return false;
    TakeOver(flipped);
    return true;
}

bool CDibImage::MirrorHorizontal() {
    if (IsEmpty()) return false;
    CDibImage mirrored(*this, false, false, true);
    if (!BlankCopyComplete(*this, mirrored)) return false;
    const std::int64_t width = head.biWidth;
    for (std::int32_t y = 0; y < head.biHeight; ++y) {
        const std::uint8_t* from = Row(y);
        std::uint8_t* to = mirrored.Row(y);
        switch (head.biBitCount) {
            case 8:
                for (std::int64_t x = 0; x < width; ++x) to[x] = from[width - 1 - x];
                break;
            case 24:
                for (std::int64_t x = 0; x < width; ++x) std::memcpy(to + 3 * x, from + 3 * (width - 1 - x), 3);
                break;
            default:
                for (std::int64_t x = 0; x < width; ++x) mirrored.SetPixelIndex(x, y, PixelIndex(width - 1 - x, y));
                break;
        }
    }
    if (mirrored.HasAlpha() && !mirrored.MirrorAlpha()) return false;
    TakeOver(mirrored);
    return true;
}

bool CDibImage::CutOut(std::int64_t left, std::int64_t top, std::int64_t right, std::int64_t bottom,
                       CDibImage* target) {
    if (IsEmpty()) return false;
    const std::int64_t width = head.biWidth;
    const std::int64_t height = head.biHeight;
    const std::int64_t x1 = std::clamp<std::int64_t>(left, 0, width);
    const std::int64_t x2 = std::clamp<std::int64_t>(right, 0, width);
    // The vertical arguments count from the top edge; rows count from the bottom.
    const std::int64_t r1 = height - std::clamp<std::int64_t>(top, 0, height);
    const std::int64_t r2 = height - std::clamp<std::int64_t>(bottom, 0, height);
    if (x1 == x2 || r1 == r2) return false;
    const std::int64_t xs = std::min(x1, x2), xe = std::max(x1, x2);
    const std::int64_t ys = std::min(r1, r2), ye = std::max(r1, r2);
    const std::int32_t cutWidth = static_cast<std::int32_t>(xe - xs);
    const std::int32_t cutHeight = static_cast<std::int32_t>(ye - ys);

    CDibImage cut(cutWidth, cutHeight, head.biBitCount, info.format);
    if (cut.IsEmpty()) return false;
    cut.LoadPalette(Palette(), head.biClrUsed);
    cut.info.backgroundIndex = info.backgroundIndex;
    cut.info.backgroundColour = info.backgroundColour;

    const std::uint16_t bitCount = head.biBitCount;
    for (std::int32_t y = 0; y < cutHeight; ++y) {
        if (bitCount == 8 || bitCount == 24) {
            const std::size_t bytesPerPixel = bitCount / 8;
            std::memcpy(cut.Row(y),
                        Row(static_cast<std::int32_t>(ys + y)) + static_cast<std::size_t>(xs) * bytesPerPixel,
                        static_cast<std::size_t>(cutWidth) * bytesPerPixel);
        } else {
            for (std::int32_t x = 0; x < cutWidth; ++x) cut.SetPixelIndex(x, y, PixelIndex(xs + x, ys + y));
        }
    }
    (target != nullptr ? *target : *this).TakeOver(cut);
    return true;
}

}  // namespace korvane
