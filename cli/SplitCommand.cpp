// korvane-cli split: a storyboard taken apart into the frame folders that `single` reads.
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <iostream>

#include "cli/CommandSupport.h"
#include "cli/Commands.h"
#include "storyboard/FileNames.h"
#include "cli/ProgressBar.h"
#include "storyboard/StoryboardGrid.h"

namespace korvane::cli {

namespace {

struct SplitOptions {
    std::string storyboard, output, prefix, orientations, cell;
    std::uint32_t frames = 0;
    bool force = false;
    CLI::Option* prefixOption = nullptr;
    CLI::Option* framesOption = nullptr;
};

constexpr int kLargestGivenCell = 9999;

std::string WithoutDigits(const std::string& text) {
    std::string kept;
    for (const char c : text) {
        if (c < '0' || c > '9') kept += c;
    }
    return kept;
}

int RunSplit(const SplitOptions& options, bool quiet) {
    std::string error;
    GridHint hint;
    if (!options.cell.empty()) {
        int width = 0, height = 0;
        if (!ParseSize(options.cell, kLargestGivenCell, width, height, error)) {
            return UsageError("--cell" + error.substr(error.find(' ')));
        }
        hint.cellWidth = static_cast<std::uint32_t>(width);
        hint.cellHeight = static_cast<std::uint32_t>(height);
    }
    if (options.framesOption->count() > 0) {
        if (options.frames == 0) return UsageError("--frames takes a whole number from 1 up");
        hint.columns = options.frames;
    }
    std::vector<Orientation> named;
    if (!ParseOrientationList(options.orientations, named, error)) return UsageError(error);
    if (!named.empty()) hint.rows = static_cast<std::uint32_t>(named.size());

    // Frame folder names lose their digits when read back, so a prefix must carry none.
    const std::string prefix =
        options.prefixOption->count() > 0 ? options.prefix : WithoutDigits(titleOf(options.storyboard));
    if (prefix != WithoutDigits(prefix)) {
        return UsageError("the prefix '" + prefix + "' holds digits, which frame names cannot keep; choose one without");
    }
    if (prefix.find_first_of("/\\") != std::string::npos) {
        return UsageError("the prefix '" + prefix + "' holds a folder separator");
    }

    CDibImage picture;
    if (!LoadPicture(options.storyboard, FormatFromPath(options.storyboard).value_or(FORMAT_BMP), picture, error)) {
        return Fail(error);
    }
    const auto reading = readStoryboardGrid(picture, hint, error);
    if (!reading) return Fail(options.storyboard + ": " + error);
    const StoryboardGeometry grid = reading->geometry;
    if (grid.cellWidth == 0 || grid.cellHeight == 0) {
        return Fail(options.storyboard + ": its cells are " + std::to_string(grid.cellWidth) + " x " +
                    std::to_string(grid.cellHeight) + " pixels, so there is no frame to write");
    }
    const auto rows = rowOrientations(grid.rows, named, error);
    if (!rows) return UsageError(options.storyboard + ": " + error);

    const std::string base = withTrailingSeparator(options.output);
    auto framePath = [&](std::uint32_t row, std::uint32_t column) {
        return base + orientationName((*rows)[row]) + kPathSeparator + prefix + paddedNumber(column, 4) + ".bmp";
    };
    if (!options.force) {
        for (std::uint32_t row = 0; row < grid.rows; ++row) {
            for (std::uint32_t column = 0; column < grid.columns; ++column) {
                if (const auto existing = FindCaseInsensitive(framePath(row, column))) {
                    return Fail(*existing + " already exists; nothing was written (--force replaces frames)");
                }
            }
        }
    }

    ProgressBar progress("Writing frames", static_cast<std::int64_t>(grid.rows) * grid.columns, quiet);
    for (std::uint32_t row = 0; row < grid.rows; ++row) {
        const std::string folder = base + orientationName((*rows)[row]);
        std::error_code ec;
        std::filesystem::create_directories(folder, ec);
        if (ec) return Fail("cannot write " + folder + ": " + ec.message());
        for (std::uint32_t column = 0; column < grid.columns; ++column) {
            CDibImage cell;
            if (!cutCell(picture, grid, column, row, cell)) {
                return Fail("cannot write " + framePath(row, column) + ": Can't allocate memory");
            }
            // A frame already there under other letter case is the one replaced, so that the
            // folder does not end up counting it twice.
            const std::string path = framePath(row, column);
            if (!SavePicture(FindCaseInsensitive(path).value_or(path), FORMAT_BMP, cell, error)) return Fail(error);
            progress.Step();
        }
    }
    progress.Finish();
    std::cout << grid.rows * grid.columns << " frames of " << grid.cellWidth << " x " << grid.cellHeight
              << " written under " << base << '\n';
    return 0;
}

}  // namespace

void AddSplitCommand(CLI::App& app, CommandContext& context) {
    auto* command = app.add_subcommand("split", "Take a storyboard apart into the frame folders that single reads");
    auto options = std::make_shared<SplitOptions>();
    command->add_option("STORYBOARD", options->storyboard, "The storyboard picture")->required();
    command->add_option("OUT", options->output, "Folder that receives one sub-folder per orientation")->required();
    options->prefixOption = command->add_option(
        "--prefix", options->prefix, "Start of every frame name (default: the storyboard's title without digits)");
    command->add_option("--orientations", options->orientations,
                        "Orientation of each row from the top, e.g. SW,E,W (default: all eight when there are eight rows)");
    options->framesOption =
        command->add_option("--frames", options->frames, "Number of frames (columns), where the lines cannot be read");
    command->add_option("--cell", options->cell, "Cell size WxH, where the lines cannot be read")
        ->excludes(options->framesOption);
    command->add_flag("--force", options->force, "Replace frame files that already exist");
    command->callback([&context, options] { context.exitCode = RunSplit(*options, context.quiet); });
}

}  // namespace korvane::cli
