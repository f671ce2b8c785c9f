// korvane-cli unflc: a unit's FLC taken back out into a storyboard to edit.
#include <iostream>

#include "cli/CommandSupport.h"
#include "cli/Commands.h"
#include "unit/UnitDirections.h"
#include "unit/UnitToStoryboard.h"

namespace korvane::cli {

namespace {

constexpr int kLargestCell = 9999;

struct UnflcOptions {
    std::string cell;
    std::uint16_t depth = 8;
};

// One unit file into one storyboard.
int RunUnflc(const std::string& unit, const std::string& output, const UnflcOptions& options) {
    UnitStoryboardOptions request;
    request.depth = options.depth;
    if (!options.cell.empty()) {
        int width = 0, height = 0;
        std::string error;
        if (!ParseSize(options.cell, kLargestCell, width, height, error) || width == 0 || height == 0) {
            return UsageError("--cell takes WIDTHxHEIGHT, each a whole number from 1 to " +
                              std::to_string(kLargestCell) + ", not '" + options.cell + "'");
        }
        request.cellWidth = static_cast<std::uint32_t>(width);
        request.cellHeight = static_cast<std::uint32_t>(height);
    }
    // Storyboards are BMP, or PCX for the multi-figure builder's figure sheets.
    const ImageFormat format = FormatFromPath(output).value_or(FORMAT_BMP);
    if (format != FORMAT_BMP && format != FORMAT_PCX) {
        return UsageError("-o names a " + std::string(FormatName(format)) +
                          " file; a storyboard is written as BMP or PCX");
    }
    if (SameFile(unit, output)) {
        return UsageError("-o names the unit file itself, which the storyboard would replace");
    }

    const auto animation = ReadFlcFile(unit);
    if (!animation) return Fail(animation.error());
    for (const std::string& warning : animation->warnings) Warn(unit + ": " + warning);
    auto storyboard = unitToStoryboard(animation.value(), request);
    if (!storyboard) return Fail(unit + ": " + storyboard.error());
    for (const std::string& warning : storyboard->warnings) Warn(unit + ": " + warning);
    std::string error;
    if (!SavePicture(output, format, storyboard->picture, error)) return Fail(error);

    const StoryboardGeometry& grid = storyboard->grid;
    std::cout << grid.rows << (grid.rows == 1 ? " direction" : " directions");
    if (grid.rows == 1 && animation->unit)
        std::cout << " (" << orientationName(singleDirectionOf(animation->unit->directionMask)) << ")";
    std::cout << " of " << grid.columns << " frames written to " << output << " as a storyboard of " << grid.cellWidth
              << " x " << grid.cellHeight << " cells, " << options.depth << " bits\n";
    return 0;
}

}  // namespace

void AddUnflcCommand(CLI::App& app, CommandContext& context) {
    auto* command = app.add_subcommand("unflc", "Take a unit's FLC back out into a storyboard to edit");
    auto options = std::make_shared<UnflcOptions>();
    auto unit = std::make_shared<std::string>();
    auto output = std::make_shared<std::string>();
    command->add_option("UNIT", *unit, "The unit's FLC")->required();
    command->add_option("-o,--output", *output, "The storyboard to write (BMP, or PCX)")->required();
    command->add_option("--cell", options->cell,
                        "Cell size WxH, centred on the unit's canvas (default: the whole canvas, 240x240)");
    command
        ->add_option("--depth", options->depth,
                     "8: the file's own indices and palette (the default), 24: the colours, magenta see-through")
        ->check(CLI::IsMember({8, 24}));
    command->callback([&context, options, unit, output] { context.exitCode = RunUnflc(*unit, *output, *options); });
}

}  // namespace korvane::cli
