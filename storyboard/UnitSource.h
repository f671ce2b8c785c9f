#pragma once
// What one action of a unit is made from, read into one storyboard in memory with its
// transparency: a storyboard file (a PNG keeps its alpha), or the unit's frame folders drawn
// as the single-unit builder draws them, named by any frame file or by the unit's folder.
// The unit export of both front ends starts here, so that both routes give the same unit.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "image/DibImage.h"
#include "image/Result.h"
#include "storyboard/FrameSource.h"
#include "storyboard/Orientation.h"
#include "storyboard/SingleUnitBuilder.h"
#include "storyboard/StoryboardGeometry.h"
#include "storyboard/StoryboardGrid.h"

namespace korvane {

struct UnitSourceStoryboard {
    CDibImage picture;  // 8 or 24 bits; a 24-bit one may carry an alpha plane
    StoryboardGeometry grid;
    // The orientation of each row from the top when drawn from frames; empty for a storyboard
    // file, whose rows its reader names.
    std::vector<Orientation> rows;
    // How the frames were drawn, so that a second pass of the same unit lies in the same cells.
    std::optional<SingleUnitBuildRequest> drawnWith;
    std::vector<std::string> warnings;  // frames that are there but could not be read
};

// True when `path` names frames rather than a storyboard: a folder, or a file in a folder named
// after an orientation (SW, S, ... W, in any letter case).
bool namesUnitFrames(const std::string& path);

// The frames a chosen frame file stands for, the path made absolute and plain first, as a file
// dialog would hand it over, so that a frame named without its folder still has a base and a
// "." step is not taken for the folder that holds the frame. A folder stands for the unit whose
// folder it is, through its first frame; one without any frame is refused (the reason leaves
// the path for the caller to name).
Result<FrameSource> chosenFrameSource(const std::string& path, std::uint32_t firstNumber = 0);

// The storyboard a unit source stands for by name, so that what is made of it goes where it would
// go from that storyboard: a storyboard file is itself; frames are the storyboard `single` writes
// beside their orientation folders (Units/Archer/SW/Archer0000.png: Units/Archer/Archer.bmp).
std::string storyboardNameOf(const std::string& source);

// A storyboard picture read with its alpha plane (PNG), or as usual; nothing is keyed.
Result<CDibImage> readStoryboardWithAlpha(const std::string& path);

// The grid of a storyboard that may carry alpha: its lines read where the pixels are opaque,
// the rest taken as the key colour, as every reader without alpha sees it.
std::optional<GridReading> readAlphaStoryboardGrid(const CDibImage& picture, const GridHint& hint, std::string& error);

// The source at `path` as a storyboard in memory; `hint` gives a storyboard file's grid where
// its lines cannot be read. The reason of a failure leaves the path for the caller to name.
Result<UnitSourceStoryboard> readUnitSource(const std::string& path, const GridHint& hint = {});

// A second pass of the same unit (its shadow, or a mask): frames drawn into the cells of `main`
// when `main` was drawn from frames, otherwise a storyboard of `main`'s grid.
Result<UnitSourceStoryboard> readUnitPass(const std::string& path, const UnitSourceStoryboard& main,
                                          const GridHint& hint = {});

}  // namespace korvane
