/*
 * Turns a path into one storyboard in memory, with its grid and warnings. namesUnitFrames decides
 * the route: FromFrames scans a unit's folders and draws them, FromFile reads a finished picture
 * and looks for its grid. readUnitSource has to come first, because readUnitPass fits a second
 * pass to its result: through the kept build request when both come from frames, otherwise by
 * comparing the two grids. Failures come back as a Result with the reason.
 */
#include "storyboard/UnitSource.h"

#include <filesystem>

#include "image/FormatNames.h"
#include "image/PictureFile.h"
#include "storyboard/FileNames.h"
#include "storyboard/FolderScan.h"
#include "storyboard/SingleUnitRequest.h"
#include "storyboard/SingleUnitRules.h"
#include "platform/native/NativePath.h"

namespace korvane {

namespace {

std::string GridText(const StoryboardGeometry& g) {
    return std::to_string(g.columns) + " x " + std::to_string(g.rows) + " cells of " + std::to_string(g.cellWidth) +
           " x " + std::to_string(g.cellHeight);
}

Result<UnitSourceStoryboard> FromFrames(const std::string& path) {
    const auto source = chosenFrameSource(path);
    if (!source) return Failure{source.error()};
    SingleUnitChoices choices;
    choices.background = source.value();
    const ScannedUnit scanned = scanUnit(choices.background);
    SingleUnitRequestVerdict verdict = singleUnitRequest(choices, scanned);
    if (!verdict.nothingToBuild.empty()) return Failure{"nothing to build: " + verdict.nothingToBuild};
    if (!verdict.cellSize.buildable()) {
        return Failure{"its largest frame is " + std::to_string(verdict.request.canvas.width) + " x " +
                       std::to_string(verdict.request.canvas.height) + ", larger than a storyboard's cell can be"};
    }
    SingleUnitBuildRequest request = verdict.request;
    // The storyboard stays in memory with its alpha, so the path the request came with is dropped.
    request.keepAlpha = true;
    request.outputPath.clear();
    UnitSourceStoryboard result;
    for (const UnreadableFrame& frame : scanned.unreadable) result.warnings.push_back(frame.path + ": " + frame.reason);
    std::string error;
    DrawnFrames drawn;
    if (!drawSingleUnitStoryboard(request, result.picture, error, &drawn)) return Failure{error};
    if (drawn.backgroundRead == 0)
        return Failure{"nothing to build: " + noFrameCanBeRead(request.background, request.orientations)};
    // The scan's unreadable frames are in the warnings already, so the drawing's list is held
    // against them before it is added.
    for (const UnreadableFrame& frame : notNamedIn(drawn.unreadable, scanned.unreadable)) {
        result.warnings.push_back(frame.path + ": " + frame.reason);
    }
    result.grid = StoryboardGeometry{static_cast<std::uint32_t>(request.finalSize.width),
                                     static_cast<std::uint32_t>(request.finalSize.height), request.frameCount,
                                     request.orientations.size()};
    // Rows are gathered in storyboard order, whatever order the request holds its orientations in.
    for (Orientation o : kStoryboardOrder) {
        if (request.orientations.contains(o)) result.rows.push_back(o);
    }
    // Moved last, since the grid and rows above still read the request.
    result.drawnWith = std::move(request);
    return result;
}

Result<UnitSourceStoryboard> FromFile(const std::string& path, const GridHint& hint) {
    auto picture = readStoryboardWithAlpha(path);
    if (!picture) return Failure{picture.error()};
    UnitSourceStoryboard result;
    result.picture.TakeOver(picture.value());
    std::string error;
    const auto reading = readAlphaStoryboardGrid(result.picture, hint, error);
    if (!reading) {
        // The options are suggested only when neither a cell width nor a column count was given;
        // with either of them the error stands alone.
        const bool unseen = !hint.cellWidth && !hint.columns;
        return Failure{error + (unseen ? "; give the grid with --cell WxH or --frames N" : "")};
    }
    result.grid = reading->geometry;
    if (result.grid.cellWidth == 0 || result.grid.cellHeight == 0) {
        return Failure{"its cells are " + std::to_string(result.grid.cellWidth) + " x " +
                       std::to_string(result.grid.cellHeight) + " pixels, so there is no frame in it"};
    }
    return result;
}

}  // namespace

bool namesUnitFrames(const std::string& path) {
    const auto found = FindCaseInsensitive(path);
    std::error_code ec;
    if (found && std::filesystem::is_directory(NativePath(*found), ec)) return true;
    // A file that is not found is still judged by its folder's name: a missing
    // Archer/SW/Archer0000.bmp counts as frames, so its error comes from the frame route. A
    // storyboard kept in a folder named SW counts as frames too.
    const std::filesystem::path folder = NativePath(found.value_or(path)).parent_path().filename();
    return orientationFromName(Utf8Path(folder)).has_value();
}

Result<FrameSource> chosenFrameSource(const std::string& frame, std::uint32_t firstNumber) {
    std::error_code ec;
    const std::filesystem::path absolute = std::filesystem::absolute(NativePath(frame), ec).lexically_normal();
    // If no absolute path can be made, the path is used as given. Normalising works on the text
    // alone: SW/./Archer0000.bmp ends in SW/Archer0000.bmp, so its parent folder is SW.
    std::string chosen = ec ? frame : Utf8Path(absolute);
    if (const auto folder = FindCaseInsensitive(chosen);
        folder && std::filesystem::is_directory(NativePath(*folder), ec)) {
        const auto first = findFirstFrame(*folder);
        if (!first) {
            return Failure{
                "it is a folder without frames: no file named like NAME0000.bmp in it or in its "
                "orientation folders (SW, S, SE, E, NE, N, NW, W)"};
        }
        chosen = *first;
    }
    FrameSource source = frameSourceFromChosenFile(chosen);
    source.firstNumber = firstNumber;
    return source;
}

std::string storyboardNameOf(const std::string& source) {
    if (!namesUnitFrames(source)) return source;
    const auto frames = chosenFrameSource(source);
    return frames ? defaultStoryboardPath(frames.value()) : source;
}

Result<CDibImage> readStoryboardWithAlpha(const std::string& path) {
    auto picture = ReadPictureFile(path, std::nullopt, 0, kKeepAlphaPlane);
    if (!picture) return picture;
    // An 8-bit storyboard is read by its indices: see-through entries take the key colour.
    if (picture.value().BitCount() != 24 && picture.value().HasAlpha()) return ReadPictureFile(path);
    return picture;
}

std::optional<GridReading> readAlphaStoryboardGrid(const CDibImage& picture, const GridHint& hint, std::string& error) {
    if (!picture.HasAlpha() || picture.BitCount() != 24) return readStoryboardGrid(picture, hint, error);
    // The grid is sought in a copy whose see-through pixels are painted magenta; the caller's
    // picture keeps its own colours and plane.
    CDibImage keyed(picture, true, false, false);
    const std::uint8_t* alpha = picture.AlphaPlane();
    for (std::int32_t y = 0; y < keyed.Height(); ++y) {
        std::uint8_t* row = keyed.Row(y);
        for (std::int32_t x = 0; x < keyed.Width(); ++x) {
            // The plane is read as one byte per pixel without row padding, in the same row order
            // as Row, hence y * width + x.
            if (alpha[static_cast<std::size_t>(y) * keyed.Width() + x] >= kAlphaThreshold) continue;
            row[3 * x] = 255, row[3 * x + 1] = 0, row[3 * x + 2] = 255;
        }
    }
    return readStoryboardGrid(keyed, hint, error);
}

Result<UnitSourceStoryboard> readUnitSource(const std::string& path, const GridHint& hint) {
    return namesUnitFrames(path) ? FromFrames(path) : FromFile(path, hint);
}

Result<UnitSourceStoryboard> readUnitPass(const std::string& path, const UnitSourceStoryboard& main,
                                          const GridHint& hint) {
    // With frames on both sides the first pass's request is reused, so canvas, orientations and
    // frame count stay the same and no grid needs comparing. The first frame number is carried
    // over too, so that both passes start alike.
    if (main.drawnWith && namesUnitFrames(path)) {
        const auto source = chosenFrameSource(path, main.drawnWith->background.firstNumber);
        if (!source) return Failure{source.error()};
        SingleUnitBuildRequest request = *main.drawnWith;
        request.background = source.value();
        // The copy would bring along the unit's own foreground and callback; this pass is drawn
        // from its background alone.
        request.foreground = FrameSource{};
        request.onFramePrepared = nullptr;
        UnitSourceStoryboard pass;
        std::string error;
        DrawnFrames drawn;
        if (!drawSingleUnitStoryboard(request, pass.picture, error, &drawn)) return Failure{error};
        if (drawn.backgroundRead == 0)
            return Failure{"nothing to lay over: " + noFrameCanBeRead(request.background, request.orientations)};
        for (const UnreadableFrame& frame : drawn.unreadable) pass.warnings.push_back(frame.path + ": " + frame.reason);
        pass.grid = main.grid;
        pass.rows = main.rows;
        pass.drawnWith = std::move(request);
        return pass;
    }
    auto pass = namesUnitFrames(path) ? FromFrames(path) : FromFile(path, hint);
    if (!pass) return pass;
    // A pass that was not drawn into main's cells has to match all four numbers, or its frames
    // would not line up with the unit's. Only the number of rows is compared, not their
    // orientations.
    const StoryboardGeometry &a = pass.value().grid, &b = main.grid;
    if (a.cellWidth != b.cellWidth || a.cellHeight != b.cellHeight || a.columns != b.columns || a.rows != b.rows) {
        return Failure{"it has " + GridText(a) + ", the unit's storyboard " + GridText(b)};
    }
    return pass;
}

}  // namespace korvane
