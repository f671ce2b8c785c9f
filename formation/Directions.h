#pragma once
// View and facing directions of the formation builder: the orientations numbered in
// 45-degree steps from S towards E (S 0, SE 1, E 2, NE 3, N 4, NW 5, W 6, SW 7).
#include <cstdint>

#include "storyboard/Orientation.h"

namespace korvane {

constexpr std::int32_t kDirectionCount = static_cast<std::int32_t>(kOrientationCount);

// Storyboard row of a direction, counted from the bottom as the image buffer counts rows
// (rows from the top are SW, S, SE, E, NE, N, NW, W).
constexpr std::int32_t storyboardRowCode(std::int32_t direction) {
    return ((6 - direction) % kDirectionCount + kDirectionCount) % kDirectionCount;
}

}  // namespace korvane
