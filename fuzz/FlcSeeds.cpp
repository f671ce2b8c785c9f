/*
 * Produces named seed files in memory by two routes. One nests hand-written chunk bodies in frames
 * and a file header, each size computed once its content is known; the other fills an animation
 * with a synthetic pattern and passes it to the encoder.
 */
#include "fuzz/FlcSeeds.h"

#include "image/FlcAnimation.h"
#include "image/FlcFormat.h"
#include "image/LittleEndian.h"

namespace korvane::fuzz {

namespace {

using Bytes = std::vector<std::uint8_t>;

Bytes SubChunk(std::uint16_t type, Bytes data) {
    // An odd body gets a zero byte that the size also counts, so 5 bytes are stored as 6 and the
    // next chunk starts at an even distance.
    if (data.size() % 2) data.push_back(0);
    Bytes out;
    AppendLE<std::uint32_t>(out, static_cast<std::uint32_t>(flc::kChunkHeaderBytes + data.size()));
    AppendLE<std::uint16_t>(out, type);
    out.insert(out.end(), data.begin(), data.end());
    return out;
}

Bytes Frame(const std::vector<Bytes>& subChunks) {
    Bytes body;
    for (const Bytes& s : subChunks) body.insert(body.end(), s.begin(), s.end());
    Bytes out;
    AppendLE<std::uint32_t>(out, static_cast<std::uint32_t>(flc::kFrameHeaderBytes + body.size()));
    AppendLE<std::uint16_t>(out, flc::kFrameType);
    AppendLE<std::uint16_t>(out, static_cast<std::uint16_t>(subChunks.size()));
    // Eight zero bytes complete the 16-byte frame header after size, type and chunk count.
    out.insert(out.end(), 8, 0);
    out.insert(out.end(), body.begin(), body.end());
    return out;
}

// 4 x 3, one frame per chunk kind after a palette and a key frame, then a ring frame.
Bytes EveryChunkKind(bool fli) {
    // Eight frames are stored below; the ring frame is left out of the header's count.
    const std::uint16_t shown = 7;
    Bytes file(flc::kHeaderBytes, 0);
    WriteLE<std::uint16_t>(file.data() + flc::kMagicAt, fli ? flc::kMagicFli : flc::kMagicFlc);
    WriteLE<std::uint16_t>(file.data() + flc::kFramesAt, shown);
    WriteLE<std::uint16_t>(file.data() + flc::kWidthAt, 4);
    WriteLE<std::uint16_t>(file.data() + flc::kHeightAt, 3);
    WriteLE<std::uint16_t>(file.data() + flc::kDepthAt, 8);
    WriteLE<std::uint16_t>(file.data() + flc::kFlagsAt, flc::kFlagsFinished);
    // FLI counts in 1/70 second and FLC in milliseconds, so both values are close to 70 ms.
    WriteLE<std::uint32_t>(file.data() + flc::kSpeedAt, fli ? 5 : 70);
    // Two packets: entries 0 to 2, then 5 skipped and entry 8 set. Components stay within 63, so
    // the bytes suit both palette kinds.
    Bytes palette{2, 0, 0, 3, 10, 20, 30, 40, 50, 60, 63, 62, 61, 5, 1, 1, 2, 3};
    Bytes byteRun;
    // Each row has two packets: 0xFE (-2) copies y and 9, then 2 repeats 4 twice, filling four
    // pixels.
    for (int y = 0; y < 3; ++y) byteRun.insert(byteRun.end(), {2, 0xFE, static_cast<std::uint8_t>(y), 9, 2, 4});
    // Two lines are coded: 0xFFFF skips row 0, 0x8044 sets row 1's last pixel to 0x44 before 7, 8
    // go at its start, and row 2 gets the pair 5, 6 at column 2.
    const Bytes deltaFlc{2, 0, 0xFF, 0xFF, 0x44, 0x80, 1, 0, 0, 1, 7, 8, 1, 0, 2, 0xFF, 5, 6};
    // Starts at row 1 for two rows: 7, 8 at column 1 and a run of one 9, then 0xFC (-4) repeats 3
    // across row 2.
    const Bytes deltaFli{1, 0, 2, 0, 2, 1, 2, 7, 8, 0, 0xFF, 9, 1, 0, 0xFC, 3};
    Bytes copy;
    for (std::uint8_t i = 0; i < 12; ++i) copy.push_back(static_cast<std::uint8_t>(i * 3));
    // The last shown frame repeats the first one's pixels, so a ring frame with zero changed lines
    // closes the loop.
    const std::vector<Bytes> frames = {
        Frame({SubChunk(fli ? flc::COLOR_64 : flc::COLOR_256, palette), SubChunk(flc::BYTE_RUN, byteRun)}),
        Frame({SubChunk(flc::DELTA_FLC, deltaFlc)}),
        Frame({SubChunk(flc::DELTA_FLI, deltaFli)}),
        Frame({SubChunk(flc::BLACK, {})}),
        Frame({SubChunk(flc::COPY, copy)}),
        Frame({SubChunk(flc::PSTAMP, {0, 1, 2, 3, 4, 5}), SubChunk(99, {1, 2})}),
        Frame({SubChunk(flc::BYTE_RUN, byteRun)}),
        Frame({SubChunk(flc::DELTA_FLC, {0, 0})}),  // the ring frame
    };
    for (const Bytes& f : frames) file.insert(file.end(), f.begin(), f.end());
    // Written last, since the total is known only after every frame is appended.
    WriteLE<std::uint32_t>(file.data() + flc::kSizeAt, static_cast<std::uint32_t>(file.size()));
    return file;
}

// Zero directions means a plain animation without a unit record; 8 directions of 2 frames give 16
// frames. A refusal by the encoder yields an empty result.
Bytes Encoded(std::int32_t width, std::int32_t height, std::uint16_t directions, std::uint16_t perDirection) {
    FlcAnimation a;
    a.width = width;
    a.height = height;
    for (int i = 0; i < 256; ++i) {
        a.palette[i] = {static_cast<std::uint8_t>(i), static_cast<std::uint8_t>(i * 3), static_cast<std::uint8_t>(~i),
                        0};
    }
    const std::size_t count = std::size_t{directions == 0 ? 1u : directions} * perDirection;
    for (std::size_t k = 0; k < count; ++k) {
        std::vector<std::uint8_t> frame(static_cast<std::size_t>(width) * height, 255);
        // Every third pixel is drawn, starting one further along each frame, so consecutive frames
        // differ; the rest stay 255. In frame 1, pixel 7 becomes 72.
        for (std::size_t i = k % 3; i < frame.size(); i += 3) frame[i] = static_cast<std::uint8_t>(70 + k + i / 5);
        a.frames.push_back(std::move(frame));
    }
    if (directions != 0) {
        FlcUnitRecord u;
        u.directions = directions;
        u.framesPerDirection = perDirection;
        u.animationTime = static_cast<std::uint16_t>(125 * perDirection);
        // Sets one low bit per direction: 8 gives 0xFF, 1 gives 1.
        u.directionMask = static_cast<std::uint16_t>((1u << directions) - 1);
        a.unit = u;
    }
    auto bytes = EncodeFlc(a);
    return bytes ? std::move(bytes.value()) : Bytes{};
}

}  // namespace

std::vector<std::pair<std::string, std::vector<std::uint8_t>>> FlcSeeds() {
    return {
        {"every-chunk-kind.flc", EveryChunkKind(false)}, {"every-chunk-kind.fli", EveryChunkKind(true)},
        {"unit-8-directions.flc", Encoded(6, 5, 8, 2)},  {"unit-1-direction-odd.flc", Encoded(7, 3, 1, 4)},
        {"plain-1x1.flc", Encoded(1, 1, 0, 1)},          {"plain-wide.flc", Encoded(300, 2, 0, 3)},
    };
}

}  // namespace korvane::fuzz
