// korvane-cli animate: one row of a storyboard as a looping animated GIF.
#include <filesystem>
#include <optional>
#include <sstream>

#include "cli/BatchRunner.h"
#include "cli/CommandSupport.h"
#include "cli/Commands.h"
#include "image/FormatNames.h"
#include "cli/ProgressBar.h"
#include "cli/SharedStoryboards.h"
#include "cli/StoryboardOptions.h"
#include "image/FileIdentity.h"
#include "storyboard/FileNames.h"
#include "storyboard/RowAnimation.h"
#include "platform/native/NativePath.h"

namespace korvane::cli {

namespace {

// Turns rows of storyboards into GIFs, one per pair of storyboard and row. The command line fills
// a shared options object, and the command's callback checks the values that hold for the whole
// run, spreads the pairs out into a flat list of batch items and leaves the exit code in the
// context. Each item then borrows its storyboard from a shared store, so that the rows of one
// picture need not each load it, finds its row and writes it. Colour loss is only warned about,
// while a missing row or a refused output fails that item.
struct AnimateOptions {
    std::vector<std::string> storyboards;
    std::string output, orientation, background;
    std::uint32_t fps = 10, scale = 1;
    bool transparent = false;
    GridOptions grid;
    unsigned jobs = 0;
};

// Columns count from 0 but people count frames from 1, so {0, 4} becomes "1, 5".
std::string FrameList(const std::vector<std::uint32_t>& columns) {
    std::ostringstream list;
    for (std::size_t i = 0; i < columns.size(); ++i) list << (i == 0 ? "" : ", ") << columns[i] + 1;
    return list.str();
}

// Declared ahead because the batch lambda in RunAnimate calls it before its definition.
int AnimateOne(const RowAnimationOptions& options, SharedStoryboards& storyboards, std::size_t storyboardIndex,
               const GridChoice& gridChoice, const std::string& storyboardPath, Orientation wanted,
               const std::string& output, const Console& console);

// "all" stands for every row: those named with --orientations, else the eight of a storyboard.
std::optional<std::vector<Orientation>> WantedRows(const std::string& name, const GridChoice& gridChoice) {
    // Depends on the grid options having been read, since the named rows come from there. A name
    // that is neither "all" nor an orientation gives nullopt, which the caller reports as a usage
    // error.
    if (WildcardMatch(name, "all")) {
        if (!gridChoice.named.empty()) return gridChoice.named;
        return std::vector<Orientation>(kStoryboardOrder.begin(), kStoryboardOrder.end());
    }
    if (const auto one = orientationFromName(name)) return std::vector<Orientation>{*one};
    return std::nullopt;
}

// -o names the GIF when there is one to write; otherwise each goes beside its storyboard, or
// into the folder -o names, after the storyboard and the row: Archer.bmp gives Archer-SW.gif.
std::string OutputFor(const std::string& output, bool oneGif, const std::string& storyboard, Orientation row) {
    // With -o out, pics/Archer.bmp and row SW give out/Archer-SW.gif, unless this is the only GIF:
    // then "out" is the file itself, taken as it stands.
    if (oneGif && !output.empty()) return output;
    const std::string folder = output.empty() ? folderOfChosenFile(storyboard) : withTrailingSeparator(output);
    return folder + titleOf(storyboard) + "-" + orientationName(row) + ".gif";
}

int RunAnimate(const AnimateOptions& options, bool quiet) {
    RowAnimationOptions animation;
    animation.fps = options.fps;
    animation.look.scale = options.scale;
    // Left empty, the look keeps its default background and magenta stays see-through.
    if (!options.background.empty()) {
        Colour colour = 0;
        if (!ParseRgb(options.background, colour)) {
            return UsageError("--background takes R,G,B, each a whole number from 0 to 255, not '" +
                              options.background + "'");
        }
        animation.look.background = colour;
    }
    GridChoice gridChoice;
    if (const int status = ReadGridOptions(options.grid, gridChoice); status != 0) return status;
    const auto wanted = WantedRows(options.orientation, gridChoice);
    if (!wanted) {
        return UsageError("unknown orientation '" + options.orientation + "' (use SW, S, SE, E, NE, N, NW, W or all)");
    }

    std::vector<BatchItem> items;
    std::vector<Orientation> rowOfItem;
    // Counts the rows after "all" is resolved: one storyboard with a single row named by
    // --orientations is still one GIF, and -o then means a file.
    const bool oneGif = options.storyboards.size() == 1 && wanted->size() == 1;
    for (const std::string& storyboard : options.storyboards) {
        // The order matters: rows vary fastest, so the items of one storyboard lie together and
        // the batch lambda can get the storyboard back by division.
        for (const Orientation row : *wanted) {
            const std::string label = oneGif ? storyboard : storyboard + " " + orientationName(row);
            items.push_back(BatchItem{label, {OutputFor(options.output, oneGif, storyboard, row)}});
            rowOfItem.push_back(row);
        }
    }
    // The last setting is the output folder, left empty for one GIF because -o is a file name
    // there.
    const BatchSettings batch{"Writing animations", "animation", options.jobs, quiet,
                              oneGif ? std::string() : options.output};
    // Announces how many leases each storyboard will see: two storyboards with all eight rows give
    // {8, 8}. The count must match the items made above, or a picture would be let go at the wrong
    // time.
    SharedStoryboards storyboards(std::vector<std::size_t>(options.storyboards.size(), wanted->size()));
    return RunBatch(items, batch, [&](std::size_t item, const Console& console) {
        // With eight rows, item 11 belongs to storyboard 11 / 8 = 1, and rowOfItem holds its
        // fourth row.
        const std::size_t storyboard = item / wanted->size();
        return AnimateOne(animation, storyboards, storyboard, gridChoice, options.storyboards[storyboard],
                          rowOfItem[item], items[item].outputs.front(), console);
    });
}

int AnimateOne(const RowAnimationOptions& options, SharedStoryboards& storyboards, std::size_t storyboardIndex,
               const GridChoice& gridChoice, const std::string& storyboardPath, Orientation wanted,
               const std::string& output, const Console& console) {
    // A copy per item, because the progress callback set below belongs to this item while
    // `options` is shared by the whole batch.
    RowAnimationOptions animation = options;
    // Taken before anything can refuse the row, so that the storyboard's last row lets it go.
    const auto lease = storyboards.Acquire(storyboardIndex, storyboardPath, gridChoice, console);
    if (lease->status != 0) return lease->status;
    // Comes before the format check, so that naming the storyboard gets this message whatever its
    // extension.
    if (SameFile(storyboardPath, output)) {
        return console.UsageError("-o names the storyboard itself, which the animation would replace");
    }
    if (const Result<ImageFormat> format = FormatToWrite(output, {FORMAT_GIF}, "an animation"); !format) {
        return console.UsageError(output + ": " + format.error());
    }
    // Borrowed from the lease, which therefore has to live until the GIF is written.
    const Storyboard& storyboard = *lease->storyboard;
    std::uint32_t row = 0;
    while (row < storyboard.rows.size() && storyboard.rows[row] != wanted) ++row;
    // The search stops at the first match; running off the end means there is none. With rows SW,
    // S, SE, wanting SE gives 2 and wanting N gives 3, the size.
    if (row == storyboard.rows.size()) {
        return console.Fail(storyboardPath + ": it has no row " + orientationName(wanted));
    }

    ProgressBar progress("Writing frames", storyboard.grid.columns, console.quiet);
    // Holds a reference to the local bar, so it must not be called once this function has
    // returned.
    animation.onFrameWritten = [&progress] { progress.Step(); };
    RowAnimationReport report;
    std::string error;
    if (!writeRowAnimation(storyboard.picture, storyboard.grid, row, animation, output, report, error)) {
        return console.Fail("cannot write " + DisplayPath(output) + ": " + error);
    }
    progress.Finish();
    // The GIF is already written, so this stays a warning and the item still succeeds. One column
    // {2} reads "frame 3 of SW holds"; {2, 4} reads "frames 3, 5 of SW hold", with "up to" before
    // the largest count.
    if (!report.reducedColumns.empty()) {
        const bool one = report.reducedColumns.size() == 1;
        console.Warn(std::string(one ? "frame " : "frames ") + FrameList(report.reducedColumns) + " of " +
                     orientationName(wanted) + (one ? " holds" : " hold") + " more colours than a GIF frame can (" +
                     (one ? "" : "up to ") + std::to_string(report.mostColours) + "); " + (one ? "its" : "their") +
                     " colours were reduced by median cut");
    }
    console.out << report.frames << " frames of " << orientationName(wanted) << " written to " << output << '\n';
    return 0;
}

}  // namespace

void AddAnimateCommand(CLI::App& app, CommandContext& context) {
    auto* command = app.add_subcommand("animate",
                                       "Write one row of a storyboard, or every row, as a looping animated GIF");
    // CLI11 keeps references to these fields and fills them while parsing, after this function has
    // returned. The callback's copy of the pointer keeps them alive until then.
    auto options = std::make_shared<AnimateOptions>();
    command->add_option("STORYBOARD", options->storyboards, "The storyboard pictures")->required();
    command
        ->add_option("--orientation", options->orientation,
                     "The row to animate: SW, S, SE, E, NE, N, NW or W, or all for one GIF per row")
        ->required();
    command->add_option("--fps", options->fps, "Frames per second (default: 10)")
        ->check(CLI::Range(1u, kFastestAnimationFps));
    auto* background = command->add_option(
        "--background", options->background,
        "Colour R,G,B that magenta is replaced by (default: magenta is see-through)");
    // The two options contradict each other, so giving both is refused while parsing.
    command->add_flag("--transparent", options->transparent, "Magenta is see-through (the default)")
        ->excludes(background);
    command->add_option("--scale", options->scale, "Each pixel becomes a square of K x K (default: 1)")
        ->check(CLI::Range(1u, kLargestAnimationScale));
    AddGridOptions(*command, options->grid);
    command->add_option("-o,--output", options->output,
                        "The GIF to write (default: beside the storyboard, Archer.bmp giving Archer-SW.gif); with "
                        "several storyboards or all rows, the folder they are written into");
    AddJobsOption(*command, options->jobs);
    // `context` is captured by reference and has to outlive the parse; its quiet setting is read
    // when the command runs, not when it is registered.
    command->callback([&context, options] { context.exitCode = RunAnimate(*options, context.quiet); });
}

}  // namespace korvane::cli
