#pragma once
// A unit file taken back out into a storyboard in the single-unit builder's layout: one row per
// direction, one column per frame, black separators, every cell the unit's canvas or a centred
// part of it.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "image/DibImage.h"
#include "image/FlcAnimation.h"
#include "storyboard/StoryboardGeometry.h"

namespace korvane {

struct UnitStoryboardOptions {
    // Width and height of every cell, centred on the canvas; none: the whole canvas.
    std::optional<std::uint32_t> cellWidth, cellHeight;
    // 8: the file's own indices and palette, so that civilization colours and shadows keep their
    // entries through an edit; 24: the colours, see-through as magenta.
    std::uint16_t depth = 8;
};

struct UnitStoryboard {
    CDibImage picture;
    StoryboardGeometry grid;
    std::vector<std::string> warnings;  // sentences for the user, nothing refused
};

// Refused, saying why, when the cell would cut off visible pixels (the reason names the smallest
// cell that holds them all), when the file's frames do not make whole directions, or when the
// storyboard would be too large to hold. A file without the unit's own fields is one direction
// on a canvas of its own size.
Result<UnitStoryboard> unitToStoryboard(const FlcAnimation& animation, const UnitStoryboardOptions& options);

// The grid that unitToStoryboard would draw for a file of this description (DescribeFlc),
// refused the same way when the frames do not make whole directions or the storyboard would be
// too large to hold: checked before any frame is decoded, so a long file of empty frames
// costs nothing to refuse.
Result<StoryboardGeometry> unitStoryboardGrid(const FlcFrame& described, const UnitStoryboardOptions& options);

}  // namespace korvane
