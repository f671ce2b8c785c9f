// Any byte string handed to the BMP decoder must end in a picture or a message.
#include "image/BmpCodec.h"
#include "fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    korvane::CDibImage image;
    korvane::fuzz::DecodeBuffer(data, size, korvane::FORMAT_BMP, image);
    return 0;
}
