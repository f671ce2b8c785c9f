#pragma once
// A storyboard file, or any frame file of an action's frame folders, made into one action of a
// unit, a storyboard's grid read from its separator lines and its rows taken in storyboard
// order, with the rendered-frame choices' defaults: what the unit window adds an action from.
#include <string>

#include "unit/StoryboardToUnit.h"

namespace korvane {

// A failure says why, naming the file.
Result<UnitExport> storyboardFileToUnit(const std::string& path, const UnitExportOptions& options);

}  // namespace korvane
