#pragma once
// Where a converted file goes when the user did not name it: beside the input, or in the folder
// named for several, under the input's own title with the extension of what is written, so that
// Archer.bmp gives Archer.flc and ArcherRun.flc gives ArcherRun.bmp. `flc` and `unflc` write
// there, and the viewer's export offers it.
#include <string>

namespace korvane {

// `output` is what the user named (perhaps nothing): with one input the file itself, with
// several the folder.
std::string ConvertedOutputFor(const std::string& input, const std::string& output, bool severalInputs,
                               const std::string& extension);

}  // namespace korvane
