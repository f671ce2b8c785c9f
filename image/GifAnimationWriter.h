#pragma once
// Writes an animated GIF: one logical screen, then one paletted picture after another, each
// with its own colour table, delay and transparent index, looping for ever (or a set number
// of times). How a picture leaves the screen depends on what the next one shows through its
// see-through pixels, so each is held back until the next is added (or the animation
// finished): never more than one at a time.
#include <cstdint>
#include <string>
#include <vector>

#include "image/DibImage.h"
#include "image/GifBlocks.h"

namespace korvane {

class CByteStream;

struct GifFrameSettings {
    std::uint32_t delay = 10;            // hundredths of a second
    std::int32_t transparentIndex = -1;  // -1: every pixel is drawn
    std::uint32_t left = 0, top = 0;     // place on the screen
    // What the see-through pixels show, and the screen outside the frame's place: the frames
    // before it (false: the background, each frame standing alone).
    bool overEarlierFrames = false;
};

class CGifAnimationWriter {
public:
    // loops 0: the animation repeats for ever.
    CGifAnimationWriter(CByteStream* stream, std::int32_t width, std::int32_t height, std::uint16_t loops = 0);

    // Takes pictures of 1, 4 or 8 bits that fit on the screen at their place.
    bool AddFrame(const CDibImage& picture, const GifFrameSettings& settings);
    // Writes the trailer; false when any write failed or no picture was added.
    bool Finish();

    std::int32_t FrameCount() const { return frames_; }
    const std::string& LastError() const { return error_; }

private:
    bool Fail(const std::string& text);
    bool Write(const std::vector<std::uint8_t>& bytes);
    // A picture added and not yet written, with what its graphic control needs.
    struct HeldFrame {
        gif::ImagePlacement place;
        gif::ColourTable table;
        std::int32_t transparentIndex = -1;
        std::uint32_t delay = 0;
        int bits = 8;
        std::vector<std::uint8_t> indices;  // rows from the top
    };
    // Whether the screen's background shows anywhere the held picture covered once `next`
    // is drawn (given that the held one was cleared away).
    bool ShowsBackgroundThrough(const HeldFrame& next) const;
    // The held picture's graphic control and image, for `out`.
    void AppendHeld(std::vector<std::uint8_t>& out, bool nextOverIt, bool backgroundShows);

    CByteStream* stream_;
    std::int32_t width_, height_;
    std::uint16_t loops_;
    std::int32_t frames_ = 0;
    HeldFrame held_;
    bool failed_ = false;
    std::string error_;
};

}  // namespace korvane
