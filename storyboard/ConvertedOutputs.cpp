/*
 * Picks the path a conversion writes to: a named output for a single input is used verbatim,
 * otherwise folder, title and extension are joined.
 */
#include "storyboard/ConvertedOutputs.h"

#include "storyboard/FileNames.h"

namespace korvane {

std::string ConvertedOutputFor(const std::string& input, const std::string& output, bool severalInputs,
                               const std::string& extension) {
    if (!output.empty() && !severalInputs) return output;
    const std::string folder = output.empty() ? folderOfChosenFile(input) : withTrailingSeparator(output);
    return folder + titleOf(input) + extension;
}

}  // namespace korvane
