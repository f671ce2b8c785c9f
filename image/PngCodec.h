#pragma once
// PNG pictures, read and written through libpng. Every colour type and depth is read: palette
// and grey pictures keep their indices, everything else becomes 24 bits. A picture with alpha
// becomes 24 bits with magenta wherever alpha is below info.alphaThreshold, because magenta is
// what every tool here treats as see-through.
#include "image/DibImage.h"

namespace korvane {

class CPngCodec : public CDibImage {
public:
    CPngCodec() : CDibImage(FORMAT_PNG) {}

    // Icons keep an alpha plane instead: the picture's colours stay, and the alpha of each
    // pixel goes into the plane (none when every pixel is opaque).
    void KeepAlphaPlane() { keepAlphaPlane_ = true; }

    bool ReadFrom(CByteStream* stream);
    // What ReadFrom would describe (head, resolution), from the chunks before the pixels
    // alone: the picture stays empty and damage to its pixels goes unseen. The same refusals
    // of what is no PNG, is damaged there or exceeds the cap.
    bool ReadHeaderFrom(CByteStream* stream);
    // 1-, 4- and 8-bit pictures as palette PNGs with their indices, 24-bit ones as RGB, or as
    // RGBA when they carry an alpha plane.
    bool WriteTo(CByteStream* stream);

private:
    bool Read(CByteStream* stream, bool withPixels);

    bool keepAlphaPlane_ = false;
};

// The width and height the file decodes to, from the chunks before its pixels; false when it
// is no PNG, is damaged there, or exceeds the cap. Builders measure frames by the hundred so.
bool ReadPngSize(const char* path, std::int32_t& width, std::int32_t& height);

}  // namespace korvane
