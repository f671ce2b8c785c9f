#include "unit/StoryboardFileToUnit.h"

#include "unit/UnitActionSource.h"

namespace korvane {

Result<UnitExport> storyboardFileToUnit(const std::string& path, const UnitExportOptions& options) {
    auto action = readUnitAction(path, GridHint{}, {}, RenderedChoices{});
    if (!action) return Failure{path + ": " + action.error()};
    auto made = exportUnitAction(action.value(), options);
    if (!made) return Failure{path + ": " + made.error()};
    return made;
}

}  // namespace korvane
