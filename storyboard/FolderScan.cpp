/*
 * Finds the frames in a unit's orientation folders, counts and measures them, and words the
 * findings for the user. The loops over orientations all follow kStoryboardOrder, which is what
 * makes "first" mean the same in counts, measurements and messages. A scan gives a frame count and
 * the available orientations, the kind of input measureFrames takes; its widest, tallest and
 * unreadable results are in turn what the text functions accept. No result is kept between calls,
 * so each look goes to the disk again.
 */
#include "storyboard/FolderScan.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <string>

#include "image/CountedNoun.h"
#include "image/FormatNames.h"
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
        // The length test must come first, since std::equal reads as many characters of the name
        // as the prefix has. Only the beginning is compared: prefix "Hop" counts "hop0001.bmp" and
        // "Hopper0001.bmp" alike.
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
    // The name is tested before the disk is asked, so stray files cost no file system call. The
    // extension plays no part; a sub-folder called "0001" passes here and is turned down by the
    // regular file test.
    if (!endsInFrameNumber(titleOf(name))) return false;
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
    // Trailing separators go so that fileNameOf can later give the folder's own name: "Unit/SW/"
    // would give an empty one. The size test keeps a lone "/" as the root.
    std::string plain = folder;
    while (plain.size() > 1 && (plain.back() == kPathSeparator || plain.back() == '/')) plain.pop_back();
    const std::string base = withTrailingSeparator(plain);
    for (Orientation o : kStoryboardOrder) {
        // A sub-folder that exists but holds no frame does not end the search; the next
        // orientation is tried.
        if (const auto sub = FindCaseInsensitive(orientationFolder(base, o))) {
            if (auto frame = firstFrameIn(*sub)) return frame;
        }
    }
    // Reached only when no sub-folder had a frame: the user may have named an orientation folder
    // such as "Unit/SW" itself.
    if (orientationFromName(fileNameOf(plain))) return firstFrameIn(plain);
    return std::nullopt;
}

FolderScan scanFrameFolders(const FrameSource& source) {
    FolderScan scan;
    for (Orientation o : kStoryboardOrder) {
        const std::uint32_t count = countFrameEntries(source, o);
        scan.counts[indexOf(o)] = count;
        // An orientation without frames is left out of the comparison, so a missing folder is no
        // mismatch. With 16 frames in the first folder and 15 in a later one, frameCount stays 16
        // and mismatch is set.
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
            // findFrameFile also accepts the frame's title under another extension, while
            // readFrameSize asks only for the name with the source's own. A file found that way
            // therefore fails the size check below and is listed as unreadable instead of passing
            // for missing.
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
            // Clamped before the cast, because a negative size would turn into a huge unsigned one
            // and win every comparison below.
            const FrameSize size{static_cast<std::uint32_t>(std::max(width, 0)),
                                 static_cast<std::uint32_t>(std::max(height, 0))};
            // The strict comparison keeps the first of equally wide frames, and the test for an
            // empty optional lets even a frame of width 0 be recorded.
            if (!measure.widest || size.width > measure.widest->size.width) measure.widest = MeasuredFrame{*path, size};
            if (!measure.tallest || size.height > measure.tallest->size.height) {
                measure.tallest = MeasuredFrame{*path, size};
            }
            // Width and height grow separately: frames of 100 x 40 and 60 x 80 give 100 x 80, a
            // size neither of them has.
            measure.largest.width = std::max(measure.largest.width, size.width);
            measure.largest.height = std::max(measure.largest.height, size.height);
        }
    }
    return measure;
}

FrameNumbering findFrameNumbering(const FrameSource& source, OrientationSet orientations) {
    FrameSource fromZero = source;
    // With the first number at 0, a frame's index is also the number in its file name, so indexes
    // 0 and 1 below ask for 0000 and 0001 whatever the source starts at.
    fromZero.firstNumber = 0;
    FrameNumbering numbering;
    for (Orientation o : kStoryboardOrder) {
        if (!orientations.contains(o)) continue;
        // Once found, a result is kept and not looked for again. A frame 0000 in a single
        // orientation is enough to make numberedFromOne false for the whole unit.
        if (!numbering.frameZero) numbering.frameZero = findFrameFile(fromZero, o, 0);
        if (!numbering.hasFrameOne) numbering.hasFrameOne = findFrameFile(fromZero, o, 1).has_value();
    }
    return numbering;
}

namespace {

std::string SizeText(FrameSize size) { return std::to_string(size.width) + " x " + std::to_string(size.height); }

// By its name or by its first bytes: a JPEG saved under a frame's name is a JPEG still.
bool IsJpeg(const std::string& path) {
    if (hasExtension(path, ".jpg") || hasExtension(path, ".jpeg")) return true;
    unsigned char start[3] = {};
    std::ifstream in(NativePath(path), std::ios::binary);
    // A file that cannot be opened or has fewer than three bytes fails the read, and then counts
    // as no JPEG.
    return in.read(reinterpret_cast<char*>(start), sizeof start) && start[0] == 0xFF && start[1] == 0xD8 &&
           start[2] == 0xFF;
}

}  // namespace

std::string largestFramesText(const std::optional<MeasuredFrame>& widest, const std::optional<MeasuredFrame>& tallest) {
    if (!widest || !tallest) return {};
    const MeasuredFrame& wide = *widest;
    const MeasuredFrame& tall = *tallest;
    if (wide.path == tall.path || tall.size.width == wide.size.width) return wide.path + " is " + SizeText(wide.size);
    return wide.path + " is " + SizeText(wide.size) + " and " + tall.path + " " + SizeText(tall.size);
}

std::string folderCountsText(const FolderScan& scan) {
    std::string text;
    for (Orientation o : kStoryboardOrder) {
        if (scan.count(o) == 0) continue;
        text += (text.empty() ? "" : ", ") + std::string(orientationName(o)) + " " + std::to_string(scan.count(o));
    }
    return text;
}

std::string missingOrientationsText(const FrameSource& source, const FolderScan& scan) {
    // A unit of a few rows on purpose (SW, E and W, say) is no unit with a row lost.
    const OrientationSet available = scan.available();
    // Of the eight orientations, four with frames say nothing (2 * 4 <= 8) and five to seven give
    // a message. This also ensures that `missing` is not empty below.
    if (available.empty() || 2 * available.size() <= kOrientationCount || available.size() == kOrientationCount) {
        return {};
    }
    std::vector<std::string> missing;
    for (Orientation o : kStoryboardOrder) {
        if (!scan.isAvailable(o)) missing.push_back(orientationName(o));
    }
    // The name the first frame would have: prefix "Hop", first number 1 and extension ".png" give
    // "Hop0001.png".
    const std::string first = source.prefix + paddedNumber(source.firstNumber, 4) + source.extension;
    // The one missing name is turned back into its orientation to show the exact folder.
    // Dereferencing the result relies on orientationFromName knowing every name orientationName
    // gives.
    const std::string where = missing.size() == 1
                                  ? orientationFolder(source.baseFolder, *orientationFromName(missing.front()))
                                  : "their folders of " + source.baseFolder;
    return ListOfNames(missing) + (missing.size() == 1 ? " has" : " have") + " no frames (none named like " + first +
           " in " + where + "), so the storyboard has " + Counted(available.size(), "row") + ", not " +
           std::to_string(kOrientationCount);
}

std::vector<std::string> unreadableFramesLines(const std::vector<UnreadableFrame>& frames) {
    // In the order first met, one group per reason.
    std::vector<std::pair<std::string, std::vector<const UnreadableFrame*>>> groups;
    for (const UnreadableFrame& frame : frames) {
        auto group = std::find_if(groups.begin(), groups.end(), [&](const auto& g) { return g.first == frame.reason; });
        // Inserting may move the groups, so the iterator has to be taken from insert's result. The
        // stored pointers refer to `frames`, which does not change during the call.
        if (group == groups.end()) group = groups.insert(groups.end(), {frame.reason, {}});
        group->second.push_back(&frame);
    }
    std::vector<std::string> lines;
    for (const auto& [reason, members] : groups) {
        // The hint appears only when every file of the group is a JPEG; one that is not drops it
        // for all. A group has at least one member, so all_of is not true for want of files.
        const bool jpeg = std::all_of(members.begin(), members.end(), [](const auto* f) { return IsJpeg(f->path); });
        const std::string hint = jpeg ? "; frames are read as BMP or PNG: convert the JPEG files to PNG" : "";
        if (members.size() == 1) {
            lines.push_back(members.front()->path + ": " + reason + hint);
        } else {
            // Only the first and last files met are named: three frames give "3 frame files:
            // reason (first to last)".
            lines.push_back(std::to_string(members.size()) + " frame files: " + reason + " (" + members.front()->path +
                            " to " + members.back()->path + ")" + hint);
        }
    }
    return lines;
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
        // Files are compared by path alone, spelled exactly alike, so a file already named is not
        // told again even if its reason has changed.
        const bool told = std::any_of(named.begin(), named.end(),
                                      [&frame](const UnreadableFrame& other) { return other.path == frame.path; });
        if (!told) added.push_back(frame);
    }
    return added;
}

FrameSize largestFrameSize(const FrameSource& source, std::uint32_t frameCount, OrientationSet orientations) {
    // Does the whole measurement, including the second read of files that fail, and drops
    // everything but the size. A caller that needs the other findings too should call
    // measureFrames once.
    return measureFrames(source, frameCount, orientations).largest;
}

}  // namespace korvane
