#include "storyboard/PrepareFrame.h"

#include <climits>
#include <cstdint>

#include "image/DibImage.h"
#include "image/NearestSampling.h"
#include "image/RowOperations.h"

namespace korvane {

namespace {

constexpr Colour kBlack = 0;

void MakeEmpty(CDibImage& image) {
    image.Release();
    image.head.biWidth = image.head.biHeight = 0;
}

// The frame centred on the canvas, padded with the key colour, the substitution applied to
// every pixel. Padding needs no second look: it is the key colour as substituted.
void Centre(const CDibImage& frame, CDibImage& canvas, const ColourReplacement& replacement) {
    const std::int64_t fw = frame.IsEmpty() ? 0 : frame.head.biWidth;
    const std::int64_t fh = frame.IsEmpty() ? 0 : frame.head.biHeight;
    const std::int64_t cw = canvas.Width(), ch = canvas.Height();
    const Colour from = replacement.from(), to = replacement.to();
    const Colour padding = SameRgb(kMagenta, from) ? to : kMagenta;
    // A frame that does not fit is dropped whole rather than cropped.
    if (fw > cw || fh > ch) {
        FillRect(canvas, 0, 0, cw, ch, padding);
        return;
    }
    // With rows counted from the bottom the smaller margin falls left and below.
    const std::int64_t x0 = (cw - fw) / 2, y0 = (ch - fh) / 2;
    FillRect(canvas, 0, 0, cw, y0, padding);
    FillRect(canvas, 0, y0 + fh, cw, ch - y0 - fh, padding);
    FillRect(canvas, 0, y0, x0, fh, padding);
    FillRect(canvas, x0 + fw, y0, cw - x0 - fw, fh, padding);
    CopyRect(frame, 0, 0, fw, fh, canvas, x0, y0, false);
    ReplaceColour(canvas, x0, y0, fw, fh, from, to);
}

// Rescale's nearest-neighbour rule from one 24-bit picture into another already of the
// target size; a position outside the source reads black, the canvas's background.
void SampleNearest(const CDibImage& canvas, CDibImage& target, std::vector<std::int32_t>& columns,
                   std::vector<std::int32_t>& rows) {
    NearestTable(columns, canvas.Width(), target.Width());
    NearestTable(rows, canvas.Height(), target.Height());
    CopySampled(canvas, columns, rows, target, 0, 0, false);
}

}  // namespace

FramePreparer::FramePreparer() : frame_(std::make_unique<CDibImage>()), canvas_(std::make_unique<CDibImage>()) {}

FramePreparer::~FramePreparer() = default;

void FramePreparer::prepare(const CDibImage& frame, FrameSize canvasSize, CellSize finalSize,
                            const ColourReplacement& replacement, CDibImage& prepared) {
    const bool sameSize = std::int64_t{finalSize.width} == std::int64_t{canvasSize.width} &&
                          std::int64_t{finalSize.height} == std::int64_t{canvasSize.height};
    const bool resize = finalSize.width > 0 && finalSize.height > 0 && !sameSize;
    // Resizing allocates the final size; a size that cannot be held leaves the canvas as it is.
    const bool resized = resize && BlockBytesFor(finalSize.width, finalSize.height, 24) != 0;
    const bool canvasFits = canvasSize.width <= std::uint32_t{INT32_MAX} &&
                            canvasSize.height <= std::uint32_t{INT32_MAX};
    const auto cw = static_cast<std::int32_t>(canvasSize.width), ch = static_cast<std::int32_t>(canvasSize.height);
    CDibImage& canvas = resized ? *canvas_ : prepared;

    if (!canvasFits || !EnsureShape(canvas, cw, ch, 24)) {
        // A canvas that cannot be held (0 wide or high, say) stays empty and reads as black
        // everywhere, so a resize of it is black throughout.
        MakeEmpty(canvas);
        if (resize && EnsureShape(prepared, finalSize.width, finalSize.height, 24)) {
            FillRect(prepared, 0, 0, finalSize.width, finalSize.height, kBlack);
        } else {
            MakeEmpty(prepared);
        }
        return;
    }
    Centre(frame, canvas, replacement);
    if (!resized) return;
    if (!EnsureShape(prepared, finalSize.width, finalSize.height, 24)) {
        // No memory for the resized frame: it stays the canvas.
        prepared.TakeOver(canvas);
        return;
    }
    SampleNearest(canvas, prepared, columns_, rows_);
}

bool FramePreparer::prepare(const FrameSource& source, Orientation o, std::uint32_t index, FrameSize canvas,
                            CellSize finalSize, const ColourReplacement& replacement, CDibImage& prepared,
                            UnreadableFrame* unreadable) {
    const bool loaded = loadFrameReusing(source, o, index, *frame_, unreadable);
    const bool resize = finalSize.width > 0 && finalSize.height > 0 &&
                        (std::int64_t{finalSize.width} != std::int64_t{canvas.width} ||
                         std::int64_t{finalSize.height} != std::int64_t{canvas.height});
    const bool fillsCanvas = !frame_->IsEmpty() && frame_->BitCount() == 24 &&
                             std::int64_t{frame_->Width()} == std::int64_t{canvas.width} &&
                             std::int64_t{frame_->Height()} == std::int64_t{canvas.height};
    if (!fillsCanvas || resize) {
        prepare(*frame_, canvas, finalSize, replacement, prepared);
        return loaded;
    }
    // The canvas would be a copy of the frame: the frame's picture becomes the prepared
    // frame, and the last prepared frame's storage receives the next file.
    CDibImage spare;
    spare.TakeOver(prepared);
    prepared.TakeOver(*frame_);
    frame_->TakeOver(spare);
    prepared.SetDpiX(72);
    prepared.SetDpiY(72);
    prepared.SyncBlockHeader();
    ReplaceColour(prepared, 0, 0, prepared.Width(), prepared.Height(), replacement.from(), replacement.to());
    return loaded;
}

// A single frame gets a picture of its own, whatever `prepared` held before.
void prepareLoadedFrame(const CDibImage& frame, FrameSize canvasSize, CellSize finalSize,
                        const ColourReplacement& replacement, CDibImage& prepared) {
    CDibImage fresh;
    FramePreparer().prepare(frame, canvasSize, finalSize, replacement, fresh);
    prepared.TakeOver(fresh);
}

void prepareFrame(const FrameSource& source, Orientation o, std::uint32_t index, FrameSize canvas, CellSize finalSize,
                  const ColourReplacement& replacement, CDibImage& prepared) {
    CDibImage fresh;
    FramePreparer().prepare(source, o, index, canvas, finalSize, replacement, fresh);
    prepared.TakeOver(fresh);
}

}  // namespace korvane
