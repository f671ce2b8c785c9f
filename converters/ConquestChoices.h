#pragma once
// The rules that turn a chosen American Conquest frame set and the user's choices into a
// conversion, shared by the dialog and the command line: each asks here and shows the
// verdict its own way.
#include <cstdint>
#include <string>

#include "converters/AmericanConquestConverter.h"

namespace korvane {

// The folder of the set (a folder, or the folder of any file in it), its frame count nb and
// the default range: Start 0, End nb.
bool conquestParametersFor(const std::string& chosen, AmericanConquestParameters& parameters, std::string& error);

// Start and End each take 0 ... nb.
struct ConquestFrameRange {
    std::int32_t minimum = 0;
    std::int32_t maximum = 0;
};
ConquestFrameRange conquestFrameRange(std::int32_t frameCount);

// Which of Start and End (checked in that order) lies outside 0 ... nb.
enum class ConquestRangeField { None, Start, End };
ConquestRangeField conquestFieldOutOfRange(const AmericanConquestParameters& parameters);

// Why a conversion would draw no frame, as a sentence naming what was looked for and where:
// a folder without numbered colour files ("?????.bmp"), or a range that holds no frame (Start
// equal to End). Empty when there is something to convert. The folder is counted afresh.
std::string conquestNothingToConvert(const AmericanConquestParameters& parameters);

// The final cell, W' x H': the kind's cell after the size reduction.
struct ConquestCellSize {
    std::int64_t width = 0;
    std::int64_t height = 0;
};
ConquestCellSize conquestFinalCellSize(ConquestUnitKind kind, std::int32_t reduction);

}  // namespace korvane
