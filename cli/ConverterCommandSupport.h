#pragma once
// What the converter commands share: the progress bar hook and the closing summary.
#include <string>

#include "converters/ConversionReport.h"
#include "cli/ProgressBar.h"

namespace korvane::cli {

// A converter progress callback that moves `bar`.
ProgressCallback ProgressOn(ProgressBar& bar);

// Prints every skipped file with its reason on stderr, then the summary line on stdout:
// "<written> written, <n> skipped". Returns the exit status of a batch: 1 when anything was
// skipped, or when there was nothing to convert (said instead of the summary).
int ReportBatch(const ConversionReport& report, const std::string& writtenWhat, const std::string& skippedWhat);

}  // namespace korvane::cli
