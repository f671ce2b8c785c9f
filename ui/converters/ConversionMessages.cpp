#include "ui/converters/ConversionMessages.h"

#include "ui/services/PathConversion.h"

namespace korvane {
namespace {

// More lines than this would make a box taller than the screen.
constexpr std::size_t kListedSkips = 20;

}  // namespace

QString SkippedFilesText(const ConversionReport& report, const QString& leftOut) {
    QString text = report.skipped.size() == 1 ? QString("1 file was %1:\n").arg(leftOut)
                                              : QString("%1 files were %2:\n").arg(report.skipped.size()).arg(leftOut);
    for (std::size_t i = 0; i < report.skipped.size() && i < kListedSkips; ++i)
        text +=
            QString("\n%1: %2").arg(FromPath(report.skipped[i].path), QString::fromStdString(report.skipped[i].reason));
    if (report.skipped.size() > kListedSkips)
        text += QString("\n... and %1 more.").arg(report.skipped.size() - kListedSkips);
    return text;
}

}  // namespace korvane
