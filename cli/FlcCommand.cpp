// korvane-cli flc: one action of a game unit, as the game's FLC, from its storyboard.
#include <iostream>

#include "cli/CommandSupport.h"
#include "cli/Commands.h"
#include "cli/UnitCommandSupport.h"

namespace korvane::cli {

namespace {

struct FlcOptions {
    std::string storyboard, output;
    GridOptions grid;
    UnitOptions unit;
};

int RunFlc(const FlcOptions& options) {
    if (SameFile(options.storyboard, options.output)) {
        return UsageError("-o names the storyboard itself, which the unit file would replace");
    }
    UnitExportOptions exportOptions;
    if (const int status = ReadUnitOptions(options.unit, exportOptions); status != 0) return status;
    UnitExport exported;
    if (const int status = ExportStoryboard(options.storyboard, options.grid, exportOptions, exported); status != 0) {
        return status;
    }
    if (Status written = WriteFlcFile(options.output, exported.animation); !written) return Fail(written.error());
    const FlcAnimation& animation = exported.animation;
    const FlcUnitRecord& unit = *animation.unit;
    std::cout << unit.directions << (unit.directions == 1 ? " direction" : " directions") << " of "
              << unit.framesPerDirection << " frames, " << animation.width << " x " << animation.height << " pixels at "
              << unit.left << ", " << unit.top << " on the " << unit.canvasWidth << " x " << unit.canvasHeight
              << " canvas, written to " << options.output << '\n';
    ReportColours(options.storyboard, exported, !options.unit.palette.empty());
    return 0;
}

}  // namespace

void AddFlcCommand(CLI::App& app, CommandContext& context) {
    auto* command = app.add_subcommand("flc", "Write a storyboard as one action of a game unit (FLC)");
    auto options = std::make_shared<FlcOptions>();
    command->add_option("STORYBOARD", options->storyboard, "The storyboard: eight rows (SW, S, SE, ... W) or one")
        ->required();
    command->add_option("-o,--output", options->output, "The FLC to write")->required();
    AddUnitOptions(*command, options->unit);
    AddGridOptions(*command, options->grid);
    command->callback([&context, options] { context.exitCode = RunFlc(*options); });
}

}  // namespace korvane::cli
