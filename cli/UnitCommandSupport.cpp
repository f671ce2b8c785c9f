/*
 * Registers the palette and speed options on a command, turns the parsed values into export
 * settings, and prints what became of the colours. CLI11 writes into the caller's UnitOptions
 * while it parses, so that object must outlive the parse, and ReadUnitOptions has to run after it.
 * A speed out of range is refused during parsing, whereas a palette that cannot be read fails
 * later with an exit status.
 */
#include "cli/UnitCommandSupport.h"

#include <charconv>

#include "cli/CommandSupport.h"
#include "unit/ColourReport.h"
#include "unit/ReferencePalette.h"
#include "unit/UnitDirections.h"

namespace korvane::cli {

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
                                      // An empty result means accepted to CLI11, so "12x", "-5" or
                                      // a number beyond 64 bits passes here and meets the
                                      // conversion next.
                                      if (read.ec != std::errc() || read.ptr != end) return std::string();
                                      return unitSpeedRefusal(ms).value_or(std::string());
                                  },
                                  "1 to " + std::to_string(kSlowestUnitSpeedMs), "unit speed"));
}

int ReadUnitOptions(const UnitOptions& options, UnitExportOptions& exportOptions) {
    exportOptions.speedMs = options.speed;
    // The value alone cannot tell a typed default from an untouched one, so the option's count
    // decides; the null test covers options that were never registered.
    exportOptions.speedGiven = options.speedOption != nullptr && options.speedOption->count() > 0;
    if (options.palette.empty()) return 0;
    auto reference = readReferencePalette(options.palette);
    if (!reference) return Fail(reference.error());
    exportOptions.reference = std::move(reference.value());
    return 0;
}

void ReportColours(const std::string& path, const UnitExport& exported, bool referenceGiven, const Console& console) {
    const ColourReport report = reportColours(path, exported, referenceGiven ? "--palette" : "");
    if (!report.referenceUnused.empty()) cli::Warn(console.err, report.referenceUnused);
    console.out << report.summary << '\n';
    if (!report.reduced.empty()) cli::Warn(console.err, report.reduced);
}

}  // namespace korvane::cli
