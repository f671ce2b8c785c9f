#pragma once
// A storyboard file made into one action of a unit, its grid read from the separator lines
// and its rows taken in storyboard order: what the unit window adds an action from.
#include <string>

#include "unit/StoryboardToUnit.h"

namespace korvane {

// A failure says why, naming the file.
Result<UnitExport> storyboardFileToUnit(const std::string& path, const UnitExportOptions& options);

}  // namespace korvane
