#include "formation/PreviewPicture.h"

#include <algorithm>
#include <cstring>

namespace korvane {

namespace {

constexpr Colour kFrameOutline = MakeColour(0, 255, 0);

}  // namespace

bool makePreviewBackground(CDibImage& picture, Colour colour, const CDibImage* terrain) {
    if (picture.Bits() == nullptr || picture.Width() != kPreviewSize || picture.Height() != kPreviewSize ||
        picture.BitCount() != 24) {
        if (picture.Allocate(kPreviewSize, kPreviewSize, 24, FORMAT_BMP) == nullptr) return false;
    }
    const bool copyTerrain = terrain != nullptr && terrain->Bits() != nullptr && terrain->Width() == kPreviewSize &&
                             terrain->Height() == kPreviewSize && terrain->BitCount() == 24;
    if (!copyTerrain && terrain != nullptr && !terrain->IsEmpty()) {
        // Any other depth goes through the per-pixel colours.
        for (std::int32_t y = 0; y < kPreviewSize; ++y)
            for (std::int32_t x = 0; x < kPreviewSize; ++x) picture.SetPixelColour(x, y, terrain->PixelColour(x, y));
        return true;
    }
    for (std::int32_t y = 0; y < kPreviewSize; ++y) {
        std::uint8_t* row = picture.Row(y);
        if (copyTerrain) {
            std::memcpy(row, terrain->Row(y), 3 * kPreviewSize);
            continue;
        }
        for (std::int32_t x = 0; x < kPreviewSize; ++x, row += 3) {
            row[0] = BlueOf(colour);
            row[1] = GreenOf(colour);
            row[2] = RedOf(colour);
        }
    }
    return true;
}

void placePreviewFrame(CDibImage& picture, const CDibImage& frame, std::int32_t ow, std::int32_t oh, bool outline) {
    const std::int32_t x0 = (kPreviewSize - ow) / 2, y0 = (kPreviewSize - oh) / 2;
    if (outline) {
        for (std::int32_t y = y0 - 1; y <= y0 + oh; ++y) {
            picture.SetPixelColour(x0 - 1, y, kFrameOutline);
            picture.SetPixelColour(x0 + ow, y, kFrameOutline);
        }
        for (std::int32_t x = x0 - 1; x <= x0 + ow; ++x) {
            picture.SetPixelColour(x, y0 - 1, kFrameOutline);
            picture.SetPixelColour(x, y0 + oh, kFrameOutline);
        }
    }
    if (ow <= 0 || oh <= 0 || frame.Bits() == nullptr || frame.BitCount() != 24 || frame.Width() < ow ||
        frame.Height() < oh || picture.Bits() == nullptr || picture.BitCount() != 24) {
        return;
    }
    // Clipped to the preview, for a frame larger than 240 pixels.
    const std::int32_t xFirst = std::max(0, -x0), xEnd = std::min(ow, picture.Width() - x0);
    const std::int32_t yFirst = std::max(0, -y0), yEnd = std::min(oh, picture.Height() - y0);
    for (std::int32_t y = yFirst; y < yEnd; ++y) {
        const std::uint8_t* source = frame.Row(y) + 3 * xFirst;
        std::uint8_t* target = picture.Row(y0 + y) + 3 * (x0 + xFirst);
        for (std::int32_t x = xFirst; x < xEnd; ++x, source += 3, target += 3) {
            if (source[0] == 255 && source[1] == 0 && source[2] == 255) continue;
            std::memcpy(target, source, 3);
        }
    }
}

}  // namespace korvane
