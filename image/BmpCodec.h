#pragma once
// BMP files: Windows and OS/2 bitmaps of 1 to 32 bits, uncompressed, RLE or bit fields.
#include <cstdint>

#include "image/DibImage.h"

namespace korvane {

// An info header of any known length, brought to the BITMAPINFOHEADER layout.
struct BmpInfoHeader {
    BitmapInfoHeader fields;       // an OS/2 1.x core header widened, fields a short header lacks 0
    std::uint32_t storedSize = 0;  // the header's own length in the file
    bool core = false;             // OS/2 1.x: palette entries of 3 bytes
    bool hasMasks = false;         // the header itself holds the red, green and blue masks
    std::uint32_t redMask = 0, greenMask = 0, blueMask = 0;
};

// What a BMP file's headers promise, read without touching its pixels.
struct BmpLayout {
    BmpInfoHeader info;
    std::int64_t start = 0;        // where the file begins in the stream
    std::uint32_t offBits = 0;     // pixel offset from the file header; 0 when absent
    std::int64_t afterHeader = 0;  // stream position just after the info header
    std::int32_t width = 0;
    std::int32_t height = 0;  // always positive
    bool topDown = false;

    // Where the pixels of an uncompressed 24-bit file start, as the decoder finds them.
    std::int64_t PixelStart() const { return offBits != 0 ? start + offBits : afterHeader; }
};

class CBmpCodec : public CDibImage {
public:
    CBmpCodec() : CDibImage(FORMAT_BMP) {}
    bool ReadFrom(CByteStream* stream);
    bool WriteTo(CByteStream* stream);

    // Reads the info header at the stream's position and leaves the stream just after it,
    // where the palette (or the masks of a 40-byte bit-field header) begins.
    static bool ReadInfoHeader(CByteStream* stream, BmpInfoHeader& header);

    // Reads the file and info headers and makes every check a decode makes before it reads
    // pixels: null when the file would decode (memory permitting), otherwise the message
    // the decode would fail with. Leaves the stream just after the info header.
    static const char* ReadLayout(CByteStream* stream, BmpLayout& layout);
};

}  // namespace korvane
