// Writing and reading a whole game unit as FLC: 8 directions of 15 frames of 240 x 240, a
// figure that walks over see-through pixels with its shadow, as the unit export and import
// do for every action of a unit. The counters give the file's size beside the same frames
// as an all-key-frame FLC and as an 8-bit storyboard BMP.
#include <benchmark/benchmark.h>

#include <cmath>

#include "image/ByteStream.h"
#include "image/DibImage.h"
#include "image/FlcAnimation.h"

namespace {

using namespace korvane;

constexpr int kSide = 240, kDirections = 8, kFrames = 15;

// A body of colour bands that bobs and leans as it walks, legs that swing, and a shadow of
// indices 240-254 at its feet; the rest is see-through index 255.
std::vector<std::uint8_t> DrawFrame(int direction, int frame) {
    std::vector<std::uint8_t> pixels(kSide * kSide, 255);
    const double phase = 2 * 3.14159265 * frame / kFrames;
    const int cx = 120 + static_cast<int>(6 * std::sin(phase)) + direction;
    const int cy = 100 + static_cast<int>(3 * std::cos(2 * phase));
    for (int y = 0; y < kSide; ++y) {
        for (int x = 0; x < kSide; ++x) {
            std::uint8_t& p = pixels[y * kSide + x];
            const double dx = (x - cx) / 22.0, dy = (y - cy) / 40.0;
            const double sx = (x - 120) / 40.0, sy = (y - 165) / 10.0;
            if (dx * dx + dy * dy < 1) {
                p = static_cast<std::uint8_t>(70 + ((y - cy + 40) / 6 + direction * 3) % 120 + (x > cx ? 1 : 0));
            } else if (y > cy + 35 && y < cy + 65 &&
                       std::abs(x - cx - static_cast<int>(10 * std::sin(phase + (x < cx ? 0 : 3.1)))) < 5) {
                p = static_cast<std::uint8_t>(190 + direction);
            } else if (sx * sx + sy * sy < 1) {
                p = static_cast<std::uint8_t>(240 + static_cast<int>(14 * (sx * sx + sy * sy)));
            }
        }
    }
    return pixels;
}

FlcAnimation Unit(std::uint16_t directions, std::uint16_t framesPerDirection) {
    FlcAnimation a;
    a.width = a.height = kSide;
    for (int i = 0; i < 256; ++i) {
        a.palette[i] = {static_cast<std::uint8_t>(i), static_cast<std::uint8_t>(i * 5), static_cast<std::uint8_t>(~i),
                        0};
    }
    for (int d = 0; d < kDirections; ++d) {
        for (int k = 0; k < kFrames; ++k) a.frames.push_back(DrawFrame(d, k));
    }
    FlcUnitRecord u;
    u.directions = directions;
    u.framesPerDirection = framesPerDirection;
    a.unit = u;
    return a;
}

const FlcAnimation& WalkingUnit() {
    static const FlcAnimation unit = Unit(kDirections, kFrames);
    return unit;
}

// The same frames laid out as a storyboard: a row per direction, 1-pixel separators.
std::size_t StoryboardBytes() {
    CDibImage board(kFrames * (kSide + 1) + 1, kDirections * (kSide + 1) + 1, 8, FORMAT_BMP);
    const FlcAnimation& unit = WalkingUnit();
    for (int d = 0; d < kDirections; ++d) {
        for (int k = 0; k < kFrames; ++k) {
            const auto& f = unit.frames[d * kFrames + k];
            for (int y = 0; y < kSide; ++y) {
                for (int x = 0; x < kSide; ++x) {
                    board.SetPixelIndex(1 + k * (kSide + 1) + x, board.Height() - 2 - d * (kSide + 1) - y,
                                        f[y * kSide + x]);
                }
            }
        }
    }
    CMemoryStream stream;
    board.Encode(&stream, FORMAT_BMP);
    return static_cast<std::size_t>(stream.Size());
}

void BM_FlcEncodeUnit(benchmark::State& state) {
    const FlcAnimation& unit = WalkingUnit();
    std::size_t bytes = 0;
    for (auto _ : state) {
        auto encoded = EncodeFlc(unit);
        if (!encoded) state.SkipWithError(encoded.error().c_str());
        bytes = encoded->size();
        benchmark::DoNotOptimize(encoded->data());
    }
    // Every frame a key frame: each direction of one frame, so only ring frames are deltas.
    FlcAnimation keyFrames = Unit(kDirections * kFrames, 1);
    state.counters["file_bytes"] = static_cast<double>(bytes);
    state.counters["all_key_frame_bytes"] = static_cast<double>(EncodeFlc(keyFrames)->size());
    state.counters["storyboard_bmp_bytes"] = static_cast<double>(StoryboardBytes());
}
BENCHMARK(BM_FlcEncodeUnit)->Unit(benchmark::kMillisecond);

void BM_FlcDecodeUnit(benchmark::State& state) {
    const auto encoded = EncodeFlc(WalkingUnit());
    for (auto _ : state) {
        auto decoded = DecodeFlc(encoded->data(), encoded->size());
        if (!decoded || decoded->frames.size() != kDirections * kFrames) state.SkipWithError("decode failed");
        benchmark::DoNotOptimize(decoded->frames.data());
    }
}
BENCHMARK(BM_FlcDecodeUnit)->Unit(benchmark::kMillisecond);

}  // namespace
