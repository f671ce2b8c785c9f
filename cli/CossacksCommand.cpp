// korvane-cli cossacks: a Cossacks unit's five orientation folders cut at their marker pixels
// into a frame folder under base + "CivIII", with SE, E and NE mirrored from SW, W and NW.
#include <iostream>

#include "cli/CommandSupport.h"
#include "cli/Commands.h"
#include "converters/ConverterChoices.h"
#include "cli/ConverterCommandSupport.h"
#include "converters/CossacksChoices.h"

namespace korvane::cli {

namespace {

struct CossacksOptions {
    std::string frame;
    std::string size;
};

// Settles size and source, converts, then leaves the skipped files, the summary and the exit
// status to ReportBatch.
int RunCossacks(const CossacksOptions& options, bool quiet) {
    std::string error;
    // Both stay at the default when --size is absent; ParseSize replaces the two together.
    int width = kCossacksDefaultSize, height = kCossacksDefaultSize;
    // A malformed or too large size is refused with exit 2 before the frame path is looked at or
    // any file is converted.
    if (!options.size.empty() && !ParseSize(options.size, kCossacksMaxSize, width, height, error)) {
        return UsageError(error);
    }
    std::string chosen;
    if (!existingChoice(options.frame, chosen, error)) return Fail(error);
    const CossacksParameters parameters = cossacksParametersFor(chosen, width, height);
    // Starts with a total of 0, which the converter's progress calls replace. The bar is finished
    // before anything else is printed.
    ProgressBar bar("Converting frames", 0, quiet);
    const ConversionReport report = convertCossacksFrames(parameters, ProgressOn(bar));
    bar.Finish();
    // The folder is named only if at least one frame went into it.
    if (!report.written.empty()) {
        std::cout << "wrote frames of " << width << "x" << height << " into " << cossacksOutputFolder(parameters)
                  << '\n';
    }
    // Any skipped file makes the exit status 1, even when other frames were written.
    return ReportBatch(report, "frame", "file");
}

}  // namespace

void AddCossacksCommand(CLI::App& app, CommandContext& context) {
    auto* command = app.add_subcommand(
        "cossacks", "Cut a Cossacks unit's frames at their marker pixel into a frame folder under CivIII/");
    auto options = std::make_shared<CossacksOptions>();
    command->add_option("FRAME", options->frame, "Any frame file of the unit, e.g. Units/Knight/SW/Knight0000.bmp")
        ->required();
    // Taken as text with no check at parse time; RunCossacks has ParseSize split and limit it.
    command->add_option("--size", options->size, "Final frame size WxH, each 0 to 240 (default: 120x120)");
    command->callback([&context, options] { context.exitCode = RunCossacks(*options, context.quiet); });
}

}  // namespace korvane::cli
