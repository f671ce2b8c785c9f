#include "Samples.h"

namespace korvane::samples {

bool writeConverterSamples(const std::string&) { return true; }

}  // namespace korvane::samples
