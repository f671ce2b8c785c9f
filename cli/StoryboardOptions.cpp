/*
 * Turns the command line's words about a grid into hints, then uses them to load a storyboard
 * picture, find its cells and name its rows. AddGridOptions binds the fields of a GridOptions,
 * which has to outlive the parsing; ReadGridOptions then makes one GridChoice from it, and
 * LoadStoryboard can use that for one picture after another. A failure returns its status at once,
 * so the Storyboard handed in may be left partly filled.
 */
#include "cli/StoryboardOptions.h"

#include "cli/CommandSupport.h"
#include "storyboard/UnitSource.h"

namespace korvane::cli {

namespace {

constexpr int kLargestGivenCell = 9999;

}  // namespace

void AddGridOptions(CLI::App& command, GridOptions& options) {
    command.add_option(
        "--orientations", options.orientations,
        "Orientation of each row from the top, e.g. SW,E,W (default: all eight when there are eight rows)");
    // The option itself is kept because --frames 0 and no --frames at all both leave the number at
    // 0; only its count tells them apart.
    options.framesOption = command.add_option("--frames", options.frames,
                                              "Number of frames (columns), where the lines cannot be read");
    command.add_option("--cell", options.cell, "Cell size WxH, where the lines cannot be read")
        ->excludes(options.framesOption);
}

int ReadGridOptions(const GridOptions& options, GridChoice& choice) {
    std::string error;
    GridHint& hint = choice.hint;
    if (!options.cell.empty()) {
        int width = 0, height = 0;
        if (!ParseSize(options.cell, kLargestGivenCell, width, height, error)) {
            // The first word of ParseSize's message gives way to the option's name, so the message
            // has to hold a space.
            return UsageError("--cell" + error.substr(error.find(' ')));
        }
        hint.cellWidth = static_cast<std::uint32_t>(width);
        hint.cellHeight = static_cast<std::uint32_t>(height);
    }
    // The pointer is null for options that never went through AddGridOptions.
    if (options.framesOption != nullptr && options.framesOption->count() > 0) {
        if (options.frames == 0) return UsageError("--frames takes a whole number from 1 up");
        hint.columns = options.frames;
    }
    if (!ParseOrientationList(options.orientations, choice.named, error)) return UsageError(error);
    // SW,E,W asks for three rows; with no names the hint's row count stays as it was.
    if (!choice.named.empty()) hint.rows = static_cast<std::uint32_t>(choice.named.size());
    return 0;
}

namespace {

// The picture and its grid; the rows' names are the caller's to settle.
int LoadGrid(const std::string& path, const GridChoice& choice, Storyboard& storyboard, const Console& console) {
    std::string error;
    // A PNG storyboard is read with its alpha, for the commands that keep or read it.
    auto picture = readStoryboardWithAlpha(path);
    if (!picture) return console.Fail("cannot read " + path + ": " + picture.error());
    // The picture moves in before the grid is looked for, since the search runs on
    // storyboard.picture.
    storyboard.picture.TakeOver(picture.value());
    const auto reading = readAlphaStoryboardGrid(storyboard.picture, choice.hint, error);
    if (!reading) {
        // Without a grid given, the lines could not be seen: say how to give one.
        const bool unseen = choice.hint.cellWidth == 0 && choice.hint.columns == 0;
        return console.Fail(path + ": " + error + (unseen ? "; give the grid with --cell WxH or --frames N" : ""));
    }
    storyboard.grid = reading->geometry;
    if (storyboard.grid.cellWidth == 0 || storyboard.grid.cellHeight == 0) {
        return console.Fail(path + ": its cells are " + std::to_string(storyboard.grid.cellWidth) + " x " +
                            std::to_string(storyboard.grid.cellHeight) + " pixels, so there is no frame in it");
    }
    return 0;
}

}  // namespace

int LoadStoryboard(const std::string& path, const GridChoice& choice, Storyboard& storyboard, const Console& console) {
    if (const int status = LoadGrid(path, choice, storyboard, console); status != 0) return status;
    std::string error;
    // The names can be matched only now, when the number of rows is known.
    const auto rows = rowOrientations(storyboard.grid.rows, choice.named, error);
    if (!rows) return console.UsageError(path + ": " + error);
    storyboard.rows = *rows;
    return 0;
}

}  // namespace korvane::cli
