#pragma once
// Wireless bitmaps, type 0: one bit per pixel, 1 white, rows from the top.
#include <string>

#include "image/DibImage.h"

namespace korvane {

class CWbmpCodec : public CDibImage {
public:
    // The encoder keeps to pictures of this size at most.
    static constexpr std::int32_t kLargestSide = 255;

    CWbmpCodec() : CDibImage(FORMAT_WBMP) {}
    bool ReadFrom(CByteStream* stream);
    bool WriteTo(CByteStream* stream);
};

}  // namespace korvane
