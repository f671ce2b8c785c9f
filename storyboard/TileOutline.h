#pragma once
// The outline of one map tile, drawn over pictures so that a user can judge how a unit stands
// on the ground: the Cossacks preview and the multi-figure preview both show it.
#include "image/Colour.h"

namespace korvane {

class CDibImage;

// Pure red.
constexpr Colour kTileOutline = MakeColour(255, 0, 0);

// Draws the two-pixel outline of a 128 x 64 tile diamond, with the lines joining the middles
// of its opposite edges, centred on (width / 2, height / 2); pixels outside are left out.
void drawTileOutline(CDibImage& frame);

}  // namespace korvane
