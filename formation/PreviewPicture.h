#pragma once
// The picture the multi-figure preview shows: a 240 x 240 background (a colour or a terrain)
// with the composed frame laid on its centre.
#include <cstdint>

#include "image/Colour.h"
#include "image/DibImage.h"

namespace korvane {

constexpr std::int32_t kPreviewSize = 240;

// Makes `picture` a 240 x 240, 24-bit picture of `colour`, or a copy of `terrain` when one
// is given (a 240 x 240 picture of any depth). False when the storage cannot be had.
bool makePreviewBackground(CDibImage& picture, Colour colour, const CDibImage* terrain);

// Lays the ow x oh `frame` on the centre of the preview, magenta left out; with `outline`, a
// green rectangle one pixel outside the frame area is drawn first. An empty cell (ow or oh
// 0) lays nothing, whatever the frame holds.
void placePreviewFrame(CDibImage& picture, const CDibImage& frame, std::int32_t ow, std::int32_t oh, bool outline);

}  // namespace korvane
