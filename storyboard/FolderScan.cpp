#include "storyboard/FolderScan.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <string>

#include "image/PictureFile.h"
#include "storyboard/FileNames.h"
#include "platform/native/NativePath.h"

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

namespace {

bool looksLikeFrame(const std::string& folder, const std::string& name) {
    const std::string title = titleOf(name);
    if (title.size() < 4 || !std::all_of(title.end() - 4, title.end(), [](unsigned char c) { return std::isdigit(c); }))
        return false;
    std::error_code ec;
    return std::filesystem::is_regular_file(NativePath(folder + kPathSeparator + name), ec);
}

std::optional<std::string> firstFrameIn(const std::string& folder) {
    for (const std::string& name : ListMatching(folder, "*")) {
        if (looksLikeFrame(folder, name)) return folder + kPathSeparator + name;
    }
    return std::nullopt;
}

}  // namespace

std::optional<std::string> findFirstFrame(const std::string& folder) {
    std::string plain = folder;
    while (plain.size() > 1 && (plain.back() == kPathSeparator || plain.back() == '/')) plain.pop_back();
    const std::string base = withTrailingSeparator(plain);
    for (Orientation o : kStoryboardOrder) {
        if (const auto sub = FindCaseInsensitive(orientationFolder(base, o))) {
            if (auto frame = firstFrameIn(*sub)) return frame;
        }
    }
    if (orientationFromName(fileNameOf(plain))) return firstFrameIn(plain);
    return std::nullopt;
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

FrameMeasure measureFrames(const FrameSource& source, std::uint32_t frameCount, OrientationSet orientations) {
    FrameMeasure measure;
    for (Orientation o : kStoryboardOrder) {
        if (!orientations.contains(o)) continue;
        for (std::uint32_t i = 0; i < frameCount; ++i) {
            const auto path = findFrameFile(source, o, i);
            if (!path) continue;
            // The headers tell the size a load would give; the pixels are not needed here.
            std::int32_t width = 0, height = 0;
            if (!readFrameSize(source, o, i, width, height)) {
                // Only a failure is read whole, in the format its name says, for the codec to
                // say what is wrong with it; a file the codec reads is of a kind frames are not.
                const Result<CDibImage> read = ReadPictureFile(*path);
                measure.unreadable.push_back({*path, read ? "not a frame file Korvane reads" : read.error()});
                continue;
            }
            ++measure.readable[indexOf(o)];
            measure.largest.width = std::max(measure.largest.width, static_cast<std::uint32_t>(std::max(width, 0)));
            measure.largest.height = std::max(measure.largest.height, static_cast<std::uint32_t>(std::max(height, 0)));
        }
    }
    return measure;
}

std::string noFrameCanBeRead(const FrameSource& source, OrientationSet orientations) {
    std::string names;
    for (Orientation o : kStoryboardOrder) {
        if (orientations.contains(o)) names += (names.empty() ? "" : ", ") + std::string(orientationName(o));
    }
    return "none of the frame files in the orientation folders (" + names + ") of " + source.baseFolder +
           " can be read";
}

std::vector<UnreadableFrame> notNamedIn(const std::vector<UnreadableFrame>& found,
                                        const std::vector<UnreadableFrame>& named) {
    std::vector<UnreadableFrame> added;
    for (const UnreadableFrame& frame : found) {
        const bool told = std::any_of(named.begin(), named.end(),
                                      [&frame](const UnreadableFrame& other) { return other.path == frame.path; });
        if (!told) added.push_back(frame);
    }
    return added;
}

FrameSize largestFrameSize(const FrameSource& source, std::uint32_t frameCount, OrientationSet orientations) {
    return measureFrames(source, frameCount, orientations).largest;
}

}  // namespace korvane
