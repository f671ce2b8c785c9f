#pragma once
// American Conquest frame sets: one folder per animation holding numbered colour files
// ("%05d.bmp") and mask files ("a%05d.bmp"), file number g being frame g / 9 in direction
// g mod 9 (S 0, SW 2, W 4, NW 6, N 8; odd directions unused). Five directions are drawn and
// three of them mirrored into one storyboard of all eight orientations, "_Storyboard.bmp".
#include <cstdint>
#include <optional>
#include <string>

#include "converters/ConversionReport.h"
#include "image/DibImage.h"

namespace korvane {

enum class ConquestUnitKind { Infantry, Cavalry, CavalryDeath, CavalryFlag };

// How each kind cuts its source frames, and the cell it is meant for.
struct ConquestKindShape {
    std::int32_t leftCut;
    std::int32_t topCut;
    std::int32_t cellWidth;
    std::int32_t cellHeight;
};

constexpr ConquestKindShape conquestKindShape(ConquestUnitKind kind) {
    switch (kind) {
        case ConquestUnitKind::Cavalry: return {60, 60, 130, 140};
        case ConquestUnitKind::CavalryDeath: return {0, 60, 240, 160};
        case ConquestUnitKind::CavalryFlag: return {60, 50, 130, 190};
        case ConquestUnitKind::Infantry: break;
    }
    return {0, 0, 120, 160};
}

constexpr Colour kConquestShadow = MakeColour(0, 255, 0);
constexpr Colour kConquestShadowMask = MakeColour(64, 64, 64);
constexpr std::int32_t kConquestDefaultReduction = -8;
constexpr std::int32_t kConquestMinReduction = -100;
constexpr std::int32_t kConquestMaxReduction = 100;
constexpr std::int32_t kConquestMaxFrames = 200;

struct AmericanConquestParameters {
    std::string sourceFolder;  // F, with its trailing separator; empty: none chosen yet
    ConquestUnitKind kind = ConquestUnitKind::Infantry;
    std::int32_t reduction = kConquestDefaultReduction;  // r, -100 ... 100
    std::int32_t start = 0;                              // first frame
    std::int32_t end = 0;                                // end of the range, exclusive
    std::int32_t frameCount = 0;                         // nb, taken when End is below Start
    bool half = false;                                   // "1/2": every other frame
    bool reverse = false;                                // "Reverse"
};

struct ConquestOutcome {
    ConversionReport report;      // the storyboard when written; source frames that could not be read
    std::string error;            // why no storyboard was written; empty on success
    std::int64_t cellWidth = 0;   // W'
    std::int64_t cellHeight = 0;  // H'
    std::int64_t columns = 0;     // m
    bool Written() const { return error.empty(); }
};

// nb: the folder's "?????.bmp" entries (exactly five characters before ".bmp", any letter
// case; the six-character masks do not count), divided by 9.
std::int32_t countAmericanConquestFrames(const std::string& sourceFolder);

// ((r + 100) x size) / 100, rounded down: the size reduction applied to cells and frames.
constexpr std::int64_t conquestReduced(std::int32_t reduction, std::int64_t size) {
    return (std::int64_t{reduction} + 100) * size / 100;
}

// n = End - Start, or nb when End is below Start; m = n, halved with "1/2".
std::int64_t conquestRangeLength(const AmericanConquestParameters& parameters);
std::int64_t conquestColumnCount(const AmericanConquestParameters& parameters);

// The column that frame l of the range (0 = first) fills: l, or n - 1 - l with "Reverse";
// halved with "1/2". May lie beyond the last column, where nothing of the frame lands.
std::int64_t conquestColumnOfFrame(const AmericanConquestParameters& parameters, std::int64_t l);

// What one pixel contributes: green for a mask of exactly R 64, G 64, B 64, the colour pixel
// for any other mask whose three components are all non-zero, nothing otherwise.
std::optional<Colour> conquestMaskedPixel(Colour mask, Colour colour);

// The storyboard row (from the top) of a direction, and the row of its mirrored copy;
// -1 when there is none.
int conquestRowOfDirection(int direction);
int conquestMirrorRowOfDirection(int direction);

// Paths of the colour and mask files of file number g, looked up without regard to case.
std::string conquestColourPath(const std::string& sourceFolder, std::int64_t number);
std::string conquestMaskPath(const std::string& sourceFolder, std::int64_t number);

// Draws the storyboard without writing it. False with `outcome.error` set when the
// parameters are out of range or the picture cannot be held.
bool drawAmericanConquestStoryboard(const AmericanConquestParameters& parameters, CDibImage& storyboard,
                                    ConquestOutcome& outcome, const ProgressCallback& progress = {});

// Draws the storyboard and writes it to F + "_Storyboard.bmp", replacing an older one. A
// conversion without a source folder is refused; a failed write is reported in `error`.
ConquestOutcome buildAmericanConquestStoryboard(const AmericanConquestParameters& parameters,
                                                const ProgressCallback& progress = {});

}  // namespace korvane
