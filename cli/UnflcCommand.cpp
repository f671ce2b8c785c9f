// korvane-cli unflc: a unit's FLC taken back out into a storyboard to edit.
#include <filesystem>

#include "cli/BatchRunner.h"
#include "cli/CommandSupport.h"
#include "cli/Commands.h"
#include "cli/UnflcFolder.h"
#include "image/CountedNoun.h"
#include "image/FileIdentity.h"
#include "storyboard/ConvertedOutputs.h"
#include "storyboard/SingleUnitRules.h"
#include "unit/UnitToStoryboard.h"
#include "platform/native/NativePath.h"

namespace korvane::cli {

namespace {

constexpr int kLargestCell = 9999;

// Bound to the parser by AddUnflcCommand and read by RunUnflc once parsing is over; an empty
// output or cell means the option was not given.
struct UnflcOptions {
    std::vector<std::string> units;
    std::string output;
    std::string cell;
    std::uint16_t depth = 8;
    unsigned jobs = 0;
};

// One unit file into one storyboard. A storyboard that -o does not name is one the user may
// have drawn, the very one the unit file was made from, so it is never replaced unasked.
int UnflcOne(const std::string& unit, const std::string& output, bool named, const UnitStoryboardOptions& request,
             const Console& console) {
    // The extension says the format, as for every storyboard Korvane writes; PCX is the
    // multi-figure builder's figure sheet.
    const Result<ImageFormat> format = storyboardFormatFor(output);
    // The format is settled from the name alone, so a bad extension is refused before the unit
    // file is opened.
    if (!format) return console.UsageError(output + ": " + format.error());
    // This has to be asked for a named output too: the test for an existing file below is skipped
    // for one, and saving would then write over the unit file being read.
    if (SameFile(unit, output)) {
        return console.UsageError(named ? "-o names the unit file itself, which the storyboard would replace"
                                        : unit + " would be replaced by its own storyboard; name another with -o");
    }
    std::error_code ec;
    if (!named && std::filesystem::exists(NativePath(output), ec)) {
        return console.Fail(output + " already exists; nothing was written (-o names the storyboard to write)");
    }

    // The storyboard's size is known from the header: a file it would be refused for is
    // refused before its frames are decoded and held.
    const auto described = DescribeFlcFile(unit, FlcLook::HeaderOnly);
    // The header's warnings are held back here. They are printed only when the grid is refused,
    // because a file that passes is read again in full and gives its warnings then.
    if (!described) return console.Fail("cannot read " + unit + ": " + described.error());
    if (const auto grid = unitStoryboardGrid(described.value(), request); !grid) {
        for (const std::string& warning : described->warnings) Warn(console.err, unit + ": " + warning);
        return console.Fail(unit + ": " + grid.error());
    }
    const auto animation = ReadFlcFile(unit);
    if (!animation) return console.Fail("cannot read " + DisplayPath(unit) + ": " + animation.error());
    for (const std::string& warning : animation->warnings) Warn(console.err, unit + ": " + warning);
    // From here on the frames are decoded, and the storyboard is built whole in memory before
    // SavePicture is called, so a failure up to that point leaves the output untouched.
    auto storyboard = unitToStoryboard(animation.value(), request);
    if (!storyboard) return console.Fail(unit + ": " + storyboard.error());
    for (const std::string& warning : storyboard->warnings) Warn(console.err, unit + ": " + warning);
    std::string error;
    if (!SavePicture(output, format.value(), storyboard->picture, error)) return console.Fail(error);

    // The report takes rows, columns and cell size from the storyboard as it was built, not from
    // the request, which holds no cell size of the user's when --cell was left out. The speed
    // comes from the animation.
    const StoryboardGeometry& grid = storyboard->grid;
    std::ostream& out = console.out;
    out << Counted(grid.rows, "direction") << " of " << Counted(grid.columns, "frame") << " at " << animation->speedMs
        << " ms a frame written to " << output << " as a storyboard of " << grid.cellWidth << " x " << grid.cellHeight
        << " cells, " << request.depth << " bits\n";
    return 0;
}

// Sends a lone folder to UnflcFolder and everything else through a batch with one item per unit
// file. The options are checked once, before the batch starts, so a bad --cell is told once and
// not for each unit.
int RunUnflc(const UnflcOptions& options, bool quiet) {
    std::error_code ec;
    // Only a folder given alone is taken apart whole. With the error code overload a path that
    // cannot be looked up does not throw; it counts as a file, and the failure is told when the
    // file is read.
    if (options.units.size() == 1 && std::filesystem::is_directory(NativePath(options.units.front()), ec)) {
        return UnflcFolder(options.units.front(), options.output);
    }
    UnitStoryboardOptions request;
    request.depth = options.depth;
    if (!options.cell.empty()) {
        int width = 0, height = 0;
        std::string error;
        // The limit passed to ParseSize is the upper one; the tests for zero make the range start
        // at 1, as the message says.
        if (!ParseSize(options.cell, kLargestCell, width, height, error) || width == 0 || height == 0) {
            return UsageError("--cell takes WIDTHxHEIGHT, each a whole number from 1 to " +
                              std::to_string(kLargestCell) + ", not '" + options.cell + "'");
        }
        request.cellWidth = static_cast<std::uint32_t>(width);
        request.cellHeight = static_cast<std::uint32_t>(height);
    }

    const bool several = options.units.size() > 1;
    // With several units -o is a folder and names no storyboard, so named stays false: for a.flc
    // b.flc -o out, a storyboard already in out is left alone, while a.flc -o a.bmp may replace
    // a.bmp.
    const bool named = !several && !options.output.empty();
    std::vector<BatchItem> items;
    // One item per unit in the same order, so an item's number finds both its unit and its output
    // in the batch's function below.
    for (const std::string& unit : options.units) {
        items.push_back(BatchItem{unit, {ConvertedOutputFor(unit, options.output, several, ".bmp")}});
    }
    const BatchSettings batch{"Writing storyboards", "storyboard", options.jobs, quiet,
                              several ? options.output : std::string()};
    // The function may run for several units side by side: it only reads what it captures, and
    // each call writes to the console it is handed.
    return RunBatch(items, batch, [&](std::size_t item, const Console& console) {
        return UnflcOne(options.units[item], items[item].outputs.front(), named, request, console);
    });
}

}  // namespace

void AddUnflcCommand(CLI::App& app, CommandContext& context) {
    auto* command = app.add_subcommand("unflc", "Take a unit's FLC back out into a storyboard to edit");
    // The parser keeps references to these fields after this function has returned. The callback
    // holds a copy of the shared pointer, which keeps them alive until the command runs; the
    // context is held by reference and has to outlive the app.
    auto options = std::make_shared<UnflcOptions>();
    command
        ->add_option("UNIT", options->units,
                     "The unit's FLC; several are taken out side by side. A unit folder is taken apart whole: one "
                     "storyboard per FLC and unit.txt, for unit --from")
        ->required();
    command->add_option("-o,--output", options->output,
                        "The storyboard to write, its extension naming its format: .bmp, .png or .pcx (default: beside "
                        "the FLC, ArcherRun.flc giving "
                        "ArcherRun.bmp, never replacing one there); with several FLCs, the folder they are "
                        "written into");
    command->add_option("--cell", options->cell,
                        "Cell size WxH, centred on the unit's canvas (default: the whole canvas, 240x240)");
    // The check lets only 8 and 24 through, so RunUnflc hands the depth on without testing it
    // again.
    command
        ->add_option("--depth", options->depth,
                     "8: the file's own indices and palette (the default), 24: the colours, magenta see-through")
        ->check(CLI::IsMember({8, 24}));
    AddJobsOption(*command, options->jobs);
    command->callback([&context, options] { context.exitCode = RunUnflc(*options, context.quiet); });
}

}  // namespace korvane::cli
