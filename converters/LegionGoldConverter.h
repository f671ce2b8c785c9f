#pragma once
// Legion Gold sheets: one PCX per unit animation, eight bands of square frames, turned into
// a storyboard of the same name beside the sheet. Pixels are copied one to one; only the
// bands are re-ordered into storyboard rows.
#include <string>
#include <vector>

#include "converters/ConversionReport.h"
#include "image/DibImage.h"

namespace korvane {

struct LegionGoldParameters {
    std::string folder;  // the folder of the sheets, with its trailing separator; empty: the current one
};

struct SheetOutcome {
    bool written = false;
    std::string outputPath;  // folder + title + ".bmp"
    SkippedFile skipped;     // set when nothing was written
};

// The storyboard row, counted from the top, that band b (0 = lowest band of the sheet) fills.
constexpr int legionGoldRowOfBand(int band) { return (band + 4) % 8; }

// Builds the 24-bit storyboard of a loaded sheet. False with `reason` set when the sheet is
// empty or lower than 8 pixels (no frame fits) or the storyboard cannot be held.
bool legionGoldStoryboard(const CDibImage& sheet, CDibImage& storyboard, std::string& reason);

// Converts one sheet: `folder` keeps its trailing separator, `title` is the sheet's name
// without extension; writes folder + title + ".bmp", replacing an older file.
SheetOutcome convertLegionGoldSheet(const std::string& sheetPath, const std::string& folder, const std::string& title);

// The names of the folder's "*.pcx" entries, matched without regard to letter case, sorted.
std::vector<std::string> findLegionGoldSheets(const std::string& folder);

// Converts every sheet of the folder; a sheet that cannot be read or written is skipped and
// the batch goes on. Progress counts sheets.
ConversionReport convertLegionGoldBatch(const LegionGoldParameters& parameters, const ProgressCallback& progress = {});

}  // namespace korvane
