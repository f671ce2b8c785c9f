/*
 * Prepares a fixed-size background in place, then draws one centred frame over it. The background
 * has to be made anew before each placement, because placing overwrites its pixels and copies a
 * frame only into a 24-bit picture.
 */
#include "formation/PreviewPicture.h"

#include "image/RowOperations.h"

namespace korvane {

namespace {

constexpr Colour kFrameOutline = MakeColour(0, 255, 0);

}  // namespace

bool makePreviewBackground(CDibImage& picture, Colour colour, const CDibImage* terrain) {
    if (!EnsureShape(picture, kPreviewSize, kPreviewSize, 24)) return false;
    // An empty terrain counts as none and falls back to the colour.
    if (terrain != nullptr && !terrain->IsEmpty()) {
        CopyRect(*terrain, 0, 0, kPreviewSize, kPreviewSize, picture, 0, 0, false);
    } else {
        FillRect(picture, 0, 0, kPreviewSize, kPreviewSize, colour);
    }
    return true;
}

void placePreviewFrame(CDibImage& picture, const CDibImage& frame, std::int32_t ow, std::int32_t oh, bool outline) {
    // A width of 100 gives x0 = 70; 300 gives -30, which starts the frame left of the picture.
    const std::int32_t x0 = (kPreviewSize - ow) / 2, y0 = (kPreviewSize - oh) / 2;
    if (outline) {
        // Widened to 64 bits so that adding to a very large cell size cannot overflow.
        const std::int64_t ringWidth = std::int64_t{ow} + 2, ringHeight = std::int64_t{oh} + 2;
        FillRect(picture, x0 - 1, y0 - 1, 1, ringHeight, kFrameOutline);
        FillRect(picture, std::int64_t{x0} + ow, y0 - 1, 1, ringHeight, kFrameOutline);
        FillRect(picture, x0 - 1, y0 - 1, ringWidth, 1, kFrameOutline);
        FillRect(picture, x0 - 1, std::int64_t{y0} + oh, ringWidth, 1, kFrameOutline);
    }
    // The outline is already drawn by now, so an empty cell can still show its ring.
    if (ow <= 0 || oh <= 0 || frame.Bits() == nullptr || frame.BitCount() != 24 || frame.Width() < ow ||
        frame.Height() < oh || picture.Bits() == nullptr || picture.BitCount() != 24) {
        return;
    }
    // Clipped to the preview, for a frame larger than 240 pixels.
    CopyRect(frame, 0, 0, ow, oh, picture, x0, y0, true);
}

}  // namespace korvane
