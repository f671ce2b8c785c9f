/*
 * Builds the parameters for a chosen frame file, names the output folder and explains an empty
 * frame set.
 */
#include "converters/CossacksChoices.h"

#include "converters/ConverterFiles.h"
#include "storyboard/FileNames.h"

namespace korvane {

CossacksParameters cossacksParametersFor(const std::string& chosenPath, std::int32_t width, std::int32_t height) {
    CossacksParameters parameters = cossacksParametersFromChosenFile(chosenPath);
    parameters.width = width;
    parameters.height = height;
    return parameters;
}

std::string cossacksOutputFolder(const CossacksParameters& parameters) {
    // The folder the frames really go to, when it exists in another letter case.
    return existingOrSame(parameters.source.baseFolder + "CivIII") + kPathSeparator;
}

// Relies on the count taken when the parameters were made and does not look at the disk again;
// that count covers folder S alone, so gaps in other orientations do not show here.
std::string cossacksNothingToConvert(const CossacksParameters& parameters) {
    if (parameters.frameCount > 0) return {};
    return "no frame files named " + parameters.source.prefix + "* in " + parameters.source.baseFolder +
           orientationName(Orientation::S);
}

}  // namespace korvane
