#pragma once
// The palette a unit's colours are matched against: that of any 8-bit picture Korvane reads
// (the unit's original PCX, a unit FLC, a figure sheet, a civilization colour palette).
#include <string>
#include <vector>

#include "image/Colour.h"
#include "image/Result.h"

namespace korvane {

// The picture's palette entries, index by index. The reason names the file: one that cannot be
// read, or a picture that is not 8-bit and so has no palette whose indices mean anything.
Result<std::vector<Colour>> readReferencePalette(const std::string& path);

}  // namespace korvane
