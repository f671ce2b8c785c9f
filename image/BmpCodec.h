#pragma once
// BMP files: Windows and OS/2 bitmaps of 1 to 32 bits, uncompressed, RLE or bit fields.
#include "DibImage.h"

namespace korvane {

class CBmpCodec : public CDibImage {
public:
    CBmpCodec() : CDibImage(FORMAT_BMP) {}
    bool ReadFrom(CByteStream* stream);
    bool WriteTo(CByteStream* stream);
};

}  // namespace korvane
