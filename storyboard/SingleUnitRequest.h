#pragma once
// What a user chose for a single-unit build, as one plain record that the command line and
// the dialog both fill, and the rule that turns it, with what the folders held, into the build
// request. Choices that cannot be built come back as a verdict each front end shows its own
// way: the command as a usage error, the dialog never meets one, since its controls offer
// only orientations with frames and sizes in range.
#include <array>
#include <optional>
#include <string>
#include <vector>

#include "storyboard/FolderScan.h"
#include "storyboard/FrameSource.h"
#include "storyboard/Orientation.h"
#include "storyboard/PrepareFrame.h"
#include "storyboard/SingleUnitBuilder.h"
#include "storyboard/SingleUnitRules.h"

namespace korvane {

struct SingleUnitChoices {
    FrameSource background;                      // from the chosen frame file
    FrameSource foreground;                      // from a second chosen file; none while its prefix is empty
    std::optional<OrientationSet> orientations;  // none chosen: every orientation with frames
    std::optional<CellSize> cellSize;            // none chosen: the largest frame's size
    ColourReplacement replacement;
    bool firstIsOne = false;                // both sources number their frames from 1
    std::optional<std::string> outputPath;  // none chosen: beside the orientation folders
};

// What the background's folders held when they were last looked at.
struct ScannedUnit {
    FolderScan scan;
    FrameSize largest;                                        // over the orientations that have frames
    std::array<std::uint32_t, kOrientationCount> readable{};  // frames that can be read, by Orientation
    std::vector<UnreadableFrame> unreadable;                  // frames that are there but cannot be read
    std::optional<MeasuredFrame> widest, tallest;             // the frames that give `largest`
};

// Counts the background's orientation folders and measures their frames.
ScannedUnit scanUnit(const FrameSource& background);
// The same from a count already made.
ScannedUnit measureUnit(const FrameSource& background, const FolderScan& scan);

// Why a build of these orientations would draw no frame at all, as a sentence naming what was
// looked for and where; empty when at least one frame can be read. Frames read from 0000 of a
// unit numbered from 0001 are said to be so, not to be unreadable.
std::string nothingToBuild(const FrameSource& background, const ScannedUnit& scanned, OrientationSet orientations);

struct SingleUnitRequestVerdict {
    // Filled whatever the verdict; the front end adds its own onFramePrepared.
    SingleUnitBuildRequest request;
    OrientationSet withoutFrames;  // chosen orientations that have no frames
    CellSizeVerdict cellSize;      // of the size the request takes, chosen or not
    std::string nothingToBuild;    // why no frame would be drawn; empty when one would
    std::string outputRefused;     // why the output's extension names no storyboard format
    bool buildable() const {
        return withoutFrames.empty() && cellSize.buildable() && nothingToBuild.empty() && outputRefused.empty();
    }
};

SingleUnitRequestVerdict singleUnitRequest(const SingleUnitChoices& choices, const ScannedUnit& scanned);

}  // namespace korvane
