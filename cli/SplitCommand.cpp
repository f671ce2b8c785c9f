// korvane-cli split: a storyboard taken apart into the frame folders that `single` reads.
#include <cerrno>
#include <cstring>
#include <filesystem>

#include "cli/BatchRunner.h"
#include "cli/CommandSupport.h"
#include "cli/Commands.h"
#include "storyboard/FileNames.h"
#include "storyboard/FrameSource.h"
#include "cli/ProgressBar.h"
#include "cli/StoryboardOptions.h"
#include "image/WriteFailure.h"
#include "platform/native/NativePath.h"

namespace korvane::cli {

namespace {

struct SplitOptions {
    std::vector<std::string> arguments;  // the storyboards, then the folder
    std::string prefix;
    std::string format = "bmp";
    GridOptions grid;
    bool force = false;
    unsigned jobs = 0;
    // PrefixFor goes by its count, so a typed prefix is used as it stands and the title only when
    // none was typed.
    CLI::Option* prefixOption = nullptr;
};

// Frames read back lose only their four-digit number, so the storyboard's title, digits and
// all, names them.
std::string PrefixFor(const SplitOptions& options, const std::string& storyboard) {
    return options.prefixOption->count() > 0 ? options.prefix : titleOf(storyboard);
}

std::string FrameExtension(const SplitOptions& options) { return options.format == "png" ? kPngFrames : kBmpFrames; }

// Cuts one storyboard into cells and saves each under its row's orientation folder, numbered by
// column. The checks of the prefix, the picture and existing files come before the first folder is
// made. A failure after that returns at once and leaves the frames already saved in place.
int SplitOne(const SplitOptions& options, const GridChoice& gridChoice, const std::string& storyboardPath,
             const std::string& output, const Console& console) {
    std::string error;
    const std::string prefix = PrefixFor(options, storyboardPath);
    // The prefix is joined into a file name, so a separator in it would send frames to some other
    // folder than their orientation's.
    if (prefix.find_first_of("/\\") != std::string::npos) {
        return console.UsageError("the prefix '" + prefix + "' holds a folder separator");
    }

    const std::string extension = FrameExtension(options);
    // Derived from the extension, so a frame's name and its contents cannot disagree.
    const ImageFormat format = extension == kPngFrames ? FORMAT_PNG : FORMAT_BMP;

    Storyboard storyboard;
    if (const int status = LoadStoryboard(storyboardPath, gridChoice, storyboard, console); status != 0) return status;
    const CDibImage& picture = storyboard.picture;
    const StoryboardGeometry& grid = storyboard.grid;
    const std::vector<Orientation>& rows = storyboard.rows;

    const std::string base = withTrailingSeparator(output);
    // Row picks the orientation and column becomes the frame number: with SW as row 0 and the
    // prefix Archer, row 0 column 3 is Archer0003.bmp in the SW folder. The check and the writing
    // loop both use it, so they agree on the paths.
    auto framePath = [&](std::uint32_t row, std::uint32_t column) {
        return frameFileIn(orientationFolder(base, rows[row]), prefix, column, extension);
    };
    // Covers the whole grid before anything is written: found only in the writing loop, a clash in
    // the last cell would leave all earlier frames behind. The lookup ignores letter case, so
    // archer0003.bmp blocks Archer0003.bmp.
    if (!options.force) {
        for (std::uint32_t row = 0; row < grid.rows; ++row) {
            for (std::uint32_t column = 0; column < grid.columns; ++column) {
                if (const auto existing = FindCaseInsensitive(framePath(row, column))) {
                    return console.Fail(*existing + " already exists; nothing was written (--force replaces frames)");
                }
            }
        }
    }

    // Widened before the multiplication, so the product is computed in 64 bits.
    ProgressBar progress("Writing frames", static_cast<std::int64_t>(grid.rows) * grid.columns, console.quiet);
    for (std::uint32_t row = 0; row < grid.rows; ++row) {
        const std::string folder = orientationFolder(base, rows[row]);
        if (Status made = MakeFolders(folder); !made)
            return console.Fail("cannot write " + DisplayPath(folder) + ": " + made.error());
        for (std::uint32_t column = 0; column < grid.columns; ++column) {
            CDibImage cell;
            if (!cutCell(picture, grid, column, row, cell)) {
                return console.Fail("cannot write " + framePath(row, column) + ": Can't allocate memory");
            }
            // PNG frames keep the storyboard's transparency; the others see-through by the key colour.
            if (format != FORMAT_PNG) keyAlpha(cell, kAlphaThreshold);
            // A frame already there under other letter case is the one replaced, so that the
            // folder does not end up counting it twice.
            const std::string path = framePath(row, column);
            if (!SavePicture(FindCaseInsensitive(path).value_or(path), format, cell, error)) {
                return console.Fail(error);
            }
            progress.Step();
        }
    }
    // Ends the bar's line first, so the summary does not continue it on the terminal.
    progress.Finish();
    console.out << grid.rows * grid.columns << " frames of " << grid.cellWidth << " x " << grid.cellHeight
                << " written under " << base << '\n';
    return 0;
}

// Reads the grid options once for the whole batch and treats the last argument as the folder:
// a.bmp b.bmp out gives two storyboards and the output out. The option's minimum of two values
// ensures that back() exists and that at least one storyboard remains.
int RunSplit(const SplitOptions& options, bool quiet) {
    GridChoice gridChoice;
    if (const int status = ReadGridOptions(options.grid, gridChoice); status != 0) return status;
    const std::string& output = options.arguments.back();
    const std::vector<std::string> storyboards(options.arguments.begin(), options.arguments.end() - 1);
    std::vector<BatchItem> items;
    // Every storyboard fills the same rows from frame 0, so a shared prefix means shared frames:
    // the first frame stands for them all.
    const Orientation firstRow = gridChoice.named.empty() ? kStoryboardOrder.front() : gridChoice.named.front();
    const std::string firstFolder = orientationFolder(withTrailingSeparator(output), firstRow);
    for (const std::string& storyboard : storyboards) {
        // With --prefix every item gets the same path here, since PrefixFor then ignores the
        // storyboard; two pictures titled alike in different folders coincide too.
        items.push_back(BatchItem{
            storyboard, {frameFileIn(firstFolder, PrefixFor(options, storyboard), 0, FrameExtension(options))}});
    }
    return RunBatch(items, BatchSettings{"Splitting storyboards", "frame folder", options.jobs, quiet, {}},
                    [&](std::size_t item, const Console& console) {
                        // The jobs share the options and the grid choice by const reference;
                        // nothing here modifies them while the batch runs.
                        return SplitOne(options, gridChoice, storyboards[item], output, console);
                    });
}

}  // namespace

void AddSplitCommand(CLI::App& app, CommandContext& context) {
    auto* command = app.add_subcommand("split", "Take a storyboard apart into the frame folders that single reads");
    // Shared with the callback, because parsing happens after this function returns and the
    // options write into these fields.
    auto options = std::make_shared<SplitOptions>();
    command
        ->add_option("STORYBOARD... OUT", options->arguments,
                     "The storyboard pictures, then the folder that receives one sub-folder per orientation")
        ->required()
        ->expected(2, CLI::detail::expected_max_vector_size);
    options->prefixOption = command->add_option(
        "--prefix", options->prefix, "Start of every frame name (default: the storyboard's title without digits)");
    command->add_option("--format", options->format, "Format of the frame files: bmp or png (default: bmp)")
        ->check(CLI::IsMember({"bmp", "png"}, CLI::ignore_case));
    AddGridOptions(*command, options->grid);
    command->add_flag("--force", options->force, "Replace frame files that already exist");
    AddJobsOption(*command, options->jobs);
    command->callback([&context, options] { context.exitCode = RunSplit(*options, context.quiet); });
}

}  // namespace korvane::cli
