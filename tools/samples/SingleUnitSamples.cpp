#include "Samples.h"

namespace korvane::samples {

bool writeSingleUnitSamples(const std::string&) { return true; }

}  // namespace korvane::samples
