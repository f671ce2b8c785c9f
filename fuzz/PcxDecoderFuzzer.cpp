// Any byte string handed to the PCX decoder must end in a picture or a message.
#include "fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    korvane::CDibImage image;
    korvane::fuzz::DecodeBuffer(data, size, korvane::FORMAT_PCX, image);
    return 0;
}
