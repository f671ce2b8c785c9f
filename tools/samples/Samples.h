#pragma once
// Each writer draws one kind of sample material under `root`; false (with a message on
// stderr) when a file cannot be written.
#include <string>

namespace korvane::samples {

bool writeSingleUnitSamples(const std::string& root);
bool writeFigureSheetSamples(const std::string& root);
bool writeConverterSamples(const std::string& root);

}  // namespace korvane::samples
