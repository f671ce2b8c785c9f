#pragma once
// FLC and FLI animations as single pictures: reading gives the shown frame numbered
// info.frameIndex (drawn over the frames before it, ring frames never counted) as an 8-bit
// picture with the file's palette, and counts the shown frames into info.frameCount; writing
// stores a paletted picture as a one-frame FLC.
#include "image/DibImage.h"

namespace korvane {

class CFlcCodec : public CDibImage {
public:
    CFlcCodec() : CDibImage(FORMAT_FLC) {}
    bool ReadFrom(CByteStream* stream);
    bool WriteTo(CByteStream* stream);
};

}  // namespace korvane
