/*
 * Turns a user's choices and the contents of a unit's folders into a build request, together with
 * the reasons it may not be buildable. The folders are counted and measured first, by scanUnit or
 * by measureUnit from an existing count, and the resulting ScannedUnit is handed to
 * singleUnitRequest with the choices. That function fills in defaults, asks nothingToBuild whether
 * any chosen orientation has a readable frame, and records every objection in the verdict instead
 * of stopping at the first.
 */
#include "storyboard/SingleUnitRequest.h"

#include "storyboard/FileNames.h"

namespace korvane {

ScannedUnit scanUnit(const FrameSource& background) { return measureUnit(background, scanFrameFolders(background)); }

ScannedUnit measureUnit(const FrameSource& background, const FolderScan& scan) {
    // Only the orientations the scan found available are measured.
    FrameMeasure measure = measureFrames(background, scan.frameCount, scan.available());
    return ScannedUnit{scan,           measure.largest, measure.readable, std::move(measure.unreadable),
                       measure.widest, measure.tallest};
}

// The reasons are tested from the broadest to the narrowest: no folder has frames, no orientation
// is chosen, none of the chosen ones has a readable frame. With 5 readable frames in SW and 0 in
// E, choosing only E gives a sum of 0 and so a reason, although SW could be drawn.
std::string nothingToBuild(const FrameSource& background, const ScannedUnit& scanned, OrientationSet orientations) {
    if (scanned.scan.available().empty()) {
        const std::string first = background.prefix + paddedNumber(background.firstNumber, 4) + ".bmp";
        return "no frame files named like " + first + " in the orientation folders (SW, S, SE, E, NE, N, NW, W) of " +
               background.baseFolder;
    }
    if (orientations.empty()) return "no orientation is chosen";
    std::uint32_t readable = 0;
    for (Orientation o : kStoryboardOrder) {
        if (orientations.contains(o)) readable += scanned.readable[indexOf(o)];
    }
    if (readable > 0) return std::string();
    // Nothing is unreadable when the frames are only looked for under other numbers.
    if (background.firstNumber == 0 && findFrameNumbering(background, orientations).numberedFromOne()) {
        return noFrameZeroText(background);
    }
    return noFrameCanBeRead(background, orientations);
}

SingleUnitRequestVerdict singleUnitRequest(const SingleUnitChoices& choices, const ScannedUnit& scanned) {
    SingleUnitRequestVerdict verdict;
    // A reference into the verdict, so filling the request fills what is returned.
    SingleUnitBuildRequest& request = verdict.request;
    // The box may have been ticked after the folders were counted: the build follows the box.
    const std::uint32_t firstNumber = firstFrameNumber(choices.firstIsOne);
    request.background = choices.background;
    request.background.firstNumber = firstNumber;
    request.foreground = choices.foreground;
    request.foreground.firstNumber = firstNumber;

    // With no choice the set is exactly the available orientations, so withoutFrames can stay
    // empty.
    request.orientations = choices.orientations.value_or(scanned.scan.available());
    if (choices.orientations) verdict.withoutFrames = unavailableOrientations(scanned.scan, *choices.orientations);
    request.frameCount = scanned.scan.frameCount;
    request.canvas = scanned.largest;
    // The default may itself be out of range, so the size is checked after it is settled: a
    // largest frame 300 wide gives a cell width that the verdict refuses.
    request.finalSize = choices.cellSize.value_or(defaultCellSize(scanned.largest));
    verdict.cellSize = checkCellSize(request.finalSize);
    // This takes the request's background, not the one in the choices, because only the former has
    // the first number set above.
    verdict.nothingToBuild = nothingToBuild(request.background, scanned, request.orientations);
    request.replacement = choices.replacement;
    request.outputPath = choices.outputPath.value_or(defaultStoryboardPath(request.background));
    const Result<ImageFormat> format = storyboardFormatFor(request.outputPath);
    if (format) {
        request.outputFormat = format.value();
    } else {
        // On refusal outputFormat stays at its initial FORMAT_BMP, so keepAlpha below comes out
        // false.
        verdict.outputRefused = format.error();
    }
    // A PNG storyboard keeps what only PNG can hold: the frames' transparency.
    request.keepAlpha = request.outputFormat == FORMAT_PNG;
    return verdict;
}

}  // namespace korvane
