#pragma once
// The frames of a storyboard that carries transparency (or that the roles are asked of), as
// indices of the game's palette ranges: shadow by density, civilization colours by lightness,
// see-through, and the unit's own colours reduced into 70 to 223.
#include <cstdint>
#include <limits>
#include <optional>
#include <vector>

#include "image/Colour.h"
#include "storyboard/StoryboardGeometry.h"
#include "unit/PixelRoles.h"
#include "unit/UnitDirections.h"
#include "unit/UnitPalette.h"

namespace korvane {

class CDibImage;

// Second passes of the same storyboard, laid out in the same grid.
struct UnitPasses {
    const CDibImage* shadow = nullptr;            // its alpha is the shadow's density
    const CDibImage* civilizationMask = nullptr;  // its visible pixels are civilization colours
};

// Pixels of the frames by what they became.
struct RoleCounts {
    std::uint64_t seeThrough = 0, shadow = 0, civilization = 0, own = 0;
    friend bool operator==(const RoleCounts&, const RoleCounts&) = default;
};

// A box of cell pixels, from the cell's top left, both ends included.
struct CellBox {
    std::int64_t left = std::numeric_limits<std::int64_t>::max(), top = left, right = -1, bottom = -1;
    bool empty() const { return right < left; }
};

struct RoleFrames {
    std::vector<std::vector<std::uint8_t>> frames;  // the box of every cell, direction by direction
    CellBox box;                                    // of every pixel that is not see-through
    UnitPaletteEntries palette{};
    ColourReduction reduction;  // of the own colours alone
    RoleCounts counts;
};

// The alpha of a 24-bit picture's pixel: its plane's, or opaque but for the key colour.
std::uint8_t alphaAt(const CDibImage& picture, std::int64_t x, std::int64_t rowFromBottom);

// `storyboard` (24 bits) by `rules`; `reference` as for makeUnitPalette.
RoleFrames roleFrames(const CDibImage& storyboard, const StoryboardGeometry& grid, const UnitDirections& directions,
                      const std::vector<Colour>& reference, const PixelRoleRules& rules, const UnitPasses& passes);

// The role of every pixel of one cell, rows from the top: what a viewer shows over the frame.
std::vector<PixelRole> cellRoles(const CDibImage& storyboard, const StoryboardGeometry& grid, std::uint32_t column,
                                 std::uint32_t rowFromTop, const PixelRoleRules& rules, const UnitPasses& passes);

// The box of the figure (own and civilization pixels, no shadow) over every frame of storyboard
// row `row`.
CellBox figureBox(const CDibImage& storyboard, const StoryboardGeometry& grid, std::uint32_t row,
                  const PixelRoleRules& rules, const UnitPasses& passes);

}  // namespace korvane
