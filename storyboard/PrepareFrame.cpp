#include "PrepareFrame.h"

#include <cstdint>
#include <cstring>

#include "DibImage.h"

namespace korvane {

namespace {

void Centre(const CDibImage& frame, CDibImage& canvas, FrameSize size) {
    const std::int64_t fw = frame.IsEmpty() ? 0 : frame.head.biWidth;
    const std::int64_t fh = frame.IsEmpty() ? 0 : frame.head.biHeight;
    const std::int64_t cw = size.width, ch = size.height;
    // A frame that does not fit is dropped whole rather than cropped.
    const bool fits = fw <= cw && fh <= ch;
    // With rows counted from the bottom the smaller margin falls left and below.
    const std::int64_t x0 = fits ? (cw - fw) / 2 : 0;
    const std::int64_t y0 = fits ? (ch - fh) / 2 : 0;
    for (std::int64_t y = 0; y < ch; ++y) {
        for (std::int64_t x = 0; x < cw; ++x) {
            const bool inside = fits && x >= x0 && x < x0 + fw && y >= y0 && y < y0 + fh;
            canvas.SetPixelColour(x, y, inside ? frame.PixelColour(x - x0, y - y0) : kMagenta);
        }
    }
}

void Substitute(CDibImage& canvas, const ColourReplacement& replacement) {
    const Colour from = replacement.from(), to = replacement.to();
    if (SameRgb(from, to)) return;
    for (std::int64_t y = 0; y < canvas.head.biHeight; ++y) {
        for (std::int64_t x = 0; x < canvas.head.biWidth; ++x) {
            if (SameRgb(canvas.PixelColour(x, y), from)) canvas.SetPixelColour(x, y, to);
        }
    }
}

}  // namespace

void prepareLoadedFrame(const CDibImage& frame, FrameSize canvasSize, CellSize finalSize,
                        const ColourReplacement& replacement, CDibImage& prepared) {
    CDibImage canvas(FORMAT_BMP);
    // A 0-wide or 0-high canvas cannot be allocated; it stays empty and reads as black.
    if (canvasSize.width <= std::uint32_t{INT32_MAX} &&
        canvasSize.height <= std::uint32_t{INT32_MAX} &&
        canvas.Allocate(static_cast<std::int32_t>(canvasSize.width), static_cast<std::int32_t>(canvasSize.height),
                        24, FORMAT_BMP) != nullptr) {
        Centre(frame, canvas, canvasSize);
        Substitute(canvas, replacement);
    }
    const bool sameSize = std::int64_t{finalSize.width} == std::int64_t{canvasSize.width} &&
                          std::int64_t{finalSize.height} == std::int64_t{canvasSize.height};
    if (finalSize.width > 0 && finalSize.height > 0 && !sameSize) {
        // A failed resize keeps the canvas as it is, by the image core's own rule.
        if (canvas.IsEmpty()) {
            // Nothing to sample: every pixel reads as the black outside of a picture.
            canvas.Allocate(finalSize.width, finalSize.height, 24, FORMAT_BMP);
            if (!canvas.IsEmpty()) {
                std::memset(canvas.Bits(), 0,
                            static_cast<std::size_t>(canvas.RowBytes()) * static_cast<std::size_t>(finalSize.height));
            }
        } else {
            // A failed resize keeps the canvas as it is, by the image core's own rule.
            canvas.Rescale(finalSize.width, finalSize.height, true);
        }
    }
    if (canvas.IsEmpty()) canvas.head.biWidth = canvas.head.biHeight = 0;
    prepared.TakeOver(canvas);
}

void prepareFrame(const FrameSource& source, Orientation o, std::uint32_t index, FrameSize canvas,
                  CellSize finalSize, const ColourReplacement& replacement, CDibImage& prepared) {
    CDibImage frame(FORMAT_BMP);
    loadFrame(source, o, index, frame);
    prepareLoadedFrame(frame, canvas, finalSize, replacement, prepared);
}

}  // namespace korvane
