#pragma once
// Whole-row counterparts of the per-pixel calls. Each gives exactly the pixels that calling
// PixelColour and SetPixelColour once per pixel would give, clipping and background reads
// included, but moves a row span at a time where the picture is 24-bit and looks colours
// up in a table where it has a palette. Source and target are always different pictures.
#include <cstdint>
#include <span>

#include "image/Colour.h"

namespace korvane {

class CDibImage;

// Gives `image` storage of that size and depth, keeping its block when it already has that
// shape: its pixels are then left from before, and the caller writes every one of them.
// False when the storage cannot be had.
bool EnsureShape(CDibImage& image, std::int32_t width, std::int32_t height, std::int32_t bitCount);

// The colours of pixels x .. x + count - 1 of row y as PixelColour reads them, stored as
// blue, green and red bytes (the reserved byte, which no write keeps, is left out).
void ReadColourSpan(const CDibImage& image, std::int64_t x, std::int64_t y, std::int64_t count, std::uint8_t* bgr);

// SetPixelColour(x + i, y, ...) for i = 0 .. count - 1 with the colours of `bgr`.
void WriteColourSpan(CDibImage& image, std::int64_t x, std::int64_t y, std::int64_t count, const std::uint8_t* bgr);

// SetPixelColour(colour) on every pixel of the rectangle whose lower left corner is (x, y).
void FillRect(CDibImage& image, std::int64_t x, std::int64_t y, std::int64_t width, std::int64_t height, Colour colour);

// Every pixel of the rectangle whose red, green and blue equal those of `from` takes `to`.
void ReplaceColour(CDibImage& image, std::int64_t x, std::int64_t y, std::int64_t width, std::int64_t height,
                   Colour from, Colour to);

// True when every pixel of the rectangle inside the picture has the red, green and blue of
// `colour` (an empty rectangle, too).
bool OnlyColour(const CDibImage& image, std::int64_t x, std::int64_t y, std::int64_t width, std::int64_t height,
                Colour colour);

// target (tx + i, ty + j) takes source (sx + i, sy + j) for the width x height rectangle;
// with `keyed`, source pixels of the key colour are left out and the target keeps its own.
void CopyRect(const CDibImage& source, std::int64_t sx, std::int64_t sy, std::int64_t width, std::int64_t height,
              CDibImage& target, std::int64_t tx, std::int64_t ty, bool keyed);

// target (tx + i, ty + j) takes source (columns[i], rows[j]) for every entry of the two
// tables: a picture resampled through tables of source indexes (see NearestTable) and laid
// with its lower left corner at (tx, ty). An index outside the source (-1, say) reads its
// background; with `keyed`, source pixels of the key colour are left out as in CopyRect.
void CopySampled(const CDibImage& source, std::span<const std::int32_t> columns, std::span<const std::int32_t> rows,
                 CDibImage& target, std::int64_t tx, std::int64_t ty, bool keyed);

}  // namespace korvane
