#pragma once
// One action of a game unit from its storyboard: every cell centred on the unit's canvas, the
// frames cropped to the one box that holds every visible pixel of every direction, their
// colours given the indices of a unit palette.
#include <array>
#include <cstdint>
#include <optional>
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
// Why `ms` cannot be the time a unit's frame lasts, or nothing: both front ends refuse by it.
std::optional<std::string> unitSpeedRefusal(std::uint64_t ms);

// What a unit file made again from its own storyboard takes from the file it came out of, so
// that the game gets the same unit: every palette entry (those no pixel uses too), the speed,
// the animation time and the stored frame's place on the canvas.
struct UnitOriginal {
    std::int32_t width = 0, height = 0;  // of the stored frame
    std::uint32_t speedMs = kDefaultUnitSpeedMs;
    std::array<RgbQuad, 256> palette{};
    std::optional<FlcUnitRecord> unit;  // none for a plain flic: then only palette and speed
};
UnitOriginal unitOriginalOf(const FlcAnimation& animation);

struct UnitExportOptions {
    std::vector<Colour> reference;  // the palette of an 8-bit picture; empty for none
    std::uint32_t speedMs = kDefaultUnitSpeedMs;
    // How the pixels of a storyboard with alpha (or with these rules asked for) find their
    // palette ranges; a storyboard of colours alone with none asked is read as it always was.
    PixelRoleRules roles;
    // The point of every cell that stands on the tile's centre; none: the cell's centre does.
    std::optional<CellPoint> anchor;
    // When set, the unit is made like this one: its palette (as the reference, too), its speed
    // unless `speedGiven`, its animation time while the frames per direction and the speed are
    // the same, its frame box while that holds every visible pixel, its direction mask while
    // the directions are as many.
    std::optional<UnitOriginal> like;
    bool speedGiven = false;
};

struct UnitExport {
    FlcAnimation animation;
    // An 8-bit storyboard keeps its indices and its palette, so that the civilization
    // colours and shadows of a unit taken out of the game go back in as they were.
    bool ownPalette = false;
    bool originalPalette = false;  // every entry taken from the unit it is made like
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
