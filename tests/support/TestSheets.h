#pragma once
// Figure storyboards built in memory, and a literal, unhurried composer to check the real
// one against.
#include <cstdint>
#include <functional>

#include "formation/CompositionSettings.h"
#include "image/DibImage.h"

namespace korvane::test {

// The colour of palette index `index` in a sheet made with `tint`; index 255 is magenta.
Colour sheetColour(std::uint32_t index, std::uint8_t tint);

// An 8-bit storyboard of 8 rows by `frames` columns of w x h cells with 1-pixel separators
// (index 0). `paint(rowCode, column, x, y)` gives the index of every cell pixel, rows
// counted from the bottom and y from the bottom of the cell.
using CellPainter = std::function<std::uint8_t(int rowCode, int column, int x, int y)>;
void makeSheet(CDibImage& sheet, int w, int h, int frames, const CellPainter& paint, std::uint8_t tint = 0);

// Follows the composition rules step by step with the image core's per-pixel accessors and
// its Rescale.
void referenceStoryboard(const CompositionSettings& settings, CDibImage& output);
void referencePreview(const CompositionSettings& settings, CDibImage& output);

}  // namespace korvane::test
