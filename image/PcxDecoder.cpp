// Reading PCX pictures: run-length data decoded into one buffer of whole scan lines, then
// placed into a 1-, 4-, 8- or 24-bit picture (a fourth 8-bit plane becomes the alpha plane).
#include <array>
#include <cstring>
#include <memory>
#include <new>

#include "image/ByteStream.h"
#include "image/LittleEndian.h"
#include "image/PcxCodec.h"

namespace korvane {

namespace {

struct PcxHeader {
    std::uint8_t manufacturer = 0;
    std::uint8_t version = 0;
    std::uint8_t encoding = 0;
    std::int8_t bitsPerPixel = 0;  // per plane
    std::uint16_t xMin = 0, yMin = 0, xMax = 0, yMax = 0;
    std::uint16_t horizontalDpi = 0, verticalDpi = 0;
    std::array<std::uint8_t, 48> colourMap{};  // 16 entries of red, green, blue
    std::int8_t planes = 0;
    std::uint16_t bytesPerLine = 0;  // per plane
};

PcxHeader ParseHeader(const std::uint8_t (&raw)[kPcxHeaderBytes]) {
    PcxHeader h;
    h.manufacturer = raw[0];
    h.version = raw[1];
    h.encoding = raw[2];
    h.bitsPerPixel = static_cast<std::int8_t>(raw[3]);
    h.xMin = ReadLE<std::uint16_t>(raw + 4);
    h.yMin = ReadLE<std::uint16_t>(raw + 6);
    h.xMax = ReadLE<std::uint16_t>(raw + 8);
    h.yMax = ReadLE<std::uint16_t>(raw + 10);
    h.horizontalDpi = ReadLE<std::uint16_t>(raw + 12);
    h.verticalDpi = ReadLE<std::uint16_t>(raw + 14);
    std::memcpy(h.colourMap.data(), raw + 16, h.colourMap.size());
    h.planes = static_cast<std::int8_t>(raw[65]);
    h.bytesPerLine = ReadLE<std::uint16_t>(raw + 66);
    return h;
}

// Fills `out` (exactly `total` bytes) from the run-length stream; returns the failure text
// or null. A run may cross scan-line and plane boundaries: the data is one stream.
const char* DecodeRuns(CByteStream& stream, std::uint8_t* out, std::uint64_t total) {
    std::uint64_t produced = 0;
    while (produced < total) {
        if (stream.AtEnd()) return "corrupted PCX";
        const int c = stream.GetByte();
        if (c < 0) return "corrupted PCX";
        if (c < 0xC0) {
            out[produced++] = static_cast<std::uint8_t>(c);
            continue;
        }
        const std::uint64_t count = static_cast<std::uint64_t>(c & 0x3F);
        const int value = stream.GetByte();
        if (value < 0) return "corrupted PCX";
        if (count > total - produced) return "repeat count spans end of image";
        std::memset(out + produced, value, static_cast<std::size_t>(count));
        produced += count;
    }
    return nullptr;
}

}  // namespace

bool CPcxCodec::ReadFrom(CByteStream* stream) {
    if (stream == nullptr) return false;

    std::uint8_t raw[kPcxHeaderBytes];
    if (stream->Read(raw, sizeof raw, 1) != 1) return Fail("Can't read PCX image");
    const PcxHeader h = ParseHeader(raw);

    if (h.manufacturer != 10) return Fail("Error: Not a PCX file");
    if (h.encoding != 1) return Fail("PCX file has unknown encoding scheme");
    if (h.xMax < h.xMin || h.yMax < h.yMin) return Fail("PCX image has a negative extent");
    const std::int32_t width = h.xMax - h.xMin + 1;
    const std::int32_t height = h.yMax - h.yMin + 1;
    SetDpiX(h.horizontalDpi);
    SetDpiY(h.verticalDpi);

    const int planes = h.planes;
    const int bits = h.bitsPerPixel;
    if (planes > 4) return Fail("Can't handle image with more than 4 planes");
    if (planes < 1) return Fail("PCX file has no image planes");
    if (bits < 1) return Fail("PCX file has an invalid number of bits per pixel");
    // Narrower lines would make the planes of one line overlap the next line's data.
    const std::uint64_t lineNeeds = (static_cast<std::uint64_t>(width) * bits + 7) / 8;
    if (h.bytesPerLine < lineNeeds) return Fail("PCX bytes per line too small for the image width");

    const std::uint64_t lineStride = std::uint64_t{h.bytesPerLine} * static_cast<std::uint64_t>(planes);
    const std::uint64_t decodedBytes = lineStride * static_cast<std::uint64_t>(height);
    if (decodedBytes > kMaxImageBytes) return Fail("Can't allocate memory");

    const bool rgbPlanes = bits == 8 && (planes == 3 || planes == 4);
    const int depth = rgbPlanes ? 24 : (bits == 1 && planes >= 2) ? 4 : bits;
    // A picture over the cap is refused as Allocate would refuse it. Below the cap, two bytes
    // of run-length data give at most 63 bytes, so a stream too short to hold the picture is
    // refused with the text its decoding would end in, before a 128-byte file can make us
    // allocate a picture, an alpha plane and a decoding buffer of half a gigabyte each.
    if (BlockBytesFor(width, height, depth) == 0) return Fail("Can't allocate memory");
    const std::int64_t streamSize = stream->Size(), position = stream->Tell();
    if (streamSize >= 0 && position >= 0 && streamSize >= position &&
        static_cast<std::uint64_t>(streamSize - position) * 63 / 2 < decodedBytes) {
        return Fail("corrupted PCX");
    }
    if (Allocate(width, height, depth, FORMAT_BMP) == nullptr) return Fail("Can't allocate memory");
    if (rgbPlanes && planes == 4 && !CreateAlpha()) return Fail("Can't allocate memory");
    if (info.cancelRequest != 0) return Fail("Cancelled");

    // Left uninitialised on purpose: every byte is produced by the run-length data before any
    // is read, and a hostile header should not make us touch memory its data never fills.
    std::unique_ptr<std::uint8_t[]> decoded(new (std::nothrow) std::uint8_t[decodedBytes]);
    if (decoded == nullptr) return Fail("Can't allocate memory");
    if (const char* error = DecodeRuns(*stream, decoded.get(), decodedBytes)) return Fail(error);

    std::array<std::uint8_t, 768> table{};
    std::memcpy(table.data(), h.colourMap.data(), h.colourMap.size());
    if (bits == 8 && planes == 1) {
        if (stream->GetByte() != 12) return Fail("bad color map signature");
        // A palette cut short would leave colours nobody chose.
        if (stream->Read(table.data(), table.size(), 1) != 1) return Fail("corrupted PCX");
    } else if (bits == 1 && planes == 1) {
        table[0] = table[1] = table[2] = 0;
        table[3] = table[4] = table[5] = 255;
    }
    for (std::uint32_t i = 0; i < head.biClrUsed; ++i) {
        SetPaletteColour(i, table[3 * i], table[3 * i + 1], table[3 * i + 2]);
    }

    if (planes >= 2 && !rgbPlanes && bits != 1) return Fail("Can't handle more than 1 bit per pixel");

    const std::size_t bpl = h.bytesPerLine;
    for (std::int32_t m = 0; m < height; ++m) {
        if (info.cancelRequest != 0) return Fail("Cancelled");
        const std::int32_t y = height - 1 - m;
        const std::uint8_t* line = decoded.get() + static_cast<std::size_t>(m) * lineStride;
        std::uint8_t* row = Row(y);
        if (rgbPlanes) {
            // Same bytes SetPixelColour would store in a 24-bit row, written directly.
            const std::uint8_t* red = line;
            const std::uint8_t* green = line + bpl;
            const std::uint8_t* blue = line + 2 * bpl;
            for (std::int32_t x = 0; x < width; ++x) {
                row[3 * x] = blue[x];
                row[3 * x + 1] = green[x];
                row[3 * x + 2] = red[x];
            }
            if (planes == 4) {
                const std::uint8_t* alpha = line + 3 * bpl;
                for (std::int32_t x = 0; x < width; ++x) SetAlphaAt(x, y, alpha[x]);
            }
        } else if (planes == 1) {
            switch (bits) {
                case 8: std::memcpy(row, line, static_cast<std::size_t>(width)); break;
                case 4:
                    for (std::int32_t x = 0; x < width; ++x) {
                        SetPixelIndex(x, y, (line[x >> 1] >> ((x & 1) ? 0 : 4)) & 0x0F);
                    }
                    break;
                case 2:
                    for (std::int32_t x = 0; x < width; ++x) {
                        SetPixelIndex(x, y, (line[x >> 2] >> (6 - 2 * (x & 3))) & 0x03);
                    }
                    break;
                case 1:
                    for (std::int32_t x = 0; x < width; ++x) {
                        SetPixelIndex(x, y, (line[x >> 3] >> (7 - (x & 7))) & 0x01);
                    }
                    break;
                default: break;  // other depths place nothing; their pixels stay 0
            }
        } else {
            for (std::int32_t x = 0; x < width; ++x) {
                std::uint32_t index = 0;
                for (int p = 0; p < planes; ++p) {
                    const std::uint8_t byte = line[static_cast<std::size_t>(p) * bpl + (x >> 3)];
                    index |= static_cast<std::uint32_t>((byte >> (7 - (x & 7))) & 1) << p;
                }
                SetPixelIndex(x, y, index);
            }
        }
    }
    return true;
}

}  // namespace korvane
