#pragma once
// Texts the converter front ends show when a run ends.
#include <QString>

#include "converters/ConversionReport.h"

namespace korvane {

// Lists the files a run had to leave out, with their reasons: the first 20, then
// "... and N more". `leftOut` is the words of the heading: "skipped", "left out".
QString SkippedFilesText(const ConversionReport& report, const QString& leftOut = "skipped");

}  // namespace korvane
