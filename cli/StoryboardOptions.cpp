#include "cli/StoryboardOptions.h"

#include "cli/CommandSupport.h"

namespace korvane::cli {

namespace {

constexpr int kLargestGivenCell = 9999;

}  // namespace

void AddGridOptions(CLI::App& command, GridOptions& options) {
    command.add_option(
        "--orientations", options.orientations,
        "Orientation of each row from the top, e.g. SW,E,W (default: all eight when there are eight rows)");
    options.framesOption = command.add_option("--frames", options.frames,
                                              "Number of frames (columns), where the lines cannot be read");
    command.add_option("--cell", options.cell, "Cell size WxH, where the lines cannot be read")
        ->excludes(options.framesOption);
}

int LoadStoryboard(const std::string& path, const GridOptions& options, Storyboard& storyboard) {
    std::vector<Orientation> named;
    if (const int status = LoadStoryboardGrid(path, options, storyboard, named); status != 0) return status;
    std::string error;
    const auto rows = rowOrientations(storyboard.grid.rows, named, error);
    if (!rows) return UsageError(path + ": " + error);
    storyboard.rows = *rows;
    return 0;
}

int LoadStoryboardGrid(const std::string& path, const GridOptions& options, Storyboard& storyboard,
                       std::vector<Orientation>& named) {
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
    if (options.framesOption != nullptr && options.framesOption->count() > 0) {
        if (options.frames == 0) return UsageError("--frames takes a whole number from 1 up");
        hint.columns = options.frames;
    }
    named.clear();
    if (!ParseOrientationList(options.orientations, named, error)) return UsageError(error);
    if (!named.empty()) hint.rows = static_cast<std::uint32_t>(named.size());

    auto picture = LoadPicture(path);
    if (!picture) return Fail(picture.error());
    storyboard.picture.TakeOver(picture.value());
    const auto reading = readStoryboardGrid(storyboard.picture, hint, error);
    if (!reading) return Fail(path + ": " + error);
    storyboard.grid = reading->geometry;
    if (storyboard.grid.cellWidth == 0 || storyboard.grid.cellHeight == 0) {
        return Fail(path + ": its cells are " + std::to_string(storyboard.grid.cellWidth) + " x " +
                    std::to_string(storyboard.grid.cellHeight) + " pixels, so there is no frame in it");
    }
    return 0;
}

}  // namespace korvane::cli
