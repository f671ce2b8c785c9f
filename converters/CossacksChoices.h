#pragma once
// The rules that turn a chosen Cossacks frame file and a frame size into a conversion, shared
// by the dialog and the command line: each asks here and shows the verdict its own way.
#include <cstdint>
#include <string>

#include "converters/CossacksConverter.h"

namespace korvane {

// Base folder, prefix and frame count of the chosen file, with the final size.
CossacksParameters cossacksParametersFor(const std::string& chosenPath, std::int32_t width, std::int32_t height);

// B + "CivIII" with its trailing separator: where every converted frame goes.
std::string cossacksOutputFolder(const CossacksParameters& parameters);

// Why a conversion would write nothing: no frame file of the prefix in B + "S". Empty when
// there are frames to convert.
std::string cossacksNothingToConvert(const CossacksParameters& parameters);

}  // namespace korvane
