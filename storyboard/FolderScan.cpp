#include "storyboard/FolderScan.h"

#include <algorithm>
#include <cctype>
#include <string>

#include "storyboard/FileNames.h"

namespace korvane {

OrientationSet FolderScan::available() const {
    OrientationSet set;
    for (Orientation o : kStoryboardOrder) {
        if (isAvailable(o)) set.insert(o);
    }
    return set;
}

std::uint32_t countFrameEntries(const FrameSource& source, Orientation o) {
    const auto folder = FindCaseInsensitive(orientationFolder(source.baseFolder, o));
    if (!folder) return 0;
    // "prefix*.*" in Windows terms, with the prefix taken literally: a dot in it must not
    // demand a second dot after it, and '?' or '*' (legal in names here) only match themselves.
    // Frames of the other extension are not the unit's, so they do not count either.
    const auto startsWithPrefix = [&source, &prefix = source.prefix](const std::string& name) {
        return name.size() >= prefix.size() && !isOtherFramesFile(source, name) &&
               std::equal(prefix.begin(), prefix.end(), name.begin(), [](char a, char b) {
                   return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
               });
    };
    const auto entries = ListMatching(*folder, "*");
    return static_cast<std::uint32_t>(std::count_if(entries.begin(), entries.end(), startsWithPrefix));
}

FolderScan scanFrameFolders(const FrameSource& source) {
    FolderScan scan;
    for (Orientation o : kStoryboardOrder) {
        const std::uint32_t count = countFrameEntries(source, o);
        scan.counts[indexOf(o)] = count;
        if (count == 0) continue;
        if (scan.frameCount == 0) {
            scan.frameCount = count;
        } else if (count != scan.frameCount) {
            scan.mismatch = true;
        }
    }
    return scan;
}

FrameSize largestFrameSize(const FrameSource& source, std::uint32_t frameCount, OrientationSet orientations) {
    FrameSize largest;
    for (Orientation o : kStoryboardOrder) {
        if (!orientations.contains(o)) continue;
        for (std::uint32_t i = 0; i < frameCount; ++i) {
            // The headers tell the size a load would give; the pixels are not needed here.
            std::int32_t width = 0, height = 0;
            if (!readFrameSize(source, o, i, width, height)) continue;
            largest.width = std::max(largest.width, static_cast<std::uint32_t>(std::max(width, 0)));
            largest.height = std::max(largest.height, static_cast<std::uint32_t>(std::max(height, 0)));
        }
    }
    return largest;
}

}  // namespace korvane
