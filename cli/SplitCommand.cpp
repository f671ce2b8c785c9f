// korvane-cli split: a storyboard taken apart into the frame folders that `single` reads.
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <iostream>

#include "cli/CommandSupport.h"
#include "cli/Commands.h"
#include "storyboard/FileNames.h"
#include "storyboard/FrameSource.h"
#include "cli/ProgressBar.h"
#include "cli/StoryboardOptions.h"

namespace korvane::cli {

namespace {

struct SplitOptions {
    std::string storyboard, output, prefix;
    std::string format = "bmp";
    GridOptions grid;
    bool force = false;
    CLI::Option* prefixOption = nullptr;
};

std::string WithoutDigits(const std::string& text) {
    std::string kept;
    for (const char c : text) {
        if (c < '0' || c > '9') kept += c;
    }
    return kept;
}

int RunSplit(const SplitOptions& options, bool quiet) {
    std::string error;
    // Frame folder names lose their digits when read back, so a prefix must carry none.
    const std::string prefix = options.prefixOption->count() > 0 ? options.prefix
                                                                 : WithoutDigits(titleOf(options.storyboard));
    if (prefix != WithoutDigits(prefix)) {
        return UsageError("the prefix '" + prefix +
                          "' holds digits, which frame names cannot keep; choose one without");
    }
    if (prefix.find_first_of("/\\") != std::string::npos) {
        return UsageError("the prefix '" + prefix + "' holds a folder separator");
    }

    const ImageFormat format = options.format == "png" ? FORMAT_PNG : FORMAT_BMP;
    const std::string extension = format == FORMAT_PNG ? kPngFrames : kBmpFrames;

    Storyboard storyboard;
    if (const int status = LoadStoryboard(options.storyboard, options.grid, storyboard); status != 0) return status;
    const CDibImage& picture = storyboard.picture;
    const StoryboardGeometry& grid = storyboard.grid;
    const std::vector<Orientation>& rows = storyboard.rows;

    const std::string base = withTrailingSeparator(options.output);
    auto framePath = [&](std::uint32_t row, std::uint32_t column) {
        return frameFileIn(orientationFolder(base, rows[row]), prefix, column, extension);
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
        const std::string folder = orientationFolder(base, rows[row]);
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
            if (!SavePicture(FindCaseInsensitive(path).value_or(path), format, cell, error)) return Fail(error);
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
    command->add_option("--format", options->format, "Format of the frame files: bmp or png (default: bmp)")
        ->check(CLI::IsMember({"bmp", "png"}, CLI::ignore_case));
    AddGridOptions(*command, options->grid);
    command->add_flag("--force", options->force, "Replace frame files that already exist");
    command->callback([&context, options] { context.exitCode = RunSplit(*options, context.quiet); });
}

}  // namespace korvane::cli
