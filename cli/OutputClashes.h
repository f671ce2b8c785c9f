#pragma once
// Two items of a batch that would write the same file would race and one would silently lose
// its work, so they are found before anything runs.
#include <cstddef>
#include <string>
#include <vector>

#include "cli/BatchRunner.h"

namespace korvane::cli {

struct OutputClash {
    std::size_t first = 0, second = 0;  // items, first < second
    std::string output;                 // as the second item names it
};

// The form under which two names reach the same file: absolute, links and "." or ".." steps
// resolved as far as the path exists, letters in one case, since frame files are matched
// without regard to case and a second name in other letters would replace the first.
std::string OutputKey(const std::string& path);

// Every pair of items that share an output, in the order of the items.
std::vector<OutputClash> FindOutputClashes(const std::vector<BatchItem>& items);

}  // namespace korvane::cli
