// Opening a unit animation in the viewer must feel instant: a whole unit of 8 directions of
// 15 frames of 240 x 240, read, taken out into its storyboard and its first frame drawn as
// the game draws it. The goal is under 50 ms.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QTemporaryDir>
#include <cstdlib>

#include "image/FlcAnimation.h"
#include "ui/services/DialogServices.h"
#include "ui/viewer/StoryboardViewer.h"

namespace korvane {
namespace {

constexpr int kSide = 240, kDirections = 8, kFrames = 15;

// Answers nothing: the benchmark opens its files directly.
class NoDialogs : public DialogServices {
public:
    MessageAnswer Message(QWidget*, const MessageRequest&) override { return MessageAnswer::Ok; }
    std::optional<QString> OpenFile(QWidget*, const FileRequest&) override { return std::nullopt; }
    std::optional<QString> SaveFile(QWidget*, const FileRequest&) override { return std::nullopt; }
    std::optional<QColor> ChooseColour(QWidget*, const QColor&) override { return std::nullopt; }
};

// A figure that sways from frame to frame, with civilization colours in its middle and a
// shadow at its feet, over see-through index 255.
FlcAnimation SwayingUnit() {
    FlcAnimation unit;
    unit.width = unit.height = kSide;
    for (int i = 0; i < 256; ++i)
        unit.palette[i] = {static_cast<std::uint8_t>(i), 90, static_cast<std::uint8_t>(~i), 0};
    for (int d = 0; d < kDirections; ++d) {
        for (int f = 0; f < kFrames; ++f) {
            std::vector<std::uint8_t> pixels(kSide * kSide, 255);
            const int sway = (f < kFrames / 2 ? f : kFrames - f) - 4;
            for (int y = 50; y < 190; ++y) {
                const int half = 20 + (y - 50) / 8;
                for (int x = 120 + sway - half; x < 120 + sway + half; ++x) {
                    pixels[y * kSide + x] = static_cast<std::uint8_t>(
                        std::abs(x - 120 - sway) < 6 ? (y + d) % 64 : 70 + (x + y + d) % 150);
                }
            }
            for (int y = 190; y < 200; ++y) {
                for (int x = 90; x < 170; ++x) pixels[y * kSide + x] = static_cast<std::uint8_t>(240 + (y - 190));
            }
            unit.frames.push_back(std::move(pixels));
        }
    }
    FlcUnitRecord record;
    record.directions = kDirections;
    record.framesPerDirection = kFrames;
    record.animationTime = 125 * kFrames;
    record.directionMask = 0xFF;
    unit.unit = record;
    return unit;
}

// With `withSheet`, until the sheet of every frame that follows the first is drawn too.
void OpenUnit(benchmark::State& state, bool withSheet) {
    const QTemporaryDir folder;
    const QString path = folder.filePath("Walk.flc");
    if (const Status written = WriteFlcFile(path.toStdString(), SwayingUnit()); !written) {
        state.SkipWithError(written.error().c_str());
        return;
    }
    NoDialogs services;
    StoryboardViewer viewer(services, MakeTimerClock());
    for (auto _ : state) {
        if (!viewer.OpenFile(path) || viewer.CurrentCellImage().isNull()) {
            state.SkipWithError("the unit did not open");
            break;
        }
        if (withSheet) QCoreApplication::processEvents();
        benchmark::DoNotOptimize(viewer.CurrentCellImage().constBits());
    }
}

void BM_ViewerOpensUnitFlc(benchmark::State& state) { OpenUnit(state, false); }
void BM_ViewerOpensUnitFlcAndSheet(benchmark::State& state) { OpenUnit(state, true); }
BENCHMARK(BM_ViewerOpensUnitFlc)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ViewerOpensUnitFlcAndSheet)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace korvane
