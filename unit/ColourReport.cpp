/*
 * Turns the palette flags and reduction numbers of a finished export into sentences for the user.
 * One chain of branches picks the summary: own indices with the original's palette, own indices
 * with the storyboard's palette, all colours kept, or some reduced. Only the second and the last
 * can add a warning beside it.
 */
#include "unit/ColourReport.h"

#include <cstdio>

namespace korvane {

namespace {

std::string Decimal(double value) {
    // snprintf stops at the buffer's size, so a very long number is cut short instead of
    // overrunning it.
    char text[32];
    std::snprintf(text, sizeof text, "%.2f", value);
    return text;
}

}  // namespace

ColourReport reportColours(const std::string& storyboard, const UnitExport& exported, const std::string& reference) {
    const ColourReduction& r = exported.reduction;
    ColourReport report;
    if (exported.ownPalette && exported.originalPalette) {
        report.summary = "colours: " + std::to_string(r.colours) +
                         " indices of the storyboard, kept as they are, with the original's palette";
    } else if (exported.ownPalette) {
        if (!reference.empty()) {
            report.referenceUnused = storyboard + " is 8-bit: its own indices and palette are kept, " + reference +
                                     " is not used";
        }
        report.summary = "colours: " + std::to_string(r.colours) +
                         " indices of the storyboard's own palette, kept as "
                         "they are";
    } else if (r.reduced == 0) {
        report.summary = "colours: " + std::to_string(r.colours) + ", every one kept exactly";
    } else {
        // Built once for both the summary and the warning, so that the two show the same figures;
        // a mean of 1.234 reads as 1.23.
        const std::string errors = "mean error " + Decimal(r.meanError) + ", largest " + Decimal(r.largestError);
        report.summary = "colours: " + std::to_string(r.colours) + ", of which " + std::to_string(r.reduced) +
                         " reduced (" + errors + ")";
        report.reduced = storyboard + ": " + std::to_string(r.colours) +
                         " colours do not fit the unit's own palette entries; " + std::to_string(r.reduced) +
                         " were reduced to the nearest kept colour (" + errors + " in red, green and blue)";
    }
    return report;
}

}  // namespace korvane
