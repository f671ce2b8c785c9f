#pragma once
// Cossacks frame folders: five orientations (S, SW, W, NW, N) of larger pictures in which a
// marker pixel shows where the usable frame begins. The converter cuts a frame of the final
// size below the marker and writes a frame folder under base + "CivIII", adding SE, E and NE
// as mirror images of SW, W and NW.
//
// Previewing and converting are separate calls: a preview never writes, and a conversion
// writes exactly the frames of one run, so nothing a dialog refreshes later can write a file.
#include <cstdint>
#include <optional>
#include <string>

#include "converters/ConversionReport.h"
#include "image/DibImage.h"
#include "storyboard/FrameSource.h"
#include "storyboard/Orientation.h"

namespace korvane {

// R 140, G 200, B 90.
constexpr Colour kCossacksMarker = MakeColour(140, 200, 90);

constexpr std::int32_t kCossacksDefaultSize = 120;
constexpr std::int32_t kCossacksMaxSize = 240;

// The source orientations, in the order they are converted.
constexpr Orientation kCossacksOrientations[] = {Orientation::S, Orientation::SW, Orientation::W, Orientation::NW,
                                                 Orientation::N};

// The orientation written as the mirror image of `orientation` (SE for SW, E for W, NE for
// NW), or nothing.
std::optional<Orientation> cossacksMirrorOf(Orientation orientation);

struct MarkerPosition {
    std::int64_t x = 0;
    std::int64_t y = 0;  // buffer coordinates, 0 at the bottom
};

// Scans the columns from the left, each from the top row down to the row above the bottom
// one (the bottom row is never looked at); the first pixel of exactly the marker colour wins.
std::optional<MarkerPosition> findCossacksMarker(const CDibImage& source);

// Makes `frame` a 24-bit width x height picture whose top-left pixel is the source pixel
// directly under the marker; pixels beyond the source read as its out-of-range colour.
// False when the frame cannot be allocated (a size of 0 included).
bool cutCossacksFrame(const CDibImage& source, MarkerPosition marker, std::int32_t width, std::int32_t height,
                      CDibImage& frame);

struct CossacksParameters {
    FrameSource source;            // B and the prefix; frames are numbered from 0
    std::uint32_t frameCount = 0;  // frames of each orientation, as counted in B + "S"
    std::int32_t width = kCossacksDefaultSize;
    std::int32_t height = kCossacksDefaultSize;
};

// Base folder, prefix and frame count derived from any chosen frame file: the prefix is the
// title without its digits, the base folder the parent of the folder that holds the file,
// the count the entries of B + "S" whose names begin with the prefix.
CossacksParameters cossacksParametersFromChosenFile(const std::string& chosenPath);

// The path of source frame `index` of `orientation`, and of its converted copy (any
// orientation, mirrored ones included). Source names are looked up without regard to case.
std::string cossacksSourcePath(const CossacksParameters& parameters, Orientation orientation, std::uint32_t index);
std::string cossacksOutputPath(const CossacksParameters& parameters, Orientation orientation, std::uint32_t index);

// The preview of a chosen picture: the cut with the tile outline. False, with `frame`
// empty, when the picture holds no marker or the frame cannot be allocated.
bool cossacksPreviewFrame(const CDibImage& chosen, std::int32_t width, std::int32_t height, CDibImage& frame);

// Converts every frame of the five orientations. A frame that cannot be read, holds no
// marker or cannot be written is skipped and reported; output folders are created when
// missing. `showFrame` receives each cut frame before it is written; progress counts source
// frames.
ConversionReport convertCossacksFrames(const CossacksParameters& parameters, const ProgressCallback& progress = {},
                                       const FrameCallback& showFrame = {});

}  // namespace korvane
