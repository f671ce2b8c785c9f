/*
 * Turns a frame's orientation and index into a file path, and finds, measures or loads that file.
 * A FrameSource, usually derived from one chosen file, supplies the base folder, prefix, first
 * number and extension the path is built from. The loaders and readFrameSize accept only the built
 * name, letter case aside, whereas findFrameFile falls back to other extensions. After a failed
 * load the frame is empty, and a caller that passes a record learns which file was unreadable.
 */
#include "storyboard/FrameSource.h"

#include <algorithm>

#include "image/BmpFastLoad.h"
#include "image/DibImage.h"
#include "image/PictureFile.h"
#include "image/PngCodec.h"
#include "storyboard/FileNames.h"

namespace korvane {

bool endsInFrameNumber(const std::string& title) {
    // The length test protects the iterator arithmetic, which would start before a shorter title.
    return title.size() >= kFrameNumberDigits &&
           std::all_of(title.end() - kFrameNumberDigits, title.end(), [](char c) { return c >= '0' && c <= '9'; });
}

std::string framePrefixOf(const std::string& title) {
    // Only the last four digits are the number: "Hop0003" gives "Hop", "Hop12345" gives "Hop1",
    // and "Hop" stays as it is.
    return endsInFrameNumber(title) ? title.substr(0, title.size() - kFrameNumberDigits) : title;
}

FrameSource frameSourceFromChosenFile(const std::string& path) {
    FrameSource source;
    source.prefix = framePrefixOf(titleOf(path));
    // The base folder is the parent of the folder that holds the chosen file; a path without
    // a separator has neither.
    std::string folder = folderOfChosenFile(path);
    // The separator must go, or the second cut would return the same folder: "Unit/SW/Hop0003.png"
    // gives "Unit/SW/", then "Unit/SW", then the base "Unit/".
    if (!folder.empty()) folder.pop_back();
    source.baseFolder = folderOfChosenFile(folder);
    // Stores the constant and not the file's own spelling, since the format checks compare exactly
    // and would miss ".PNG".
    if (hasExtension(path, kPngFrames)) source.extension = kPngFrames;
    return source;
}

// Plain joining: `baseFolder` has to be empty or end in a separator.
std::string orientationFolder(const std::string& baseFolder, Orientation o) { return baseFolder + orientationName(o); }

std::string frameFileIn(const std::string& orientationFolder, const std::string& prefix, std::int64_t number,
                        const std::string& extension) {
    return orientationFolder + kPathSeparator + prefix + paddedNumber(number, 4) + extension;
}

ImageFormat frameFormat(const FrameSource& source) { return source.extension == kPngFrames ? FORMAT_PNG : FORMAT_BMP; }

bool isOtherFramesFile(const FrameSource& source, const std::string& name) {
    const char* other = source.extension == kPngFrames ? kBmpFrames : kPngFrames;
    return hasExtension(name, other);
}

std::string frameFilePath(const FrameSource& source, Orientation o, std::uint32_t index) {
    // The index is widened first so that adding the first number cannot wrap at 32 bits. With a
    // first number of 1, index 0 is file 0001.
    return frameFileIn(orientationFolder(source.baseFolder, o), source.prefix, std::int64_t{index} + source.firstNumber,
                       source.extension);
}

std::optional<std::string> findFrameFile(const FrameSource& source, Orientation o, std::uint32_t index) {
    // The expected name is tried first, as the fallback lists the whole folder. ListMatching
    // sorts, so of several files with this title the first by name is taken.
    if (auto nominal = FindCaseInsensitive(frameFilePath(source, o, index))) return nominal;
    const auto folder = FindCaseInsensitive(orientationFolder(source.baseFolder, o));
    if (!folder) return std::nullopt;
    const std::string title = source.prefix + paddedNumber(std::int64_t{index} + source.firstNumber, 4);
    for (const std::string& name : ListMatching(*folder, "*")) {
        // The other frame format's files belong to another unit's frames, as when counting.
        if (SameNameIgnoringCase(titleOf(name), title) && !isOtherFramesFile(source, name)) {
            return *folder + kPathSeparator + name;
        }
    }
    return std::nullopt;
}

namespace {

void MakeEmpty(CDibImage& frame) {
    frame.Release();
    frame.head.biWidth = frame.head.biHeight = 0;
}

// Names the file that would not load. The codec's words when the load kept any; otherwise the
// file is read once more, for the reason an open or a read gives. Only a failure pays for it.
void NameUnreadable(const std::string& path, const FrameSource& source, const std::string& codecError,
                    UnreadableFrame* unreadable) {
    if (unreadable == nullptr) return;
    std::string reason = codecError;
    if (reason.empty()) {
        const Result<CDibImage> read = ReadPictureFile(path, frameFormat(source));
        // The second read can succeed where the load did not; it then has no error to quote, and a
        // general reason stands in.
        reason = read ? "not a readable picture" : read.error();
    }
    *unreadable = UnreadableFrame{path, reason};
}

}  // namespace

bool loadFrame(const FrameSource& source, Orientation o, std::uint32_t index, CDibImage& frame,
               UnreadableFrame* unreadable) {
    // Emptied before anything can fail, so no early return leaves the previous picture in `frame`.
    MakeEmpty(frame);
    // Cleared first, so after a false return an empty path means the file is missing and a filled
    // one that it could not be read.
    if (unreadable != nullptr) *unreadable = UnreadableFrame{};
    const auto path = FindCaseInsensitive(frameFilePath(source, o, index));
    if (!path) return false;
    CDibImage loaded(frameFormat(source));
    if (source.keepAlpha) loaded.info.alphaThreshold = kKeepAlphaPlane;
    loaded.Load(path->c_str(), frameFormat(source));
    if (loaded.IsEmpty()) {
        NameUnreadable(*path, source, loaded.LastError(), unreadable);
        return false;
    }
    frame.TakeOver(loaded);
    return true;
}

bool loadFrameReusing(const FrameSource& source, Orientation o, std::uint32_t index, CDibImage& frame,
                      UnreadableFrame* unreadable) {
    // Only BMP frames take the reusing path. There the frame is not emptied beforehand, because
    // its present contents are what LoadBmpReusing is given to reuse; it is emptied only after a
    // failure.
    if (frameFormat(source) != FORMAT_BMP) return loadFrame(source, o, index, frame, unreadable);
    if (unreadable != nullptr) *unreadable = UnreadableFrame{};
    const auto path = FindCaseInsensitive(frameFilePath(source, o, index));
    if (path && LoadBmpReusing(path->c_str(), frame)) return true;
    MakeEmpty(frame);
    if (path) NameUnreadable(*path, source, {}, unreadable);
    return false;
}

bool readFrameSize(const FrameSource& source, Orientation o, std::uint32_t index, std::int32_t& width,
                   std::int32_t& height) {
    const auto path = FindCaseInsensitive(frameFilePath(source, o, index));
    // Width and height are left untouched when the file is missing, so callers should set them
    // beforehand.
    if (!path) return false;
    return frameFormat(source) == FORMAT_PNG ? ReadPngSize(path->c_str(), width, height)
                                             : ReadBmpSize(path->c_str(), width, height);
}

}  // namespace korvane
