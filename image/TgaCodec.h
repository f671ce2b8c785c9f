#pragma once
// Truevision TGA: colour-mapped, true-colour and grey-scale pictures, raw or run-length.
#include <string>

#include "image/DibImage.h"

namespace korvane {

class CTgaCodec : public CDibImage {
public:
    CTgaCodec() : CDibImage(FORMAT_TGA) {}
    bool ReadFrom(CByteStream* stream);
    bool WriteTo(CByteStream* stream);
};

}  // namespace korvane
