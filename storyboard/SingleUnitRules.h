#pragma once
// What turns a user's choices into a single-unit build, the same for the command line and the
// dialog: the cell size and its range, the default output, which orientations can be chosen
// and when the folders deserve the mismatch warning. Each front end reads its own inputs and
// reacts to these verdicts in its own way.
#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "image/Result.h"
#include "storyboard/FolderScan.h"
#include "storyboard/FrameSource.h"
#include "storyboard/Orientation.h"
#include "storyboard/PrepareFrame.h"

namespace korvane {

// A cell side a build takes, both ends included.
inline constexpr std::int32_t kSmallestCellSide = 0;
inline constexpr std::int32_t kLargestCellSide = 240;

inline constexpr char kFolderMismatchWarning[] = "All the folders do not have the same number of bitmap";
inline constexpr char kFolderMismatchCaption[] = "Warning";

constexpr bool isCellSideInRange(std::int64_t side) { return side >= kSmallestCellSide && side <= kLargestCellSide; }

// Which sides of a cell size a build would refuse.
struct CellSizeVerdict {
    bool widthInRange = true;
    bool heightInRange = true;
    constexpr bool buildable() const { return widthInRange && heightInRange; }
};
constexpr CellSizeVerdict checkCellSize(CellSize size) {
    return CellSizeVerdict{isCellSideInRange(size.width), isCellSideInRange(size.height)};
}

// The cell size a unit gets unless the user chooses one: its largest frame, which may well be
// too large for a build (the verdict of checkCellSize says so).
CellSize defaultCellSize(FrameSize largest);

// Where the storyboard goes unless the user chooses: beside the orientation folders, named
// after the prefix (base folder + prefix + ".bmp"). Frames named by their number alone have no
// prefix; the storyboard is then named after the base folder, never the hidden file ".bmp".
std::string defaultStoryboardPath(const FrameSource& background);

// The format a storyboard is written in, from the extension of the file it is written to:
// BMP, PNG or PCX; any other is refused with that list.
Result<ImageFormat> storyboardFormatFor(const std::string& path);

// `path` with the extension of the storyboard it names: .png for one that keeps its frames'
// transparency, .bmp for one see-through by the key colour. The single-unit build keeps
// transparency exactly when its output is a PNG.
std::string withStoryboardExtension(const std::string& path, bool keepTransparency);

// The number of the first frame file: 1 when the user says the frames count from 1.
constexpr std::uint32_t firstFrameNumber(bool firstIsOne) { return firstIsOne ? 1 : 0; }

// Why frames numbered from 0001 are read so, or should be: no frame 0000 was found, as the
// sentence both front ends start with.
std::string noFrameZeroText(const FrameSource& source);

// Why a frame 0000 there is not read: the frames are read from 0001.
std::string frameZeroLeftOutText(const std::string& path);

// The number of the first frame file a build reads: 1 when the user says so, or when the unit
// has no frame 0000 and has a 0001 (Blender's default numbering), else 0.
inline std::uint32_t firstNumberFor(bool firstIsOne, const FrameNumbering& found) {
    return firstFrameNumber(firstIsOne || found.numberedFromOne());
}

// The orientations of `wanted` that have no frames and so cannot get a row.
OrientationSet unavailableOrientations(const FolderScan& scan, OrientationSet wanted);

// Decides when a front end that scans the same folders again and again (the dialog refreshes
// on every keystroke in a size field) shows the mismatch warning: always when the user has
// just chosen something, but after mere typing only when the counts differ from those the
// user was last warned about, so the same box does not stop every keystroke.
class MismatchWarnings {
public:
    enum class Trigger {
        Choice,  // a folder or a colour was just chosen
        Typing,  // a size field changed
    };
    // True when the warning is due now; it is then taken as shown.
    bool due(const FolderScan& scan, Trigger trigger);

private:
    std::optional<std::array<std::uint32_t, kOrientationCount>> lastWarned_;
};

}  // namespace korvane
