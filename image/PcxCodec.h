#pragma once
// PCX files: paletted 1/2/4/8-bit, planar 1-bit (up to four planes) and 8-bit RGB(A) planes.
#include <string>

#include "image/DibImage.h"

namespace korvane {

constexpr std::size_t kPcxHeaderBytes = 128;

class CPcxCodec : public CDibImage {
public:
    CPcxCodec() : CDibImage(FORMAT_PCX) {}
    bool ReadFrom(CByteStream* stream);
    bool WriteTo(CByteStream* stream);
};

}  // namespace korvane
