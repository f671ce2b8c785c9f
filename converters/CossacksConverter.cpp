/*
 * Cuts each source frame to a fixed size at a marker pixel and writes it to the output folder of
 * its orientation, with a mirrored copy for the three westward ones. convertCossacksFrames walks
 * the orientations and frame numbers, while convertOneFrame loads, cuts, shows, writes and mirrors
 * a single frame. A frame that fails becomes a skipped entry in the report and the walk goes on.
 * The preview shares the marker search and the cut, so it shows what a conversion would make, with
 * a tile outline added.
 */
#include "converters/CossacksConverter.h"

#include <filesystem>
#include <system_error>

#include "converters/ConverterFiles.h"
#include "converters/CossacksChoices.h"
#include "image/PictureFile.h"
#include "image/WriteFailure.h"
#include "storyboard/FileNames.h"
#include "storyboard/FolderScan.h"
#include "storyboard/TileOutline.h"
#include "image/RowOperations.h"

namespace korvane {

namespace {

constexpr const char* kOutputFolder = "CivIII";

std::string outputFolder(const CossacksParameters& parameters, Orientation orientation) {
    // An output folder that exists in another letter case is the one a Windows user would get.
    const std::string civ = existingOrSame(parameters.source.baseFolder + kOutputFolder);
    // A second lookup is needed because the orientation folder may differ in letter case too, and
    // it can only be found under the real parent. Where nothing exists the requested names remain,
    // and writeFrame creates the folders.
    return existingOrSame(orientationFolder(civ + kPathSeparator, orientation));
}

bool writeFrame(const std::string& path, CDibImage& frame, ConversionReport& report) {
    if (const Status made = MakeFolders(folderOfChosenFile(path)); !made) {
        // The frame's path says which folder; the reason, the same for every frame it stops,
        // says what stands in the way.
        report.Skip(path, "cannot create its folder: " + made.error());
        return false;
    }
    if (const Status saved = savePictureAsBmp(path, frame); !saved) {
        report.Skip(path, "cannot write: " + saved.error());
        return false;
    }
    report.written.push_back(path);
    return true;
}

// The writing half of the dialog's frame routine, for one source frame.
void convertOneFrame(const CossacksParameters& parameters, Orientation orientation, std::uint32_t index,
                     const FrameCallback& showFrame, ConversionReport& report) {
    const std::string source = cossacksSourcePath(parameters, orientation, index);
    Result<CDibImage> loaded = ReadPictureFile(source, frameFormat(parameters.source));
    if (!loaded) {
        report.Skip(source, "cannot read: " + loaded.error());
        return;
    }
    CDibImage& picture = loaded.value();
    const auto marker = findCossacksMarker(picture);
    if (!marker) {
        report.Skip(source, "no marker pixel (R 140, G 200, B 90) shows where the frame begins");
        return;
    }
    CDibImage frame;
    if (!cutCossacksFrame(picture, *marker, parameters.width, parameters.height, frame)) {
        report.Skip(source, "a frame of " + std::to_string(parameters.width) + "x" + std::to_string(parameters.height) +
                                " pixels cannot be made");
        return;
    }
    // The frame holds its own pixels by now, so the source can be freed before the writing starts.
    picture.Release();
    // Runs once for each frame cut, before anything is written; the mirrored copy is not shown.
    if (showFrame) showFrame(frame);
    // A failed write is already in the report and does not keep the mirrored copy from being
    // tried.
    writeFrame(cossacksOutputPath(parameters, orientation, index), frame, report);
    if (const auto mirror = cossacksMirrorOf(orientation)) {
        // Mirroring changes the frame in place, so it has to follow the direct write.
        if (!frame.MirrorHorizontal()) {
            report.Skip(cossacksOutputPath(parameters, *mirror, index), "the frame could not be mirrored");
            return;
        }
        writeFrame(cossacksOutputPath(parameters, *mirror, index), frame, report);
    }
}

}  // namespace

std::optional<Orientation> cossacksMirrorOf(Orientation orientation) {
    switch (orientation) {
        case Orientation::SW: return Orientation::SE;
        case Orientation::W: return Orientation::E;
        case Orientation::NW: return Orientation::NE;
        default: return std::nullopt;
    }
}

std::optional<MarkerPosition> findCossacksMarker(const CDibImage& source) {
    for (std::int64_t x = 0; x < source.Width(); ++x) {
        for (std::int64_t y = std::int64_t{source.Height()} - 1; y >= 1; --y) {
            if (SameRgb(source.PixelColour(x, y), kCossacksMarker)) return MarkerPosition{x, y};
        }
    }
    return std::nullopt;
}

bool cutCossacksFrame(const CDibImage& source, MarkerPosition marker, std::int32_t width, std::int32_t height,
                      CDibImage& frame) {
    // A failed allocation leaves an empty picture, so a caller that reuses the object does not
    // keep an earlier frame.
    if (frame.Allocate(width, height, 24, FORMAT_BMP) == nullptr) {
        frame.Release();
        frame.Reset(FORMAT_BMP);
        return false;
    }
    CopyRect(source, marker.x, marker.y - height, width, height, frame, 0, 0, false);
    return true;
}

CossacksParameters cossacksParametersFromChosenFile(const std::string& chosenPath) {
    CossacksParameters parameters;
    parameters.source = frameSourceFromChosenFile(chosenPath);
    // The set starts at number 0 whichever of its files was picked.
    parameters.source.firstNumber = 0;
    // Folder S sets the count for all orientations; a file missing from another one turns up later
    // as a skipped entry.
    parameters.frameCount = countFrameEntries(parameters.source, Orientation::S);
    return parameters;
}

std::string cossacksSourcePath(const CossacksParameters& parameters, Orientation orientation, std::uint32_t index) {
    return existingOrSame(frameFilePath(parameters.source, orientation, index));
}

std::string cossacksOutputPath(const CossacksParameters& parameters, Orientation orientation, std::uint32_t index) {
    return frameFileIn(outputFolder(parameters, orientation), parameters.source.prefix, index);
}

bool cossacksPreviewFrame(const CDibImage& chosen, std::int32_t width, std::int32_t height, CDibImage& frame) {
    const auto marker = findCossacksMarker(chosen);
    if (!marker) {
        frame.Release();
        frame.Reset(FORMAT_BMP);
        return false;
    }
    if (!cutCossacksFrame(chosen, *marker, width, height, frame)) return false;
    // The outline is drawn after the cut and only for the preview, so it does not reach the
    // written frames.
    drawTileOutline(frame);
    return true;
}

ConversionReport convertCossacksFrames(const CossacksParameters& parameters, const ProgressCallback& progress,
                                       const FrameCallback& showFrame) {
    ConversionReport report;
    // No early return is needed: the text is set exactly when the frame count is 0, and then the
    // loops below do nothing.
    report.nothingFound = cossacksNothingToConvert(parameters);
    // Steps count source frames, not files written, so mirrored copies add nothing to the total.
    const std::size_t total = std::size(kCossacksOrientations) * std::size_t{parameters.frameCount};
    std::size_t done = 0;
    if (progress) progress(done, total);
    for (const Orientation orientation : kCossacksOrientations) {
        for (std::uint32_t index = 0; index < parameters.frameCount; ++index) {
            convertOneFrame(parameters, orientation, index, showFrame, report);
            if (progress) progress(++done, total);
        }
    }
    return report;
}

}  // namespace korvane
