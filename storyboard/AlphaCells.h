#pragma once
// Frames laid into storyboard cells with their transparency kept: the same centring, colour
// substitution, resizing and last-columns rule as the key-colour storyboard, with each pixel's
// alpha carried beside its colour. Rendered units hold shadows and soft edges only there.
#include <cstdint>
#include <string>

#include "image/Colour.h"
#include "storyboard/PrepareFrame.h"

namespace korvane {

class CDibImage;
struct StoryboardGeometry;

// The alpha a pixel of a frame stands for: its alpha plane's where it has one, otherwise
// opaque; the key colour is see-through whatever the plane says.
constexpr std::uint8_t frameAlpha(Colour colour, bool hasPlane, std::uint8_t planeAlpha) {
    if (SameRgb(colour, kMagenta)) return 0;
    return hasPlane ? planeAlpha : std::uint8_t{255};
}

// `top` laid over `bottom` (straight, not premultiplied alpha), the colour rounded; a result
// with nothing of either is the key colour, see-through.
struct AlphaPixel {
    Colour colour = kMagenta;
    std::uint8_t alpha = 0;
    friend bool operator==(const AlphaPixel&, const AlphaPixel&) = default;
};
AlphaPixel layOver(AlphaPixel top, AlphaPixel bottom);

// The frame centred on the canvas (see-through around it), `replacement` applied to its
// colours, resized to `finalSize` when that is given and differs; a 24-bit picture with an
// alpha plane, whose fully see-through pixels hold the key colour.
void prepareAlphaFrame(const CDibImage& frame, FrameSize canvas, CellSize finalSize,
                       const ColourReplacement& replacement, CDibImage& prepared);

// Lays a prepared frame into its cell: copied, or laid over what the cell holds (`over`, for
// a foreground). The cell's last two columns repeat the frame's bottom-left pixel, as in every
// storyboard the builder draws.
void drawAlphaCell(const CDibImage& prepared, const StoryboardGeometry& geometry, std::uint32_t column,
                   std::uint32_t rowFromBottom, bool over, CDibImage& storyboard);

// A storyboard picture of `geometry` whose separators and border are opaque black and whose
// cells are still to be drawn; false, with the reason, when it cannot be held.
bool allocateAlphaStoryboard(const StoryboardGeometry& geometry, CDibImage& picture, std::string& error);

}  // namespace korvane
