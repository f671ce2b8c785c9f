#pragma once
// The single-unit storyboard builder: one row per selected orientation, one column per frame,
// an optional foreground folder laid over the background with the key colour see-through.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "storyboard/FolderScan.h"
#include "storyboard/FrameSource.h"
#include "storyboard/Orientation.h"
#include "storyboard/PrepareFrame.h"

namespace korvane {

class CDibImage;

// Receives each prepared frame as soon as it is made, on the caller's thread; the picture
// lives only for the call.
using FramePreparedHandler = std::function<void(const CDibImage& prepared)>;

struct SingleUnitBuildRequest {
    FrameSource background;
    FrameSource foreground;  // laid over the background only when its prefix is not empty
    OrientationSet orientations;
    std::uint32_t frameCount = 0;  // F, from the last scan of the background
    FrameSize canvas;              // the largest background frame size
    CellSize finalSize;            // the cell size; a build takes 0 .. 240 each way
    ColourReplacement replacement;
    std::string outputPath;
    ImageFormat outputFormat = FORMAT_BMP;  // BMP, PNG or PCX, as the output's extension names
    FramePreparedHandler onFramePrepared;   // may be empty
    // Threads that may read frames ahead of the drawing, at most; none given: as many as suit
    // the frames. A caller that builds several units side by side has the cores busy already.
    std::optional<unsigned> readAheadThreads;
    // The frames' transparency kept in an alpha plane beside the colours (cells see-through
    // instead of the key colour), and the storyboard written as a PNG that holds it.
    bool keepAlpha = false;
};

// A cell left with no visible pixel, every one of the key colour, whose frame was not named
// as unreadable already: its file is missing or all see-through.
struct BlankCell {
    Orientation orientation = Orientation::SW;
    std::uint32_t index = 0;   // the column, counted from 0
    std::string path;          // the background frame's file, or its nominal name when missing
    bool fileMissing = false;  // no file holds that frame
};

// The warning that names a blank cell and why it is blank.
std::string blankCellText(const BlankCell& cell);

// What drawing met in the frame files.
struct DrawnFrames {
    std::uint64_t backgroundRead = 0;                   // background frames drawn from their files
    std::vector<UnreadableFrame> unreadable;            // background frames there that could not be read
    std::vector<UnreadableFrame> foregroundUnreadable;  // the same of the foreground
    std::vector<BlankCell> blankCells;                  // in storyboard order, then by column
};

struct StoryboardWriteResult {
    bool written = false;
    std::string error;  // why the storyboard could not be made or written
    // Set, and nothing written, when cells were asked for and not one background frame could be
    // read as they were drawn; the sentence as nothingToBuild words it.
    std::string nothingToBuild;
    // Frames that are there but could not be read as they were drawn, with the codec's reason,
    // in drawing order; their headers may have looked sound when the frames were measured.
    std::vector<UnreadableFrame> unreadable;
    std::vector<UnreadableFrame> foregroundUnreadable;
    std::vector<BlankCell> blankCells;  // cells with no visible pixel, not named as unreadable
};

constexpr bool hasForeground(const SingleUnitBuildRequest& request) { return !request.foreground.prefix.empty(); }

// Frames the build prepares (and hands to the handler): both passes together.
std::uint64_t framesToPrepare(const SingleUnitBuildRequest& request);

// Draws the storyboard in memory; false, with the reason, when it cannot be allocated. Given
// `drawn`, it receives what the frame files held.
bool drawSingleUnitStoryboard(const SingleUnitBuildRequest& request, CDibImage& storyboard, std::string& error,
                              DrawnFrames* drawn = nullptr);

// Draws the storyboard and saves it at the output path in the output format: a BMP, a PCX, or a
// PNG with its alpha when the request keeps it. The save replaces an
// existing file only once the new one is complete, so a failure leaves it untouched. A
// storyboard none of whose background frames could be read is not saved.
StoryboardWriteResult buildSingleUnitStoryboard(const SingleUnitBuildRequest& request);

// Prepares frame 0 of the first available orientation, in storyboard order, and hands it to
// `handler`; false (and nothing handed) when no orientation is available.
bool previewFirstFrame(const FrameSource& background, const FolderScan& scan, FrameSize canvas, CellSize finalSize,
                       const ColourReplacement& replacement, const FramePreparedHandler& handler);

}  // namespace korvane
