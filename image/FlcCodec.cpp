/*
 * Moves one picture between a flic's bytes and the bitmap of the base class. Reading takes
 * info.frameIndex, which must be set beforehand, has DecodeFlcFrame draw up to that frame, then
 * fills a fresh 8-bit bitmap. Writing wraps the bitmap in a one-frame animation for EncodeFlc.
 * Both turn the rows over, since a flic's run from the top.
 */
#include "image/FlcCodec.h"

#include <cstring>
#include <vector>

#include "image/ByteStream.h"
#include "image/FlcAnimation.h"
#include "image/StreamWriter.h"

namespace korvane {

bool CFlcCodec::ReadFrom(CByteStream* stream) {
    if (stream == nullptr) return false;
    // Frames are deltas of each other and chunks are found by their sizes, so the file is
    // read whole; it is never larger than the disk file it comes from.
    std::vector<std::uint8_t> bytes;
    std::uint8_t buffer[1 << 16];
    for (std::size_t n; (n = stream->Read(buffer, 1, sizeof buffer)) > 0;)
        bytes.insert(bytes.end(), buffer, buffer + n);

    // A negative index turns into a huge one, past any frame count, so the decoder returns the
    // count without pixels and the check below can report it.
    const auto frame = DecodeFlcFrame(bytes.data(), bytes.size(), static_cast<std::size_t>(info.frameIndex));
    if (!frame) return Fail(frame.error());
    info.frameCount = static_cast<std::int32_t>(frame->frameCount);
    if (info.frameIndex < 0 || frame->pixels.empty()) {
        return Fail("FLC has no frame " + std::to_string(info.frameIndex) + " (it holds " +
                    std::to_string(frame->frameCount) + ")");
    }
    if (Allocate(frame->width, frame->height, 8, FORMAT_BMP) == nullptr) return Fail("Can't allocate memory");
    LoadPalette(frame->palette.data(), 256);
    const std::size_t width = static_cast<std::size_t>(frame->width);
    // With a height of 3, frame row 0 goes to Row(2) and frame row 2 to Row(0).
    for (std::int32_t y = 0; y < frame->height; ++y) {
        std::memcpy(Row(frame->height - 1 - y), frame->pixels.data() + static_cast<std::size_t>(y) * width, width);
    }
    // Whole division: 125 ms becomes 12, and less than 10 ms becomes 0.
    info.frameDelay = static_cast<std::int32_t>(frame->speedMs / 10);  // hundredths, as GIF frames give it
    info.warnings = frame->warnings;
    return true;
}

bool CFlcCodec::WriteTo(CByteStream* stream) {
    if (stream == nullptr) return Fail("cannot write FLC data");
    if (Bits() == nullptr || BitCount() > 8) return Fail("FLC holds only paletted pictures (1, 4 or 8 bits)");
    FlcAnimation animation;
    animation.width = Width();
    animation.height = Height();
    // Entries past the colours in use stay zero.
    for (std::uint32_t i = 0; i < head.biClrUsed && i < 256; ++i) animation.palette[i] = Palette()[i];
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(Width()) * static_cast<std::size_t>(Height()));
    for (std::int32_t y = 0; y < Height(); ++y) {
        for (std::int32_t x = 0; x < Width(); ++x) {
            // One byte per pixel, whatever the bitmap's depth, as a frame holds them.
            pixels[static_cast<std::size_t>(y) * Width() + x] = PixelIndex(x, Height() - 1 - y);
        }
    }
    animation.frames.push_back(std::move(pixels));
    const auto bytes = EncodeFlc(animation);
    if (!bytes) return Fail(bytes.error());
    CStreamWriter output(*stream);
    if (!output.Write(bytes->data(), bytes->size()) || !output.Flush()) {
        return Fail(output.Failure("cannot write FLC data"));
    }
    return true;
}

}  // namespace korvane
