#pragma once
// A whole FLC (or FLI) animation as plain values: what the flic codec reads and writes, and
// what the unit layer builds a game unit's files from. Frames are 8-bit indices into one
// palette; ring frames are never among them (a writer makes them, a reader drops them).
#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "image/DibImage.h"
#include "image/Result.h"

namespace korvane {

// The game's own fields in the header's reserved area (offsets from the file's start).
struct FlcUnitRecord {
    std::uint16_t directions = 0;          // 0x60
    std::uint16_t framesPerDirection = 0;  // 0x62
    std::uint16_t left = 0, top = 0;       // 0x64, 0x66: the stored frame inside the canvas
    std::uint16_t canvasWidth = 240;       // 0x68
    std::uint16_t canvasHeight = 240;      // 0x6A
    std::uint16_t animationTime = 0;       // 0x6C, milliseconds
    std::uint16_t directionMask = 0;       // 0x70: 0x00FF for eight directions, 0x0001 for one
    friend bool operator==(const FlcUnitRecord&, const FlcUnitRecord&) = default;
};

struct FlcAnimation {
    std::int32_t width = 0, height = 0;
    std::uint32_t speedMs = 125;         // milliseconds per frame
    std::array<RgbQuad, 256> palette{};  // reserved bytes 0
    // Each frame holds width * height indices, rows from the top.
    std::vector<std::vector<std::uint8_t>> frames;
    // Set for a unit file: then frames.size() == directions * framesPerDirection, and each
    // direction is followed by its own ring frame in the file.
    std::optional<FlcUnitRecord> unit;
    // What a reader accepted although the file did not agree with itself; empty for a sound file.
    std::vector<std::string> warnings;
};

Result<FlcAnimation> DecodeFlc(const std::uint8_t* data, std::size_t size);
// A failure is the reason alone; the caller names the file, as with ReadPictureFile.
Result<FlcAnimation> ReadFlcFile(const std::string& path);

// One shown frame of a flic, drawn over the ones before it, with the palette in force there:
// what a single picture is read from, without holding every frame.
struct FlcFrame {
    std::int32_t width = 0, height = 0;
    std::uint32_t speedMs = 0;
    std::array<RgbQuad, 256> palette{};
    std::vector<std::uint8_t> pixels;  // width * height indices, rows from the top; empty when
                                       // the file has no such frame
    std::size_t frameCount = 0;        // shown frames, ring frames left out
    std::optional<FlcUnitRecord> unit;
    std::vector<std::string> warnings;
};
Result<FlcFrame> DecodeFlcFrame(const std::uint8_t* data, std::size_t size, std::size_t index);
// A failure is the reason alone, for the caller to give after the file's name.
Result<FlcFrame> ReadFlcFrameFile(const std::string& path, std::size_t index);

// What a flic says of itself (size, speed, frame count, unit record, warnings) with no frame
// kept: its header and frame list alone, or every frame drawn in turn on one picture, which
// finds the damage inside frames as reading the whole animation does.
enum class FlcLook { HeaderOnly, EveryFrame };
Result<FlcFrame> DescribeFlc(const std::uint8_t* data, std::size_t size, FlcLook look);
// The reason names the file.
Result<FlcFrame> DescribeFlcFile(const std::string& path, FlcLook look);

// Whether every frame of a flic so described can be held at once, as DecodeFlc holds them: a
// longer one is read a frame at a time.
bool FlcFitsWhole(const FlcFrame& described);

// A flic shown one frame at a time on one running picture, as the viewer plays one too long
// to hold whole: the file's bytes and the picture shown are all it keeps. Going forward draws
// the frames between; going back starts again from the first frame, since frames are deltas.
class FlcPlayback {
public:
    FlcPlayback();
    FlcPlayback(FlcPlayback&&) noexcept;
    FlcPlayback& operator=(FlcPlayback&&) noexcept;
    ~FlcPlayback();

    // The file's first frame drawn; a failure is the reason alone.
    static Result<FlcPlayback> Open(std::vector<std::uint8_t> bytes);
    static Result<FlcPlayback> OpenFile(const std::string& path);

    // Draws shown frame `index`; false, the picture as it was, for one the file does not have.
    bool Show(std::size_t index);
    std::size_t Index() const;
    // Size, speed, frame count and unit record; its pixels stay empty: Pixels() holds them.
    const FlcFrame& Described() const;
    // Width * height indices, rows from the top, and the palette in force there.
    const std::vector<std::uint8_t>& Pixels() const;
    const std::array<RgbQuad, 256>& Palette() const;
    // What the reader accepted on the frames drawn so far.
    const std::vector<std::string>& Warnings() const;

private:
    struct Walk;
    std::unique_ptr<Walk> walk_;
};

// Refuses an animation whose sizes or frames do not agree with each other or with its unit record.
Result<std::vector<std::uint8_t>> EncodeFlc(const FlcAnimation& animation);
// Written safely (temporary file, flush, rename); a failure is the reason alone, the system's
// own when it gave one, as CDibImage::Save keeps it; the caller names the file.
Status WriteFlcFile(const std::string& path, const FlcAnimation& animation);

}  // namespace korvane
