#pragma once
// Windows icons: a directory of pictures, each a bitmap without file header whose height
// counts the colour rows and the rows of the 1-bit AND mask that follows them, or a whole PNG file.
#include <string>

#include "image/DibImage.h"

namespace korvane {

class CIcoCodec : public CDibImage {
public:
    static constexpr std::int32_t kLargestSide = 255;

    CIcoCodec() : CDibImage(FORMAT_ICO) {}
    // Decodes entry info.frameIndex and sets info.frameCount to the number of entries.
    bool ReadFrom(CByteStream* stream);
    bool WriteTo(CByteStream* stream);

private:
    bool ReadPngEntry(CByteStream* stream);
};

}  // namespace korvane
