#pragma once
// A storyboard file, or any frame file of an action's frame folders, made into one action of a
// unit, a storyboard's grid read from its separator lines and its rows taken in storyboard
// order, with the rendered-frame choices the command line takes (shadow pass, civilization
// colour, edges, anchor): what the unit window adds an action from.
#include <string>

#include "unit/RenderedChoices.h"
#include "unit/StoryboardToUnit.h"

namespace korvane {

// `options` gives the speed and reference palette; the pixels' roles and the anchor come from
// `choices`, the anchor found on this action as `unit` finds it on its first. A failure says
// why, naming the file.
Result<UnitExport> storyboardFileToUnit(const std::string& path, const UnitExportOptions& options,
                                        const RenderedChoices& choices);

}  // namespace korvane
