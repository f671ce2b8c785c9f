// Single-unit storyboards of three synthetic units, drawn by the bench itself: 8 orientations
// of 12 frames of 96 x 72, of 15 frames of 240 x 240 and of 64 frames of 240 x 240 (the most
// columns the multi-figure dialog allows). Each frame is magenta with one rectangle of a
// random colour, every frame of a unit the same size, as a unit exported from a renderer.
//
// Counted: scanning the folders and measuring the frames, then drawing the storyboard in
// memory, or drawing and saving it; and the save alone, with and without the flush to the
// disk, so the sync's share can be read off.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <random>

#include "image/ByteStream.h"
#include "image/DibImage.h"
#include "storyboard/FolderScan.h"
#include "image/RowOperations.h"
#include "storyboard/SingleUnitBuilder.h"
#include "storyboard/SingleUnitRequest.h"

namespace {

namespace fs = std::filesystem;
using namespace korvane;

struct UnitShape {
    std::int32_t frames, width, height;
};

// One unit on disk, written on first use and removed when the bench ends.
class SyntheticUnit {
public:
    explicit SyntheticUnit(UnitShape shape)
        : shape_(shape),
          root_(fs::temp_directory_path() / ("korvane-bench-unit-" + std::to_string(::getpid()) + "-" +
                                             std::to_string(shape.frames) + "x" + std::to_string(shape.width))) {
        std::mt19937 random(static_cast<std::uint32_t>(shape.frames));
        auto pick = [&](std::int32_t high) { return std::uniform_int_distribution<std::int32_t>(0, high)(random); };
        CDibImage frame(shape.width, shape.height, 24, FORMAT_BMP);
        for (Orientation o : kStoryboardOrder) {
            fs::create_directories(root_ / orientationName(o));
            for (std::int32_t i = 0; i < shape.frames; ++i) {
                const Colour body = MakeColour(static_cast<std::uint8_t>(pick(255)),
                                               static_cast<std::uint8_t>(pick(255)),
                                               static_cast<std::uint8_t>(pick(255)));
                const std::int32_t x0 = pick(shape.width / 3 - 1), y0 = pick(shape.height / 3 - 1);
                FillRect(frame, 0, 0, shape.width, shape.height, kMagenta);
                FillRect(frame, x0, y0, shape.width / 2, shape.height / 2, body);
                CMemoryStream encoded;
                frame.Encode(&encoded, FORMAT_BMP);
                char name[32];
                std::snprintf(name, sizeof name, "Unit%04d.bmp", i);
                std::ofstream(root_ / orientationName(o) / name, std::ios::binary)
                    .write(reinterpret_cast<const char*>(encoded.Data()), encoded.Size());
                inputBytes_ += encoded.Size();
            }
        }
    }
    ~SyntheticUnit() {
        std::error_code ec;
        fs::remove_all(root_, ec);
    }

    // What `korvane-cli single` asks for: every orientation, the largest frame size.
    SingleUnitBuildRequest request() const {
        SingleUnitChoices choices;
        choices.background = frameSourceFromChosenFile((root_ / "SW" / "Unit0000.bmp").string());
        choices.outputPath = (root_ / "Unit.bmp").string();
        SingleUnitBuildRequest request = singleUnitRequest(choices, scanUnit(choices.background)).request;
        request.onFramePrepared = [](const CDibImage& prepared) { benchmark::DoNotOptimize(prepared.Bits()); };
        return request;
    }
    void describe(benchmark::State& state) const {
        state.counters["input_MB"] = static_cast<double>(inputBytes_) / 1e6;
        state.SetLabel(std::to_string(shape_.frames) + " x 8 frames of " + std::to_string(shape_.width) + "x" +
                       std::to_string(shape_.height));
    }
    std::string path(const char* name) const { return (root_ / name).string(); }

private:
    UnitShape shape_;
    fs::path root_;
    std::int64_t inputBytes_ = 0;
};

const UnitShape kUnits[] = {{12, 96, 72}, {15, 240, 240}, {64, 240, 240}};

const SyntheticUnit& Unit(std::int64_t index) {
    static std::map<std::int64_t, std::unique_ptr<SyntheticUnit>> units;
    auto& unit = units[index];
    if (!unit) unit = std::make_unique<SyntheticUnit>(kUnits[index]);
    return *unit;
}

void BM_UnitBuildToMemory(benchmark::State& state) {
    const SyntheticUnit& unit = Unit(state.range(0));
    for (auto _ : state) {
        const SingleUnitBuildRequest request = unit.request();
        CDibImage storyboard;
        std::string error;
        if (!drawSingleUnitStoryboard(request, storyboard, error)) return state.SkipWithError(error.c_str());
        benchmark::DoNotOptimize(storyboard.Bits());
    }
    unit.describe(state);
}
BENCHMARK(BM_UnitBuildToMemory)->DenseRange(0, 2)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_UnitBuildAndSave(benchmark::State& state) {
    const SyntheticUnit& unit = Unit(state.range(0));
    for (auto _ : state) {
        const StoryboardWriteResult result = buildSingleUnitStoryboard(unit.request());
        if (!result.written) return state.SkipWithError(result.error.c_str());
    }
    unit.describe(state);
}
BENCHMARK(BM_UnitBuildAndSave)->DenseRange(0, 2)->Unit(benchmark::kMillisecond)->UseRealTime();

// The save alone: the safe save (temporary file, sync, rename), then the same bytes written
// to a plain file without the sync.
void BM_UnitSave(benchmark::State& state) {
    const SyntheticUnit& unit = Unit(state.range(0));
    CDibImage storyboard;
    std::string error;
    if (!drawSingleUnitStoryboard(unit.request(), storyboard, error)) return state.SkipWithError(error.c_str());
    const bool synced = state.range(1) != 0;
    const std::string path = unit.path(synced ? "Saved.bmp" : "Unsynced.bmp");
    for (auto _ : state) {
        if (synced) {
            if (!storyboard.Save(path.c_str(), FORMAT_BMP)) return state.SkipWithError("save failed");
            continue;
        }
        std::FILE* file = std::fopen(path.c_str(), "wb");
        const bool written = file != nullptr && storyboard.Save(file, FORMAT_BMP);
        if (file != nullptr) std::fclose(file);
        if (!written) return state.SkipWithError("write failed");
    }
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(storyboard.BlockSize() + 14));
    unit.describe(state);
}
BENCHMARK(BM_UnitSave)
    ->ArgsProduct({{0, 1, 2}, {1, 0}})
    ->ArgNames({"unit", "synced"})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace
