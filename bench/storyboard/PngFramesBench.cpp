// A unit as today's renderers write it: 8 orientations x 15 frames of 240 x 240, a figure on a
// transparent background, read from PNG frames against the same frames as BMP with magenta
// around the figure (what a user would otherwise convert them to by hand). Both builds give
// the same storyboard; the difference is what decompressing the frames costs.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>

#include "image/DibImage.h"
#include "storyboard/FrameSource.h"
#include "storyboard/SingleUnitBuilder.h"
#include "storyboard/SingleUnitRequest.h"

namespace {

namespace fs = std::filesystem;
using namespace korvane;

constexpr int kFrames = 15;
constexpr int kSide = 240;

// The frame folders, written once into a temporary folder that goes when the bench ends.
struct RenderedUnit {
    fs::path root = fs::temp_directory_path() / ("korvane-bench-png-" + std::to_string(::getpid()));
    std::uintmax_t pngBytes = 0, bmpBytes = 0;
    bool ready = true;

    RenderedUnit() {
        for (Orientation o : kStoryboardOrder) {
            for (int i = 0; i < kFrames; ++i) {
                CDibImage png(kSide, kSide, 24, FORMAT_BMP), bmp(kSide, kSide, 24, FORMAT_BMP);
                ready = ready && png.CreateAlpha();
                Draw(png, bmp, static_cast<int>(indexOf(o)), i);
                for (const auto& [picture, format, extension] :
                     {std::tuple{&png, FORMAT_PNG, kPngFrames}, std::tuple{&bmp, FORMAT_BMP, kBmpFrames}}) {
                    const fs::path path = frameFileIn(orientationFolder((root / extension).string() + "/", o), "Unit",
                                                      i, extension);
                    fs::create_directories(path.parent_path());
                    ready = ready && picture->Save(path.string().c_str(), format);
                    (format == FORMAT_PNG ? pngBytes : bmpBytes) += fs::file_size(path);
                }
            }
        }
    }
    ~RenderedUnit() {
        std::error_code ec;
        fs::remove_all(root, ec);
    }

    // A shaded figure that moves from frame to frame over a transparent (PNG) or magenta (BMP)
    // background; the renderer leaves the see-through pixels black.
    static void Draw(CDibImage& png, CDibImage& bmp, int orientation, int frame) {
        for (int y = 0; y < kSide; ++y) {
            for (int x = 0; x < kSide; ++x) {
                const int dx = x - 120 - frame * 2, dy = y - 110 + orientation;
                const bool figure = dx * dx / 3 + dy * dy < 70 * 70;
                const Colour shade = MakeColour(static_cast<std::uint8_t>(80 + (x + frame) % 64),
                                                static_cast<std::uint8_t>(60 + y % 48),
                                                static_cast<std::uint8_t>(40 + orientation * 8));
                png.SetPixelColour(x, y, figure ? shade : 0);
                png.SetAlphaAt(x, y, figure ? 255 : 0);
                bmp.SetPixelColour(x, y, figure ? shade : kMagenta);
            }
        }
    }

    std::string chosenFrame(const char* extension) const {
        return frameFileIn(orientationFolder((root / extension).string() + "/", Orientation::SW), "Unit", 0, extension);
    }
};

const RenderedUnit& Unit() {
    static const RenderedUnit unit;
    return unit;
}

// Scanning, measuring, reading, preparing and drawing every frame, and writing the storyboard:
// what `korvane-cli single` does. Argument 0: BMP frames, 1: PNG frames.
void BM_BuildFromRenderedFrames(benchmark::State& state) {
    const RenderedUnit& unit = Unit();
    if (!unit.ready) return state.SkipWithError("the frames could not be written");
    const char* extension = state.range(0) == 0 ? kBmpFrames : kPngFrames;
    const std::string output = (unit.root / (std::string("Unit") + extension + ".bmp")).string();
    for (auto _ : state) {
        SingleUnitChoices choices;
        choices.background = frameSourceFromChosenFile(unit.chosenFrame(extension));
        choices.outputPath = output;
        SingleUnitBuildRequest request = singleUnitRequest(choices, scanUnit(choices.background)).request;
        const StoryboardWriteResult result = buildSingleUnitStoryboard(request);
        if (!result.written) return state.SkipWithError(result.error.c_str());
    }
    state.SetLabel(state.range(0) == 0 ? "bmp" : "png");
    state.counters["input_KiB"] = static_cast<double>(state.range(0) == 0 ? unit.bmpBytes : unit.pngBytes) / 1024.0;
}
BENCHMARK(BM_BuildFromRenderedFrames)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// The same without writing the storyboard, whose flush to disk is the same for both and, on a
// busy disk, hides what reading the frames costs.
void BM_DrawFromRenderedFrames(benchmark::State& state) {
    const RenderedUnit& unit = Unit();
    if (!unit.ready) return state.SkipWithError("the frames could not be written");
    const char* extension = state.range(0) == 0 ? kBmpFrames : kPngFrames;
    for (auto _ : state) {
        SingleUnitChoices choices;
        choices.background = frameSourceFromChosenFile(unit.chosenFrame(extension));
        SingleUnitBuildRequest request = singleUnitRequest(choices, scanUnit(choices.background)).request;
        CDibImage storyboard;
        std::string error;
        if (!drawSingleUnitStoryboard(request, storyboard, error)) return state.SkipWithError(error.c_str());
        benchmark::DoNotOptimize(storyboard.Bits());
    }
    state.SetLabel(state.range(0) == 0 ? "bmp" : "png");
}
BENCHMARK(BM_DrawFromRenderedFrames)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace
