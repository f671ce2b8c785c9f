// What the single-unit dialog asks of the core on every refresh (count the orientation
// folders, measure every frame, prepare the first frame for the preview) and on Generate,
// on the sample spearman and on a large unit of 8 orientations x 15 frames of 240 x 240.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>

#include "image/DibImage.h"
#include "storyboard/FileNames.h"
#include "storyboard/FolderScan.h"
#include "tools/samples/Samples.h"
#include "storyboard/SingleUnitBuilder.h"
#include "storyboard/SingleUnitRules.h"

namespace {

namespace fs = std::filesystem;
using namespace korvane;

// Frame folders drawn once into a temporary folder that goes when the bench ends.
struct Units {
    fs::path root = fs::temp_directory_path() / ("korvane-bench-refresh-" + std::to_string(::getpid()));
    bool ready = false;

    Units() { ready = samples::writeSingleUnitSamples(root.string()) && writeLargeUnit(); }
    ~Units() {
        std::error_code ec;
        fs::remove_all(root, ec);
    }
    bool writeLargeUnit() const {
        for (Orientation o : kStoryboardOrder) {
            const fs::path folder = root / "large" / orientationName(o);
            fs::create_directories(folder);
            for (int i = 0; i < 15; ++i) {
                CDibImage frame(240, 240, 24, FORMAT_BMP);
                for (int y = 0; y < 240; ++y)
                    for (int x = 0; x < 240; ++x)
                        frame.SetPixelColour(
                            x, y,
                            (x - 120) * (x - 120) + (y - 120) * (y - 120) < 90 * 90
                                ? MakeColour(static_cast<std::uint8_t>(x), static_cast<std::uint8_t>(y),
                                             static_cast<std::uint8_t>(i * 16))
                                : kMagenta);
                if (!frame.Save((folder / ("Knight" + paddedNumber(i, 4) + ".bmp")).c_str(), FORMAT_BMP)) return false;
            }
        }
        return true;
    }
    std::string frame(int unit) const {
        return unit == 0 ? (root / "single" / "Spearman" / "SW" / "Spearman0000.bmp").string()
                         : (root / "large" / "SW" / "Knight0000.bmp").string();
    }
};

const Units& TestUnits() {
    static const Units units;
    return units;
}

// The dialog's refresh, less turning the preview into a pixmap.
SingleUnitBuildRequest Refresh(const FrameSource& background) {
    SingleUnitBuildRequest request;
    request.background = background;
    const FolderScan scan = scanFrameFolders(background);
    request.orientations = scan.available();
    request.frameCount = scan.frameCount;
    request.canvas = largestFrameSize(background, scan.frameCount, request.orientations);
    request.finalSize = defaultCellSize(request.canvas);
    previewFirstFrame(background, scan, request.canvas, request.finalSize, request.replacement,
                      [](const CDibImage& prepared) { benchmark::DoNotOptimize(prepared.Block()); });
    return request;
}

// Argument: 0 the sample spearman, 1 the large unit.
void BM_DialogRefresh(benchmark::State& state) {
    const Units& units = TestUnits();
    if (!units.ready) return state.SkipWithError("the units could not be written");
    const FrameSource background = frameSourceFromChosenFile(units.frame(static_cast<int>(state.range(0))));
    std::uint64_t frames = 0;
    for (auto _ : state) frames = framesToPrepare(Refresh(background));
    state.counters["frames_measured"] = static_cast<double>(frames);
}
BENCHMARK(BM_DialogRefresh)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// Generate on the large unit at its own size: a 3616 x 1929 storyboard.
void BM_DialogGenerateLarge(benchmark::State& state) {
    const Units& units = TestUnits();
    if (!units.ready) return state.SkipWithError("the units could not be written");
    SingleUnitBuildRequest request = Refresh(frameSourceFromChosenFile(units.frame(1)));
    request.outputPath = (units.root / "Knight.bmp").string();
    std::uint64_t shown = 0;
    request.onFramePrepared = [&shown](const CDibImage&) { ++shown; };
    for (auto _ : state) {
        const StoryboardWriteResult result = buildSingleUnitStoryboard(request);
        if (!result.written) return state.SkipWithError(result.error.c_str());
    }
    benchmark::DoNotOptimize(shown);
}
BENCHMARK(BM_DialogGenerateLarge)->Unit(benchmark::kMillisecond);

}  // namespace
