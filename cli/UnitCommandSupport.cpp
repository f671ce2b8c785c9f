#include "cli/UnitCommandSupport.h"

#include <charconv>
#include <cstdio>

#include "cli/CommandSupport.h"
#include "unit/ReferencePalette.h"
#include "unit/UnitDirections.h"

namespace korvane::cli {

namespace {

std::string Decimal(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.2f", value);
    return text;
}

}  // namespace

void AddUnitOptions(CLI::App& command, UnitOptions& options) {
    command.add_option("--palette", options.palette,
                       "8-bit picture whose palette the colours keep: the unit's PCX or FLC, a figure sheet or a "
                       "civilization colour palette");
    options.speedOption = command.add_option("--speed", options.speed, "Milliseconds per frame (default: 125)")
                              ->check(CLI::Validator(
                                  [](const std::string& text) {
                                      // What is not a number is left to the option's own conversion to name.
                                      std::uint64_t ms = 0;
                                      const char* end = text.data() + text.size();
                                      const auto read = std::from_chars(text.data(), end, ms);
                                      if (read.ec != std::errc() || read.ptr != end) return std::string();
                                      return unitSpeedRefusal(ms).value_or(std::string());
                                  },
                                  "1 to " + std::to_string(kSlowestUnitSpeedMs), "unit speed"));
}

int ReadUnitOptions(const UnitOptions& options, UnitExportOptions& exportOptions) {
    exportOptions.speedMs = options.speed;
    exportOptions.speedGiven = options.speedOption != nullptr && options.speedOption->count() > 0;
    if (options.palette.empty()) return 0;
    auto reference = readReferencePalette(options.palette);
    if (!reference) return Fail(reference.error());
    exportOptions.reference = std::move(reference.value());
    return 0;
}

int ExportStoryboard(const std::string& path, const GridChoice& grid, const UnitExportOptions& options,
                     UnitExport& exported, const Console& console) {
    Storyboard storyboard;
    if (const int status = LoadStoryboardGrid(path, grid, storyboard, console); status != 0) return status;
    const auto directions = unitDirections(storyboard.grid.rows, grid.named);
    if (!directions) return console.Fail(path + ": " + directions.error());
    auto made = storyboardToUnit(storyboard.picture, storyboard.grid, directions.value(), options);
    if (!made) return console.Fail(path + ": " + made.error());
    exported = std::move(made.value());
    for (const std::string& warning : exported.warnings) cli::Warn(console.err, path + ": " + warning);
    return 0;
}

void ReportColours(const std::string& path, const UnitExport& exported, bool referenceGiven, const Console& console) {
    const ColourReduction& r = exported.reduction;
    std::ostream& out = console.out;
    if (exported.ownPalette && exported.originalPalette) {
        out << "colours: " << r.colours
            << " indices of the storyboard, kept as they are, with the original's palette\n";
    } else if (exported.ownPalette) {
        if (referenceGiven) {
            cli::Warn(console.err, path + " is 8-bit: its own indices and palette are kept, --palette is not used");
        }
        out << "colours: " << r.colours << " indices of the storyboard's own palette, kept as they are\n";
    } else if (r.reduced == 0) {
        out << "colours: " << r.colours << ", every one kept exactly\n";
    } else {
        out << "colours: " << r.colours << ", of which " << r.reduced << " reduced (mean error " << Decimal(r.meanError)
            << ", largest " << Decimal(r.largestError) << ")\n";
        cli::Warn(console.err, path + ": " + std::to_string(r.colours) +
                                   " colours do not fit the unit's own palette entries; " + std::to_string(r.reduced) +
                                   " were reduced to the nearest kept colour (mean error " + Decimal(r.meanError) +
                                   ", largest " + Decimal(r.largestError) + " in red, green and blue)");
    }
}

}  // namespace korvane::cli
