// korvane-cli legion: every Legion Gold sheet ("*.pcx") of a folder into a storyboard beside it.
#include <iostream>

#include "cli/CommandSupport.h"
#include "cli/Commands.h"
#include "converters/ConverterChoices.h"
#include "cli/ConverterCommandSupport.h"
#include "converters/LegionGoldConverter.h"

namespace korvane::cli {

namespace {

// Finds the folder, converts its sheets under a progress bar, then lists what was written. The
// exit code comes from ReportBatch, which is given the whole report.
int RunLegion(const std::string& argument, bool quiet) {
    LegionGoldParameters parameters;
    std::string error;
    if (!folderOfChoice(argument, parameters.folder, error)) return Fail(error);
    // The total starts at 0 because the number of sheets is not known at this point.
    ProgressBar bar("Converting sheets", 0, quiet);
    const ConversionReport report = convertLegionGoldBatch(parameters, ProgressOn(bar));
    // The bar is closed before the list is printed, so the two do not mix on the terminal.
    bar.Finish();
    for (const std::string& path : report.written) std::cout << "wrote " << path << '\n';
    return ReportBatch(report, "storyboard", "file");
}

}  // namespace

void AddLegionCommand(CLI::App& app, CommandContext& context) {
    auto* command = app.add_subcommand(
        "legion", "Convert every Legion Gold sheet (*.pcx) of a folder into a storyboard of the same name");
    // Shared with the callback, which runs after this function has returned.
    auto argument = std::make_shared<std::string>();
    command->add_option("FOLDER|FILE", *argument, "The folder of the sheets, or any file in it")->required();
    command->callback([&context, argument] { context.exitCode = RunLegion(*argument, context.quiet); });
}

}  // namespace korvane::cli
