#include "unit/StoryboardFileToUnit.h"

#include "image/PictureFile.h"
#include "storyboard/StoryboardGrid.h"

namespace korvane {

Result<UnitExport> storyboardFileToUnit(const std::string& path, const UnitExportOptions& options) {
    auto picture = ReadPictureFile(path);
    if (!picture) return Failure{picture.error()};
    std::string error;
    const auto reading = readStoryboardGrid(picture.value(), GridHint{}, error);
    if (!reading) return Failure{path + ": " + error};
    const StoryboardGeometry& grid = reading->geometry;
    if (grid.cellWidth == 0 || grid.cellHeight == 0) return Failure{path + ": its cells hold no frame"};
    const auto directions = unitDirections(grid.rows, {});
    if (!directions) return Failure{path + ": " + directions.error()};
    auto made = storyboardToUnit(picture.value(), grid, directions.value(), options);
    if (!made) return Failure{path + ": " + made.error()};
    return made;
}

}  // namespace korvane
