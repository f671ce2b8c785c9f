#pragma once
// Which storyboard rows become the directions of a unit file, and in what order. A unit holds
// its directions in storyboard order (SW, S, SE, E, NE, N, NW, W), or a single one.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "image/Result.h"
#include "storyboard/Orientation.h"

namespace korvane {

// The mask every unit file the game loads carries: 0x00FF for eight directions, 0x0001 for
// one, whichever way that one faces (a single direction is shown for every facing).
constexpr std::uint16_t directionMaskFor(std::size_t directions) {
    return directions >= 16 ? 0xFFFF : static_cast<std::uint16_t>((1u << directions) - 1u);
}

struct UnitDirections {
    std::vector<std::uint32_t> rows;  // the storyboard row (from the top) of each direction
    std::uint16_t mask = 0;           // directionMaskFor(rows.size())
};

// `rowCount` rows, `named` from the top (empty: the storyboard order, or SW for a single row).
// Refused, saying why, unless there are eight rows or one.
Result<UnitDirections> unitDirections(std::uint32_t rowCount, const std::vector<Orientation>& named);

}  // namespace korvane
