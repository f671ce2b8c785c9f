#pragma once
// What the converter commands share: turning FOLDER|FILE into a folder, the progress bar
// hook and the closing summary.
#include <string>

#include "ConversionReport.h"
#include "ProgressBar.h"

namespace korvane::cli {

// The folder a FOLDER|FILE argument stands for, absolute and with its trailing separator:
// a folder itself, or the folder of a file (found without regard to letter case), as the
// dialogs use the folder of the file the user picks. False with `error` when it names nothing.
bool FolderOfArgument(const std::string& argument, std::string& folder, std::string& error);

// The path of an existing file, absolute, found without regard to letter case.
bool ExistingFile(const std::string& argument, std::string& path, std::string& error);

// A converter progress callback that moves `bar`.
ProgressCallback ProgressOn(ProgressBar& bar);

// Prints every skipped file with its reason on stderr, then the summary line on stdout:
// "<written> written, <n> skipped". Returns the exit status of a batch: 1 when anything was
// skipped.
int ReportBatch(const ConversionReport& report, const std::string& writtenWhat, const std::string& skippedWhat);

}  // namespace korvane::cli
