/*
 * Works out which storyboard row holds each direction of a game unit, from the row count and any
 * orientations named for the rows, and derives the direction mask from how many were found.
 */
#include "unit/UnitDirections.h"

#include <algorithm>
#include <string>

#include "storyboard/StoryboardGrid.h"

namespace korvane {

Result<UnitDirections> unitDirections(std::uint32_t rowCount, const std::vector<Orientation>& named) {
    if (rowCount != kOrientationCount && rowCount != 1) {
        return Failure{"the storyboard has " + std::to_string(rowCount) + (rowCount == 1 ? " row" : " rows") +
                       ", but a game unit shows either eight directions (one row each: SW, S, SE, E, NE, N, NW, W "
                       "from the top) or a single one"};
    }
    std::vector<Orientation> rows;
    if (!named.empty()) {
        std::string error;
        const auto checked = rowOrientations(rowCount, named, error);
        if (!checked) return Failure{error};
        rows = *checked;
    } else if (rowCount == 1) {
        // A single unnamed row is taken to face the first direction of the storyboard order.
        rows = {kStoryboardOrder[0]};
    } else {
        rows.assign(kStoryboardOrder.begin(), kStoryboardOrder.end());
    }
    UnitDirections directions;
    // Walks directions, not rows: if the rows are named N, SW, S, SE, E, NE, NW, W, the result is
    // 1, 2, 3, 4, 5, 0, 6, 7.
    for (const Orientation o : kStoryboardOrder) {
        const auto row = std::find(rows.begin(), rows.end(), o);
        if (row != rows.end()) directions.rows.push_back(static_cast<std::uint32_t>(row - rows.begin()));
    }
    directions.mask = directionMaskFor(directions.rows.size());
    return directions;
}

}  // namespace korvane
