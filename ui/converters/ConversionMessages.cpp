#include "ui/converters/ConversionMessages.h"

#include "ui/services/FileProblemsText.h"

namespace korvane {

QString SkippedFilesText(const ConversionReport& report, const QString& leftOut) {
    const QString heading = report.skipped.size() == 1
                                ? QString("1 file was %1:\n").arg(leftOut)
                                : QString("%1 files were %2:\n").arg(report.skipped.size()).arg(leftOut);
    return heading + FileProblemsText(report.skipped);
}

}  // namespace korvane
