/*
 * Connects converters to the terminal, turning their progress calls into bar movement and their
 * reports into messages and an exit status.
 */
#include "cli/ConverterCommandSupport.h"

#include <iostream>

#include "cli/CommandSupport.h"
#include "image/CountedNoun.h"
#include "platform/native/NativePath.h"

namespace korvane::cli {

// The callback holds bar by reference, so the bar must outlive it. The total is set first so the
// count is drawn against the right one.
ProgressCallback ProgressOn(ProgressBar& bar) {
    return [&bar](std::size_t done, std::size_t total) {
        bar.SetTotal(static_cast<std::int64_t>(total));
        bar.Update(static_cast<std::int64_t>(done));
    };
}

int ReportBatch(const ConversionReport& report, const std::string& writtenWhat, const std::string& skippedWhat) {
    if (!report.nothingFound.empty()) return Fail("nothing to convert: " + report.nothingFound);
    for (const SkippedFile& skipped : report.skipped) Warn("skipped " + DisplayPath(skipped.path) + ": " + skipped.reason);
    std::cout << Counted(report.written.size(), writtenWhat) << " written, "
              << Counted(report.skipped.size(), skippedWhat) << " skipped\n";
    return report.AnySkipped() ? kExitFailure : 0;
}

}  // namespace korvane::cli
