#pragma once
// Many inputs of one command at once: each input is one item of work, run on a pool of
// worker threads, its messages kept until every item named before it has been printed, so
// that what a user reads is in the order of the command line whatever finishes first. A
// failed item is named with its reason and the others go on; several items end with one
// closing line and exit 1 when any failed. Only the items running hold their pictures, so
// memory follows the number of jobs, not the length of the batch.
//
// A command adopts it by listing its items (a label and every file each would write) and
// giving one function that does the item it is handed; see DEVELOPING.md.
#include <CLI/CLI.hpp>
#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "cli/Console.h"

namespace korvane::cli {

struct BatchItem {
    std::string label;                 // the input as named, on the progress line and in refusals
    std::vector<std::string> outputs;  // every file it writes; a set of frames may be one pattern
};

struct BatchSettings {
    std::string progressLabel;  // "Building storyboards"
    std::string noun;           // in the singular: "storyboard" gives "3 storyboards written, 1 failed"; empty
                                // for items that are parts of one output, which their caller reports
    unsigned jobs = 0;          // 0: as many as the processors this process may run on
    bool quiet = false;         // -q: no progress line
    std::string outputFolder;   // made, with its parents, once the items were found not to clash
};

// Does item `index`: its messages go to `console`, its result is an exit status (0 done).
using BatchWork = std::function<int(std::size_t index, const Console& console)>;

// --jobs N on a command that takes several inputs.
void AddJobsOption(CLI::App& command, unsigned& jobs);

// How many of `items` items run at once: one alone, else up to the jobs asked for (or the
// processors), never more than there are items.
unsigned JobsAtOnce(const BatchSettings& settings, std::size_t items);

// One item runs on the calling thread, printing as it goes, and gives its own status. Several
// are first checked for two that would write the same file (refused with exit 2, nothing
// written), then run on up to `jobs` threads; the result is 1 when any failed or the output
// folder cannot be made.
int RunBatch(const std::vector<BatchItem>& items, const BatchSettings& settings, const BatchWork& work);

}  // namespace korvane::cli
