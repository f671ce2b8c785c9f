#pragma once
// What the commands that read a storyboard share: the options that give its grid where the
// separator lines cannot be read, and loading it with its grid and row names.
#include <CLI/CLI.hpp>
#include <cstdint>
#include <string>
#include <vector>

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

// Reads the grid options, loads `path` and finds its grid and row names. 0 on success, else
// the exit status, the reason already on stderr.
int LoadStoryboard(const std::string& path, const GridOptions& options, Storyboard& storyboard);

// The same but for the row names: `named` gets those that --orientations gives, perhaps none,
// for the caller to apply its own rule.
int LoadStoryboardGrid(const std::string& path, const GridOptions& options, Storyboard& storyboard,
                       std::vector<Orientation>& named);

}  // namespace korvane::cli
