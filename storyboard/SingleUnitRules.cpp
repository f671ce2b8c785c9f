/*
 * Supplies the defaults, checks and message texts that a single-unit build is put together from.
 * The functions work on their arguments alone and can be called in any order; only
 * MismatchWarnings keeps state, the counts it last warned about, so one object has to live across
 * the repeated scans.
 */
#include "storyboard/SingleUnitRules.h"

#include <algorithm>
#include <limits>

#include "image/FormatNames.h"
#include "storyboard/FileNames.h"

namespace korvane {

CellSize defaultCellSize(FrameSize largest) {
    // A frame wider than any cell could be still yields an honest out-of-range verdict.
    constexpr std::uint32_t kMost = std::numeric_limits<std::int32_t>::max();
    // The limit is applied before the cast, since a width of 3000000000 would turn negative as a
    // signed 32-bit number; it becomes 2147483647 instead, still far above the largest cell side.
    return CellSize{static_cast<std::int32_t>(std::min(largest.width, kMost)),
                    static_cast<std::int32_t>(std::min(largest.height, kMost))};
}

std::string defaultStoryboardPath(const FrameSource& background) {
    // The parts are joined with no separator between them, so the base folder must already end
    // with one.
    if (!background.prefix.empty()) return background.baseFolder + background.prefix + ".bmp";
    std::string folder = background.baseFolder;
    while (!folder.empty() && (folder.back() == kPathSeparator || folder.back() == '/')) folder.pop_back();
    // Trailing separators are gone by now, so "units/tank/" gives the name "tank". A base folder
    // such as "./" leaves no usable name and gets "./Storyboard.bmp".
    const std::string name = fileNameOf(folder);
    return background.baseFolder + (name.empty() || name == "." || name == ".." ? "Storyboard" : name) + ".bmp";
}

std::string noFrameZeroText(const FrameSource& source) {
    return "no frame numbered 0000 (" + source.prefix + paddedNumber(0, 4) + source.extension +
           ") in the orientation folders of " + source.baseFolder + ", but frames numbered from 0001";
}

std::string frameZeroLeftOutText(const std::string& path) {
    return path + " is left out: the frames are read from 0001";
}

Result<ImageFormat> storyboardFormatFor(const std::string& path) {
    return FormatToWrite(path, {FORMAT_BMP, FORMAT_PNG, FORMAT_PCX}, "a storyboard");
}

std::string withStoryboardExtension(const std::string& path, bool keepTransparency) {
    const char* wanted = keepTransparency ? kPngFrames : kBmpFrames;
    if (path.empty() || hasExtension(path, wanted)) return path;
    const std::size_t slash = path.find_last_of("/\\");
    const std::size_t dot = path.find_last_of('.');
    // A dot counts as the start of an extension only after the last slash. "out/board.bmp" becomes
    // "out/board.png", while "out.v2/board" becomes "out.v2/board.png"; cutting at the folder's
    // dot would lose the file name.
    const bool hasOwn = dot != std::string::npos && (slash == std::string::npos || dot > slash);
    return (hasOwn ? path.substr(0, dot) : path) + wanted;
}

OrientationSet unavailableOrientations(const FolderScan& scan, OrientationSet wanted) {
    OrientationSet missing;
    for (Orientation o : kStoryboardOrder) {
        if (wanted.contains(o) && !scan.isAvailable(o)) missing.insert(o);
    }
    return missing;
}

bool MismatchWarnings::due(const FolderScan& scan, Trigger trigger) {
    if (!scan.mismatch) return false;
    // lastWarned_ is empty until the first warning and then equals no counts, so the first
    // mismatch is reported even while typing.
    if (trigger == Trigger::Typing && lastWarned_ == scan.counts) return false;
    lastWarned_ = scan.counts;
    return true;
}

}  // namespace korvane
