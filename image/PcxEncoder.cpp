// Writing version-5 run-length PCX: 8-bit pictures as one plane with a 256-colour palette at
// the end, 24-bit as three 8-bit planes (a fourth for the alpha plane), 1-bit as one 1-bit
// plane and 4-bit as four 1-bit planes. The file is built in memory and copied out whole.
#include <algorithm>
#include <cstring>
#include <vector>

#include "image/ByteStream.h"
#include "image/LittleEndian.h"
#include "image/PcxCodec.h"
#include "image/StreamWriter.h"

namespace korvane {

namespace {

constexpr std::size_t kMaxRun = 63;

std::uint16_t ClampedDpi(std::int32_t dpi) {
    return static_cast<std::uint16_t>(std::clamp<std::int32_t>(dpi, 0, 0xFFFF));
}

// Appends one plane line. Runs stop at the end of the line so that readers which decode
// line by line see the same picture; a lone byte with both top bits set must be a run,
// or it would read as a count.
void EncodeLine(const std::uint8_t* line, std::size_t length, std::vector<std::uint8_t>& out) {
    std::size_t i = 0;
    while (i < length) {
        const std::uint8_t value = line[i];
        std::size_t run = 1;
        while (i + run < length && run < kMaxRun && line[i + run] == value) ++run;
        if (run > 1 || value >= 0xC0) out.push_back(static_cast<std::uint8_t>(0xC0 | run));
        out.push_back(value);
        i += run;
    }
}

}  // namespace

bool CPcxCodec::WriteTo(CByteStream* stream) {
    if (stream == nullptr) return Fail("cannot write PCX header");
    if (Bits() == nullptr) return Fail("there is no picture to save");

    const std::int64_t width = head.biWidth;
    const std::int64_t height = head.biHeight;
    const int bitCount = head.biBitCount;
    const bool eightBit = bitCount == 8;
    const bool rgb = bitCount == 24;
    const int planes = rgb ? (HasAlpha() ? 4 : 3) : bitCount == 4 ? 4 : 1;
    const int bitsPerPixel = eightBit || rgb ? 8 : 1;
    const std::uint64_t lineNeeds = (static_cast<std::uint64_t>(width) * bitsPerPixel + 7) / 8;
    const std::uint64_t bytesPerLine = (lineNeeds + 1) & ~std::uint64_t{1};
    if (width > 0x10000 || height > 0x10000 || bytesPerLine > 0xFFFF) {
        return Fail("image too large for PCX");
    }

    std::uint8_t header[kPcxHeaderBytes] = {};
    header[0] = 10;  // manufacturer
    header[1] = 5;   // version
    header[2] = 1;   // run-length encoding
    header[3] = static_cast<std::uint8_t>(bitsPerPixel);
    WriteLE<std::uint16_t>(header + 8, static_cast<std::uint32_t>(width - 1));
    WriteLE<std::uint16_t>(header + 10, static_cast<std::uint32_t>(height - 1));
    WriteLE<std::uint16_t>(header + 12, ClampedDpi(info.dpiX));
    WriteLE<std::uint16_t>(header + 14, ClampedDpi(info.dpiY));
    const std::uint32_t headerColours = std::min<std::uint32_t>(head.biClrUsed, 16);
    for (std::uint32_t i = 0; i < headerColours; ++i) {
        const Colour c = PaletteColour(i);
        header[16 + 3 * i] = RedOf(c);
        header[17 + 3 * i] = GreenOf(c);
        header[18 + 3 * i] = BlueOf(c);
    }
    header[65] = static_cast<std::uint8_t>(planes);
    WriteLE<std::uint16_t>(header + 66, static_cast<std::uint32_t>(bytesPerLine));
    WriteLE<std::uint16_t>(header + 68, 1);  // palette interpretation: colour

    CMemoryStream memory;
    if (memory.Write(header, sizeof header, 1) != 1) return Fail("cannot write PCX header");

    const std::size_t bpl = static_cast<std::size_t>(bytesPerLine);
    std::vector<std::uint8_t> planeLines(bpl * static_cast<std::size_t>(planes));
    std::vector<std::uint8_t> encoded;
    encoded.reserve(planeLines.size() * 2);
    for (std::int64_t m = 0; m < height; ++m) {
        const std::int64_t y = height - 1 - m;  // the first scan line is the top row
        const std::uint8_t* row = Row(static_cast<std::int32_t>(y));
        std::fill(planeLines.begin(), planeLines.end(), std::uint8_t{0});
        if (eightBit) {
            std::memcpy(planeLines.data(), row, static_cast<std::size_t>(width));
        } else if (rgb) {
            for (std::int64_t x = 0; x < width; ++x) {
                planeLines[x] = row[3 * x + 2];
                planeLines[bpl + x] = row[3 * x + 1];
                planeLines[2 * bpl + x] = row[3 * x];
            }
            if (planes == 4) {
                for (std::int64_t x = 0; x < width; ++x) planeLines[3 * bpl + x] = AlphaAt(x, y);
            }
        } else if (bitCount == 1) {
            // Bits past the width stay 0 rather than carrying the row's padding.
            for (std::int64_t x = 0; x < width; ++x) {
                if (PixelIndex(x, y) & 1) planeLines[x >> 3] |= static_cast<std::uint8_t>(0x80 >> (x & 7));
            }
        } else {
            for (std::int64_t x = 0; x < width; ++x) {
                const std::uint8_t index = PixelIndex(x, y);
                const auto bit = static_cast<std::uint8_t>(0x80 >> (x & 7));
                for (int p = 0; p < 4; ++p) {
                    if ((index >> p) & 1) planeLines[static_cast<std::size_t>(p) * bpl + (x >> 3)] |= bit;
                }
            }
        }
        encoded.clear();
        for (int p = 0; p < planes; ++p) EncodeLine(planeLines.data() + p * bpl, bpl, encoded);
        if (memory.Write(encoded.data(), 1, encoded.size()) != encoded.size()) {
            return Fail("cannot write PCX data");
        }
    }

    if (eightBit) {
        std::uint8_t palette[1 + 768] = {12};
        for (std::uint32_t i = 0; i < 256; ++i) {
            const Colour c = PaletteColour(i);
            palette[1 + 3 * i] = RedOf(c);
            palette[2 + 3 * i] = GreenOf(c);
            palette[3 + 3 * i] = BlueOf(c);
        }
        if (memory.Write(palette, sizeof palette, 1) != 1) return Fail("cannot write PCX palette");
    }

    CStreamWriter output(*stream);
    if (!output.Write(memory.Data(), static_cast<std::size_t>(memory.Size())) || !output.Flush()) {
        const bool headerWritten = output.Written() >= kPcxHeaderBytes;
        return Fail(output.Failure(headerWritten ? "cannot write PCX data" : "cannot write PCX header"));
    }
    return true;
}

}  // namespace korvane
