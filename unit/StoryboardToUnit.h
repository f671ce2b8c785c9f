#pragma once
// One action of a game unit from its storyboard: every cell centred on the unit's canvas, the
// frames cropped to the one box that holds every visible pixel of every direction, their
// colours given the indices of a unit palette.
#include <cstdint>
#include <string>
#include <vector>

#include "image/FlcAnimation.h"
#include "storyboard/StoryboardGeometry.h"
#include "unit/UnitDirections.h"
#include "unit/UnitPalette.h"

namespace korvane {

class CDibImage;

constexpr std::uint32_t kUnitCanvasSize = 240;  // width and height
constexpr std::uint32_t kDefaultUnitSpeedMs = 125;
constexpr std::uint32_t kSlowestUnitSpeedMs = 65535;

struct UnitExportOptions {
    std::vector<Colour> reference;  // the palette of an 8-bit picture; empty for none
    std::uint32_t speedMs = kDefaultUnitSpeedMs;
};

struct UnitExport {
    FlcAnimation animation;
    // An 8-bit storyboard keeps its indices and its palette, so that the civilization
    // colours and shadows of a unit taken out of the game go back in as they were.
    bool ownPalette = false;
    ColourReduction reduction;
    std::vector<std::string> warnings;  // sentences for the user, nothing refused
};

// The frames of `storyboard`, read with `grid`, as a unit file: direction by direction (the rows
// `directions` names), each direction's frames in column order. Refused, saying why, for cells
// larger than the canvas or more frames than a unit file can count.
Result<UnitExport> storyboardToUnit(const CDibImage& storyboard, const StoryboardGeometry& grid,
                                    const UnitDirections& directions, const UnitExportOptions& options);

}  // namespace korvane
