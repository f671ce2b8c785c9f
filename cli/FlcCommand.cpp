// korvane-cli flc: one action of a game unit, as the game's FLC, from its storyboard.
#include "cli/BatchRunner.h"
#include "cli/CommandSupport.h"
#include "cli/Commands.h"
#include "cli/RenderedOptions.h"
#include "image/FormatNames.h"
#include "cli/UnitCommandSupport.h"
#include "image/CountedNoun.h"
#include "image/FileIdentity.h"
#include "storyboard/ConvertedOutputs.h"
#include "storyboard/UnitSource.h"
#include "platform/native/NativePath.h"

namespace korvane::cli {

namespace {

// AddFlcCommand binds the parser to these fields, and RunFlc reads them once parsing is done. What
// output means depends on how many storyboards there are: a file for one, a folder for several.
struct FlcOptions {
    std::vector<std::string> storyboards;
    std::string output;
    GridOptions grid;
    UnitOptions unit;
    RenderedOptions rendered;
    std::string like;
    unsigned jobs = 0;
};

// One storyboard into one unit file.
int FlcOne(const std::string& storyboard, const std::string& output, bool named, const GridChoice& grid,
           const RenderedSettings& rendered, UnitExportOptions exportOptions, bool referenceGiven,
           const Console& console) {
    // This comes before any reading, since the storyboard is the input and writing the unit over
    // it would destroy it. When named is false the path was derived from the storyboard's name, so
    // the message points to -o instead of blaming it.
    if (SameFile(storyboard, output)) {
        return console.UsageError(named ? "-o names the storyboard itself, which the unit file would replace"
                                        : storyboard + " would be replaced by its own unit file; name another with -o");
    }
    // FLC is the only format offered, so an output name that does not fit is refused before the
    // storyboard is read.
    if (const Result<ImageFormat> format = FormatToWrite(output, {FORMAT_FLC}, "a unit animation"); !format) {
        return console.UsageError(output + ": " + format.error());
    }
    UnitActionSource action;
    // A nonzero status is the exit code of this storyboard and is passed on unchanged; the later
    // steps need the action that this one fills.
    if (const int status = ReadAction(storyboard, grid, rendered, action, console); status != 0) return status;
    // exportOptions was taken by value, so what is set in it for this storyboard stays out of the
    // other items of the batch.
    if (const int status = ApplyAnchor(storyboard, action, rendered, exportOptions, console); status != 0) {
        return status;
    }
    UnitExport exported;
    if (const int status = ExportAction(storyboard, action, exportOptions, exported, console); status != 0) {
        return status;
    }
    if (Status written = WriteFlcFile(output, exported.animation); !written) {
        return console.Fail("cannot write " + DisplayPath(output) + ": " + written.error());
    }
    const FlcAnimation& animation = exported.animation;
    // The record is dereferenced without a test, so this relies on a successful ExportAction
    // having filled it.
    const FlcUnitRecord& unit = *animation.unit;
    console.out << Counted(unit.directions, "direction") << " of " << unit.framesPerDirection << " frames, "
                << animation.width << " x " << animation.height << " pixels at " << unit.left << ", " << unit.top
                << " on the " << unit.canvasWidth << " x " << unit.canvasHeight << " canvas, written to " << output
                << '\n';
    ReportRoles(exported, console);
    ReportColours(storyboard, exported, referenceGiven, console);
    return 0;
}

// Reads the shared options in turn, then hands one item per storyboard to the batch. Each failed
// check returns before RunBatch, so a bad option leaves no unit file behind.
int RunFlc(const FlcOptions& options, bool quiet) {
    // What every storyboard shares is read once, so that a bad option is one message.
    if (!options.like.empty() && !options.unit.palette.empty()) {
        return UsageError("--like takes every palette entry from " + options.like +
                          "; give --palette or --like, not both");
    }
    UnitExportOptions exportOptions;
    if (const int status = ReadUnitOptions(options.unit, exportOptions); status != 0) return status;
    if (!options.like.empty()) {
        const auto original = ReadFlcFile(options.like);
        if (!original) return Fail("cannot read " + DisplayPath(options.like) + ": " + original.error());
        // The reference serves every storyboard, so its warnings are given once here and not
        // through the console of each item.
        for (const std::string& warning : original->warnings) Warn(options.like + ": " + warning);
        exportOptions.like = unitOriginalOf(original.value());
    }
    GridChoice grid;
    if (const int status = ReadGridOptions(options.grid, grid); status != 0) return status;
    RenderedSettings rendered;
    if (const int status = ReadRenderedOptions(options.rendered, rendered.choices, rendered.rules); status != 0) {
        return status;
    }
    // This has to follow ReadRenderedOptions, which fills the rules. The same settings also go
    // whole to FlcOne for reading and anchoring.
    exportOptions.roles = rendered.rules;

    const bool several = options.storyboards.size() > 1;
    // True only when -o is the very file to write. One storyboard with -o a.flc gives true; one
    // without -o, or two with -o as their folder, give false.
    const bool named = !several && !options.output.empty();
    std::vector<BatchItem> items;
    for (const std::string& storyboard : options.storyboards) {
        // Each item has exactly one output, which the batch call below takes with front(). Items
        // are added in storyboard order, so one index serves both lists.
        items.push_back(
            BatchItem{storyboard, {ConvertedOutputFor(storyboardNameOf(storyboard), options.output, several, ".flc")}});
    }
    const BatchSettings batch{"Writing unit animations", "unit animation", options.jobs, quiet,
                              several ? options.output : std::string()};
    // The lambda holds this function's locals by reference. Items may run side by side, so what
    // they share is only read: grid and rendered go on as const references, and exportOptions is
    // copied per call.
    return RunBatch(items, batch, [&](std::size_t item, const Console& console) {
        return FlcOne(options.storyboards[item], items[item].outputs.front(), named, grid, rendered, exportOptions,
                      !options.unit.palette.empty(), console);
    });
}

}  // namespace

void AddFlcCommand(CLI::App& app, CommandContext& context) {
    auto* command = app.add_subcommand("flc", "Write a storyboard as one action of a game unit (FLC)");
    // The callback runs after this function has returned, and the parser writes through references
    // into this object. The shared pointer captured by the callback keeps it alive until then.
    auto options = std::make_shared<FlcOptions>();
    command
        ->add_option(
            "STORYBOARD", options->storyboards,
            "The storyboards (eight rows, SW, S, SE, ... W, or one), or any frame file of a unit or its folder; "
            "several are written side by side")
        ->required();
    command->add_option("-o,--output", options->output,
                        "The FLC to write (default: beside the storyboard, Archer.bmp giving Archer.flc); with "
                        "several storyboards, the folder they are written into");
    AddUnitOptions(*command, options->unit);
    command->add_option("--like", options->like,
                        "The unit's FLC this storyboard was taken out of: its palette (every entry), speed, "
                        "animation time and place on the canvas are kept, so the game gets the same unit");
    AddGridOptions(*command, options->grid);
    AddRenderedOptions(*command, options->rendered);
    AddJobsOption(*command, options->jobs);
    command->callback([&context, options] { context.exitCode = RunFlc(*options, context.quiet); });
}

}  // namespace korvane::cli
