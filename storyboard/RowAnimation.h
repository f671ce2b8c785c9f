#pragma once
// One row of a storyboard as an animation: every cell a paletted frame, its magenta
// see-through or laid on a background colour, enlarged by a whole factor; the row written as
// a GIF that loops for ever.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "image/Colour.h"
#include "image/PalettedCopy.h"
#include "storyboard/StoryboardGeometry.h"

namespace korvane {

class CDibImage;

constexpr std::uint32_t kLargestAnimationScale = 8;
// GIF counts delays in hundredths of a second, and players show a delay of 1 as 10: 2, fifty
// frames a second, is the shortest that plays as written everywhere.
constexpr std::uint32_t kFastestAnimationFps = 50;

struct AnimationLook {
    std::optional<Colour> background;  // none: magenta stays see-through
    std::uint32_t scale = 1;           // 1 to kLargestAnimationScale
};

// The delay between frames, in the hundredths of a second GIF counts in.
constexpr std::uint32_t animationDelay(std::uint32_t fps) { return fps == 0 ? 0 : 100 / fps; }

// The cell of `column` in row `rowFromTop` as a frame of 1, 4 or 8 bits: exact when its colours
// fit a palette, reduced otherwise (`report` says which). False when the cell is not there or
// cannot be allocated.
bool makeAnimationFrame(const CDibImage& storyboard, const StoryboardGeometry& grid, std::uint32_t column,
                        std::uint32_t rowFromTop, const AnimationLook& look, CDibImage& frame,
                        PalettedCopyReport& report);

struct RowAnimationOptions {
    AnimationLook look;
    std::uint32_t fps = 10;                // 1 to kFastestAnimationFps
    std::function<void()> onFrameWritten;  // may be empty
};

struct RowAnimationReport {
    std::uint32_t frames = 0;
    std::vector<std::uint32_t> reducedColumns;  // cells with too many colours for a palette
    std::size_t mostColours = 0;                // the most colours one cell holds
};

// Writes row `rowFromTop` to `path`, one frame per cell, safely: an existing file is replaced
// only once the whole animation was written. False with `error` giving the reason (without
// the path) when the row cannot be animated or the file cannot be written.
bool writeRowAnimation(const CDibImage& storyboard, const StoryboardGeometry& grid, std::uint32_t rowFromTop,
                       const RowAnimationOptions& options, const std::string& path, RowAnimationReport& report,
                       std::string& error);

}  // namespace korvane
