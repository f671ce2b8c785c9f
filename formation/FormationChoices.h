#pragma once
// The rules that turn what a user chose (a formation, figure sheets, a frame count) into the
// composition settings, shared by the command line and the dialog. Each returns a verdict;
// the front end decides how to show it.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "formation/CompositionSettings.h"
#include "image/DibImage.h"
#include "image/Result.h"
#include "formation/FormationCatalogue.h"

namespace korvane {

// Figures 1..figureCount take the placement's positions and the count becomes the
// settings' figure count; the positions of the other figures are left as they were.
void applyPlacement(const FormationPlacement& placement, CompositionSettings& settings);

// Which figures a formation of `figureCount` figures lacks, and which chosen ones it leaves
// out (1-based numbers, ascending).
struct FigureNeeds {
    std::vector<std::int32_t> missing;
    std::vector<std::int32_t> ignored;
};
FigureNeeds figureNeeds(std::int32_t figureCount, const std::array<bool, kMaxFigures>& chosen);

// Loads figure `number`'s sheet (8-bit PCX). A failure names the figure, the file and the
// reason: "figure 2: cannot read /units/a.pcx: No such file or directory".
Result<CDibImage> loadFigureSheet(std::int32_t number, const std::string& path);

// Figure 1's width is read as `frameCount` cells of a whole number of pixels plus their
// separators. When it does not split that way, a short sentence saying how many columns
// are left over; empty when it splits exactly or cannot hold a cell at all.
std::string cellWidthNotice(std::int32_t pictureWidth, std::int32_t frameCount);

// The view shown for a position of the dial whose positions 0..7 read W, NW, N, NE, E, SE,
// S, SW: its direction index (S 0 ... SW 7).
std::int32_t viewOfDialPosition(std::int32_t position);

}  // namespace korvane
