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
    const auto outside = [&range](std::int32_t value) { return value < range.minimum || value > range.maximum; };
    if (outside(parameters.start)) return ConquestRangeField::Start;
    if (outside(parameters.end)) return ConquestRangeField::End;
    return ConquestRangeField::None;
}

ConquestCellSize conquestFinalCellSize(ConquestUnitKind kind, std::int32_t reduction) {
    const ConquestKindShape shape = conquestKindShape(kind);
    return {conquestReduced(reduction, shape.cellWidth), conquestReduced(reduction, shape.cellHeight)};
}

}  // namespace korvane
