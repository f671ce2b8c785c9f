#include "storyboard/SingleUnitRequest.h"

namespace korvane {

ScannedUnit scanUnit(const FrameSource& background) {
    ScannedUnit scanned;
    scanned.scan = scanFrameFolders(background);
    scanned.largest = largestFrameSize(background, scanned.scan.frameCount, scanned.scan.available());
    return scanned;
}

SingleUnitRequestVerdict singleUnitRequest(const SingleUnitChoices& choices, const ScannedUnit& scanned) {
    SingleUnitRequestVerdict verdict;
    SingleUnitBuildRequest& request = verdict.request;
    // The box may have been ticked after the folders were counted: the build follows the box.
    const std::uint32_t firstNumber = firstFrameNumber(choices.firstIsOne);
    request.background = choices.background;
    request.background.firstNumber = firstNumber;
    request.foreground = choices.foreground;
    request.foreground.firstNumber = firstNumber;

    request.orientations = choices.orientations.value_or(scanned.scan.available());
    if (choices.orientations) verdict.withoutFrames = unavailableOrientations(scanned.scan, *choices.orientations);
    request.frameCount = scanned.scan.frameCount;
    request.canvas = scanned.largest;
    request.finalSize = choices.cellSize.value_or(defaultCellSize(scanned.largest));
    verdict.cellSize = checkCellSize(request.finalSize);
    request.replacement = choices.replacement;
    request.outputPath = choices.outputPath.value_or(defaultStoryboardPath(request.background));
    return verdict;
}

}  // namespace korvane
