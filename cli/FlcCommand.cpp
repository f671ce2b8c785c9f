// korvane-cli flc: one action of a game unit, as the game's FLC, from its storyboard.
#include <iostream>

#include "cli/CommandSupport.h"
#include "cli/Commands.h"
#include "cli/UnitCommandSupport.h"

namespace korvane::cli {

namespace {

struct FlcOptions {
    GridOptions grid;
    UnitOptions unit;
};

// One storyboard into one unit file.
int RunFlc(const std::string& storyboard, const std::string& output, const FlcOptions& options) {
    if (SameFile(storyboard, output)) {
        return UsageError("-o names the storyboard itself, which the unit file would replace");
    }
    UnitExportOptions exportOptions;
    if (const int status = ReadUnitOptions(options.unit, exportOptions); status != 0) return status;
    UnitExport exported;
    if (const int status = ExportStoryboard(storyboard, options.grid, exportOptions, exported); status != 0) {
        return status;
    }
    if (Status written = WriteFlcFile(output, exported.animation); !written) return Fail(written.error());
    const FlcAnimation& animation = exported.animation;
    const FlcUnitRecord& unit = *animation.unit;
    std::cout << unit.directions << (unit.directions == 1 ? " direction" : " directions") << " of "
              << unit.framesPerDirection << " frames, " << animation.width << " x " << animation.height << " pixels at "
              << unit.left << ", " << unit.top << " on the " << unit.canvasWidth << " x " << unit.canvasHeight
              << " canvas, written to " << output << '\n';
    ReportColours(storyboard, exported, !options.unit.palette.empty());
    return 0;
}

}  // namespace

void AddFlcCommand(CLI::App& app, CommandContext& context) {
    auto* command = app.add_subcommand("flc", "Write a storyboard as one action of a game unit (FLC)");
    auto options = std::make_shared<FlcOptions>();
    auto storyboard = std::make_shared<std::string>();
    auto output = std::make_shared<std::string>();
    command->add_option("STORYBOARD", *storyboard, "The storyboard: eight rows (SW, S, SE, ... W) or one")->required();
    command->add_option("-o,--output", *output, "The FLC to write")->required();
    AddUnitOptions(*command, options->unit);
    AddGridOptions(*command, options->grid);
    command->callback(
        [&context, options, storyboard, output] { context.exitCode = RunFlc(*storyboard, *output, *options); });
}

}  // namespace korvane::cli
