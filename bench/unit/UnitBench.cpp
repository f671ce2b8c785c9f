// What `korvane-cli flc` costs: a storyboard read, made into a unit's frames and palette,
// encoded and written. On the sample spearman, on 8 x 15 frames of 240 x 240 with at most 154
// colours (the palette fits exactly), and on frames of thousands of colours (reduced).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>

#include "image/DibImage.h"
#include "image/FlcAnimation.h"
#include "image/PictureFile.h"
#include "storyboard/FolderScan.h"
#include "storyboard/SingleUnitBuilder.h"
#include "storyboard/SingleUnitRequest.h"
#include "storyboard/StoryboardGrid.h"
#include "tools/samples/Samples.h"
#include "unit/StoryboardToUnit.h"

namespace {

namespace fs = std::filesystem;
using namespace korvane;

// Times the making of a unit file in two depths: the whole path from storyboard file to written
// FLC, and the conversion of a picture already in memory. One shared set of storyboards, made on
// first use in a temporary folder, feeds both, and a failure while making it is kept as text that
// the runs check before they touch a path. Reading goes through one helper that yields picture,
// grid and directions together; the full run calls it in every iteration, the conversion run once
// before its loop, so comparing the two shows what reading, encoding and writing add.
struct Storyboards {
    fs::path root = fs::temp_directory_path() / ("korvane-bench-unit-" + std::to_string(::getpid()));
    std::string spearman, large, colourful;
    std::string error;

    Storyboards() {
        fs::create_directories(root);
        // Leaving here keeps the three paths empty, so a run has to look at `error` before it
        // opens one.
        if (!samples::writeSingleUnitSamples(root.string())) {
            error = "the sample unit could not be written";
            return;
        }
        SingleUnitChoices choices;
        choices.background = frameSourceFromChosenFile((root / "single/Spearman/SW/Spearman0000.bmp").string());
        choices.foreground = frameSourceFromChosenFile((root / "single/SpearmanShield/SW/Shield0000.bmp").string());
        SingleUnitBuildRequest request = singleUnitRequest(choices, scanUnit(choices.background)).request;
        // The builder writes to the same path that the runs later read, so both are set in one
        // assignment.
        spearman = request.outputPath = (root / "Spearman.bmp").string();
        if (const auto built = buildSingleUnitStoryboard(request); !built.written) error = built.error;
        large = Draw("Large.bmp", 240, 240, 150);
        colourful = Draw("Colourful.bmp", 240, 240, 0);
    }
    // The FLC files are written beside their storyboards, so removing the folder takes them too.
    // The error_code overload keeps a failed removal from throwing out of a destructor at program
    // exit.
    ~Storyboards() {
        std::error_code ec;
        fs::remove_all(root, ec);
    }

    // 8 rows of 15 cells: a body of `colours` colours (0: a smooth field of thousands) that
    // moves with the frame, on magenta.
    std::string Draw(const char* name, std::uint32_t width, std::uint32_t height, std::uint32_t colours) {
        const StoryboardGeometry grid{width, height, 15, 8};
        CDibImage picture;
        if (!allocateStoryboard(grid, picture, error)) return {};
        for (std::uint32_t row = 0; row < grid.rows; ++row) {
            for (std::uint32_t column = 0; column < grid.columns; ++column) {
                for (std::uint32_t y = 0; y < height; ++y) {
                    // `y` and cellTop count down from the top while picture rows count up from the
                    // bottom, hence the subtraction from Height() - 1. Without it the bodies would
                    // stand on their heads and the rows come in reverse order.
                    std::uint8_t* line = picture.Row(
                        static_cast<std::int32_t>(picture.Height() - 1 - grid.cellTop(row) - y));
                    for (std::uint32_t x = 0; x < width; ++x) {
                        std::uint8_t* p = line + 3 * (grid.cellLeft(column) + x);
                        // The centre moves one pixel right per column, from x = 120 in the first
                        // cell to 134 in the fifteenth. The casts come before the subtraction
                        // because unsigned values left of or above the centre would wrap to huge
                        // numbers. 120 and 130 suit cells of 240 x 240.
                        const std::int32_t dx = static_cast<std::int32_t>(x) - 120 - static_cast<std::int32_t>(column),
                                           dy = static_cast<std::int32_t>(y) - 130;
                        Colour c = kMagenta;
                        // An ellipse reaching 98 pixels sideways and 69 up and down, so even in
                        // the last column it spans x = 36 to 232 and stays inside its cell. With
                        // 150 colours, red runs from 40 to 189: x = 120, y = 130, row 2 gives 40 +
                        // (30 + 96 + 2) % 150 = 168. The sums of the smooth field stay below 256
                        // too, so no cast cuts a value off.
                        if (dx * dx / 2 + dy * dy < 70 * 70) {
                            // A few shades per band of the body, or a smooth shading of
                            // thousands of colours as a rendered unit has them.
                            c = colours > 0
                                    ? MakeColour(static_cast<std::uint8_t>(40 + (x / 4 + y / 4 * 3 + row) % colours),
                                                 90, 60)
                                    : MakeColour(static_cast<std::uint8_t>(60 + x / 6 * 3 + column),
                                                 static_cast<std::uint8_t>(40 + y / 6 * 4),
                                                 static_cast<std::uint8_t>(80 + row * 16));
                        }
                        p[0] = BlueOf(c), p[1] = GreenOf(c), p[2] = RedOf(c);
                    }
                }
            }
        }
        const std::string path = (root / name).string();
        // The path is returned even when saving fails; the recorded error is what stops the runs
        // from using it.
        if (!picture.Save(path.c_str(), FORMAT_BMP)) error = picture.LastError();
        return path;
    }
};

const Storyboards& Inputs() {
    // The library may call a benchmark function several times while it settles on an iteration
    // count; the static keeps the drawing to a single time. The first call comes before a timing
    // loop starts, so the set-up is not measured.
    static const Storyboards inputs;
    return inputs;
}

// Owns the three inputs of storyboardToUnit, so a single reading can serve any number of
// conversions.
struct Read {
    CDibImage picture;
    StoryboardGeometry grid;
    UnitDirections directions;
};

// The storyboard read with its grid and rows, as the command reads it; the reason when not.
Result<Read> ReadStoryboard(const std::string& path) {
    auto picture = ReadPictureFile(path);
    if (!picture) return Failure{picture.error()};
    std::string error;
    const auto grid = readStoryboardGrid(picture.value(), {}, error);
    if (!grid) return Failure{error};
    auto directions = unitDirections(grid->geometry.rows, {});
    if (!directions) return Failure{directions.error()};
    return Read{std::move(picture.value()), grid->geometry, std::move(directions.value())};
}

// As the command does it: read, find the grid, make the frames, write the FLC.
void Flc(benchmark::State& state, const std::string& path) {
    const Storyboards& inputs = Inputs();
    if (!inputs.error.empty()) return state.SkipWithError(inputs.error.c_str());
    const std::string output = path + ".flc";
    // Declared outside the loop so that the counters can report the last iteration; the input is
    // the same each time.
    ColourReduction reduction;
    for (auto _ : state) {
        const auto read = ReadStoryboard(path);
        if (!read) return state.SkipWithError(read.error().c_str());
        auto exported = storyboardToUnit(read->picture, read->grid, read->directions, {});
        if (!exported) return state.SkipWithError(exported.error().c_str());
        if (Status written = WriteFlcFile(output, exported->animation); !written) {
            return state.SkipWithError(written.error().c_str());
        }
        reduction = exported->reduction;
    }
    // Set after the loop, so neither the counters nor the file size lookup is timed. A run that
    // failed has returned before this and reports no counters.
    state.counters["colours"] = static_cast<double>(reduction.colours);
    state.counters["reduced"] = static_cast<double>(reduction.reduced);
    state.counters["mean_error"] = reduction.meanError;
    state.counters["largest_error"] = reduction.largestError;
    state.counters["flc_KiB"] = static_cast<double>(fs::file_size(output)) / 1024.0;
}

// The frames and palette alone, from a storyboard already in memory.
void Frames(benchmark::State& state, const std::string& path) {
    const Storyboards& inputs = Inputs();
    if (!inputs.error.empty()) return state.SkipWithError(inputs.error.c_str());
    const auto read = ReadStoryboard(path);
    if (!read) return state.SkipWithError(read.error().c_str());
    for (auto _ : state) {
        auto exported = storyboardToUnit(read->picture, read->grid, read->directions, {});
        // Using the outcome keeps the compiler from dropping the conversion as work without
        // effect.
        benchmark::DoNotOptimize(exported.ok());
    }
}

void BM_FlcSampleSpearman(benchmark::State& state) { Flc(state, Inputs().spearman); }
void BM_Flc8x15Frames240FewColours(benchmark::State& state) { Flc(state, Inputs().large); }
void BM_Flc8x15Frames240ThousandsOfColours(benchmark::State& state) { Flc(state, Inputs().colourful); }
void BM_FramesSampleSpearman(benchmark::State& state) { Frames(state, Inputs().spearman); }
void BM_Frames8x15Frames240FewColours(benchmark::State& state) { Frames(state, Inputs().large); }
void BM_Frames8x15Frames240ThousandsOfColours(benchmark::State& state) { Frames(state, Inputs().colourful); }

BENCHMARK(BM_FlcSampleSpearman)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Flc8x15Frames240FewColours)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Flc8x15Frames240ThousandsOfColours)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FramesSampleSpearman)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Frames8x15Frames240FewColours)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Frames8x15Frames240ThousandsOfColours)->Unit(benchmark::kMillisecond);

}  // namespace

// Expands to main, so it has to stand outside the unnamed namespace.
BENCHMARK_MAIN();
