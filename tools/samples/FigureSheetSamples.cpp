#include "Samples.h"

namespace korvane::samples {

bool writeFigureSheetSamples(const std::string&) { return true; }

}  // namespace korvane::samples
