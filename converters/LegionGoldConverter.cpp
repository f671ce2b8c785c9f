/*
 * Turns sheets of eight frame bands into storyboards saved as BMP files. The batch call lists the
 * sheets of a folder and hands them one by one to the single-sheet call, which reads the picture,
 * has the storyboard built in memory and writes it. A failure comes back as a path and a reason in
 * the outcome, so one bad sheet does not stop the others.
 */
#include "converters/LegionGoldConverter.h"

#include "converters/ConverterFiles.h"
#include "image/PictureFile.h"
#include "storyboard/FileNames.h"
#include "image/RowOperations.h"
#include "storyboard/StoryboardGeometry.h"

namespace korvane {

bool legionGoldStoryboard(const CDibImage& sheet, CDibImage& storyboard, std::string& reason) {
    if (sheet.IsEmpty()) {
        reason = "the sheet holds no picture";
        return false;
    }
    // Frames are square and their side comes from the height alone. Both divisions truncate: a 700
    // x 500 sheet gives f = 62 and n = 11, so 4 rows and 18 columns are not copied.
    const std::int64_t f = sheet.Height() / 8;
    if (f == 0) {
        reason = "the sheet is lower than 8 pixels, so no frame fits in it";
        return false;
    }
    const std::int64_t n = sheet.Width() / f;
    const StoryboardGeometry geometry{static_cast<std::uint32_t>(f), static_cast<std::uint32_t>(f),
                                      static_cast<std::uint32_t>(n), 8};
    if (!allocateStoryboard(geometry, storyboard, reason)) return false;
    for (int b = 0; b < 8; ++b) {
        // The band's row counts from the top, and 7 minus it counts from the bottom: band 0 fills
        // row 4, passed as 3, and band 4 fills row 0, passed as 7.
        const auto bottom = static_cast<std::int64_t>(geometry.cellBottom(7 - legionGoldRowOfBand(b)));
        for (std::int64_t k = 0; k < n; ++k) {
            const auto left = static_cast<std::int64_t>(geometry.cellLeft(static_cast<std::uint32_t>(k)));
            CopyRect(sheet, k * f, b * f, f, f, storyboard, left, bottom, false);
        }
    }
    return true;
}

SheetOutcome convertLegionGoldSheet(const std::string& sheetPath, const std::string& folder, const std::string& title) {
    SheetOutcome outcome;
    outcome.outputPath = folder + title + ".bmp";
    Result<CDibImage> sheet = ReadPictureFile(sheetPath, FORMAT_PCX);
    if (!sheet) {
        outcome.skipped = {sheetPath, "cannot read: " + sheet.error()};
        return outcome;
    }
    CDibImage storyboard;
    std::string reason;
    if (!legionGoldStoryboard(sheet.value(), storyboard, reason)) {
        outcome.skipped = {sheetPath, reason};
        return outcome;
    }
    // The storyboard has its own pixels by now, so the sheet's memory is given up before the
    // write; nothing below may read the sheet.
    sheet.value().Release();
    if (const Status saved = savePictureAsBmp(outcome.outputPath, storyboard); !saved) {
        outcome.skipped = {outcome.outputPath, "cannot write: " + saved.error()};
        return outcome;
    }
    outcome.written = true;
    return outcome;
}

std::vector<std::string> findLegionGoldSheets(const std::string& folder) { return ListMatching(folder, "*.pcx"); }

ConversionReport convertLegionGoldBatch(const LegionGoldParameters& parameters, const ProgressCallback& progress) {
    ConversionReport report;
    const std::vector<std::string> names = findLegionGoldSheets(parameters.folder);
    if (names.empty()) {
        report.nothingFound = "no *.pcx sheet in " +
                              (parameters.folder.empty() ? "the current folder" : parameters.folder);
    }
    // Gives the total before the first sheet; for an empty folder this is the sole call, with 0 of
    // 0.
    if (progress) progress(0, names.size());
    for (std::size_t i = 0; i < names.size(); ++i) {
        SheetOutcome outcome = convertLegionGoldSheet(parameters.folder + names[i], parameters.folder,
                                                      titleOf(names[i]));
        if (outcome.written) {
            report.written.push_back(std::move(outcome.outputPath));
        } else {
            report.skipped.push_back(std::move(outcome.skipped));
        }
        // Skipped sheets count too, so the progress still reaches the total.
        if (progress) progress(i + 1, names.size());
    }
    return report;
}

}  // namespace korvane
