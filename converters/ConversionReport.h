#pragma once
// What every converter hands back to its caller: the files it wrote, the files it had to
// leave out with the reason, and progress while it runs. Dialogs and the command line both
// read these; no converter shows anything itself.
#include <cstddef>
#include <functional>
#include <string>
#include <vector>

namespace korvane {

class CDibImage;

struct SkippedFile {
    std::string path;
    std::string reason;
};

struct ConversionReport {
    std::vector<std::string> written;
    std::vector<SkippedFile> skipped;
    // Set when the run found nothing to convert: what was looked for, and where. Such a run
    // is a failure, never an empty success.
    std::string nothingFound;

    bool AnySkipped() const { return !skipped.empty(); }
    void Skip(std::string path, std::string reason) { skipped.push_back({std::move(path), std::move(reason)}); }
};

// Called after each unit of work: `done` of `total` steps are finished.
using ProgressCallback = std::function<void(std::size_t done, std::size_t total)>;
// Called with each frame as it is prepared, for a dialog to show.
using FrameCallback = std::function<void(const CDibImage& frame)>;

}  // namespace korvane
