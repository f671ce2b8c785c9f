// WBMP type 0: a type field, a fixed header byte, the width and the height as multi-byte
// integers (seven bits per byte, the top bit set on every byte but the last), then the rows
// from the top, (width + 7) / 8 bytes each, the leftmost pixel in the top bit, 1 for white.
// Sizes below 128 take one byte each, so a file of four header bytes is the common case.
#include "image/WbmpCodec.h"

#include <cstring>
#include <vector>

#include "image/ByteStream.h"
#include "image/CodecSupport.h"
#include "image/StreamWriter.h"

namespace korvane {

namespace {

struct WbmpHeader {
    std::uint32_t type = 0;
    std::uint8_t fixedHeader = 0;
    std::uint32_t width = 0, height = 0;
};

// A multi-byte integer of at most 28 bits (four bytes); false when it runs past that or the data.
bool ReadMultiByte(CByteStream& stream, std::uint32_t& value) {
    value = 0;
    for (int i = 0; i < 4; ++i) {
        const int byte = stream.GetByte();
        if (byte < 0) return false;
        value = (value << 7) | static_cast<std::uint32_t>(byte & 0x7F);
        if ((byte & 0x80) == 0) return true;
    }
    return false;
}

void AppendMultiByte(std::vector<std::uint8_t>& out, std::uint32_t value) {
    std::uint8_t groups[5];
    int count = 0;
    do {
        groups[count++] = static_cast<std::uint8_t>(value & 0x7F);
        value >>= 7;
    } while (value != 0);
    while (count-- > 0) out.push_back(static_cast<std::uint8_t>(groups[count] | (count > 0 ? 0x80 : 0)));
}

// Extension headers of the fixed header's kind 00 are a run of bytes, each with the top bit
// set while another follows; the parameter kinds carry nothing type 0 needs and are refused.
bool SkipExtensions(CByteStream& stream, std::uint8_t fixedHeader) {
    if ((fixedHeader & 0x80) == 0) return true;
    if ((fixedHeader & 0x60) != 0) return false;
    for (int byte = 0x80; byte & 0x80;) {
        byte = stream.GetByte();
        if (byte < 0) return false;
    }
    return true;
}

}  // namespace

bool CWbmpCodec::ReadFrom(CByteStream* stream) {
    if (stream == nullptr) return false;
    WbmpHeader h;
    if (!ReadMultiByte(*stream, h.type)) return Fail("Corrupted WBMP");
    if (h.type != 0) return Fail("Unsupported WBMP type");
    const int fixed = stream->GetByte();
    if (fixed < 0) return Fail("Corrupted WBMP");
    h.fixedHeader = static_cast<std::uint8_t>(fixed);
    if (!SkipExtensions(*stream, h.fixedHeader) || !ReadMultiByte(*stream, h.width) ||
        !ReadMultiByte(*stream, h.height) || h.width == 0 || h.height == 0) {
        return Fail("Corrupted WBMP");
    }

    const std::uint64_t lineBytes = (std::uint64_t{h.width} + 7) / 8;
    const std::uint64_t dataBytes = lineBytes * h.height;
    if (BlockBytesFor(h.width, h.height, 1) == 0) return Fail("WBMP Create failed");
    // Every row is in the file; one that is not is damage, found before the picture is made.
    if (SurelyShorterThan(*stream, dataBytes)) return Fail("Corrupted WBMP");
    if (Allocate(static_cast<std::int32_t>(h.width), static_cast<std::int32_t>(h.height), 1, FORMAT_BMP) == nullptr) {
        return Fail("WBMP Create failed");
    }
    SetPaletteColour(0, 0, 0, 0);
    SetPaletteColour(1, 255, 255, 255);
    if (info.cancelRequest != 0) return Fail("Cancelled");

    const std::size_t line = static_cast<std::size_t>(lineBytes);
    for (std::int64_t m = 0; m < Height(); ++m) {
        std::uint8_t* row = Row(static_cast<std::int32_t>(Height() - 1 - m));
        if (stream->Read(row, 1, line) != line) return Fail("Corrupted WBMP");
        // Bits past the width carry nothing.
        if (h.width % 8 != 0) row[line - 1] &= static_cast<std::uint8_t>(0xFF00 >> (h.width % 8));
    }
    return true;
}

bool CWbmpCodec::WriteTo(CByteStream* stream) {
    if (stream == nullptr) return Fail("Can't save this image as WBMP");
    if (Bits() == nullptr || BitCount() != 1 || Width() > kLargestSide || Height() > kLargestSide) {
        return Fail("Can't save this image as WBMP");
    }
    // A bit is 1 where the pixel's colour is the lighter of the two, so a picture whose
    // palette is white then black is written as it looks.
    const auto lightness = [this](std::uint32_t index) {
        const Colour c = PaletteColour(index);
        return RedOf(c) * 299 + GreenOf(c) * 587 + BlueOf(c) * 114;
    };
    const bool invert = lightness(0) > lightness(1);

    std::vector<std::uint8_t> out;
    AppendMultiByte(out, 0);
    out.push_back(0);
    AppendMultiByte(out, static_cast<std::uint32_t>(Width()));
    AppendMultiByte(out, static_cast<std::uint32_t>(Height()));
    const std::size_t line = (static_cast<std::size_t>(Width()) + 7) / 8;
    for (std::int32_t y = Height() - 1; y >= 0; --y) {
        const std::uint8_t* row = Row(y);
        for (std::size_t i = 0; i < line; ++i) out.push_back(invert ? static_cast<std::uint8_t>(~row[i]) : row[i]);
        if (Width() % 8 != 0) out.back() &= static_cast<std::uint8_t>(0xFF00 >> (Width() % 8));
    }
    CStreamWriter output(*stream);
    if (!output.Write(out.data(), out.size()) || !output.Flush()) return Fail(output.Failure("cannot write WBMP data"));
    return true;
}

}  // namespace korvane
