#pragma once
// BMP files: Windows and OS/2 bitmaps of 1 to 32 bits, uncompressed, RLE or bit fields.
#include <cstdint>

#include "DibImage.h"

namespace korvane {

// An info header of any known length, brought to the BITMAPINFOHEADER layout.
struct BmpInfoHeader {
    BitmapInfoHeader fields;        // an OS/2 1.x core header widened, fields a short header lacks 0
    std::uint32_t storedSize = 0;   // the header's own length in the file
    bool core = false;              // OS/2 1.x: palette entries of 3 bytes
    bool hasMasks = false;          // the header itself holds the red, green and blue masks
    std::uint32_t redMask = 0, greenMask = 0, blueMask = 0;
};

class CBmpCodec : public CDibImage {
public:
    CBmpCodec() : CDibImage(FORMAT_BMP) {}
    bool ReadFrom(CByteStream* stream);
    bool WriteTo(CByteStream* stream);

    // Reads the info header at the stream's position and leaves the stream just after it,
    // where the palette (or the masks of a 40-byte bit-field header) begins.
    static bool ReadInfoHeader(CByteStream* stream, BmpInfoHeader& header);

private:
    bool Fail(const char* text);
};

}  // namespace korvane
