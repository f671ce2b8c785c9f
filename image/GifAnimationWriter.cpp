#include "image/GifAnimationWriter.h"

#include <vector>

#include "image/ByteStream.h"
#include "image/GifBlocks.h"
#include "image/StreamWriter.h"

namespace korvane {

CGifAnimationWriter::CGifAnimationWriter(CByteStream* stream, std::int32_t width, std::int32_t height,
                                         std::uint16_t loops)
    : stream_(stream), width_(width), height_(height), loops_(loops) {
    if (stream_ == nullptr) {
        Fail("Can't open GIF for writing");
    } else if (width_ < 1 || height_ < 1 || width_ > 0xFFFF || height_ > 0xFFFF) {
        Fail("animation size must be 1 to 65535 pixels each way");
    }
}

bool CGifAnimationWriter::Fail(const std::string& text) {
    if (!failed_) error_ = text;
    failed_ = true;
    return false;
}

bool CGifAnimationWriter::Write(const std::vector<std::uint8_t>& bytes) {
    CStreamWriter output(*stream_);
    if (!output.Write(bytes.data(), bytes.size())) return Fail(output.Failure("cannot write GIF data"));
    return true;
}

bool CGifAnimationWriter::AddFrame(const CDibImage& picture, const GifFrameSettings& settings) {
    if (failed_) return false;
    if (picture.Bits() == nullptr || picture.BitCount() > 8) {
        return Fail("animation frames must be pictures of at most 8 bits");
    }
    if (std::uint64_t{settings.left} + static_cast<std::uint64_t>(picture.Width()) >
            static_cast<std::uint64_t>(width_) ||
        std::uint64_t{settings.top} + static_cast<std::uint64_t>(picture.Height()) >
            static_cast<std::uint64_t>(height_)) {
        return Fail("animation frame does not fit on the screen");
    }
    std::vector<std::uint8_t> out;
    if (frames_ == 0) {
        gif::AppendScreen(out, static_cast<std::uint32_t>(width_), static_cast<std::uint32_t>(height_), nullptr);
        gif::AppendLoop(out, loops_);
    }
    const gif::ColourTable table = gif::TableOf(picture);
    const bool transparent = settings.transparentIndex >= 0 &&
                             static_cast<std::size_t>(settings.transparentIndex) < table.colours.size();
    // With see-through pixels the frame is cleared away before the next, so frames never pile up.
    gif::AppendGraphicControl(out, transparent ? gif::kRestoreBackground : gif::kLeaveInPlace, settings.delay,
                              transparent ? settings.transparentIndex : -1);
    gif::AppendImage(out,
                     {settings.left, settings.top, static_cast<std::uint32_t>(picture.Width()),
                      static_cast<std::uint32_t>(picture.Height())},
                     &table, gif::TopDownIndices(picture), picture.BitCount());
    if (!Write(out)) return false;
    ++frames_;
    return true;
}

bool CGifAnimationWriter::Finish() {
    if (failed_) return false;
    if (frames_ == 0) return Fail("an animation needs at least one frame");
    if (!Write({gif::kTrailer})) return false;
    CStreamWriter output(*stream_);
    if (!output.Flush()) return Fail(output.Failure("cannot write GIF data"));
    return true;
}

}  // namespace korvane
