// Any byte string handed to the WBMP decoder must end in a picture or a message, and a
// picture the encoder takes must come back from it with the same colours.
#include "fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    return korvane::fuzz::DecodeThenRoundTrip(data, size, korvane::FORMAT_WBMP);
}
