#pragma once
// What the commands that read a storyboard share: the options that give its grid where the
// separator lines cannot be read, and loading it with its grid and row names.
#include <CLI/CLI.hpp>
#include <cstdint>
#include <string>
#include <vector>

#include "cli/Console.h"
#include "image/DibImage.h"
#include "storyboard/Orientation.h"
#include "storyboard/StoryboardGrid.h"

namespace korvane::cli {

struct GridOptions {
    std::string orientations, cell;
    std::uint32_t frames = 0;
    CLI::Option* framesOption = nullptr;
};

// --orientations, --frames and --cell.
void AddGridOptions(CLI::App& command, GridOptions& options);

struct Storyboard {
    CDibImage picture;
    StoryboardGeometry grid;
    std::vector<Orientation> rows;  // from the top
};

// What the grid options say, read once for every storyboard a command is given.
struct GridChoice {
    GridHint hint;
    std::vector<Orientation> named;  // the rows from the top; none named: eight in storyboard order
};

// 0 when the options can be read, else the usage error's exit status, the reason on stderr.
int ReadGridOptions(const GridOptions& options, GridChoice& choice);

// Loads `path` and finds its grid and row names. 0 on success, else the exit status, the
// reason already on the console.
int LoadStoryboard(const std::string& path, const GridChoice& choice, Storyboard& storyboard, const Console& console);

}  // namespace korvane::cli
