#pragma once
// One frame made ready for its storyboard cell: centred on the canvas of the largest frame,
// padded with the key colour, one colour substituted, resized to the cell.
#include <cstdint>
#include <memory>
#include <vector>

#include "image/Colour.h"
#include "storyboard/FolderScan.h"
#include "storyboard/FrameSource.h"
#include "storyboard/Orientation.h"

namespace korvane {

class CDibImage;

// One exact colour substitution. Magenta to magenta, the default, changes nothing.
struct ColourReplacement {
    std::uint8_t fromRed = 255, fromGreen = 0, fromBlue = 255;
    std::uint8_t toRed = 255, toGreen = 0, toBlue = 255;

    constexpr Colour from() const { return MakeColour(fromRed, fromGreen, fromBlue); }
    constexpr Colour to() const { return MakeColour(toRed, toGreen, toBlue); }
};

// The final cell size. Signed, because the dialog previews whatever number the user typed;
// zero or less leaves the canvas unscaled.
struct CellSize {
    std::int32_t width = 0;
    std::int32_t height = 0;
};

// Prepares frame after frame with the same working pictures, so a build allocates them
// once instead of once per frame. Each call gives what the functions below give.
class FramePreparer {
public:
    FramePreparer();
    ~FramePreparer();
    FramePreparer(const FramePreparer&) = delete;
    FramePreparer& operator=(const FramePreparer&) = delete;

    void prepare(const CDibImage& frame, FrameSize canvas, CellSize finalSize, const ColourReplacement& replacement,
                 CDibImage& prepared);
    // Loads the frame first, as loadFrameReusing does, and tells whether its file was read.
    bool prepare(const FrameSource& source, Orientation o, std::uint32_t index, FrameSize canvas, CellSize finalSize,
                 const ColourReplacement& replacement, CDibImage& prepared, UnreadableFrame* unreadable = nullptr);

private:
    std::unique_ptr<CDibImage> frame_, canvas_;
    std::vector<std::int32_t> columns_, rows_;
};

// Turns an already loaded frame (empty when its file was missing) into the prepared frame,
// a 24-bit picture of finalSize, or of the canvas size when no resize happens.
void prepareLoadedFrame(const CDibImage& frame, FrameSize canvas, CellSize finalSize,
                        const ColourReplacement& replacement, CDibImage& prepared);

// Loads frame `index` of orientation `o` and prepares it.
void prepareFrame(const FrameSource& source, Orientation o, std::uint32_t index, FrameSize canvas, CellSize finalSize,
                  const ColourReplacement& replacement, CDibImage& prepared);

}  // namespace korvane
