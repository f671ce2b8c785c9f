// A rendered unit made game-ready: 8 directions x 15 frames of 240 x 240 RGBA PNG (a figure
// with a shield of the key colour, anti-aliased edges, a shadow of black with a density ramp)
// read straight from its frame folders into a unit file with its shadow, civilization colours
// and feet read from the pixels, against what the same frames cost before: `single` to a BMP
// storyboard (alpha cut at 128), then `flc` on it.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "image/DibImage.h"
#include "image/FlcAnimation.h"
#include "image/PictureFile.h"
#include "storyboard/FolderScan.h"
#include "storyboard/SingleUnitBuilder.h"
#include "storyboard/SingleUnitRequest.h"
#include "storyboard/StoryboardGrid.h"
#include "storyboard/UnitSource.h"
#include "unit/UnitActionSource.h"

namespace {

namespace fs = std::filesystem;
using namespace korvane;

constexpr int kFrames = 15;
constexpr int kSide = 240;

std::uint8_t Byte(double v) { return static_cast<std::uint8_t>(std::clamp(std::lround(v), 0L, 255L)); }

struct RenderedFrames {
    fs::path root = fs::temp_directory_path() / ("korvane-bench-rendered-" + std::to_string(::getpid()));
    std::string firstFrame;
    bool ready = true;

    RenderedFrames() {
        for (Orientation o : kStoryboardOrder) {
            for (int i = 0; i < kFrames; ++i) {
                CDibImage png(kSide, kSide, 24, FORMAT_PNG);
                ready = ready && png.CreateAlpha();
                Draw(png, static_cast<int>(indexOf(o)), i);
                const std::string path = frameFileIn(orientationFolder(root.string() + "/Unit/", o), "Unit", i,
                                                     kPngFrames);
                fs::create_directories(fs::path(path).parent_path());
                ready = ready && png.Save(path.c_str(), FORMAT_PNG);
                if (firstFrame.empty()) firstFrame = path;
            }
        }
    }
    ~RenderedFrames() {
        std::error_code ec;
        fs::remove_all(root, ec);
    }

    // The camera aimed at the figure's waist, as renderers leave it: feet well below the middle.
    static void Draw(CDibImage& png, int orientation, int frame) {
        for (int y = 0; y < kSide; ++y) {
            for (int x = 0; x < kSide; ++x) {
                const double px = x + 0.5, py = kSide - y - 0.5;  // from the top
                const auto cover = [&](double cx, double cy, double rx, double ry) {
                    const double dx = (px - cx) / rx, dy = (py - cy) / ry;
                    return std::clamp(0.5 - (std::sqrt(dx * dx + dy * dy) - 1) * std::min(rx, ry), 0.0, 1.0);
                };
                const double body = cover(124 + frame, 120, 22, 60), shield = cover(106 + frame, 112, 20, 20);
                const double c = std::max(body, shield);
                const double dx = (px - 132) / 50, dy = (py - 180) / 14, r = std::sqrt(dx * dx + dy * dy);
                const double density = r < 1 ? 24 + 190 * (1 - r) : 0;
                Colour colour = 0;
                if (shield > 0) {
                    const double light = std::clamp(1.2 - (py - 92) / 60, 0.3, 1.6);
                    colour = MakeColour(Byte(150 * light), Byte(18 * light), Byte(18 * light));
                } else if (body > 0) {
                    colour = MakeColour(Byte(60 + py / 5), Byte(80 + orientation * 6 + px / 8), Byte(120 + frame * 3));
                }
                const double a = c + density / 255 * (1 - c);
                if (a > 0) {
                    const double f = c / a;
                    colour = MakeColour(Byte(RedOf(colour) * f), Byte(GreenOf(colour) * f), Byte(BlueOf(colour) * f));
                }
                png.SetPixelColour(x, y, colour);
                png.SetAlphaAt(x, y, Byte(a * 255));
            }
        }
    }
};

const RenderedFrames& Frames() {
    static const RenderedFrames frames;
    return frames;
}

// Before: `single` (a BMP storyboard, alpha cut at 128), then `flc` on that storyboard.
void BM_SingleThenFlc(benchmark::State& state) {
    const RenderedFrames& frames = Frames();
    if (!frames.ready) {
        state.SkipWithError("the frames could not be written");
        return;
    }
    const std::string storyboard = (frames.root / "Unit.bmp").string(), flc = (frames.root / "Before.flc").string();
    for (auto _ : state) {
        SingleUnitChoices choices;
        choices.background = frameSourceFromChosenFile(frames.firstFrame);
        choices.outputPath = storyboard;
        const SingleUnitBuildRequest request = singleUnitRequest(choices, scanUnit(choices.background)).request;
        if (!buildSingleUnitStoryboard(request).written) state.SkipWithError("single failed");
        auto picture = ReadPictureFile(storyboard);
        std::string error;
        const auto grid = readStoryboardGrid(picture.value(), {}, error);
        const auto unit = storyboardToUnit(picture.value(), grid->geometry, unitDirections(8, {}).value(), {});
        if (!unit || !WriteFlcFile(flc, unit.value().animation)) state.SkipWithError("flc failed");
    }
}
BENCHMARK(BM_SingleThenFlc)->Unit(benchmark::kMillisecond)->UseRealTime();

// Now: `flc` on the frame folder, with --civ-colour and --anchor feet, shadow read by density.
void BM_FramesToUnit(benchmark::State& state) {
    const RenderedFrames& frames = Frames();
    if (!frames.ready) {
        state.SkipWithError("the frames could not be written");
        return;
    }
    const std::string flc = (frames.root / "After.flc").string();
    RenderedChoices choices;
    choices.civilizationColour = MakeColour(200, 24, 24);
    choices.anchor = AnchorChoice{AnchorChoice::Kind::Feet, {}};
    const PixelRoleRules rules = roleRulesFor(choices).value();
    for (auto _ : state) {
        const auto action = readUnitAction(frames.firstFrame, {}, {}, choices);
        if (!action) {
            state.SkipWithError(action.error().c_str());
            return;
        }
        UnitExportOptions options;
        options.roles = rules;
        options.anchor = anchorFor(action.value(), choices.anchor, rules).value();
        const auto unit = exportUnitAction(action.value(), options);
        if (!unit || !WriteFlcFile(flc, unit.value().animation)) state.SkipWithError("flc failed");
    }
}
BENCHMARK(BM_FramesToUnit)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
