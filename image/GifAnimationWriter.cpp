/*
 * Writes an animation one picture behind its caller. AddFrame copies the new picture into a
 * HeldFrame and writes the one held before it, because a picture's disposal is stored ahead of its
 * pixels yet depends on the picture that follows. The first AddFrame therefore writes just the
 * screen and the loop block, and Finish writes the last picture and the trailer. The first failure
 * is kept, and every later AddFrame or Finish returns false without writing.
 */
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
        // The screen descriptor stores each side in 16 bits. A constructor cannot return the
        // failure, so it shows at the first AddFrame or Finish.
        Fail("animation size must be 1 to 65535 pixels each way");
    }
}

// Keeps the first reason, since later ones would only follow from it. Returns false so that
// callers can fail and return in one statement.
bool CGifAnimationWriter::Fail(const std::string& text) {
    if (!failed_) error_ = text;
    failed_ = true;
    return false;
}

// Dereferences stream_, so callers test failed_ first; a null stream has set it in the
// constructor.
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
    // Added in 64 bits: in 32 bits a left of 4294967295 plus a width of 2 would wrap to 1 and
    // pass.
    if (std::uint64_t{settings.left} + static_cast<std::uint64_t>(picture.Width()) >
            static_cast<std::uint64_t>(width_) ||
        std::uint64_t{settings.top} + static_cast<std::uint64_t>(picture.Height()) >
            static_cast<std::uint64_t>(height_)) {
        return Fail("animation frame does not fit on the screen");
    }
    HeldFrame next;
    next.place = {settings.left, settings.top, static_cast<std::uint32_t>(picture.Width()),
                  static_cast<std::uint32_t>(picture.Height())};
    next.table = gif::TableOf(picture);
    // An index beyond the palette counts as none: 16 is dropped for a table of 16 colours, 15 is
    // kept.
    next.transparentIndex = settings.transparentIndex >= 0 &&
                                    static_cast<std::size_t>(settings.transparentIndex) < next.table.colours.size()
                                ? settings.transparentIndex
                                : -1;
    next.delay = settings.delay;
    next.bits = picture.BitCount();
    next.indices = gif::TopDownIndices(picture);

    std::vector<std::uint8_t> out;
    if (frames_ == 0) {
        // No global table, as each picture brings its own local one.
        gif::AppendScreen(out, static_cast<std::uint32_t>(width_), static_cast<std::uint32_t>(height_), nullptr);
        gif::AppendLoop(out, loops_);
    } else {
        // The new picture's settings decide how the held one is disposed of, so this must run
        // before held_ is replaced.
        AppendHeld(out, settings.overEarlierFrames, ShowsBackgroundThrough(next));
    }
    held_ = std::move(next);
    if (!Write(out)) return false;
    ++frames_;
    return true;
}

// A see-through index counts even if no pixel uses it, as the pixels are not searched. Without
// one, the next picture must enclose the held one: over a 10x10 picture at (5,5), a 20x20 one at
// (0,0) covers it, but one at (6,5) leaves column 5 bare.
bool CGifAnimationWriter::ShowsBackgroundThrough(const HeldFrame& next) const {
    const gif::ImagePlacement &a = held_.place, &b = next.place;
    const bool covers = b.left <= a.left && b.top <= a.top && b.left + b.width >= a.left + a.width &&
                        b.top + b.height >= a.top + a.height;
    return next.transparentIndex >= 0 || !covers;
}

void CGifAnimationWriter::AppendHeld(std::vector<std::uint8_t>& out, bool nextOverIt, bool backgroundShows) {
    // Left in place only for a next picture meant to lie over it; cleared away otherwise, so
    // that see-through pixels never show an earlier picture by accident.
    const gif::Disposal disposal = nextOverIt ? gif::kLeaveInPlace : gif::kRestoreBackground;
    // Some readers clear a picture without see-through pixels to an opaque colour of its own
    // table; given an unused entry as its see-through index, they clear to nothing, as browsers do.
    if (disposal == gif::kRestoreBackground && backgroundShows && held_.transparentIndex < 0 &&
        held_.table.colours.size() < 256) {
        // With 16 colours the new entry is index 16, and the table is then written with 32
        // entries. The held bit depth stays as it was, because it describes the pixels and not the
        // table. A full table of 256 has no room for the entry and is left alone.
        held_.transparentIndex = static_cast<std::int32_t>(held_.table.colours.size());
        held_.table.colours.push_back(0);
    }
    gif::AppendGraphicControl(out, disposal, held_.delay, held_.transparentIndex);
    gif::AppendImage(out, held_.place, &held_.table, held_.indices, held_.bits);
}

// Call once, after the last AddFrame: it writes the picture still held and closes the file.
bool CGifAnimationWriter::Finish() {
    if (failed_) return false;
    if (frames_ == 0) return Fail("an animation needs at least one frame");
    std::vector<std::uint8_t> out;
    AppendHeld(out, false, false);  // the screen starts afresh when the animation loops
    out.push_back(gif::kTrailer);
    if (!Write(out)) return false;
    CStreamWriter output(*stream_);
    // Success includes the flush, so an error that shows up only there is still reported.
    if (!output.Flush()) return Fail(output.Failure("cannot write GIF data"));
    return true;
}

}  // namespace korvane
