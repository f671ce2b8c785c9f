#pragma once
// Where `flc` and `unflc` write each input when -o does not name the file: beside the input,
// or in the folder -o names for several, under the input's own title with the extension of
// what is written, so that Archer.bmp gives Archer.flc and ArcherRun.flc gives ArcherRun.bmp.
#include <string>

namespace korvane::cli {

// `output` is what -o gave (perhaps nothing); with one input it names the file itself.
std::string ConvertedOutputFor(const std::string& input, const std::string& output, bool severalInputs,
                               const std::string& extension);

}  // namespace korvane::cli
