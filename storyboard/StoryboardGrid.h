#pragma once
// Finding the grid of a storyboard picture someone hands us: from its separator lines where
// they can be seen, or from what the caller knows (a cell size, a column or row count).
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "image/Colour.h"
#include "storyboard/Orientation.h"
#include "storyboard/StoryboardGeometry.h"

namespace korvane {

class CDibImage;

// Storyboards hold at most one row per orientation.
constexpr std::uint32_t kMostStoryboardRows = 8;

// What the caller knows of the grid; anything left out is read from the separator lines.
// A cell size fixes the whole grid; a column count fixes the cell width.
struct GridHint {
    std::optional<std::uint32_t> cellWidth, cellHeight;
    std::optional<std::uint32_t> columns, rows;
};

struct GridReading {
    StoryboardGeometry geometry;
    Colour separator = 0;    // colour of the lines that were seen (black or magenta)
    bool linesSeen = false;  // false when the grid came only from the hint
};

// The grid of `picture`. Lines count as separators when they run the whole length of the
// picture in black (builders and converters) or in magenta (multi-figure storyboards), at a
// spacing that divides the picture evenly. Cells next to lines of their own colour can make
// more lines appear than there are separators: the finest spacing that fits is taken, with at
// most eight rows. Nothing, with `error` saying why, for a picture whose size fits no grid.
std::optional<GridReading> readStoryboardGrid(const CDibImage& picture, const GridHint& hint, std::string& error);

// The orientation of each row from the top: `named` when given (one per row), otherwise the
// storyboard order when there are eight rows. Nothing, with `error`, when the rows cannot be
// named that way.
std::optional<std::vector<Orientation>> rowOrientations(std::uint32_t rows, const std::vector<Orientation>& named,
                                                        std::string& error);

// Copies the cell of `column` in row `rowFromTop` into `cell` as a 24-bit picture, with its
// alpha when the storyboard carries an alpha plane.
bool cutCell(const CDibImage& picture, const StoryboardGeometry& geometry, std::uint32_t column,
             std::uint32_t rowFromTop, CDibImage& cell);

// For whoever writes a picture without alpha: every pixel of less alpha than `threshold`
// becomes the key colour, and the plane goes. A picture without a plane stays as it is.
void keyAlpha(CDibImage& picture, std::int32_t threshold);

// Every pixel laid over `background` by its alpha, and the plane gone: soft edges and shadows as
// they would look on that colour.
void layOnBackground(CDibImage& picture, Colour background);

}  // namespace korvane
