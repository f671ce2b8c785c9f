#pragma once
// Texts the converter front ends show when a run ends.
#include <QString>

#include "converters/ConversionReport.h"

namespace korvane {

struct SkippedFilesText {
    QString summary;  // for the message itself: short enough for any screen
    QString details;  // every file with its reason, for the box's details
};

// The files a run had to leave out. The summary has one line per reason: the file when it is
// the only one, the count when several share it ("20 frames: cannot create its folder ..."),
// the first few reasons and then how many more. `leftOut` is the words of the heading
// ("skipped", "left out"), `noun` what the files are ("file", "frame").
SkippedFilesText DescribeSkippedFiles(const ConversionReport& report, const QString& leftOut = "skipped",
                                      const QString& noun = "file");

}  // namespace korvane
