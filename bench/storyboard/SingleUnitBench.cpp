// Building the sample spearman's storyboard: 8 orientations x 10 frames, with the shield
// foreground, as `korvane-cli single` builds it.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>

#include "image/DibImage.h"
#include "storyboard/FolderScan.h"
#include "tools/samples/Samples.h"
#include "storyboard/SingleUnitBuilder.h"
#include "storyboard/SingleUnitRequest.h"

namespace {

namespace fs = std::filesystem;
using namespace korvane;

// The sample unit, drawn once into a temporary folder that goes when the bench ends.
struct SampleUnit {
    fs::path root = fs::temp_directory_path() / ("korvane-bench-single-" + std::to_string(::getpid()));
    std::uintmax_t inputBytes = 0;
    std::int64_t inputFiles = 0;
    bool ready = false;

    SampleUnit() {
        ready = samples::writeSingleUnitSamples(root.string());
        for (const auto& entry : fs::recursive_directory_iterator(root / "single")) {
            if (!entry.is_regular_file()) continue;
            inputBytes += entry.file_size();
            ++inputFiles;
        }
    }
    ~SampleUnit() {
        std::error_code ec;
        fs::remove_all(root, ec);
    }
    std::string frame(const char* unit, const char* name) const {
        return (root / "single" / unit / "SW" / name).string();
    }
};

const SampleUnit& Sample() {
    static const SampleUnit sample;
    return sample;
}

SingleUnitBuildRequest SampleRequest(const SampleUnit& sample) {
    SingleUnitChoices choices;
    choices.background = frameSourceFromChosenFile(sample.frame("Spearman", "Spearman0000.bmp"));
    choices.foreground = frameSourceFromChosenFile(sample.frame("SpearmanShield", "Shield0000.bmp"));
    return singleUnitRequest(choices, scanUnit(choices.background)).request;
}

void Describe(benchmark::State& state, const SampleUnit& sample) {
    state.counters["input_files"] = static_cast<double>(sample.inputFiles);
    state.counters["input_KiB"] = static_cast<double>(sample.inputBytes) / 1024.0;
}

// Counting the folders and measuring every frame: what the dialog's refresh does.
void BM_ScanAndMeasure(benchmark::State& state) {
    const SampleUnit& sample = Sample();
    if (!sample.ready) return state.SkipWithError("the sample unit could not be written");
    for (auto _ : state) {
        const SingleUnitBuildRequest request = SampleRequest(sample);
        benchmark::DoNotOptimize(request.canvas);
    }
    Describe(state, sample);
}
BENCHMARK(BM_ScanAndMeasure)->Unit(benchmark::kMillisecond);

// All frames of both layers read, prepared and drawn, the storyboard written to disk.
void BM_BuildSampleStoryboard(benchmark::State& state) {
    const SampleUnit& sample = Sample();
    if (!sample.ready) return state.SkipWithError("the sample unit could not be written");
    SingleUnitBuildRequest request = SampleRequest(sample);
    if (state.range(0) > 0) {
        request.finalSize = CellSize{static_cast<std::int32_t>(state.range(0)),
                                     static_cast<std::int32_t>(state.range(1))};
    }
    request.outputPath = (sample.root / "Spearman.bmp").string();
    for (auto _ : state) {
        const StoryboardWriteResult result = buildSingleUnitStoryboard(request);
        if (!result.written) return state.SkipWithError(result.error.c_str());
    }
    state.counters["frames"] = benchmark::Counter(static_cast<double>(framesToPrepare(request)),
                                                  benchmark::Counter::kIsIterationInvariantRate);
    Describe(state, sample);
}
// At the largest frame size (0: no resize), and resized to a 96 x 96 cell.
BENCHMARK(BM_BuildSampleStoryboard)->Args({0, 0})->Args({96, 96})->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
