#pragma once
// Choosing a few colours to stand for many: median cut over the colours a picture holds,
// weighted by how often each occurs, then every colour mapped to its nearest choice.
#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "image/Colour.h"

namespace korvane {

struct ColourCount {
    Colour colour;        // red, green and blue; the reserved byte is ignored
    std::uint64_t count;  // pixels of that colour
};

// At most `entries` colours standing for `histogram`: the colour space is cut, box by box,
// across the longest side of the box that holds the most spread-out pixels, at the median
// pixel; each box gives the mean colour of its pixels. With no more colours than entries the
// colours themselves come back.
std::vector<Colour> MedianCutPalette(std::vector<ColourCount> histogram, std::size_t entries);

// Moves every colour of `palette` to the mean of the histogram's colours nearest to it, at most
// `rounds` times (fewer once nothing moves). A median cut splits its boxes along one channel at
// a time, so its means are seldom the best stand-ins; each round lowers the squared error.
void RefinePalette(const std::vector<ColourCount>& histogram, std::vector<Colour>& palette, int rounds);

// The palette entry nearest to a colour (squared distance in red, green and blue; the lowest
// index on a tie), found among the few entries that can be nearest anywhere in the colour's
// 16 x 16 x 16 corner of the colour cube, each corner's list made when first needed: the
// same answer as trying every entry, at a fraction of the cost for large palettes.
class CPaletteSearch {
public:
    explicit CPaletteSearch(std::vector<Colour> palette);  // at least one entry
    std::size_t Nearest(Colour colour);

private:
    void Build(std::size_t corner);

    std::vector<Colour> palette_;
    std::vector<std::vector<std::uint16_t>> corners_;
    std::vector<bool> built_;
};

// The same, remembered, since sprites repeat their few colours many times.
class CNearestColour {
public:
    explicit CNearestColour(std::vector<Colour> palette) : search_(std::move(palette)) {}
    std::uint8_t IndexOf(Colour colour);

private:
    CPaletteSearch search_;  // at most 256 entries
    std::unordered_map<Colour, std::uint8_t> known_;
};

}  // namespace korvane
