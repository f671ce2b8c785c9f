#pragma once
// The layout of a flic file, shared by its reader and its writer: the 128-byte header with
// the game's fields in its reserved area, the frame chunk and the sub-chunk types.
#include <cstddef>
#include <cstdint>

namespace korvane::flc {

constexpr std::size_t kHeaderBytes = 128;
constexpr std::size_t kFrameHeaderBytes = 16;
constexpr std::size_t kChunkHeaderBytes = 6;

constexpr std::uint16_t kMagicFli = 0xAF11;
constexpr std::uint16_t kMagicFlc = 0xAF12;
constexpr std::uint16_t kFrameType = 0xF1FA;
constexpr std::uint16_t kPrefixType = 0xF100;

enum ChunkType : std::uint16_t {
    COLOR_256 = 4,
    DELTA_FLC = 7,
    COLOR_64 = 11,
    DELTA_FLI = 12,
    BLACK = 13,
    BYTE_RUN = 15,
    COPY = 16,
    PSTAMP = 18,
};

// Header field offsets.
constexpr std::size_t kSizeAt = 0, kMagicAt = 4, kFramesAt = 6, kWidthAt = 8, kHeightAt = 10, kDepthAt = 12,
                      kFlagsAt = 14, kSpeedAt = 16, kAspectXAt = 38, kAspectYAt = 40, kFrame1At = 80, kFrame2At = 84;
// The game's fields in the reserved area.
constexpr std::size_t kUnitMarkAt = 0x58, kDirectionsAt = 0x60, kFramesPerDirectionAt = 0x62, kLeftAt = 0x64,
                      kTopAt = 0x66, kCanvasWidthAt = 0x68, kCanvasHeightAt = 0x6A, kAnimationTimeAt = 0x6C,
                      kDirectionMaskAt = 0x70;
// Zero in every file the game loads; the mask stands after it, not here.
constexpr std::size_t kZeroBeforeMaskAt = 0x6E;
// The game's files carry this value at kUnitMarkAt; its meaning is not known.
constexpr std::uint16_t kUnitMark = 28;

// Flags 3: the file was closed properly and its header is up to date.
constexpr std::uint16_t kFlagsFinished = 3;

}  // namespace korvane::flc
