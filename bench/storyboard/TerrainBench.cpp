// A terrain texture is drawn pixel by pixel from several octaves of noise; this shows
// whether a dialog can afford to draw one per preview or should keep it.
#include <benchmark/benchmark.h>
#include <string>

#include "storyboard/TerrainTextures.h"

namespace korvane {
namespace {

void BM_DrawTerrainTexture(benchmark::State& state) {
    const auto terrain = static_cast<Terrain>(state.range(0));
    CDibImage texture;
    for (auto _ : state) benchmark::DoNotOptimize(DrawTerrainTexture(terrain, texture));
    state.SetLabel(std::string(TerrainName(terrain)));
}
BENCHMARK(BM_DrawTerrainTexture)->DenseRange(0, kTerrainCount - 1)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace korvane
