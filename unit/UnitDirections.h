#pragma once
// Which storyboard rows become the directions of a unit file, and in what order. A unit holds
// its directions in storyboard order (SW, S, SE, E, NE, N, NW, W), or a single one.
#include <cstdint>
#include <vector>

#include "image/Result.h"
#include "storyboard/Orientation.h"

namespace korvane {

struct UnitDirections {
    std::vector<std::uint32_t> rows;  // the storyboard row (from the top) of each direction
    std::uint16_t mask = 0;           // bit k: the direction of storyboard row k is present
};

// `rowCount` rows, `named` from the top (empty: the storyboard order, or SW for a single row).
// Refused, saying why, unless there are eight rows or one.
Result<UnitDirections> unitDirections(std::uint32_t rowCount, const std::vector<Orientation>& named);

// The direction a one-direction unit shows, from its mask (SW when the mask names none).
Orientation singleDirectionOf(std::uint16_t mask);

}  // namespace korvane
