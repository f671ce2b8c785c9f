// The dialog composes a preview frame on every keystroke and slider step, so the preview
// must stay far below one display frame; the storyboard is written once per Generate.
#include <benchmark/benchmark.h>

#include <array>
#include <filesystem>

#include "formation/FormationComposer.h"

namespace korvane {
namespace {

// Times a formation composer on generated sheets: one preview frame, the whole storyboard in
// memory, and the storyboard written to a file. makeSheet draws a grid of 15 by 8 cells for each
// figure, and SixFigures joins those sheets to the settings that refer to them. Each benchmark
// builds its own SixFigures before its loop, outside the measured time, then calls one composer
// repeatedly.
constexpr int kCellWidth = 96, kCellHeight = 80, kFrames = 15;

// A figure-like sheet: an upright body of ordinary pixels over a shadow, the rest see-through.
void makeSheet(CDibImage& sheet, int tint) {
    // Neighbouring cells share a one-pixel border and one more closes the far edge: 15 * 97 + 1 =
    // 1456 wide, 8 * 81 + 1 = 649 high.
    sheet.Allocate(kFrames * (kCellWidth + 1) + 1, 8 * (kCellHeight + 1) + 1, 8, FORMAT_PCX);
    for (std::uint32_t i = 0; i < 256; ++i) {
        sheet.SetPaletteColour(i, static_cast<std::uint8_t>(i), static_cast<std::uint8_t>(tint),
                               static_cast<std::uint8_t>(255 - i));
    }
    for (int row = 0; row < 8; ++row) {
        for (int column = 0; column < kFrames; ++column) {
            for (int y = 0; y < kCellHeight; ++y) {
                std::uint8_t* line = sheet.Row((kCellHeight + 1) * row + y + 1) + (kCellWidth + 1) * column + 1;
                for (int x = 0; x < kCellWidth; ++x) {
                    const int dx = x - kCellWidth / 2 - column % 3, dy = y - 40;
                    std::uint8_t index = 255;
                    if (y >= 14 && y < 20 && dx > -12 && dx < 16) index = 240;
                    // Tested after the shadow, so the body wins where they meet at y = 19. Its
                    // indices stay within 1 to 200, clear of 240 and 255.
                    if (dx * dx * 9 + dy * dy < 22 * 22) index = static_cast<std::uint8_t>(1 + (x + y + row) % 200);
                    line[x] = index;
                }
            }
        }
    }
}

struct SixFigures {
    std::array<CDibImage, kMaxFigures> sheets;
    CompositionSettings settings;

    SixFigures() {
        const FormationPlacement p = placeFormation(Formation::TwoLinesOfThree, Spreading::Normal, Spreading::Normal);
        settings.frameCount = kFrames;
        settings.figureCount = p.figureCount;
        for (int k = 0; k < p.figureCount; ++k) {
            makeSheet(sheets[k], 40 * k);
            FigureSettings& f = settings.figures[k];
            // Points into this same object, so the sheets must outlive every use of settings.
            f.picture = &sheets[k];
            f.positionX = p.positionX[k];
            f.positionY = p.positionY[k];
            f.delay = k % 5;
            f.endFrame = kFrames;
            f.turn = k % 2 == 0 ? TurnMode::Right : TurnMode::None;
            f.orientation = k % 8;
            f.move = 1;
        }
        settings.previewView = 2;
        settings.previewFrame = 5;
        settings.previewShadows = true;
    }
};

void BM_PreviewFrame(benchmark::State& state) {
    SixFigures six;
    six.settings.sizePercent = static_cast<int>(state.range(0));
    CFormationComposer composer;
    int frame = 0;
    for (auto _ : state) {
        // Runs 1 to 15 and then starts again at 1, replacing the 5 set by the constructor.
        six.settings.previewFrame = 1 + frame++ % kFrames;  // as the frame slider moves
        benchmark::DoNotOptimize(composer.composePreviewFrame(six.settings, {}));
    }
}
BENCHMARK(BM_PreviewFrame)->Arg(100)->Arg(150)->Unit(benchmark::kMicrosecond);

void BM_StoryboardInMemory(benchmark::State& state) {
    SixFigures six;
    six.settings.sizePercent = static_cast<int>(state.range(0));
    CFormationComposer composer;
    for (auto _ : state) {
        // A new image each round keeps one result's buffer from being reused by the next.
        CDibImage output;
        benchmark::DoNotOptimize(composer.buildStoryboard(six.settings, {}, output));
    }
}
BENCHMARK(BM_StoryboardInMemory)->Arg(100)->Arg(50)->Unit(benchmark::kMillisecond);

void BM_StoryboardWritten(benchmark::State& state) {
    SixFigures six;
    six.settings.outputPath = (std::filesystem::temp_directory_path() / "korvane-bench-formation.bmp").string();
    CFormationComposer composer;
    for (auto _ : state) benchmark::DoNotOptimize(composer.composeStoryboard(six.settings, {}));
    std::filesystem::remove(six.settings.outputPath);
}
BENCHMARK(BM_StoryboardWritten)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace korvane

BENCHMARK_MAIN();
