// Any byte string handed to the TGA decoder must end in a picture or a message, and a
// picture the encoder takes must come back from it with the same colours.
#include "FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    korvane::CDibImage image;
    if (!korvane::fuzz::DecodeBuffer(data, size, korvane::FORMAT_TGA, image)) return 0;
    if (std::int64_t{image.Width()} * image.Height() <= korvane::fuzz::kMaxTransformPixels) {
        korvane::fuzz::ExpectOwnRoundTrip(image, korvane::FORMAT_TGA);
    }
    return 0;
}
