// Any byte string handed to the GIF decoder must end in a picture or a message; a small
// picture must come back with the same colours from the encoder, and a later image of an
// animation (drawn over the earlier ones) must decode too.
#include "fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    korvane::CDibImage image;
    if (!korvane::fuzz::DecodeBuffer(data, size, korvane::FORMAT_GIF, image)) return 0;
    const std::int32_t count = image.info.frameCount;
    if (std::int64_t{image.Width()} * image.Height() <= 4096)
        korvane::fuzz::ExpectOwnRoundTrip(image, korvane::FORMAT_GIF);
    // Composing costs the work of every image before; a few are enough to reach each disposal.
    if (count > 1) {
        korvane::CDibImage later;
        korvane::fuzz::DecodeBuffer(data, size, korvane::FORMAT_GIF, later, count < 8 ? count - 1 : 7);
    }
    return 0;
}
