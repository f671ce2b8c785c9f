/*
 * Turns one storyboard row into a looping GIF, cell by cell from column 0. Each cell is cut out,
 * has its alpha and key colour settled, is reduced to a palette and enlarged, then goes to the GIF
 * writer with its own transparent index. Requests that cannot be met are refused before the output
 * is opened, and the output is committed only after the writer has finished, so a failure on the
 * way leaves an existing file in place.
 */
#include "storyboard/RowAnimation.h"

#include <algorithm>

#include "image/AtomicFile.h"
#include "image/ByteStream.h"
#include "image/DibImage.h"
#include "image/GifAnimationWriter.h"
#include "storyboard/StoryboardGrid.h"

namespace korvane {

namespace {

// GIF stores its sizes in 16 bits.
constexpr std::uint64_t kLargestGifSide = 0xFFFF;

// Steps three bytes a pixel, blue first, so the cell must be a 24-bit picture.
void PaintKeyColour(CDibImage& cell, Colour background) {
    for (std::int32_t y = 0; y < cell.Height(); ++y) {
        std::uint8_t* p = cell.Row(y);
        for (std::int32_t x = 0; x < cell.Width(); ++x, p += 3) {
            if (SameRgb(MakeColour(p[2], p[1], p[0]), kMagenta)) {
                p[0] = BlueOf(background);
                p[1] = GreenOf(background);
                p[2] = RedOf(background);
            }
        }
    }
}

}  // namespace

bool makeAnimationFrame(const CDibImage& storyboard, const StoryboardGeometry& grid, std::uint32_t column,
                        std::uint32_t rowFromTop, const AnimationLook& look, CDibImage& frame,
                        PalettedCopyReport& report) {
    CDibImage cell;
    if (!cutCell(storyboard, grid, column, rowFromTop, cell)) return false;
    // A GIF's see-through is all or nothing; on a background, alpha is laid over it instead.
    if (look.background) layOnBackground(cell, *look.background);
    keyAlpha(cell, kAlphaThreshold);
    // Has to follow keyAlpha, so that magenta present after that step takes the background too;
    // the palette is then made without a transparent colour.
    if (look.background) PaintKeyColour(cell, *look.background);
    CDibImage paletted;
    if (!MakePalettedCopy(cell, look.background ? std::nullopt : std::optional<Colour>(kMagenta), paletted, report)) {
        return false;
    }
    // Whole factors only, so every pixel becomes a square block of its own colour.
    if (look.scale > 1 && !paletted.Rescale(paletted.Width() * static_cast<std::int32_t>(look.scale),
                                            paletted.Height() * static_cast<std::int32_t>(look.scale), true)) {
        return false;
    }
    // Handed over only at the end: a failure above leaves `frame` as it was.
    frame.TakeOver(paletted);
    return true;
}

bool writeRowAnimation(const CDibImage& storyboard, const StoryboardGeometry& grid, std::uint32_t rowFromTop,
                       const RowAnimationOptions& options, const std::string& path, RowAnimationReport& report,
                       std::string& error) {
    // Cleared before any check, so a refused call does not show an earlier call's counts.
    report = RowAnimationReport{};
    const AnimationLook& look = options.look;
    if (look.scale < 1 || look.scale > kLargestAnimationScale || options.fps < 1 ||
        options.fps > kFastestAnimationFps) {
        error = "the scale takes 1 to " + std::to_string(kLargestAnimationScale) + " and the speed 1 to " +
                std::to_string(kFastestAnimationFps) + " frames per second";
        return false;
    }
    if (rowFromTop >= grid.rows || grid.columns == 0 || grid.cellWidth == 0 || grid.cellHeight == 0) {
        error = "the storyboard has no cell to animate in that row";
        return false;
    }
    // Multiplied in 64 bits so the product cannot wrap: a cell 9000 wide at scale 8 gives 72000,
    // over 65535, and is refused. Past this check both sides fit the writer's signed 32-bit sizes.
    const std::uint64_t width = std::uint64_t{grid.cellWidth} * look.scale;
    const std::uint64_t height = std::uint64_t{grid.cellHeight} * look.scale;
    if (width > kLargestGifSide || height > kLargestGifSide) {
        error = "its frames would be " + std::to_string(width) + " x " + std::to_string(height) +
                " pixels, more than the " + std::to_string(kLargestGifSide) + " a GIF allows each way";
        return false;
    }

    CAtomicFile output(path);
    std::FILE* file = output.Open();
    if (file == nullptr) {
        error = output.Error();
        return false;
    }
    CFileStream stream(file);
    CGifAnimationWriter writer(&stream, static_cast<std::int32_t>(width), static_cast<std::int32_t>(height));
    // Whole hundredths, rounded down: 10 fps gives 10 and 50 gives 2, but 30 gives 3, which plays
    // at about 33 frames a second.
    const std::uint32_t delay = animationDelay(options.fps);
    for (std::uint32_t column = 0; column < grid.columns; ++column) {
        CDibImage frame;
        PalettedCopyReport colours;
        // Row and column lie within the grid by now, so a failure is put down to memory.
        if (!makeAnimationFrame(storyboard, grid, column, rowFromTop, look, frame, colours)) {
            error = "Can't allocate memory";
            return false;
        }
        if (colours.reduced) report.reducedColumns.push_back(column);
        report.mostColours = std::max(report.mostColours, colours.colours);
        if (!writer.AddFrame(frame, {delay, colours.transparentIndex, 0, 0})) {
            error = writer.LastError();
            return false;
        }
        ++report.frames;
        if (options.onFrameWritten) options.onFrameWritten();
    }
    // Must succeed before Commit, which puts the new file in place of the old.
    if (!writer.Finish()) {
        error = writer.LastError();
        return false;
    }
    if (!output.Commit()) {
        error = output.Error();
        return false;
    }
    return true;
}

}  // namespace korvane
