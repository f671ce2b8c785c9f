#pragma once
// Counting the frames of a unit's orientation folders and measuring its largest frame.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "storyboard/FrameSource.h"
#include "storyboard/Orientation.h"

namespace korvane {

struct FrameSize {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    constexpr bool operator==(const FrameSize&) const = default;
};

struct FolderScan {
    std::array<std::uint32_t, kOrientationCount> counts{};  // indexed by Orientation
    std::uint32_t frameCount = 0;                           // F: the first non-zero count in storyboard order
    bool mismatch = false;                                  // another non-zero count differs from F

    std::uint32_t count(Orientation o) const { return counts[indexOf(o)]; }
    bool isAvailable(Orientation o) const { return count(o) != 0; }
    OrientationSet available() const;
};

// Entries of the orientation's sub-folder whose names begin with the prefix, whatever they
// are (stray files and sub-folders count too); 0 when the sub-folder does not exist.
std::uint32_t countFrameEntries(const FrameSource& source, Orientation o);

// The first frame file of a unit whose folder was named instead of a frame: the first file,
// by name, whose title ends in four digits, in the first orientation sub-folder (storyboard
// order) that holds one; or in `folder` itself when it is an orientation folder. Nothing when
// there is none.
std::optional<std::string> findFirstFrame(const std::string& folder);

// Counts all eight orientations. A mismatch is only flagged: telling the user is the caller's job.
FolderScan scanFrameFolders(const FrameSource& source);

// One frame file and its size.
struct MeasuredFrame {
    std::string path;
    FrameSize size;
};

// What measuring a unit's frames found.
struct FrameMeasure {
    FrameSize largest;                                        // over the frames that can be read
    std::optional<MeasuredFrame> widest, tallest;             // the first frames of the largest width, height
    std::array<std::uint32_t, kOrientationCount> readable{};  // frames read, indexed by Orientation
    std::vector<UnreadableFrame> unreadable;                  // in the order visited: storyboard order, then index
};

// Looks at frames 0 .. frameCount - 1 of the given orientations, from their headers alone. A
// missing frame is only missing; one whose file is there but cannot be read is listed.
FrameMeasure measureFrames(const FrameSource& source, std::uint32_t frameCount, OrientationSet orientations);

// What the files say of a unit's numbering, whatever the source's first number: the first
// frame numbered 0000 in storyboard order, and whether any is numbered 0001.
struct FrameNumbering {
    std::optional<std::string> frameZero;
    bool hasFrameOne = false;
    // Frames that start at 0001, as Blender numbers them unless told otherwise.
    bool numberedFromOne() const { return !frameZero && hasFrameOne; }
};
FrameNumbering findFrameNumbering(const FrameSource& source, OrientationSet orientations);

// The frames that give a unit its largest size, named with their sizes ("SW/Hop0003.png is
// 256 x 256"; two frames when the widest is not the tallest); empty when none was measured.
std::string largestFramesText(const std::optional<MeasuredFrame>& widest, const std::optional<MeasuredFrame>& tallest);

// "SW 16, E 15": the frame count of every orientation folder with frames, for the folder
// mismatch warning.
std::string folderCountsText(const FolderScan& scan);

// The orientations without frames while most others have them, named with where frames were
// looked for; empty when every orientation has frames, or no more than half of them do (a unit
// of a few rows on purpose).
std::string missingOrientationsText(const FrameSource& source, const FolderScan& scan);

// Frames that cannot be read, as lines for a warning: those of one reason folded into one line
// with their count, and JPEG files told to be converted, since frames are read as BMP or PNG.
std::vector<std::string> unreadableFramesLines(const std::vector<UnreadableFrame>& frames);

// Why no frame of these orientations can be drawn, as a sentence naming the unit's folder.
std::string noFrameCanBeRead(const FrameSource& source, OrientationSet orientations);

// The frames of `found` whose files `named` does not hold, in `found`'s order: what a later
// look adds to what the user was told already.
std::vector<UnreadableFrame> notNamedIn(const std::vector<UnreadableFrame>& found,
                                        const std::vector<UnreadableFrame>& named);

// The largest width and, independently, the largest height among frames 0 .. frameCount - 1
// of the given orientations. Missing or unreadable frames count as 0 x 0.
FrameSize largestFrameSize(const FrameSource& source, std::uint32_t frameCount, OrientationSet orientations);

}  // namespace korvane
