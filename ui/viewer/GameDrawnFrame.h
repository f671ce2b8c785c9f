#pragma once
// Frames of 8-bit pictures as the game draws them, ready to be painted over the ground, and
// the tile outline drawn beneath them.
#include <QImage>
#include <array>

#include "unit/UnitDrawing.h"

namespace korvane {

// `indexed` (an 8-bit image) with every index looked up in `table`: the alpha of each pixel
// is its coverage, so painting the frame over the ground blends shadows and smoke.
QImage GameDrawnFrame(const QImage& indexed, const std::array<DrawnColour, 256>& table);

// The outline of one map tile, see-through around it; its centre pixel (width / 2,
// height / 2) stands on the centre of the tile.
QImage TileOutlineImage();

}  // namespace korvane
