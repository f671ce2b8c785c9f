#pragma once
// The request `korvane-cli single` makes for one chosen frame: every orientation that has
// frames, the largest frame size as the cell.
#include <string>

#include "storyboard/FolderScan.h"
#include "storyboard/SingleUnitBuilder.h"

namespace korvane::bench {

inline SingleUnitBuildRequest commandRequest(const std::string& chosenFrame) {
    SingleUnitBuildRequest request;
    request.background = frameSourceFromChosenFile(chosenFrame);
    const FolderScan scan = scanFrameFolders(request.background);
    request.orientations = scan.available();
    request.frameCount = scan.frameCount;
    request.canvas = largestFrameSize(request.background, scan.frameCount, request.orientations);
    request.finalSize = CellSize{static_cast<std::int32_t>(request.canvas.width),
                                 static_cast<std::int32_t>(request.canvas.height)};
    return request;
}

}  // namespace korvane::bench
