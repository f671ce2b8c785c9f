// Nearest-neighbour rescaling of one storyboard frame (96 x 72) to half and double size,
// as the builders do for every frame of every storyboard and every preview refresh.
#include <benchmark/benchmark.h>

#include "image/DibImage.h"

namespace {

using korvane::CDibImage;
using korvane::FORMAT_BMP;

constexpr int kFrameWidth = 96;
constexpr int kFrameHeight = 72;

void DrawFrame(CDibImage& frame) {
    for (std::uint32_t i = 0; i < frame.head.biClrUsed; ++i) {
        frame.SetPaletteColour(i, static_cast<std::uint8_t>(i), static_cast<std::uint8_t>(i * 7),
                               static_cast<std::uint8_t>(255 - i));
    }
    for (int y = 0; y < kFrameHeight; ++y) {
        for (int x = 0; x < kFrameWidth; ++x) {
            const auto v = static_cast<std::uint8_t>(x * 3 + y * 5);
            if (frame.head.biClrUsed != 0) {
                frame.SetPixelIndex(x, y, v);
            } else {
                frame.SetPixelColour(
                    x, y, korvane::MakeColour(v, static_cast<std::uint8_t>(x), static_cast<std::uint8_t>(y)));
            }
        }
    }
}

// Arguments: bit count, output width, output height.
void BM_RescaleFrame(benchmark::State& state) {
    const auto bits = static_cast<int>(state.range(0));
    const auto width = static_cast<int>(state.range(1));
    const auto height = static_cast<int>(state.range(2));
    CDibImage frame(kFrameWidth, kFrameHeight, bits, FORMAT_BMP);
    DrawFrame(frame);
    for (auto _ : state) {
        // A view rescales from the frame's pixels and ends up owning its result, so the
        // frame itself stays untouched for the next round without a copy.
        CDibImage view(FORMAT_BMP);
        view.ShareFrom(frame);
        if (!view.Rescale(width, height, true)) state.SkipWithError("rescale failed");
        benchmark::DoNotOptimize(view.Bits());
    }
    state.SetItemsProcessed(state.iterations() * width * height);
}
BENCHMARK(BM_RescaleFrame)
    ->ArgNames({"bits", "w", "h"})
    ->Args({24, 48, 36})
    ->Args({24, 192, 144})
    ->Args({8, 48, 36})
    ->Args({8, 192, 144})
    ->Unit(benchmark::kMicrosecond);

}  // namespace
