// Any byte string handed to the PNG decoder (libpng behind it) must end in a picture or a
// message, and a picture must come back from the PNG encoder with the same colours.
#include "fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    return korvane::fuzz::DecodeThenRoundTrip(data, size, korvane::FORMAT_PNG);
}
