/*
 * Turns numbered colour and mask pictures into one storyboard with a row for each orientation and
 * a column for each frame. The build function checks for a source folder, has the draw function
 * fill the sheet, and saves it. Drawing validates the numbers, paints the cells magenta and lays
 * the frames over them, so pixels the mask rejects show the background. A source file that cannot
 * be read becomes a skipped entry and the run goes on, while a refused parameter, allocation or
 * save sets the error text. Picture lines count from the bottom, storyboard rows from the top.
 */
#include "converters/AmericanConquestConverter.h"

#include <algorithm>

#include "converters/ConverterFiles.h"
#include "image/PictureFile.h"
#include "storyboard/FileNames.h"
#include "image/RowOperations.h"
#include "storyboard/StoryboardGeometry.h"

namespace korvane {

namespace {

// File numbers run through nine directions before the frame changes: file 47 is frame 5, direction
// 2.
constexpr int kDirections = 9;

// Paints the inside of every cell; separators and border keep their black.
void fillCells(const StoryboardGeometry& geometry, CDibImage& picture, Colour colour) {
    for (std::uint32_t r = 0; r < geometry.rows; ++r) {
        const auto bottom = static_cast<std::int64_t>(geometry.cellBottom(r));
        for (std::uint32_t i = 0; i < geometry.columns; ++i) {
            const auto left = static_cast<std::int64_t>(geometry.cellLeft(i));
            FillRect(picture, left, bottom, geometry.cellWidth, geometry.cellHeight, colour);
        }
    }
}

// Everything one file number contributes, direct and mirrored, with its mask applied.
void drawFrame(const AmericanConquestParameters& parameters, const StoryboardGeometry& geometry, std::int64_t number,
               std::int64_t l, CDibImage& storyboard, ConversionReport& report) {
    const int direction = static_cast<int>(number % kDirections);
    const std::string colourPath = conquestColourPath(parameters.sourceFolder, number);
    const std::string maskPath = conquestMaskPath(parameters.sourceFolder, number);
    // Without its colour file, or with a mask that reads as black everywhere, a frame
    // contributes nothing: its cells keep what they hold.
    Result<CDibImage> colourFile = ReadPictureFile(colourPath, FORMAT_BMP);
    if (!colourFile) {
        report.Skip(colourPath, "cannot read: " + colourFile.error());
        return;
    }
    Result<CDibImage> maskFile = ReadPictureFile(maskPath, FORMAT_BMP);
    if (!maskFile) {
        report.Skip(maskPath, "cannot read: " + maskFile.error());
        return;
    }
    CDibImage& colour = colourFile.value();
    CDibImage& mask = maskFile.value();
    const ConquestKindShape shape = conquestKindShape(parameters.kind);
    // Both sizes are taken before the first cut, because cutting the colour picture changes its
    // width and height and the mask must be cut with the same numbers.
    const std::int64_t sourceWidth = colour.Width();
    const std::int64_t sourceHeight = colour.Height();
    // An empty cut leaves a picture as it was; the mask takes the colour file's rectangle.
    colour.CutOut(shape.leftCut, shape.topCut, sourceWidth, sourceHeight, nullptr);
    mask.CutOut(shape.leftCut, shape.topCut, sourceWidth, sourceHeight, nullptr);
    const std::int64_t width = conquestReduced(parameters.reduction, colour.Width());
    const std::int64_t height = conquestReduced(parameters.reduction, colour.Height());
    // One size for both pictures lets the loop below read mask and colour at the same position.
    // Infantry has no cut, so at a reduction of -8 a source of 120 by 160 becomes 110 by 147.
    colour.Rescale(static_cast<std::int32_t>(width), static_cast<std::int32_t>(height), true);
    mask.Rescale(static_cast<std::int32_t>(width), static_cast<std::int32_t>(height), true);

    // Separators are one pixel wide, so columns repeat every cell width plus one: with cells 110
    // wide, column 2 has its separator at x = 222 and its inside from 223 to 332.
    const std::int64_t cellLeft = conquestColumnOfFrame(parameters, l) * (std::int64_t{geometry.cellWidth} + 1);
    const int directRow = conquestRowOfDirection(direction);
    const int mirrorRow = conquestMirrorRowOfDirection(direction);
    // Frames are anchored at the top line of their cell; a frame taller or wider than its
    // cell runs on over the separators, and what falls outside the picture is dropped.
    const std::int64_t cellPitch = std::int64_t{geometry.cellHeight} + 1;
    // Subtracting the frame's height pins its top line whatever that height is. With cells 147
    // high, a full frame in row 7 starts at 148 - 147 = 1, just above the bottom border; one 100
    // high starts at 48 and also ends at 147.
    const std::int64_t directBase = (8 - directRow) * cellPitch - height;
    const std::int64_t mirrorBase = (8 - mirrorRow) * cellPitch - height;
    for (std::int64_t s = 0; s < width; ++s) {
        for (std::int64_t q = 0; q < height; ++q) {
            const auto pixel = conquestMaskedPixel(mask.PixelColour(s, q), colour.PixelColour(s, q));
            if (!pixel) continue;
            storyboard.SetPixelColour(cellLeft + 1 + s, directBase + q, *pixel);
            // The mirrored copy runs leftwards from the right inside edge: in a cell 110 wide, s =
            // 0 lands on cellLeft + 110 and s = 109 on cellLeft + 1. S and N have no mirror row
            // and are drawn once.
            if (mirrorRow >= 0) storyboard.SetPixelColour(cellLeft + geometry.cellWidth - s, mirrorBase + q, *pixel);
        }
    }
}

}  // namespace

// The division drops an incomplete set, so 50 files count as 5 frames. Only the number of files
// matters, so gaps in the numbering go unnoticed here.
std::int32_t countAmericanConquestFrames(const std::string& sourceFolder) {
    return static_cast<std::int32_t>(ListMatching(sourceFolder, "?????.bmp").size() / kDirections);
}

// Widened to 64 bits before subtracting, so extreme values cannot overflow. Start 5 and End 12
// give 7; equal values give 0, not the folder's count.
std::int64_t conquestRangeLength(const AmericanConquestParameters& parameters) {
    const std::int64_t n = std::int64_t{parameters.end} - parameters.start;
    return n < 0 ? parameters.frameCount : n;
}

// Halving rounds down: 7 frames make 3 columns, and without reversal the last frame visited, 6,
// maps to column 3, just past the end.
std::int64_t conquestColumnCount(const AmericanConquestParameters& parameters) {
    const std::int64_t n = conquestRangeLength(parameters);
    return parameters.half ? n / 2 : n;
}

// The reversal comes before the halving. With n = 10 and both choices on, frames 0, 2 ... 8 give k
// = 9, 7 ... 1 and land in columns 4, 3 ... 0.
std::int64_t conquestColumnOfFrame(const AmericanConquestParameters& parameters, std::int64_t l) {
    const std::int64_t k = parameters.reverse ? conquestRangeLength(parameters) - 1 - l : l;
    return parameters.half ? k / 2 : k;
}

// The shadow test must come first, because its grey also has three non-zero components and would
// otherwise let the colour pixel through. One zero component is enough to reject: a mask of (255,
// 0, 0) yields nothing.
std::optional<Colour> conquestMaskedPixel(Colour mask, Colour colour) {
    if (SameRgb(mask, kConquestShadowMask)) return kConquestShadow;
    if (RedOf(mask) != 0 && GreenOf(mask) != 0 && BlueOf(mask) != 0) return colour;
    return std::nullopt;
}

int conquestRowOfDirection(int direction) {
    switch (direction) {
        case 0: return 1;  // S
        case 2: return 0;  // SW
        case 4: return 7;  // W
        case 6: return 6;  // NW
        case 8: return 5;  // N
        default: return -1;
    }
}

// Rows 2, 3 and 4 are the ones conquestRowOfDirection leaves free, so the two tables together fill
// each of the eight rows once; a change to either must keep that.
int conquestMirrorRowOfDirection(int direction) {
    switch (direction) {
        case 2: return 2;  // SE
        case 4: return 3;  // E
        case 6: return 4;  // NE
        default: return -1;
    }
}

std::string conquestColourPath(const std::string& sourceFolder, std::int64_t number) {
    return existingOrSame(sourceFolder + paddedNumber(number, 5) + ".bmp");
}

std::string conquestMaskPath(const std::string& sourceFolder, std::int64_t number) {
    return existingOrSame(sourceFolder + "a" + paddedNumber(number, 5) + ".bmp");
}

bool drawAmericanConquestStoryboard(const AmericanConquestParameters& parameters, CDibImage& storyboard,
                                    ConquestOutcome& outcome, const ProgressCallback& progress) {
    // Within these bounds the scale runs from 0 to 200 percent, so no cell size is negative when
    // it is cast to unsigned below.
    if (parameters.reduction < kConquestMinReduction || parameters.reduction > kConquestMaxReduction) {
        outcome.error = "the size reduction must lie between -100 and 100";
        return false;
    }
    if (parameters.start < 0 || parameters.end < 0 || parameters.frameCount < 0) {
        outcome.error = "frame numbers cannot be negative";
        return false;
    }
    const ConquestKindShape shape = conquestKindShape(parameters.kind);
    outcome.cellWidth = conquestReduced(parameters.reduction, shape.cellWidth);
    outcome.cellHeight = conquestReduced(parameters.reduction, shape.cellHeight);
    outcome.columns = conquestColumnCount(parameters);
    const StoryboardGeometry geometry{static_cast<std::uint32_t>(outcome.cellWidth),
                                      static_cast<std::uint32_t>(outcome.cellHeight),
                                      static_cast<std::uint32_t>(outcome.columns), 8};
    if (!allocateStoryboard(geometry, storyboard, outcome.error)) return false;
    fillCells(geometry, storyboard, kMagenta);

    // Clamped at zero, because a negative difference would become a huge total in the cast to
    // size_t.
    const std::int64_t frames = std::max<std::int64_t>(0, std::int64_t{parameters.end} - parameters.start);
    if (progress) progress(0, static_cast<std::size_t>(frames));
    for (std::int64_t l = 0; l < frames; ++l) {
        if (!parameters.half || l % 2 == 0) {
            // With Start 2 and l = 3 this is 45, and the loop takes files 45, 47, 49, 51 and 53:
            // directions 0, 2, 4, 6 and 8 of frame 5.
            const std::int64_t first = (std::int64_t{parameters.start} + l) * kDirections;
            for (std::int64_t number = first; number < first + kDirections; number += 2) {
                drawFrame(parameters, geometry, number, l, storyboard, outcome.report);
            }
        }
        // Frames passed over by the half choice are counted too, so the progress still reaches its
        // total.
        if (progress) progress(static_cast<std::size_t>(l + 1), static_cast<std::size_t>(frames));
    }
    return true;
}

ConquestOutcome buildAmericanConquestStoryboard(const AmericanConquestParameters& parameters,
                                                const ProgressCallback& progress) {
    ConquestOutcome outcome;
    if (parameters.sourceFolder.empty()) {
        outcome.error = "no source folder was chosen";
        return outcome;
    }
    CDibImage storyboard;
    if (!drawAmericanConquestStoryboard(parameters, storyboard, outcome, progress)) return outcome;
    // The folder ends in its separator, so the storyboard lands inside it; its longer name keeps
    // it out of the five-character frame count of a later run.
    const std::string path = existingOrSame(parameters.sourceFolder + "_Storyboard.bmp");
    if (const Status saved = savePictureAsBmp(path, storyboard); !saved) {
        outcome.error = "cannot write " + path + ": " + saved.error();
        return outcome;
    }
    outcome.report.written.push_back(path);
    return outcome;
}

}  // namespace korvane
