// TGA reading and writing. The 18-byte header goes into a record; the colour map and the
// pixel data are checked against the stream's length before the picture is made; run-length
// packets may cross rows (the picture is one run of pixels in stored order) but never its end.
#include "image/TgaCodec.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <new>
#include <vector>

#include "image/ByteStream.h"
#include "image/CodecSupport.h"
#include "image/LittleEndian.h"
#include "image/StreamWriter.h"

namespace korvane {

namespace {

constexpr std::size_t kHeaderBytes = 18;

enum TgaType : std::uint8_t {
    kColourMapped = 1,
    kTrueColour = 2,
    kGrey = 3,
    kRunLength = 8,  // added to one of the three above
};

enum Descriptor : std::uint8_t { kAlphaBits = 0x0F, kRightToLeft = 0x10, kTopToBottom = 0x20 };

struct TgaHeader {
    std::uint8_t idLength = 0;
    std::uint8_t colourMapType = 0;
    std::uint8_t imageType = 0;
    std::uint16_t mapFirst = 0, mapLength = 0;
    std::uint8_t mapEntryBits = 0;
    std::uint16_t width = 0, height = 0;
    std::uint8_t pixelBits = 0;
    std::uint8_t descriptor = 0;

    std::uint8_t Kind() const { return imageType & 7; }
    bool RunLength() const { return (imageType & kRunLength) != 0; }
};

TgaHeader ParseHeader(const std::uint8_t* raw) {
    TgaHeader h;
    h.idLength = raw[0];
    h.colourMapType = raw[1];
    h.imageType = raw[2];
    h.mapFirst = ReadLE<std::uint16_t>(raw + 3);
    h.mapLength = ReadLE<std::uint16_t>(raw + 5);
    h.mapEntryBits = raw[7];
    h.width = ReadLE<std::uint16_t>(raw + 12);
    h.height = ReadLE<std::uint16_t>(raw + 14);
    h.pixelBits = raw[16];
    h.descriptor = raw[17];
    return h;
}

// Five bits scaled to eight, 0 to 0 and 31 to 255, rounding down.
std::uint8_t Widen5(std::uint32_t v) { return static_cast<std::uint8_t>(v * 255 / 31); }

// One stored colour (15/16, 24 or 32 bits, little-endian B, G, R, A) as B, G, R, A.
void ToBgra(const std::uint8_t* p, int bytes, bool sixteenBitAlpha, std::uint8_t* bgra) {
    if (bytes == 2) {
        const std::uint32_t v = ReadLE<std::uint16_t>(p);
        bgra[0] = Widen5(v & 0x1F);
        bgra[1] = Widen5((v >> 5) & 0x1F);
        bgra[2] = Widen5((v >> 10) & 0x1F);
        bgra[3] = sixteenBitAlpha && (v & 0x8000) == 0 ? 0 : 255;
        return;
    }
    bgra[0] = p[0];
    bgra[1] = p[1];
    bgra[2] = p[2];
    bgra[3] = bytes == 4 ? p[3] : 255;
}

// The pixel data in stored order, `count` pixels of `bytes` each; false when the stream ends first.
bool ReadPixels(CByteStream& stream, bool runLength, std::uint64_t count, int bytes, std::uint8_t* out) {
    const std::size_t size = static_cast<std::size_t>(bytes);
    if (!runLength) return stream.Read(out, size, static_cast<std::size_t>(count)) == count;
    std::uint64_t done = 0;
    while (done < count) {
        const int packet = stream.GetByte();
        if (packet < 0) return false;
        // A packet reaching past the last pixel is cut at it.
        const std::uint64_t length = std::min<std::uint64_t>((packet & 0x7F) + 1, count - done);
        std::uint8_t* at = out + done * size;
        if (packet & 0x80) {
            if (stream.Read(at, size, 1) != 1) return false;
            for (std::uint64_t i = 1; i < length; ++i) std::memcpy(at + i * size, at, size);
            if (length < static_cast<std::uint64_t>((packet & 0x7F) + 1)) break;
        } else {
            const std::uint64_t stored = (packet & 0x7F) + 1;
            if (stream.Read(at, size, static_cast<std::size_t>(length)) != length) return false;
            if (stored > length) stream.Seek(static_cast<std::int64_t>((stored - length) * size), SEEK_CUR);
        }
        done += length;
    }
    return true;
}

}  // namespace

bool CTgaCodec::ReadFrom(CByteStream* stream) {
    if (stream == nullptr) return false;
    std::uint8_t raw[kHeaderBytes];
    if (stream->Read(raw, sizeof raw, 1) != 1) return Fail("Not a TGA");
    const TgaHeader h = ParseHeader(raw);
    if (h.colourMapType > 1) return Fail("Not a TGA");
    const std::uint8_t kind = h.Kind();
    if ((h.imageType & ~std::uint8_t{kColourMapped | kTrueColour | kGrey | kRunLength}) != 0 || kind < 1 || kind > 3) {
        return Fail("Unknown TGA image type");
    }
    const bool mapped = kind == kColourMapped;
    // Grey with a second byte of alpha per pixel cannot be a paletted picture: it becomes 24-bit
    // with an alpha plane, like the other depths that carry alpha.
    const bool greyAlpha = kind == kGrey && h.pixelBits == 16;
    const bool grey = kind == kGrey && !greyAlpha;
    if ((mapped || grey) && h.pixelBits != 8) return Fail("Unsupported TGA pixel depth");
    if (kind == kTrueColour && h.pixelBits != 15 && h.pixelBits != 16 && h.pixelBits != 24 && h.pixelBits != 32) {
        return Fail("Unsupported TGA pixel depth");
    }
    if (mapped && h.colourMapType != 1) return Fail("corrupted TGA");
    const int mapEntryBytes = (h.mapEntryBits + 7) / 8;
    if (h.colourMapType == 1 && h.mapLength > 0 && (mapEntryBytes < 2 || mapEntryBytes > 4)) {
        return Fail("corrupted TGA");
    }

    // The identification field and the colour map come before the pixels.
    if (!stream->Seek(h.idLength, SEEK_CUR)) return Fail("corrupted TGA");
    std::vector<std::uint8_t> map;
    if (h.colourMapType == 1) {
        map.resize(std::size_t{h.mapLength} * static_cast<std::size_t>(mapEntryBytes));
        if (!map.empty() && stream->Read(map.data(), 1, map.size()) != map.size()) return Fail("corrupted TGA");
    }

    const int pixelBytes = (h.pixelBits + 7) / 8;
    const std::uint64_t pixels = std::uint64_t{h.width} * h.height;
    const std::uint64_t dataBytes = pixels * static_cast<std::uint64_t>(pixelBytes);
    if (BlockBytesFor(h.width, h.height, mapped || grey ? 8 : 24) == 0 || dataBytes > kMaxImageBytes) {
        return Fail("TGA Create failed");
    }
    // A run-length packet holds at most 128 pixels in one byte and one pixel.
    const std::uint64_t leastData = h.RunLength() ? (pixels + 127) / 128 * (1 + static_cast<std::uint64_t>(pixelBytes))
                                                  : dataBytes;
    if (SurelyShorterThan(*stream, leastData)) return Fail("corrupted TGA");
    if (Allocate(h.width, h.height, mapped || grey ? 8 : 24, FORMAT_BMP) == nullptr) return Fail("TGA Create failed");
    const bool withAlpha = h.pixelBits == 16 || h.pixelBits == 32;
    if (withAlpha && !CreateAlpha()) return Fail("TGA Create failed");
    if (info.cancelRequest != 0) return Fail("Cancelled");

    if (grey) {
        for (std::uint32_t i = 0; i < 256; ++i) {
            SetPaletteColour(i, static_cast<std::uint8_t>(i), static_cast<std::uint8_t>(i),
                             static_cast<std::uint8_t>(i));
        }
    } else if (mapped) {
        // Entry k of the map is colour number mapFirst + k; numbers past 255 have no pixel.
        for (std::uint32_t k = 0; k < h.mapLength && h.mapFirst + k < 256; ++k) {
            std::uint8_t bgra[4];
            ToBgra(map.data() + k * static_cast<std::size_t>(mapEntryBytes), mapEntryBytes, false, bgra);
            SetPaletteColour(h.mapFirst + k, bgra[2], bgra[1], bgra[0]);
        }
    }

    std::unique_ptr<std::uint8_t[]> data(new (std::nothrow) std::uint8_t[static_cast<std::size_t>(dataBytes)]);
    if (data == nullptr) return Fail("TGA Create failed");
    if (!ReadPixels(*stream, h.RunLength(), pixels, pixelBytes, data.get())) return Fail("corrupted TGA");

    // The origin bits say which corner the first stored pixel belongs to.
    const bool topToBottom = (h.descriptor & kTopToBottom) != 0;
    const bool rightToLeft = (h.descriptor & kRightToLeft) != 0;
    const bool sixteenBitAlpha = (h.descriptor & kAlphaBits) != 0;
    const std::size_t lineBytes = std::size_t{h.width} * static_cast<std::size_t>(pixelBytes);
    for (std::int32_t m = 0; m < h.height; ++m) {
        const std::int32_t y = topToBottom ? h.height - 1 - m : m;
        const std::uint8_t* line = data.get() + static_cast<std::size_t>(m) * lineBytes;
        std::uint8_t* row = Row(y);
        for (std::int32_t i = 0; i < h.width; ++i) {
            const std::int32_t x = rightToLeft ? h.width - 1 - i : i;
            const std::uint8_t* p = line + static_cast<std::size_t>(i) * static_cast<std::size_t>(pixelBytes);
            if (mapped || grey) {
                row[x] = p[0];
                continue;
            }
            std::uint8_t bgra[4];
            if (greyAlpha) {
                bgra[0] = bgra[1] = bgra[2] = p[0];
                bgra[3] = p[1];
            } else {
                ToBgra(p, pixelBytes, sixteenBitAlpha, bgra);
            }
            std::memcpy(row + 3 * static_cast<std::size_t>(x), bgra, 3);
            if (withAlpha) SetAlphaAt(x, y, bgra[3]);
        }
    }
    return true;
}

bool CTgaCodec::WriteTo(CByteStream* stream) {
    if (stream == nullptr) return Fail("cannot write TGA header");
    if (Bits() == nullptr) return Fail("there is no picture to save");
    if (BitCount() != 8 && BitCount() != 24) return Fail("Bit depth must be 8 or 24");
    if (Width() > 0xFFFF || Height() > 0xFFFF) return Fail("image too large for TGA");

    const bool mapped = BitCount() == 8;
    // A 24-bit picture with an alpha plane keeps it as a fourth byte per pixel.
    const bool alpha = !mapped && HasAlpha();
    const int pixelBytes = mapped ? 1 : alpha ? 4 : 3;
    std::uint8_t header[kHeaderBytes] = {};
    header[1] = mapped ? 1 : 0;
    header[2] = mapped ? kColourMapped : kTrueColour;
    WriteLE<std::uint16_t>(header + 5, mapped ? 256 : 0);
    header[7] = mapped ? 24 : 0;
    WriteLE<std::uint16_t>(header + 12, static_cast<std::uint32_t>(Width()));
    WriteLE<std::uint16_t>(header + 14, static_cast<std::uint32_t>(Height()));
    header[16] = static_cast<std::uint8_t>(pixelBytes * 8);
    header[17] = alpha ? 8 : 0;  // rows from the bottom, left to right, as the picture holds them
    CStreamWriter output(*stream);
    if (!output.Write(header, sizeof header)) return Fail(output.Failure("cannot write TGA header"));

    std::vector<std::uint8_t> out;
    if (mapped) {
        for (std::uint32_t i = 0; i < 256; ++i) {
            const Colour c = PaletteColour(i);
            out.insert(out.end(), {BlueOf(c), GreenOf(c), RedOf(c)});
        }
    }
    const std::size_t width = static_cast<std::size_t>(Width());
    for (std::int32_t y = 0; y < Height(); ++y) {
        const std::uint8_t* row = Row(y);
        if (pixelBytes != 4) {
            out.insert(out.end(), row, row + width * static_cast<std::size_t>(pixelBytes));
        } else {
            for (std::size_t x = 0; x < width; ++x) {
                out.insert(out.end(),
                           {row[3 * x], row[3 * x + 1], row[3 * x + 2], AlphaAt(static_cast<std::int64_t>(x), y)});
            }
        }
        if (out.size() >= (std::size_t{1} << 20) || y == Height() - 1) {
            if (!output.Write(out.data(), out.size())) return Fail(output.Failure("cannot write TGA data"));
            out.clear();
        }
    }
    // The file ends in the footer that marks the newer version of the format: no extension
    // area, no developer directory.
    static const char kFooter[26] = "\0\0\0\0\0\0\0\0TRUEVISION-XFILE.";
    if (!output.Write(kFooter, sizeof kFooter) || !output.Flush()) {
        return Fail(output.Failure("cannot write TGA data"));
    }
    return true;
}

}  // namespace korvane
