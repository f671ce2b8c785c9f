/*
 * Prepares and checks a frame set before conversion: it finds the folder, counts the frames, sets
 * the full range and words the reasons why a run would draw nothing. The count kept in the
 * parameters is the upper limit for Start and End, so conquestParametersFor has to run before
 * conquestFieldOutOfRange.
 */
#include "converters/ConquestChoices.h"

#include "converters/ConverterChoices.h"

namespace korvane {

bool conquestParametersFor(const std::string& chosen, AmericanConquestParameters& parameters, std::string& error) {
    if (!folderOfChoice(chosen, parameters.sourceFolder, error)) return false;
    parameters.frameCount = countAmericanConquestFrames(parameters.sourceFolder);
    parameters.start = 0;
    parameters.end = parameters.frameCount;
    return true;
}

ConquestFrameRange conquestFrameRange(std::int32_t frameCount) { return {0, frameCount}; }

ConquestRangeField conquestFieldOutOfRange(const AmericanConquestParameters& parameters) {
    const ConquestFrameRange range = conquestFrameRange(parameters.frameCount);
    // Both limits are allowed: with 20 frames, 20 passes as Start as well as End, and the empty
    // range this permits is left to conquestNothingToConvert.
    const auto outside = [&range](std::int32_t value) { return value < range.minimum || value > range.maximum; };
    if (outside(parameters.start)) return ConquestRangeField::Start;
    if (outside(parameters.end)) return ConquestRangeField::End;
    return ConquestRangeField::None;
}

std::string conquestNothingToConvert(const AmericanConquestParameters& parameters) {
    const std::string folder = parameters.sourceFolder.empty() ? "the current folder" : parameters.sourceFolder;
    if (countAmericanConquestFrames(parameters.sourceFolder) == 0) {
        return "no numbered frame files (?????.bmp, nine to a frame) in " + folder;
    }
    // The column count is tested rather than the range, so Start 4 and End 5 with every other
    // frame chosen is refused too: 1 / 2 gives no column.
    if (conquestColumnCount(parameters) == 0) {
        return "the frame range " + std::to_string(parameters.start) + " to " + std::to_string(parameters.end) +
               " holds no frame of " + folder;
    }
    return {};
}

ConquestCellSize conquestFinalCellSize(ConquestUnitKind kind, std::int32_t reduction) {
    const ConquestKindShape shape = conquestKindShape(kind);
    return {conquestReduced(reduction, shape.cellWidth), conquestReduced(reduction, shape.cellHeight)};
}

}  // namespace korvane
