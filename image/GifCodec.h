#pragma once
// GIF87a and GIF89a pictures. Reading decodes the image numbered info.frameIndex (earlier
// ones composed under it as their disposal methods ask) and counts the images into
// info.frameCount; writing stores a picture of up to 8 bits as one image, and a 24-bit
// picture as a mosaic of small images, each with the exact colours of its pixels.
#include <string>

#include "image/DibImage.h"

namespace korvane {

class CGifCodec : public CDibImage {
public:
    // The largest tile of a mosaic: 255 pixels leave palette entry 0 free.
    static constexpr std::int32_t kTileWidth = 17;
    static constexpr std::int32_t kTileHeight = 15;

    CGifCodec() : CDibImage(FORMAT_GIF) {}
    bool ReadFrom(CByteStream* stream);
    bool WriteTo(CByteStream* stream);
};

}  // namespace korvane
