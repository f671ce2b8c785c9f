// Loading and saving a full-size 24-bit storyboard (8 orientations of 10 frames of 100 x 80)
// through memory and through a file, the way the tools read frames and write storyboards.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <string>

#include "image/ByteStream.h"
#include "image/DibImage.h"

namespace {

using korvane::CDibImage;
using korvane::CMemoryStream;
using korvane::FORMAT_BMP;

// Measures five paths through the BMP code of CDibImage and reports their throughput. Storyboard()
// supplies one shared image, drawn on first use before a timed loop starts. The loading benchmarks
// prepare their input once and decode it into a new image each round, while the saving ones write
// the same image repeatedly. The size includes one-pixel separators: 10 * 101 + 1 = 1011 by 8 * 81
// + 1 = 649.
constexpr int kWidth = 1011;
constexpr int kHeight = 649;

CDibImage& Storyboard() {
    static CDibImage board(kWidth, kHeight, 24, FORMAT_BMP);
    // The static initialiser runs the drawing once per process; later calls return the finished
    // board. Callers share it, so a change made by one benchmark would reach the others.
    static const bool drawn = [] {
        for (int y = 0; y < kHeight; ++y) {
            for (int x = 0; x < kWidth; ++x) {
                board.SetPixelColour(x, y, korvane::MakeColour(x & 0xFF, y & 0xFF, (x ^ y) & 0xFF));
            }
        }
        return true;
    }();
    (void)drawn;
    return board;
}

std::string TempPath(const char* what) {
    // The process id keeps simultaneous runs apart, and the suffix separates the save file from
    // the load file.
    return "/tmp/korvane-bmp-bench-" + std::to_string(::getpid()) + "-" + what + ".bmp";
}

void BM_BmpSaveToMemory(benchmark::State& state) {
    CDibImage& image = Storyboard();
    for (auto _ : state) {
        CMemoryStream stream;
        if (!image.Encode(&stream, FORMAT_BMP)) state.SkipWithError("encode failed");
        benchmark::DoNotOptimize(stream.Data());
    }
    // The 14 bytes added are the BMP file header, which comes before the info header in the file.
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(image.BlockSize() + 14));
}
BENCHMARK(BM_BmpSaveToMemory)->Unit(benchmark::kMicrosecond);

void BM_BmpLoadFromMemory(benchmark::State& state) {
    CMemoryStream encoded;
    Storyboard().Encode(&encoded, FORMAT_BMP);
    for (auto _ : state) {
        // A new stream each round starts reading at the first byte again.
        CMemoryStream stream(encoded.Data(), encoded.Size());
        CDibImage image;
        if (!image.Decode(&stream, FORMAT_BMP)) state.SkipWithError("decode failed");
        benchmark::DoNotOptimize(image.Bits());
    }
    // The encoded size already includes the file header, so nothing is added here.
    state.SetBytesProcessed(state.iterations() * encoded.Size());
}
BENCHMARK(BM_BmpLoadFromMemory)->Unit(benchmark::kMicrosecond);

// The safe save: temporary file, flush, sync and rename.
void BM_BmpSaveToFile(benchmark::State& state) {
    CDibImage& image = Storyboard();
    const std::string path = TempPath("save");
    for (auto _ : state) {
        if (!image.Save(path.c_str(), FORMAT_BMP)) state.SkipWithError("save failed");
    }
    std::remove(path.c_str());
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(image.BlockSize() + 14));
}
BENCHMARK(BM_BmpSaveToFile)->Unit(benchmark::kMillisecond);

void BM_BmpLoadFromFile(benchmark::State& state) {
    const std::string path = TempPath("load");
    CDibImage& source = Storyboard();
    // Without the file there is nothing to load, so the benchmark reports an error and ends before
    // timing.
    if (!source.Save(path.c_str(), FORMAT_BMP)) {
        state.SkipWithError("could not write the storyboard");
        return;
    }
    for (auto _ : state) {
        CDibImage image;
        if (!image.Load(path.c_str(), FORMAT_BMP)) state.SkipWithError("load failed");
        benchmark::DoNotOptimize(image.Bits());
    }
    std::remove(path.c_str());
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(source.BlockSize() + 14));
}
BENCHMARK(BM_BmpLoadFromFile)->Unit(benchmark::kMicrosecond);

// A top-down 32-bit file of the same size: the staging copy and the row reversal.
void BM_BmpLoadTopDown32FromMemory(benchmark::State& state) {
    CMemoryStream file;
    std::uint8_t header[54] = {'B', 'M'};
    auto put32 = [&](int at, std::uint32_t v) {
        // BMP fields are little-endian: 1011 is 0x3F3 and is stored as F3 03 00 00.
        for (int i = 0; i < 4; ++i) header[at + i] = static_cast<std::uint8_t>(v >> (8 * i));
    };
    // Rows of 1011 * 4 = 4044 bytes are already a multiple of four, so they need no padding.
    const std::uint32_t pixelBytes = kWidth * kHeight * 4;
    put32(2, 54 + pixelBytes);
    put32(10, 54);
    put32(14, 40);
    put32(18, kWidth);
    // A negative height marks the rows as top-down; -649 is stored as 0xFFFFFD77.
    put32(22, static_cast<std::uint32_t>(-kHeight));
    header[26] = 1;
    header[28] = 32;
    file.Write(header, 1, sizeof header);
    for (std::uint32_t i = 0; i < pixelBytes; ++i) file.PutByte(static_cast<std::uint8_t>(i * 7));
    for (auto _ : state) {
        CMemoryStream stream(file.Data(), file.Size());
        CDibImage image;
        if (!image.Decode(&stream, FORMAT_BMP)) state.SkipWithError("decode failed");
        benchmark::DoNotOptimize(image.Bits());
    }
    state.SetBytesProcessed(state.iterations() * file.Size());
}
BENCHMARK(BM_BmpLoadTopDown32FromMemory)->Unit(benchmark::kMicrosecond);

}  // namespace
