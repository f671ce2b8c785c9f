#pragma once
// What became of a storyboard's colours in a unit file, worded once for the command line and
// the viewer: a line saying how the colours went, and a warning for each thing the user loses
// or asked for in vain.
#include <string>

#include "unit/StoryboardToUnit.h"

namespace korvane {

// Each warning is a whole sentence naming the storyboard, empty when it does not apply.
struct ColourReport {
    std::string referenceUnused;  // a reference palette was chosen for an 8-bit storyboard
    std::string summary;          // "colours: 12, every one kept exactly"
    std::string reduced;          // colours that do not fit, with their errors
};

// `storyboard` is the storyboard as the front end names it; `reference` is how the front end
// calls the reference palette the user chose ("--palette"), empty when none was chosen. An
// 8-bit storyboard keeps its own palette, so a chosen reference is not used, and the user hears
// so; one made like its original keeps the original's palette; colours reduced to the nearest
// kept one are a warning with their errors.
ColourReport reportColours(const std::string& storyboard, const UnitExport& exported, const std::string& reference);

}  // namespace korvane
