// Icon reading and writing. The directory and the chosen entry go into records; the entry's
// bitmap header is read by the BMP codec's header reader, and every size is checked against
// the cap and the stream's length before the picture is made.
#include "image/IcoCodec.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "image/BmpCodec.h"
#include "image/ByteStream.h"
#include "image/CodecSupport.h"
#include "image/LittleEndian.h"
#include "image/PngCodec.h"
#include "image/StreamWriter.h"

namespace korvane {

namespace {

// Loads one image of an icon or cursor file into the picture, and saves the picture as an icon
// with a single image. Reading goes from the directory to the entry picked by info.frameIndex,
// then either to the PNG codec or through header, palette, colour rows and mask. Transparency ends
// up in the alpha plane, whether it came from 32-bit pixels or from the mask. Writing builds the
// whole file in memory in the same order and sends it to the stream at the end.
constexpr std::size_t kDirectoryBytes = 6;
constexpr std::size_t kEntryBytes = 16;
constexpr std::uint8_t kPngSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};

struct IconDirectory {
    std::uint16_t reserved = 0;
    std::uint16_t type = 0;  // 1 icon, 2 cursor
    std::uint16_t count = 0;
};

// Mirrors the 16-byte directory entry. ReadFrom uses only the offset; size and depth come from the
// image data itself.
struct IconEntry {
    std::uint8_t width = 0, height = 0, colours = 0;
    std::uint16_t planes = 0, bitCount = 0;
    std::uint32_t bytes = 0, offset = 0;
};

// Needs 16 readable bytes at raw. Byte 3 is passed over.
IconEntry ParseEntry(const std::uint8_t* raw) {
    IconEntry e;
    e.width = raw[0];
    e.height = raw[1];
    e.colours = raw[2];
    e.planes = ReadLE<std::uint16_t>(raw + 4);
    e.bitCount = ReadLE<std::uint16_t>(raw + 6);
    e.bytes = ReadLE<std::uint32_t>(raw + 8);
    e.offset = ReadLE<std::uint32_t>(raw + 12);
    return e;
}

// The leftmost pixel is the highest bit: x = 10 looks at byte 1, shifted right by 5, so it tests
// 0x20.
bool MaskBit(const std::uint8_t* row, std::int64_t x) { return ((row[x >> 3] >> (7 - (x & 7))) & 1) != 0; }

}  // namespace

bool CIcoCodec::ReadFrom(CByteStream* stream) {
    if (stream == nullptr) return false;
    // Entry offsets count from the start of the icon, which need not be the start of the stream.
    const std::int64_t start = stream->Tell();
    std::uint8_t raw[kDirectoryBytes];
    if (stream->Read(raw, sizeof raw, 1) != 1) return Fail("Not an icon");
    IconDirectory directory{ReadLE<std::uint16_t>(raw), ReadLE<std::uint16_t>(raw + 2), ReadLE<std::uint16_t>(raw + 4)};
    if (directory.reserved != 0 || (directory.type != 1 && directory.type != 2)) return Fail("Not an icon");
    // Set before the index is checked, so a caller who asked for a missing image still learns how
    // many there are.
    info.frameCount = directory.count;
    if (directory.count == 0) return Fail("icon holds no image");
    if (info.frameIndex < 0 || info.frameIndex >= directory.count) {
        return Fail("icon has no image " + std::to_string(info.frameIndex) + " (it holds " +
                    std::to_string(directory.count) + ")");
    }

    std::uint8_t rawEntry[kEntryBytes];
    // The stream stands just behind the 6-byte directory, so index 2 skips 32 bytes and reads the
    // entry at byte 38.
    if (!stream->Seek(static_cast<std::int64_t>(kEntryBytes) * info.frameIndex, SEEK_CUR) ||
        stream->Read(rawEntry, sizeof rawEntry, 1) != 1) {
        return Fail("corrupted icon directory");
    }
    const IconEntry entry = ParseEntry(rawEntry);
    std::uint8_t signature[sizeof kPngSignature] = {};
    if (!stream->Seek(start + entry.offset, SEEK_SET) || stream->Read(signature, sizeof signature, 1) != 1) {
        return Fail("corrupted icon image");
    }
    // The signature test consumed 8 bytes, and both the PNG codec and the bitmap header reader
    // have to start at the first byte of the image.
    stream->Seek(start + entry.offset, SEEK_SET);
    if (std::memcmp(signature, kPngSignature, sizeof signature) == 0) return ReadPngEntry(stream);

    BmpInfoHeader bmp;
    if (!CBmpCodec::ReadInfoHeader(stream, bmp)) return Fail("corrupted icon image");
    const BitmapInfoHeader& f = bmp.fields;
    const std::int64_t width = f.biWidth;
    // The stored height covers the colour rows and the mask rows.
    const std::int64_t height = f.biHeight / 2;
    const int bits = f.biBitCount;
    if (bits != 1 && bits != 4 && bits != 8 && bits != 24 && bits != 32) return Fail("icon bit count not supported");
    if (f.biCompression != 0 && !(bits == 32 && f.biCompression == 3))
        return Fail("compressed icons are not supported");
    // An icon of 32 rows stores a height of 64. A stored height of 1, 0 or below fails here, and
    // the upper limits keep the 64-bit size sums below from overflowing.
    if (width < 1 || height < 1 || width > 0xFFFF || height > 0xFFFF) return Fail("corrupted icon image");

    const std::uint64_t colourRow = RowBytesFor(width, bits);
    const std::uint64_t maskRow = RowBytesFor(width, 1);
    const std::uint32_t fileColours = bits <= 8 ? std::min<std::uint32_t>(f.biClrUsed, 1u << bits) : 0;
    const std::uint64_t paletteBytes = std::uint64_t{fileColours} * (bmp.core ? 3 : 4);
    const std::uint64_t colourBytes = colourRow * static_cast<std::uint64_t>(height);
    const std::uint64_t maskBytes = maskRow * static_cast<std::uint64_t>(height);
    if (BlockBytesFor(width, height, bits) == 0 || colourBytes > kMaxImageBytes) {
        return Fail("Can't allocate memory");
    }
    // The mask is left out of this sum because a file without a complete one is still accepted.
    if (SurelyShorterThan(*stream, paletteBytes + colourBytes)) return Fail("corrupted icon image");
    if (Allocate(static_cast<std::int32_t>(width), static_cast<std::int32_t>(height), bits, FORMAT_BMP) == nullptr) {
        return Fail("Can't allocate memory");
    }
    // The only point where a cancel request is looked at; the memory is there by now, but no
    // pixels have been read.
    if (info.cancelRequest != 0) return Fail("Cancelled");

    if (fileColours > 0) {
        std::vector<std::uint8_t> palette(static_cast<std::size_t>(paletteBytes));
        if (stream->Read(palette.data(), 1, palette.size()) != palette.size()) return Fail("corrupted icon image");
        const std::size_t step = bmp.core ? 3 : 4;
        // Palette entries are stored blue, green, red, hence the reversed order. The short header
        // form has no fourth byte, so its step is 3.
        for (std::uint32_t i = 0; i < fileColours; ++i) {
            const std::uint8_t* p = palette.data() + i * step;
            SetPaletteColour(i, p[2], p[1], p[0]);
        }
    }

    // A palette before true-colour pixels is only an optimisation hint; it is skipped.
    if (bits > 8 && f.biClrUsed > 0 && f.biClrUsed <= 256) stream->Seek(std::int64_t{f.biClrUsed} * 4, SEEK_CUR);
    std::vector<std::uint8_t> colours(static_cast<std::size_t>(colourBytes));
    if (stream->Read(colours.data(), 1, colours.size()) != colours.size()) return Fail("corrupted icon image");
    // A mask cut short (or missing) leaves the pixels it does not reach opaque.
    std::vector<std::uint8_t> mask(static_cast<std::size_t>(maskBytes), 0);
    // The result is ignored on purpose: bytes that were not read stay 0, and a clear mask bit
    // means opaque.
    stream->Read(mask.data(), 1, mask.size());

    if (!CreateAlpha()) return Fail("Can't allocate memory");
    // Stays false for every depth but 32, which sends those icons to the mask below.
    bool fileAlphaUsed = false;
    for (std::int64_t y = 0; y < height; ++y) {
        const std::uint8_t* source = colours.data() + static_cast<std::size_t>(y * colourRow);
        std::uint8_t* row = Row(static_cast<std::int32_t>(y));
        if (bits == 32) {
            for (std::int64_t x = 0; x < width; ++x) {
                // The picture keeps three colour bytes per pixel, and the fourth goes to the alpha
                // plane. Later rows may still show that the channel is all zero, so the flag is
                // final only after the loop.
                std::memcpy(row + 3 * x, source + 4 * x, 3);
                SetAlphaAt(x, y, source[4 * x + 3]);
                fileAlphaUsed = fileAlphaUsed || source[4 * x + 3] != 0;
            }
        } else {
            std::memcpy(row, source, static_cast<std::size_t>(colourRow));
        }
    }
    // Icons without an alpha channel (and 32-bit ones whose channel is all zero) are cut out
    // by their AND mask: a set bit is a transparent pixel.
    if (!fileAlphaUsed) {
        // Mask rows run in the same order as the colour rows, so y means the same line in both.
        // Alpha values written above are replaced here.
        for (std::int64_t y = 0; y < height; ++y) {
            const std::uint8_t* maskLine = mask.data() + static_cast<std::size_t>(y * maskRow);
            for (std::int64_t x = 0; x < width; ++x) SetAlphaAt(x, y, MaskBit(maskLine, x) ? 0 : 255);
        }
    }
    const std::uint8_t* alpha = AlphaPlane();
    // A plane that is 255 throughout says nothing, so it is dropped. This has to come after the
    // mask was applied.
    if (std::all_of(alpha, alpha + width * height, [](std::uint8_t a) { return a == 255; })) DropAlpha();
    return true;
}

// Large icons hold a whole PNG file as their entry; it keeps its alpha in the plane, as the
// bitmap entries do.
bool CIcoCodec::ReadPngEntry(CByteStream* stream) {
    CPngCodec png;
    // Must be asked for before reading, so that the alpha is still there to be taken over.
    png.KeepAlphaPlane();
    if (!png.ReadFrom(stream)) return Fail(png.LastError());
    // Saved before the PNG's content is taken over and put back after, so info goes on describing
    // the icon's image list.
    const std::int32_t index = info.frameIndex, count = info.frameCount;
    TakeOver(png);
    info.frameIndex = index;
    info.frameCount = count;
    return true;
}

// Writes the directory, one entry, a 40-byte bitmap header, the palette, the colour rows and the
// mask. The order is fixed, because the sizes and the offset in the entry are worked out before
// any pixel is added.
bool CIcoCodec::WriteTo(CByteStream* stream) {
    if (stream == nullptr) return Fail("cannot write icon");
    if (Bits() == nullptr) return Fail("there is no picture to save");
    if (Width() > kLargestSide || Height() > kLargestSide) return Fail("Can't save this image as icon");

    const std::int64_t width = Width(), height = Height();
    // 24-bit pictures with an alpha plane are written as 32-bit entries that keep it.
    const int bits = BitCount() == 24 && HasAlpha() ? 32 : BitCount();
    const std::uint64_t colourRow = RowBytesFor(width, bits);
    const std::uint64_t maskRow = RowBytesFor(width, 1);
    const std::uint32_t colours = bits <= 8 ? 1u << bits : 0;
    // Covers all that follows the directory entry. A 32 x 32 picture at 32 bits has colour rows of
    // 128 bytes and mask rows of 4, giving 40 + 132 * 32 = 4264.
    const std::uint32_t imageBytes = static_cast<std::uint32_t>(
        40 + colours * 4 + (colourRow + maskRow) * static_cast<std::uint64_t>(height));

    std::vector<std::uint8_t> out;
    AppendLE<std::uint16_t>(out, 0);
    AppendLE<std::uint16_t>(out, 1);
    AppendLE<std::uint16_t>(out, 1);
    // The entry has one byte per side; a side of 256 would turn into 0, which is how the format
    // writes 256.
    out.push_back(static_cast<std::uint8_t>(width));
    out.push_back(static_cast<std::uint8_t>(height));
    // 256 colours don't fit the byte and are stored as 0, as are the depths without a palette.
    out.push_back(static_cast<std::uint8_t>(colours < 256 ? colours : 0));
    out.push_back(0);
    AppendLE<std::uint16_t>(out, 1);
    AppendLE<std::uint16_t>(out, static_cast<std::uint32_t>(bits));
    AppendLE<std::uint32_t>(out, imageBytes);
    // With a single entry the image starts right behind it, at byte 22.
    AppendLE<std::uint32_t>(out, kDirectoryBytes + kEntryBytes);

    AppendLE<std::uint32_t>(out, 40);
    AppendLE<std::uint32_t>(out, static_cast<std::uint32_t>(width));
    // Doubled to count the mask rows too; ReadFrom halves it again.
    AppendLE<std::uint32_t>(out, static_cast<std::uint32_t>(2 * height));
    AppendLE<std::uint16_t>(out, 1);
    AppendLE<std::uint16_t>(out, static_cast<std::uint32_t>(bits));
    AppendLE<std::uint32_t>(out, 0);
    AppendLE<std::uint32_t>(out,
                            static_cast<std::uint32_t>((colourRow + maskRow) * static_cast<std::uint64_t>(height)));
    AppendLE<std::uint32_t>(out, 0);
    AppendLE<std::uint32_t>(out, 0);
    AppendLE<std::uint32_t>(out, colours);
    AppendLE<std::uint32_t>(out, 0);
    // The palette is copied byte for byte, so RgbQuad has to match the four-byte entries of the
    // file. For true colour the count is 0 and nothing is added.
    if (const RgbQuad* palette = Palette()) {
        const auto* bytes = reinterpret_cast<const std::uint8_t*>(palette);
        out.insert(out.end(), bytes, bytes + colours * 4);
    }
    // Rows go out from Row(0) on, the order in which ReadFrom puts them back.
    for (std::int64_t y = 0; y < height; ++y) {
        const std::uint8_t* row = Row(static_cast<std::int32_t>(y));
        if (bits != 32) {
            out.insert(out.end(), row, row + colourRow);
            continue;
        }
        for (std::int64_t x = 0; x < width; ++x)
            out.insert(out.end(), {row[3 * x], row[3 * x + 1], row[3 * x + 2], AlphaAt(x, y)});
    }
    // The AND mask: set where the alpha plane makes a pixel more transparent than opaque.
    for (std::int64_t y = 0; y < height; ++y) {
        // Kept as an index and not a pointer, since the resize may move the buffer.
        const std::size_t at = out.size();
        out.resize(at + static_cast<std::size_t>(maskRow), 0);
        // The new row is already zero, which marks all its pixels opaque.
        if (!HasAlpha()) continue;
        for (std::int64_t x = 0; x < width; ++x) {
            // Alpha 127 sets the bit and 128 does not. For x = 10 that is 0x20 in byte 1, the bit
            // MaskBit reads. Below 32 bits this mask is the only trace of the alpha plane in the
            // file.
            if (AlphaAt(x, y) < 128)
                out[at + static_cast<std::size_t>(x >> 3)] |= static_cast<std::uint8_t>(0x80 >> (x & 7));
        }
    }
    // Nothing reaches the stream before this point, so a picture refused by the checks above
    // leaves it untouched.
    CStreamWriter output(*stream);
    if (!output.Write(out.data(), out.size()) || !output.Flush()) return Fail(output.Failure("cannot write icon"));
    return true;
}

}  // namespace korvane
