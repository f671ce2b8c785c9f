/*
 * Builds a unit's storyboard: one row per chosen orientation, one column per frame. The background
 * pass draws every cell, an optional foreground pass is laid over it, and only then is the
 * finished picture searched for cells that show nothing. Drawing and searching both walk
 * kStoryboardOrder and count rows down from the top, and they must keep doing so alike, or blank
 * cells would be reported for the wrong frames. Saving comes last and is skipped when no
 * background frame could be read.
 */
#include "storyboard/SingleUnitBuilder.h"

#include <algorithm>

#include "image/DibImage.h"
#include "image/RowOperations.h"
#include "storyboard/AlphaCells.h"
#include "storyboard/FileNames.h"
#include "storyboard/FrameReadAhead.h"
#include "storyboard/StoryboardGeometry.h"

namespace korvane {

namespace {

// Copies one prepared frame into its cell. Whatever the frame holds, its last two columns
// repeat its bottom-left pixel; with see-through on, only where the frame's own pixel there
// is not the key colour.
void DrawCell(const CDibImage& prepared, const StoryboardGeometry& geometry, std::uint32_t column,
              std::uint32_t rowFromBottom, bool seeThrough, CDibImage& storyboard) {
    const std::int64_t w = geometry.cellWidth, h = geometry.cellHeight;
    const std::int64_t left = static_cast<std::int64_t>(geometry.cellLeft(column));
    const std::int64_t bottom = static_cast<std::int64_t>(geometry.cellBottom(rowFromBottom));
    // A cell 40 wide copies columns 0 to 37 and fills 38 and 39 with the corner colour. A cell
    // less than two wide has no room for that, so it is copied whole and the corner is never read.
    const std::int64_t body = w >= 2 ? w - 2 : w;
    CopyRect(prepared, 0, 0, body, h, storyboard, left, bottom, seeThrough);
    if (body == w) return;
    const Colour corner = prepared.PixelColour(0, 0);
    if (!seeThrough) {
        FillRect(storyboard, left + body, bottom, 2, h, corner);
        return;
    }
    // Where the frame is magenta here, the storyboard keeps what the background pass drew.
    for (std::int64_t y = 0; y < h; ++y) {
        for (std::int64_t x = body; x < w; ++x) {
            if (!SameRgb(prepared.PixelColour(x, y), kMagenta)) storyboard.SetPixelColour(left + x, bottom + y, corner);
        }
    }
}

// Draws every cell of one pass; gives the frames it read from their files and names, in
// `unreadable`, those that are there but could not be read.
std::uint64_t DrawPass(const SingleUnitBuildRequest& request, const FrameSource& givenSource, bool seeThrough,
                       const StoryboardGeometry& geometry, CDibImage& storyboard,
                       std::vector<UnreadableFrame>& unreadable) {
    // A copy, because the request's keepAlpha overrides the source's own, for background and
    // foreground alike.
    FrameSource source = givenSource;
    source.keepAlpha = request.keepAlpha;
    std::vector<FrameRef> order;
    const unsigned suited = FrameReadAhead::threadsFor(source);
    // The request can lower the suited number of threads but not raise it: with 4 suited, a
    // request for 8 gives 4. A request for 0 leaves `order` empty, and the loop below loads each
    // frame itself.
    const unsigned threads = std::min(suited, request.readAheadThreads.value_or(suited));
    // Must list the frames exactly as the drawing loop visits them, since `k` there counts through
    // this list; any difference would put frames into the wrong cells.
    for (Orientation o : kStoryboardOrder) {
        for (std::uint32_t i = 0; threads > 0 && request.orientations.contains(o) && i < request.frameCount; ++i) {
            order.push_back({o, i});
        }
    }
    FrameReadAhead ahead(source, std::move(order), threads);
    FramePreparer preparer;
    CDibImage prepared(FORMAT_BMP), frame(FORMAT_BMP);
    UnreadableFrame why;
    std::uint64_t read = 0;
    std::size_t k = 0;
    // Starts one above the top row and is lowered before use: with three orientations the rows are
    // 2, 1 and 0. Orientations that were not chosen take no row.
    std::uint32_t rowFromBottom = geometry.rows;
    for (Orientation o : kStoryboardOrder) {
        if (!request.orientations.contains(o)) continue;
        --rowFromBottom;  // the first orientation visited takes the top row
        for (std::uint32_t i = 0; i < request.frameCount; ++i) {
            bool loaded = false;
            if (request.keepAlpha) {
                if (threads > 0) {
                    ahead.take(k++, frame, &why);
                } else {
                    loadFrame(source, o, i, frame, &why);
                }
                // A frame that could not be loaded is empty, yet it is still prepared and drawn,
                // so its cell gets padding and the handler is still called.
                loaded = !frame.IsEmpty();
                prepareAlphaFrame(frame, request.canvas, request.finalSize, request.replacement, prepared);
            } else if (threads > 0) {
                ahead.take(k++, frame, &why);
                loaded = !frame.IsEmpty();
                preparer.prepare(frame, request.canvas, request.finalSize, request.replacement, prepared);
            } else {
                // Here the preparer loads the file itself, and a 24-bit frame that already fills
                // the canvas and needs no resizing becomes the prepared picture without being
                // copied.
                loaded = preparer.prepare(source, o, i, request.canvas, request.finalSize, request.replacement,
                                          prepared, &why);
            }
            if (loaded) ++read;
            // loadFrame fills the path only for a file that is there but cannot be read, so
            // missing frames are not listed here.
            if (!why.path.empty()) unreadable.push_back(std::move(why));
            if (request.onFramePrepared) request.onFramePrepared(prepared);
            if (request.keepAlpha) {
                drawAlphaCell(prepared, geometry, i, rowFromBottom, seeThrough, storyboard);
            } else {
                DrawCell(prepared, geometry, i, rowFromBottom, seeThrough, storyboard);
            }
        }
    }
    return read;
}

// Where a missing frame would be: in its orientation folder as it is spelt on disk.
std::string MissingFramePath(const FrameSource& source, Orientation o, std::uint32_t index) {
    const std::string nominal = orientationFolder(source.baseFolder, o);
    // Widened before adding, so a large index cannot wrap. With prefix "T34" and a first number of
    // 1, index 0 gives "T340001.bmp".
    return frameFileIn(FindCaseInsensitive(nominal).value_or(nominal), source.prefix,
                       std::int64_t{index} + source.firstNumber, source.extension);
}

// The cells that hold nothing but the key colour once both passes are drawn. A frame named as
// unreadable already is not named again.
std::vector<BlankCell> FindBlankCells(const SingleUnitBuildRequest& request, const StoryboardGeometry& geometry,
                                      const CDibImage& storyboard, const std::vector<UnreadableFrame>& unreadable) {
    std::vector<BlankCell> blank;
    if (geometry.cellWidth == 0 || geometry.cellHeight == 0) return blank;
    std::uint32_t rowFromBottom = geometry.rows;
    for (Orientation o : kStoryboardOrder) {
        if (!request.orientations.contains(o)) continue;
        --rowFromBottom;
        for (std::uint32_t i = 0; i < request.frameCount; ++i) {
            // Tested on the finished storyboard, so an empty background frame that the foreground
            // covers is not reported.
            if (!OnlyColour(storyboard, static_cast<std::int64_t>(geometry.cellLeft(i)),
                            static_cast<std::int64_t>(geometry.cellBottom(rowFromBottom)), geometry.cellWidth,
                            geometry.cellHeight, kMagenta)) {
                continue;
            }
            // A file of another extension in the frame's place is never drawn; measuring the
            // frames named it as unreadable.
            const auto file = findFrameFile(request.background, o, i);
            const auto drawn = FindCaseInsensitive(frameFilePath(request.background, o, i));
            // The two differ when only a file of another extension exists: `file` names it and
            // `drawn` is empty. When both are empty the frame is missing, and it is reported below
            // as such.
            if (file != drawn || (drawn && std::any_of(unreadable.begin(), unreadable.end(),
                                                       [&drawn](const auto& f) { return f.path == *drawn; }))) {
                continue;
            }
            blank.push_back({o, i, drawn.value_or(MissingFramePath(request.background, o, i)), !drawn});
        }
    }
    return blank;
}

}  // namespace

// The frame is named by its index from 0, which is not the number in its file name when the first
// number is 1.
std::string blankCellText(const BlankCell& cell) {
    const std::string which = std::string("the ") + orientationName(cell.orientation) + " cell of frame " +
                              std::to_string(cell.index) + " shows nothing: ";
    return which + (cell.fileMissing ? "there is no frame file " + cell.path
                                     : "every pixel of " + cell.path + " is see-through");
}

// Counts missing frames too, matching the calls DrawPass makes to onFramePrepared: 5 orientations
// of 12 frames give 60, or 120 with a foreground.
std::uint64_t framesToPrepare(const SingleUnitBuildRequest& request) {
    const std::uint64_t perPass = std::uint64_t{request.orientations.size()} * request.frameCount;
    return hasForeground(request) ? 2 * perPass : perPass;
}

bool drawSingleUnitStoryboard(const SingleUnitBuildRequest& request, CDibImage& storyboard, std::string& error,
                              DrawnFrames* drawn) {
    // Checked before the casts to unsigned below, which would turn -1 into 4294967295.
    if (request.finalSize.width < 0 || request.finalSize.height < 0) {
        error = "the cell size " + std::to_string(request.finalSize.width) + " x " +
                std::to_string(request.finalSize.height) + " is negative";
        return false;
    }
    const StoryboardGeometry geometry{static_cast<std::uint32_t>(request.finalSize.width),
                                      static_cast<std::uint32_t>(request.finalSize.height), request.frameCount,
                                      request.orientations.size()};
    if (!(request.keepAlpha ? allocateAlphaStoryboard(geometry, storyboard, error)
                            : allocateStoryboard(geometry, storyboard, error))) {
        return false;
    }
    DrawnFrames found;
    // The background goes first and opaque, because the foreground leaves its magenta pixels
    // showing whatever lies beneath. The foreground's count of frames read is dropped; only
    // background frames count as read.
    found.backgroundRead = DrawPass(request, request.background, false, geometry, storyboard, found.unreadable);
    if (hasForeground(request)) {
        DrawPass(request, request.foreground, true, geometry, storyboard, found.foregroundUnreadable);
    }
    found.blankCells = FindBlankCells(request, geometry, storyboard, found.unreadable);
    // Written only on success; after a refusal `*drawn` is untouched.
    if (drawn != nullptr) *drawn = std::move(found);
    return true;
}

StoryboardWriteResult buildSingleUnitStoryboard(const SingleUnitBuildRequest& request) {
    StoryboardWriteResult result;
    CDibImage storyboard(FORMAT_BMP);
    DrawnFrames drawn;
    if (!drawSingleUnitStoryboard(request, storyboard, result.error, &drawn)) return result;
    // Moved before the check below, so the caller learns which files could not be read even when
    // nothing is built.
    result.unreadable = std::move(drawn.unreadable);
    result.foregroundUnreadable = std::move(drawn.foregroundUnreadable);
    result.blankCells = std::move(drawn.blankCells);
    // Frames may have been spoilt since they were measured, or have had sound headers over
    // pixels that are not: a storyboard of key colour alone is no storyboard.
    if (framesToPrepare(request) > 0 && drawn.backgroundRead == 0) {
        // Foreground frames that were read do not make up for a background with none. A request
        // for no frames at all does not end here.
        result.nothingToBuild = noFrameCanBeRead(request.background, request.orientations);
        return result;
    }
    result.written = storyboard.Save(request.outputPath.c_str(), request.outputFormat);
    if (!result.written) {
        // Gives the caller a reason even when the picture has none of its own.
        result.error = storyboard.LastError().empty() ? "the file could not be written" : storyboard.LastError();
    }
    return result;
}

// Shows frame 0 of the first available orientation, trying SW first. True means an orientation was
// found, not that its file was read: an unreadable frame still reaches the handler, as padding.
bool previewFirstFrame(const FrameSource& background, const FolderScan& scan, FrameSize canvas, CellSize finalSize,
                       const ColourReplacement& replacement, const FramePreparedHandler& handler) {
    for (Orientation o : kStoryboardOrder) {
        if (!scan.isAvailable(o)) continue;
        CDibImage prepared(FORMAT_BMP);
        prepareFrame(background, o, 0, canvas, finalSize, replacement, prepared);
        if (handler) handler(prepared);
        return true;
    }
    return false;
}

}  // namespace korvane
