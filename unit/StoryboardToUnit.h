#pragma once
// One action of a game unit from its storyboard: every cell centred on the unit's canvas, the
// frames cropped to the one box that holds every visible pixel of every direction, their
// colours given the indices of a unit palette.
#include <cstdint>
#include <string>
#include <vector>

#include "image/FlcAnimation.h"
#include "storyboard/StoryboardGeometry.h"
#include "unit/RoleFrames.h"
#include "unit/UnitDirections.h"
#include "unit/UnitPalette.h"

namespace korvane {

class CDibImage;

constexpr std::uint32_t kUnitCanvasSize = 240;  // width and height
constexpr std::uint32_t kDefaultUnitSpeedMs = 125;
constexpr std::uint32_t kSlowestUnitSpeedMs = 65535;

// A point of a cell, from its top left; may lie outside the cell.
struct CellPoint {
    std::int64_t x = 0, y = 0;
    friend bool operator==(const CellPoint&, const CellPoint&) = default;
};

// Real units stand with the lowest pixel of their figure this far below the canvas's centre
// (infantry a little less, ships more).
constexpr std::int64_t kFeetBelowCentre = 6;

struct UnitExportOptions {
    std::vector<Colour> reference;  // the palette of an 8-bit picture; empty for none
    std::uint32_t speedMs = kDefaultUnitSpeedMs;
    // How the pixels of a storyboard with alpha (or with these rules asked for) find their
    // palette ranges; a storyboard of colours alone with none asked is read as it always was.
    PixelRoleRules roles;
    // The point of every cell that stands on the tile's centre; none: the cell's centre does.
    std::optional<CellPoint> anchor;
};

struct UnitExport {
    FlcAnimation animation;
    // An 8-bit storyboard keeps its indices and its palette, so that the civilization
    // colours and shadows of a unit taken out of the game go back in as they were.
    bool ownPalette = false;
    ColourReduction reduction;
    std::vector<std::string> warnings;  // sentences for the user, nothing refused
    // Set when the palette ranges were read from the pixels, with what went where.
    bool rolesRead = false;
    RoleCounts roles;
};

// True when the export reads palette ranges from the pixels rather than their colours alone.
bool readsPixelRoles(const CDibImage& storyboard, const UnitExportOptions& options, const UnitPasses& passes);

// The frames of `storyboard`, read with `grid`, as a unit file: direction by direction (the rows
// `directions` names), each direction's frames in column order. Refused, saying why, for cells
// larger than the canvas or more frames than a unit file can count.
Result<UnitExport> storyboardToUnit(const CDibImage& storyboard, const StoryboardGeometry& grid,
                                    const UnitDirections& directions, const UnitExportOptions& options,
                                    const UnitPasses& passes = {});

// The anchor that stands the unit on its feet: the figure (without its shadow) of every frame of
// the first direction centred across the canvas, its lowest pixel kFeetBelowCentre below the
// centre. Applied to every frame of every action, the unit never jumps. Refused, saying why,
// when that direction shows no figure.
Result<CellPoint> feetAnchor(const CDibImage& storyboard, const StoryboardGeometry& grid,
                             const UnitDirections& directions, const PixelRoleRules& rules,
                             const UnitPasses& passes = {});

}  // namespace korvane
