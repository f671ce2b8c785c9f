/*
 * Tests the BMP reader and writer of CDibImage and CBmpCodec by feeding them files built in
 * memory, plus a few fixtures from disk. BmpFile describes a file, Build() turns it into bytes,
 * and Decode() runs those bytes through a memory stream into an image whose head, info, palette
 * and pixels are then checked. Row 0 of an image is the bottom row, so a file with positive height
 * stores its rows in the order the tests read them. The encoding tests go the other way, checking
 * header fields at fixed offsets, round trips, short writes and saving over an existing file.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "image/BmpCodec.h"
#include "image/ByteStream.h"
#include "tests/support/FileContents.h"
#include "tests/image/CodecTestSupport.h"
#include "image/DibImage.h"
#include "tests/support/FileSizeLimit.h"
#include "tests/support/ScratchFolder.h"

using namespace korvane;
namespace fs = std::filesystem;

using korvane::test::ReadBytes;
namespace {

using Bytes = std::vector<std::uint8_t>;

// Stores the low 16 bits with the low byte first, as BMP does on any host, and drops anything
// above. 0x1234 becomes 0x34, 0x12.
void Put16(Bytes& out, std::uint32_t v) {
    out.push_back(static_cast<std::uint8_t>(v));
    out.push_back(static_cast<std::uint8_t>(v >> 8));
}
// Low half first, so 0x00010002 gives 02 00 01 00. Negative sizes are cast to unsigned by the
// callers and keep their two's complement bits.
void Put32(Bytes& out, std::uint32_t v) {
    Put16(out, v & 0xFFFF);
    Put16(out, v >> 16);
}
// Reads a little-endian value back and needs at + 3 to lie inside the vector, since nothing checks
// it. The top byte is widened to unsigned before its shift, because a byte of 0x80 or more moved
// up 24 places would reach the sign bit of an int.
std::uint32_t Get32(const Bytes& in, std::size_t at) {
    return in[at] | (in[at + 1] << 8) | (in[at + 2] << 16) | (std::uint32_t{in[at + 3]} << 24);
}

// Describes one BMP file; Build() lays it out as a writer would.
struct BmpFile {
    // 12 selects the core layout in Build(), with 16-bit sizes and nothing after the bit count.
    // Other values cut or lengthen the info header.
    std::uint32_t headerSize = 40;
    // A positive height stores the bottom row first; a negative one marks a top-down file.
    std::int32_t width = 1, height = 1;
    std::uint16_t bits = 24;
    std::uint32_t compression = 0;
    // Written as it stands. 0 stands for the full palette of the depth, so an 8-bit file that
    // stores fewer than 256 entries has to set this.
    std::uint32_t clrUsed = 0;
    std::int32_t pelsX = 3780, pelsY = 3780;  // 96 dpi
    std::vector<std::uint32_t> masks;         // inside headers of 52+ bytes, after a 40-byte one
    Bytes palette;                            // raw entries, 3 or 4 bytes each
    Bytes pixels;
    // When false the 14 bytes with "BM" and the pixel offset are left out, and a reader has to
    // work out where the pixels begin.
    bool fileHeader = true;
    // A negative value means the true offset is used. The type is 64 bits wide so that 0xFFFFFFFF
    // can be asked for and still differ from -1.
    std::int64_t offBitsOverride = -1;

    // Puts the header together first, because its final length, with any masks behind it, decides
    // the pixel offset written into the file header. The fields are not checked against each
    // other, so a test can describe a contradictory file.
    Bytes Build() const {
        Bytes header;
        if (headerSize == 12) {
            Put32(header, 12);
            Put16(header, static_cast<std::uint32_t>(width));
            Put16(header, static_cast<std::uint32_t>(height));
            Put16(header, 1);
            Put16(header, bits);
        } else {
            Put32(header, headerSize);
            Put32(header, static_cast<std::uint32_t>(width));
            Put32(header, static_cast<std::uint32_t>(height));
            Put16(header, 1);
            Put16(header, bits);
            Put32(header, compression);
            Put32(header, static_cast<std::uint32_t>(pixels.size()));
            Put32(header, static_cast<std::uint32_t>(pelsX));
            Put32(header, static_cast<std::uint32_t>(pelsY));
            Put32(header, clrUsed);
            Put32(header, 0);
            // The masks follow the 40 bytes of common fields, so three of them end exactly at byte
            // 52. They are written whatever the compression, which lets a test check that they are
            // ignored without bit fields.
            if (headerSize >= 52) {
                for (std::uint32_t m : masks) Put32(header, m);
            }
            header.resize(headerSize, 0);  // a short header stops early, a long one ends in zeros
            // This has to come after the resize, which would otherwise cut the masks off again.
            // They are then part of header.size(), so the pixel offset counts them: 14 + 40 + 12 =
            // 66 without a palette.
            if (headerSize == 40 && compression == 3) {
                for (std::uint32_t m : masks) Put32(header, m);
            }
        }
        Bytes out;
        if (fileHeader) {
            // Counts what was really laid out, not what clrUsed claims, so the offset stays right
            // when a test gives a false palette size.
            const std::size_t offBits = 14 + header.size() + palette.size();
            out.push_back('B');
            out.push_back('M');
            Put32(out, static_cast<std::uint32_t>(offBits + pixels.size()));
            Put32(out, 0);
            Put32(out, offBitsOverride >= 0 ? static_cast<std::uint32_t>(offBitsOverride)
                                            : static_cast<std::uint32_t>(offBits));
        }
        out.insert(out.end(), header.begin(), header.end());
        out.insert(out.end(), palette.begin(), palette.end());
        out.insert(out.end(), pixels.begin(), pixels.end());
        return out;
    }
};

// Leaves the reason for a failure in image.LastError(), which the callers print with the
// assertion.
bool Decode(const Bytes& bytes, CDibImage& image) {
    CMemoryStream stream(bytes.data(), static_cast<std::int64_t>(bytes.size()));
    return image.Decode(&stream, FORMAT_BMP);
}

// A palette of `count` four-byte entries whose entry i is (blue i, green 2i, red 255 - i).
Bytes RampPalette(int count, int entryBytes = 4) {
    Bytes palette;
    for (int i = 0; i < count; ++i) {
        palette.push_back(static_cast<std::uint8_t>(i));
        // Wraps above entry 127: entry 200 gets green 400 - 256 = 144. Entries still differ from
        // each other through blue and red.
        palette.push_back(static_cast<std::uint8_t>(2 * i));
        palette.push_back(static_cast<std::uint8_t>(255 - i));
        // A nonzero fourth byte shows whether the reader carries it into the colour. Core header
        // palettes have three bytes per entry and leave it out.
        if (entryBytes == 4) palette.push_back(0x55);
    }
    return palette;
}
// The colour expected for entry i of RampPalette(), given in red, green, blue order while the file
// stores blue first. Pass reserved 0 for palettes with three-byte entries.
Colour RampColour(int i, std::uint8_t reserved = 0x55) {
    return MakeColour(static_cast<std::uint8_t>(255 - i), static_cast<std::uint8_t>(2 * i),
                      static_cast<std::uint8_t>(i), reserved);
}

// Makes pixel data from 16-bit values. Row padding is not added, so the caller has to pass extra
// values to fill each row to a multiple of 4 bytes.
Bytes Sixteen(std::initializer_list<std::uint16_t> values) {
    Bytes out;
    for (auto v : values) Put16(out, v);
    return out;
}

// KORVANE_FIXTURES_DIR has to be a string literal supplied by the build.
std::string Fixture(const std::string& name) { return std::string(KORVANE_FIXTURES_DIR) + "/bmp/" + name; }

using TempDir = korvane::test::ScratchFolder;

using ShortStream = korvane::test::ShortWriteStream;

}  // namespace

// ---------------------------------------------------------------- uncompressed depths

TEST(BmpDecode, PaletteDepthsReadRowsAndPalette) {
    // The leftmost pixel sits in the highest bits of its byte: 0xA0 is 1010 0000 and gives 1, 0,
    // 1, 0 at one bit, while 0x12 gives 1, 2 at four bits.
    struct Case {
        std::uint16_t bits;
        Bytes pixels;               // two rows of 4 pixels, each row padded to 4 bytes
        std::vector<int> expected;  // indexes, row 0 then row 1
    } cases[] = {
        {1, {0xA0, 0, 0, 0, 0x50, 0, 0, 0}, {1, 0, 1, 0, 0, 1, 0, 1}},
        {4, {0x12, 0x3F, 0, 0, 0xED, 0xCB, 0, 0}, {1, 2, 3, 15, 14, 13, 12, 11}},
        {8, {7, 0, 255, 9, 1, 2, 3, 4}, {7, 0, 255, 9, 1, 2, 3, 4}},
    };
    for (const auto& c : cases) {
        BmpFile file;
        file.width = 4;
        file.height = 2;
        file.bits = c.bits;
        file.palette = RampPalette(1 << c.bits);
        file.pixels = c.pixels;
        CDibImage image;
        ASSERT_TRUE(Decode(file.Build(), image)) << c.bits << ": " << image.LastError();
        EXPECT_EQ(image.head.biBitCount, c.bits);
        // The file says 0 colours, and the loaded head holds the full count for the depth instead.
        EXPECT_EQ(image.head.biClrUsed, 1u << c.bits);
        // 3780 pixels per metre times 0.0254 is 96.01, which becomes 96.
        EXPECT_EQ(image.info.dpiX, 96);
        for (int i = 0; i < 8; ++i) {
            EXPECT_EQ(image.PixelIndex(i % 4, i / 4), c.expected[i]) << c.bits << " bits, pixel " << i;
            EXPECT_EQ(image.PixelColour(i % 4, i / 4), RampColour(c.expected[i])) << c.bits;
        }
    }
}

TEST(BmpDecode, TwentyFourBitRowsKeepTheirBytes) {
    BmpFile file;
    file.width = 2;
    file.height = 2;
    // Two pixels take 6 bytes, so each row carries 2 bytes of padding. Bytes are blue, green, red,
    // hence 1, 2, 3 reads as MakeColour(3, 2, 1).
    file.pixels = {1, 2, 3, 4, 5, 6, 0, 0, 7, 8, 9, 10, 11, 12, 0, 0};
    CDibImage image;
    ASSERT_TRUE(Decode(file.Build(), image));
    EXPECT_EQ(image.head.biBitCount, 24);
    EXPECT_EQ(image.PixelColour(0, 0), MakeColour(3, 2, 1));
    EXPECT_EQ(image.PixelColour(1, 0), MakeColour(6, 5, 4));
    EXPECT_EQ(image.PixelColour(1, 1), MakeColour(12, 11, 10));
}

TEST(BmpDecode, TwoBitFilesWidenToFourBitIndexes) {
    BmpFile file;
    file.width = 5;
    file.height = 1;
    file.bits = 2;
    file.palette = RampPalette(4);
    // Four pixels fit in a byte, highest bits first: 00 01 10 11 gives 0, 1, 2, 3. The fifth pixel
    // is the top pair of the second byte, 10, which is 2.
    file.pixels = {0b00011011, 0b10000000, 0, 0};
    CDibImage image;
    ASSERT_TRUE(Decode(file.Build(), image));
    EXPECT_EQ(image.head.biBitCount, 4);
    const int expected[] = {0, 1, 2, 3, 2};
    for (int x = 0; x < 5; ++x) EXPECT_EQ(image.PixelIndex(x, 0), expected[x]) << x;
    EXPECT_EQ(image.PaletteColour(3), RampColour(3));
    // The widened picture has room for 16 colours but the file supplies 4, so the entries from 4
    // on stay zero.
    EXPECT_EQ(image.PaletteColour(4), 0u);
}

// ---------------------------------------------------------------- 16 and 32 bits

// A two-pixel row of `bits` decoded under each case's header size, compression and masks.
struct MaskCase {
    const char* name;
    std::uint32_t headerSize, compression;
    std::vector<std::uint32_t> masks;
    Colour first, second;
};

// Taking the array by reference lets N be deduced, so a case can be added without a count to
// update. The picture is one row high, and both 16-bit and 32-bit input must come out as 24 bits.
template <std::size_t N>
void ExpectTwoPixelsPerMaskCase(std::uint16_t bits, const Bytes& pixels, const MaskCase (&cases)[N]) {
    for (const auto& c : cases) {
        BmpFile file;
        file.headerSize = c.headerSize;
        file.width = 2;
        file.bits = bits;
        file.compression = c.compression;
        file.masks = c.masks;
        file.pixels = pixels;
        CDibImage image;
        ASSERT_TRUE(Decode(file.Build(), image)) << c.name << ": " << image.LastError();
        EXPECT_EQ(image.head.biBitCount, 24) << c.name;
        EXPECT_EQ(image.PixelColour(0, 0), c.first) << c.name;
        EXPECT_EQ(image.PixelColour(1, 0), c.second) << c.name;
    }
}

TEST(BmpDecode, SixteenBitMasksFromEveryPlace) {
    // Channels are moved up to 8 bits with zeros below. As 5-5-5, 0x7FFF has 31 in each channel
    // and 31 * 8 = 248, while 0xF800 has red 30, giving 240. As 5-6-5, 0x7FFF has red 15, green 63
    // and blue 31, giving 120, 252 and 248. As 4-4-4, the red of 0xF800 is 8, giving 128.
    const Bytes pixels = Sixteen({0x7FFF, 0xF800});
    const MaskCase cases[] = {
        {"default 5-5-5", 40, 0, {}, MakeColour(248, 248, 248), MakeColour(240, 0, 0)},
        {"5-6-5 after a 40-byte header",
         40,
         3,
         {0xF800, 0x07E0, 0x001F},
         MakeColour(120, 252, 248),
         MakeColour(248, 0, 0)},
        {"5-6-5 inside a V4 header",
         108,
         3,
         {0xF800, 0x07E0, 0x001F},
         MakeColour(120, 252, 248),
         MakeColour(248, 0, 0)},
        {"5-6-5 inside a V5 header",
         124,
         3,
         {0xF800, 0x07E0, 0x001F},
         MakeColour(120, 252, 248),
         MakeColour(248, 0, 0)},
        {"V5 header without bit fields ignores its masks",
         124,
         0,
         {0xF800, 0x07E0, 0x001F},
         MakeColour(248, 248, 248),
         MakeColour(240, 0, 0)},
        {"4-4-4 inside a 52-byte header",
         52,
         3,
         {0x0F00, 0x00F0, 0x000F},
         MakeColour(240, 240, 240),
         MakeColour(128, 0, 0)},
    };
    ExpectTwoPixelsPerMaskCase(16, pixels, cases);
}

// Masks no sane writer uses still give defined bytes (the sanitizer build checks the shifts).
TEST(BmpDecode, OddSixteenBitMasksStayDefined) {
    // These cover masks that are empty, overlapping, split in two, or partly or wholly above the
    // 16 bits a pixel has. A shift computed from such a mask could be negative or too large.
    const std::vector<std::uint32_t> odd[] = {
        {0, 0, 0},
        {0xFFFFFFFF, 0x80000000, 0x00000001},
        {0xF00F, 0x0FF0, 0x0001},
        {0xFFFF0000, 0x10000, 0x8000},
    };
    for (const auto& masks : odd) {
        BmpFile file;
        file.width = 3;
        file.height = 2;
        file.bits = 16;
        file.compression = 3;
        file.masks = masks;
        // Three pixels take 6 bytes, so the fourth value of each group of four is row padding.
        file.pixels = Sixteen({0xFFFF, 0x8001, 0x1234, 0, 0xABCD, 0x0F0F, 0x7FFF, 0});
        CDibImage image;
        ASSERT_TRUE(Decode(file.Build(), image));
        // A mask without bits selects nothing, so even the pixel 0xFFFF has to come out black.
        if (masks[0] == 0) {
            EXPECT_EQ(image.PixelColour(0, 0), 0u);
        }
    }
    // All 32 bits for red: the top byte of the 16-bit value's 32-bit extension is zero.
    BmpFile file;
    file.bits = 16;
    file.compression = 3;
    file.masks = {0xFFFFFFFF, 0x80000000, 0x1};
    file.pixels = Sixteen({0xFFFF, 0});
    CDibImage image;
    ASSERT_TRUE(Decode(file.Build(), image));
    // The pixel extends to 0x0000FFFF. Red takes its top byte, 0; green takes bit 31, also 0; blue
    // takes bit 0, which is 1 and moves up to bit 7, giving 128.
    EXPECT_EQ(image.PixelColour(0, 0), MakeColour(0, 0, 128));
}

TEST(BmpDecode, WideSixteenBitRowsExpandInPlace) {
    // 7 pixels: 16 bytes of 16-bit row inside a 24-byte 24-bit row; three rows.
    BmpFile file;
    file.width = 7;
    file.height = 3;
    file.bits = 16;
    for (int y = 0; y < 3; ++y) {
        // Each pixel holds a different value, from 0 to 22, in the five blue bits. An expansion
        // that overwrites source pixels before reading them would therefore show up as a wrong
        // blue.
        for (int x = 0; x < 7; ++x) Put16(file.pixels, static_cast<std::uint32_t>((x + 8 * y) & 0x1F));
        // If the padding were taken for a pixel it would come out as near white, not as the dark
        // blue expected everywhere else.
        Put16(file.pixels, 0xFFFF);  // padding
    }
    CDibImage image;
    ASSERT_TRUE(Decode(file.Build(), image));
    for (int y = 0; y < 3; ++y) {
        for (int x = 0; x < 7; ++x) {
            // Five bits move up by three: pixel (6, 2) holds 6 + 16 = 22 and comes out as blue
            // 176.
            EXPECT_EQ(image.PixelColour(x, y), MakeColour(0, 0, static_cast<std::uint8_t>(((x + 8 * y) & 0x1F) << 3)))
                << x << "," << y;
        }
    }
}

TEST(BmpDecode, ThirtyTwoBitDropsTheFourthByteOrFollowsItsMasks) {
    // Read as little-endian numbers the two pixels are 0x40302010 and 0xDDCCBBAA. In the 10-10-10
    // case the top 8 of each 10 bits are kept: the second pixel's red is 0x1DC, and 0x1DC >> 2 =
    // 0x77. The first pixel's red is 3, which shifts down to 0.
    const Bytes pixels = {0x10, 0x20, 0x30, 0x40, 0xAA, 0xBB, 0xCC, 0xDD};
    const MaskCase cases[] = {
        {"plain", 40, 0, {}, MakeColour(0x30, 0x20, 0x10), MakeColour(0xCC, 0xBB, 0xAA)},
        {"usual masks after the header",
         40,
         3,
         {0xFF0000, 0xFF00, 0xFF},
         MakeColour(0x30, 0x20, 0x10),
         MakeColour(0xCC, 0xBB, 0xAA)},
        {"swapped red and blue in a V5 header",
         124,
         3,
         {0xFF, 0xFF00, 0xFF0000},
         MakeColour(0x10, 0x20, 0x30),
         MakeColour(0xAA, 0xBB, 0xCC)},
        {"top bytes in a V4 header",
         108,
         3,
         {0xFF000000, 0xFF0000, 0xFF00},
         MakeColour(0x40, 0x30, 0x20),
         MakeColour(0xDD, 0xCC, 0xBB)},
        {"10-10-10",
         56,
         3,
         {0x3FF00000, 0x000FFC00, 0x000003FF},
         MakeColour(0x00, 0x02, 0x04),
         MakeColour(0x77, 0xCB, 0xEA)},
    };
    ExpectTwoPixelsPerMaskCase(32, pixels, cases);
}

TEST(BmpDecode, ThirtyTwoBitManyRowsAndShortData) {
    // Taller than one staging chunk would be for a narrow picture; the file stops mid-row.
    BmpFile file;
    file.width = 3;
    file.height = 30000;
    file.bits = 32;
    // Writes 29999 full rows and one pixel of the last. The blue value repeats every 7 pixels
    // while a row has 3, so neighbouring rows differ and a row put in the wrong place is likely to
    // be noticed.
    for (int i = 0; i < 3 * 29999 + 1; ++i) Put32(file.pixels, 0x00102030u + static_cast<std::uint32_t>(i % 7));
    CDibImage image;
    ASSERT_TRUE(Decode(file.Build(), image));
    // Pixel number 3 * 29998 + 2 = 89996 leaves 4 when divided by 7, so blue is 0x34. This is the
    // last pixel of the last complete row.
    EXPECT_EQ(image.PixelColour(2, 29998), MakeColour(0x10, 0x20, 0x30 + (3 * 29998 + 2) % 7));
    EXPECT_EQ(image.PixelColour(0, 29999), MakeColour(0x10, 0x20, 0x30 + (3 * 29999) % 7));
    // The data ended before this pixel. The load still succeeds and leaves it black.
    EXPECT_EQ(image.PixelColour(1, 29999), 0u);
}

// ---------------------------------------------------------------- run-length encoding

TEST(BmpDecode, RunLengthStreams) {
    // In the data, a nonzero first byte is a run length followed by the value. After a 0 comes a
    // code: 0 ends the line, 1 ends the bitmap, 2 moves right and up by the next two bytes, and 3
    // or more copies that many literal pixels, padded to an even number of bytes. In the delta
    // case, literals 1, 2, 3 end at column 3, the move goes up one row, and 9 lands at (3, 1).
    // Pixels never written are expected as 0.
    struct Case {
        const char* name;
        std::uint16_t bits;
        std::uint32_t compression;
        std::int32_t width, height;
        Bytes data;
        std::vector<int> expected;  // indexes, row 0 first
    } cases[] = {
        {"RLE8 runs and end of line", 8, 1, 4, 2, {3, 5, 0, 0, 2, 7, 0, 1}, {5, 5, 5, 0, 7, 7, 0, 0}},
        {"RLE8 absolute run with padding, delta",
         8,
         1,
         4,
         2,
         {0, 3, 1, 2, 3, 0, 0, 2, 0, 1, 1, 9, 0, 1},
         {1, 2, 3, 0, 0, 0, 0, 9}},
        {"RLE8 run into the padding and the next row", 8, 1, 2, 2, {6, 4, 0, 1}, {4, 4, 4, 4}},
        {"RLE4 run starts with the high nibble", 4, 2, 4, 1, {3, 0xAB, 0, 1}, {0xA, 0xB, 0xA, 0}},
        {"RLE4 run at an odd column keeps the other nibble", 4, 2, 4, 1, {1, 0x70, 2, 0xCD, 0, 1}, {7, 0xC, 0xD, 0}},
        {"RLE4 absolute run with padding", 4, 2, 6, 1, {0, 5, 0x12, 0x34, 0x50, 0, 0, 1}, {1, 2, 3, 4, 5, 0}},
        {"RLE4 delta and end of line",
         4,
         2,
         3,
         3,
         {0, 2, 1, 1, 1, 0xF0, 0, 0, 2, 0x90, 0, 1},
         {0, 0, 0, 0, 0xF, 0, 9, 0, 0}},
    };
    for (const auto& c : cases) {
        BmpFile file;
        file.width = c.width;
        file.height = c.height;
        file.bits = c.bits;
        file.compression = c.compression;
        file.palette = RampPalette(1 << c.bits);
        file.pixels = c.data;
        CDibImage image;
        ASSERT_TRUE(Decode(file.Build(), image)) << c.name << ": " << image.LastError();
        for (std::size_t i = 0; i < c.expected.size(); ++i) {
            // Turns the flat position into picture coordinates: with width 4, entry 7 is pixel (3,
            // 1).
            const int x = static_cast<int>(i) % c.width, y = static_cast<int>(i) / c.width;
            EXPECT_EQ(image.PixelIndex(x, y), c.expected[i]) << c.name << " at " << x << "," << y;
        }
    }
}

// Runs, deltas and ends of line that leave the picture, and data that stops without an
// end-of-bitmap code: every write stays inside the picture and the load keeps what it drew.
TEST(BmpDecode, HostileRunLengthDataStaysInsideThePicture) {
    const Bytes hostile[] = {
        {255, 1, 255, 2, 255, 3, 255, 4},              // runs far past the last row
        {0, 2, 255, 255, 5, 9, 0, 2, 255, 255, 5, 9},  // deltas off the top
        {1, 7, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 4, 8},    // ends of line past the height
        {0, 255, 1, 2, 3},                             // absolute run cut short
        {2, 6},                                        // no end-of-bitmap
        {0, 2, 3},                                     // delta cut short
        {0},                                           // escape cut short
    };
    // Pairs both run-length compressions with each depth, including ones that don't belong
    // together, such as 4-bit codes in an 8-bit picture. All of these have to load.
    for (std::uint32_t compression : {1u, 2u}) {
        for (std::uint16_t bits : {1, 4, 8}) {
            for (const Bytes& data : hostile) {
                BmpFile file;
                file.width = 3;
                file.height = 2;
                file.bits = bits;
                file.compression = compression;
                file.palette = RampPalette(1 << bits);
                file.pixels = data;
                CDibImage image;
                ASSERT_TRUE(Decode(file.Build(), image)) << image.LastError();
                EXPECT_EQ(image.head.biWidth, 3);
            }
        }
    }
    // What a run drew before its data stopped is kept.
    BmpFile file;
    file.width = 3;
    file.height = 2;
    file.bits = 8;
    file.compression = 1;
    file.palette = RampPalette(256);
    // A run of two sixes, an end of line, then a run length whose value byte is gone. Pixel (2, 0)
    // was never reached by the run and stays 0.
    file.pixels = {2, 6, 0, 0, 1};
    CDibImage image;
    ASSERT_TRUE(Decode(file.Build(), image));
    EXPECT_EQ(image.PixelIndex(1, 0), 6);
    EXPECT_EQ(image.PixelIndex(2, 0), 0);
}

TEST(BmpDecode, HostileRunLengthFixtureLoadsFromDisk) {
    CDibImage image;
    // Goes through Load() with a path, so the run-length reader is also exercised on a file from
    // disk.
    ASSERT_TRUE(image.Load(Fixture("rle4-runs-leave-picture.bmp").c_str(), FORMAT_BMP)) << image.LastError();
    EXPECT_EQ(image.head.biWidth, 5);
    EXPECT_EQ(image.head.biHeight, 3);
    EXPECT_EQ(image.PixelIndex(0, 0), 0xC);
    EXPECT_EQ(image.PixelIndex(4, 0), 0xC);
    EXPECT_EQ(image.PixelIndex(3, 2), 0x3);
    EXPECT_EQ(image.PixelIndex(0, 1), 0x1);  // the long run went on through the rows above
    EXPECT_EQ(image.PixelIndex(4, 2), 0x1);
}

// ---------------------------------------------------------------- headers

TEST(BmpDecode, Os2CoreHeaderWidensThreeByteEntries) {
    BmpFile file;
    file.headerSize = 12;
    // The core header has 16-bit sizes, so Build() keeps just the low half of width and height.
    file.width = 3;
    file.height = 1;
    file.bits = 8;
    file.palette = RampPalette(256, 3);
    file.pixels = {0, 17, 255, 0};
    CDibImage image;
    ASSERT_TRUE(Decode(file.Build(), image)) << image.LastError();
    // The loaded head is in the 40-byte form whatever header the file had, so later code has one
    // layout to deal with.
    EXPECT_EQ(image.head.biSize, 40u);
    // Three-byte entries have no fourth byte to carry over, so the colour has 0 there where
    // four-byte palettes give 0x55.
    EXPECT_EQ(image.PixelColour(1, 0), RampColour(17, 0));
    EXPECT_EQ(image.PixelColour(2, 0), RampColour(255, 0));
    EXPECT_EQ(image.head.biXPelsPerMeter, 0);  // a core header carries no resolution
}

TEST(BmpDecode, PaletteStartsAfterTheWholeInfoHeader) {
    // A reader that assumed 40 bytes would find the palette too late in the 16 and 24 byte files
    // and too early in those above 40. At 16 bytes the header ends after the bit count, so
    // compression, resolution and colour count are all absent.
    for (std::uint32_t size : {16u, 24u, 40u, 52u, 56u, 64u, 108u, 124u}) {
        BmpFile file;
        file.headerSize = size;
        file.width = 2;
        file.height = 1;
        file.bits = 4;
        file.palette = RampPalette(16);
        // Two 4-bit pixels in one byte, 3 then 15, so both the middle and the last palette entry
        // are looked at.
        file.pixels = {0x3F, 0, 0, 0};
        file.masks = {0x11111111, 0x22222222, 0x33333333};  // unused without bit fields
        CDibImage image;
        ASSERT_TRUE(Decode(file.Build(), image)) << size << ": " << image.LastError();
        EXPECT_EQ(image.PaletteColour(3), RampColour(3)) << size;
        EXPECT_EQ(image.PixelColour(1, 0), RampColour(15)) << size;
        // The horizontal resolution occupies bytes 24 to 27 of the header, so a header needs 28
        // bytes to hold it.
        if (size < 28) {
            EXPECT_EQ(image.info.dpiX, 0) << size;  // missing fields count as 0
        }
    }
}

TEST(BmpDecode, Os2VersionTwoFixture) {
    CDibImage image;
    ASSERT_TRUE(image.Load(Fixture("os2v2-64-pal4.bmp").c_str(), FORMAT_BMP)) << image.LastError();
    EXPECT_EQ(image.head.biBitCount, 4);
    EXPECT_EQ(image.PixelColour(0, 0), MakeColour(255, 0, 0));
    EXPECT_EQ(image.PixelColour(1, 0), MakeColour(0, 255, 0));
    EXPECT_EQ(image.PixelColour(0, 1), MakeColour(0, 0, 255));
    EXPECT_EQ(image.PixelColour(1, 1), MakeColour(255, 255, 255));
}

TEST(BmpDecode, StreamWithoutFileHeader) {
    BmpFile file;
    file.fileHeader = false;
    file.width = 2;
    file.bits = 8;
    // Without a file header no offset points to the pixels; their place follows from the header
    // and palette sizes. Here that is 40 + 4 * 4 = 56. With 0 the palette would count as 256
    // entries and swallow the pixels.
    file.clrUsed = 4;
    file.palette = RampPalette(4);
    file.pixels = {3, 1, 0, 0};
    CDibImage image;
    ASSERT_TRUE(Decode(file.Build(), image)) << image.LastError();
    EXPECT_EQ(image.PixelColour(0, 0), RampColour(3));
    EXPECT_EQ(image.PixelColour(1, 0), RampColour(1));
}

TEST(BmpDecode, TopDownRowsAreReversed) {
    BmpFile file;
    file.width = 1;
    // The sign gives the row order and is dropped on loading. The last stored row, all 3s, becomes
    // picture row 0.
    file.height = -3;
    file.pixels = {1, 1, 1, 0, 2, 2, 2, 0, 3, 3, 3, 0};
    CDibImage image;
    ASSERT_TRUE(Decode(file.Build(), image));
    EXPECT_EQ(image.head.biHeight, 3);
    EXPECT_EQ(image.PixelColour(0, 0), MakeColour(3, 3, 3));
    EXPECT_EQ(image.PixelColour(0, 1), MakeColour(2, 2, 2));
    EXPECT_EQ(image.PixelColour(0, 2), MakeColour(1, 1, 1));
    // The file says 3780, yet the head of a top-down picture is expected to hold 2835, which is 72
    // dpi, while info keeps the file's 96 dpi.
    EXPECT_EQ(image.head.biXPelsPerMeter, 2835);
    EXPECT_EQ(image.head.biYPelsPerMeter, 2835);
    EXPECT_EQ(image.info.dpiX, 96);
    EXPECT_EQ(image.info.dpiY, 96);
}

// Every reader gives a top-down file the picture of the same rows stored bottom-up.
TEST(BmpDecode, TopDownMatchesBottomUpAtEveryDepth) {
    struct Case {
        std::uint16_t bits;
        std::uint32_t compression;
        std::vector<Bytes> rows;  // stored bottom-up; the top-down file stores them reversed
    } cases[] = {
        {1, 0, {{0x80, 0, 0, 0}, {0x40, 0, 0, 0}, {0x20, 0, 0, 0}}},
        {2, 0, {{0x1B, 0, 0, 0}, {0xE4, 0, 0, 0}, {0x55, 0, 0, 0}}},
        {4, 0, {{0x12, 0x30, 0, 0}, {0x45, 0x60, 0, 0}, {0x78, 0x90, 0, 0}}},
        {8, 0, {{1, 2, 3, 0}, {4, 5, 6, 0}, {7, 8, 9, 0}}},
        {16, 0, {{0x1F, 0, 0xE0, 3, 0, 0x7C, 0, 0}, {1, 2, 3, 4, 5, 6, 0, 0}, {9, 9, 8, 8, 7, 7, 0, 0}}},
        {24, 0, {Bytes(12, 1), Bytes(12, 2), {3, 4, 5, 6, 7, 8, 9, 10, 11, 0, 0, 0}}},
        {32, 0, {Bytes(12, 1), Bytes(12, 2), {3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14}}},
        {32, 3, {Bytes(12, 1), Bytes(12, 2), {3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14}}},
        {8, 1, {{3, 4, 0, 0}, {1, 5, 2, 6, 0, 0}, {3, 7, 0, 1}}},  // RLE8: the rows are the code
    };
    for (const auto& c : cases) {
        BmpFile bottomUp;
        bottomUp.width = 3;
        bottomUp.height = 3;
        bottomUp.bits = c.bits;
        bottomUp.compression = c.compression;
        // Takes red from the second byte, green from the third and blue from the first, which
        // differs from the plain 32-bit order. Ignoring the masks would swap colours.
        if (c.compression == 3) bottomUp.masks = {0xFF00, 0xFF0000, 0xFF};
        if (c.bits <= 8) bottomUp.palette = RampPalette(1 << c.bits);
        // Copied before any pixels are added, so both files share their settings and each then
        // gets its rows in its own order.
        BmpFile topDown = bottomUp;
        topDown.height = -3;
        for (int i = 0; i < 3; ++i) {
            bottomUp.pixels.insert(bottomUp.pixels.end(), c.rows[i].begin(), c.rows[i].end());
            // RLE codes are no rows to swap: the same code draws a top-down picture upside down.
            const Bytes& stored = c.compression == 1 ? c.rows[i] : c.rows[2 - i];
            topDown.pixels.insert(topDown.pixels.end(), stored.begin(), stored.end());
        }
        CDibImage expected, image;
        ASSERT_TRUE(Decode(bottomUp.Build(), expected)) << c.bits;
        ASSERT_TRUE(Decode(topDown.Build(), image)) << c.bits;
        for (int y = 0; y < 3; ++y) {
            for (int x = 0; x < 3; ++x) {
                // For run-length data both files hold the same code, so the top-down picture has
                // to be the mirror image: its row 0 equals row 2 of the other.
                const int sourceY = c.compression == 1 ? 2 - y : y;
                EXPECT_EQ(image.PixelColour(x, y), expected.PixelColour(x, sourceY))
                    << c.bits << " bits, compression " << c.compression << " at " << x << "," << y;
            }
        }
        // Guards the comparison above. Were the bottom and top rows alike, a reader that failed to
        // reverse them could pass unnoticed.
        EXPECT_NE(expected.PixelColour(0, 0), expected.PixelColour(0, 2)) << c.bits;
    }
    // A top-down file cut short: its first (top) rows arrive, the bottom ones stay black.
    BmpFile cut;
    cut.width = 1;
    cut.height = -3;
    // One whole row, then the blue and green bytes of the second. That pixel keeps the two bytes
    // it got and has red 0, hence MakeColour(0, 2, 2).
    cut.pixels = {1, 1, 1, 0, 2, 2};
    CDibImage image;
    ASSERT_TRUE(Decode(cut.Build(), image));
    EXPECT_EQ(image.PixelColour(0, 2), MakeColour(1, 1, 1));
    EXPECT_EQ(image.PixelColour(0, 1), MakeColour(0, 2, 2));
    EXPECT_EQ(image.PixelColour(0, 0), 0u);

    // Run-length codes that reach only the lowest stored rows of a tall top-down picture,
    // one run spilling from its row into the next.
    BmpFile rle;
    rle.width = 2;
    rle.height = -5;
    rle.bits = 8;
    rle.compression = 1;
    rle.palette = RampPalette(256);
    // A row of two pixels occupies 4 bytes with its padding. The run of 6 fills those 4 and goes
    // on for 2 more, drawing the first two stored rows, which are picture rows 4 and 3 when the
    // file is top-down.
    rle.pixels = {6, 4, 0, 1};
    CDibImage drawn;
    ASSERT_TRUE(Decode(rle.Build(), drawn));
    const int expected[5] = {0, 0, 0, 4, 4};  // picture rows from the bottom
    for (int y = 0; y < 5; ++y) {
        EXPECT_EQ(drawn.PixelIndex(0, y), expected[y]) << y;
        EXPECT_EQ(drawn.PixelIndex(1, y), expected[y]) << y;
    }
}

TEST(BmpDecode, TopDownVersionFiveFixture) {
    // 3 x 2, 16 bits 5-6-5 inside a 124-byte header, stored top-down.
    CDibImage image;
    ASSERT_TRUE(image.Load(Fixture("v5-rgb565-topdown.bmp").c_str(), FORMAT_BMP)) << image.LastError();
    EXPECT_EQ(image.head.biHeight, 2);
    EXPECT_EQ(image.PixelColour(0, 1), MakeColour(248, 0, 0));  // first stored row is the top
    EXPECT_EQ(image.PixelColour(1, 1), MakeColour(0, 252, 0));
    EXPECT_EQ(image.PixelColour(2, 1), MakeColour(0, 0, 248));
    EXPECT_EQ(image.PixelColour(0, 0), MakeColour(248, 252, 248));
    EXPECT_EQ(image.PixelColour(2, 0), 0u);
}

TEST(BmpDecode, PaletteSizes) {
    // 16 entries in an 8-bit file: the rest stay black and the pixels still start at bfOffBits.
    BmpFile file;
    file.width = 2;
    file.bits = 8;
    file.clrUsed = 16;
    file.palette = RampPalette(16);
    // 15 is the last entry the file supplies and 16 the first it doesn't.
    file.pixels = {15, 16, 0, 0};
    CDibImage image;
    ASSERT_TRUE(Decode(file.Build(), image));
    EXPECT_EQ(image.head.biClrUsed, 256u);
    EXPECT_EQ(image.PixelColour(0, 0), RampColour(15));
    EXPECT_EQ(image.PaletteColour(16), 0u);
    EXPECT_EQ(image.PaletteColour(255), 0u);

    // A huge count reads no more than the picture's palette holds.
    for (std::uint32_t huge : {300u, 0x7FFFFFFFu, 0xFFFFFFFFu}) {
        BmpFile big;
        big.width = 2;
        big.bits = 4;
        big.clrUsed = huge;
        big.palette = RampPalette(16);
        big.pixels = {0x0F, 0, 0, 0};
        CDibImage picture;
        ASSERT_TRUE(Decode(big.Build(), picture)) << huge;
        EXPECT_EQ(picture.PaletteColour(15), RampColour(15)) << huge;
        EXPECT_EQ(picture.PixelIndex(1, 0), 15) << huge;
    }
}

// ---------------------------------------------------------------- failures and hostile sizes

TEST(BmpDecode, FailureMessages) {
    // Starts from a valid 24-bit file, two pixels wide and one high, applies one change and keeps
    // the first `keep` bytes. Each case therefore fails for the reason it names. The default of
    // SIZE_MAX keeps the whole file.
    auto make = [](auto change, std::size_t keep = SIZE_MAX) {
        BmpFile file;
        file.width = 2;
        file.pixels = Bytes(8, 0);
        change(file);
        Bytes bytes = file.Build();
        if (keep < bytes.size()) bytes.resize(keep);
        return bytes;
    };
    // The text must match exactly, so it also fixes which check speaks first. A bit count of 0 is
    // reported ahead of the compression stored with it. A wrong compression reads "compression
    // type not supported" at 4 and 8 bits but "unknown compression" at 16, 24 and 32. The last
    // case needs 600000000 bytes for its 32-bit row, against 450000000 for the 24-bit picture.
    struct Case {
        const char* text;
        Bytes bytes;
    } cases[] = {
        {"Not a BMP", {'B', 'M', 1, 2, 3, 4, 5, 6, 7, 8}},
        // No "BM" and a header length no bitmap has: another format's file, a PNG or a JPEG.
        {"not a BMP file", {0x89, 'P', 'N', 'G', 13, 10, 26, 10, 0, 0, 0, 13, 'I', 'H', 'D', 'R', 0, 0, 0, 2, 0,
                            0,    0,   2,   8,   2,  0,  0,  0,  0, 0, 0, 0,  0,   0,   0,   0,   0, 0, 0, 0, 0}},
        {"not a BMP file", {0xFF, 0xD8, 0xFF, 0xE0, 0, 16, 'J', 'F', 'I', 'F', 0, 1, 1, 0, 0, 1, 0, 1, 0, 0,
                            0,    0,    0,    0,    0, 0,  0,   0,   0,   0,   0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
        {"Error reading BMP info", make([](BmpFile&) {}, 14 + 39)},
        {"Error reading BMP info", make([](BmpFile& f) { f.headerSize = 108; }, 14 + 44)},
        {"Can't allocate memory", make([](BmpFile& f) { f.width = 0; })},
        {"Can't allocate memory", make([](BmpFile& f) { f.height = 0; })},
        {"Can't allocate memory", make([](BmpFile& f) { f.width = -5; })},
        {"Can't allocate memory", make([](BmpFile& f) { f.height = INT32_MIN; })},
        {"Can't allocate memory", make([](BmpFile& f) { f.width = f.height = 100000; })},
        {"Can't allocate memory", make([](BmpFile& f) { f.width = 0x7FFFFFFF, f.height = 0x7FFFFFFF, f.bits = 32; })},
        {"Can't allocate memory", make([](BmpFile& f) { f.width = 0x7FFFFFFF, f.height = 2, f.bits = 1; })},
        {"compression type not supported", make([](BmpFile& f) { f.bits = 8, f.compression = 3; })},
        {"compression type not supported", make([](BmpFile& f) { f.bits = 4, f.compression = 4; })},
        {"unknown compression", make([](BmpFile& f) { f.compression = 1; })},
        {"unknown compression", make([](BmpFile& f) { f.bits = 32, f.compression = 6; })},
        {"unknown compression", make([](BmpFile& f) { f.bits = 16, f.compression = 1; })},
        {"unknown compression", make([](BmpFile& f) { f.bits = 16, f.compression = 4; })},
        // Depths without readable pixels, JPEG and PNG payloads (bit count 0) among them.
        {"bit count not supported", make([](BmpFile& f) { f.bits = 3; })},
        {"bit count not supported", make([](BmpFile& f) { f.bits = 5; })},
        {"bit count not supported", make([](BmpFile& f) { f.bits = 6; })},
        {"bit count not supported", make([](BmpFile& f) { f.bits = 7; })},
        {"bit count not supported", make([](BmpFile& f) { f.bits = 30000; })},
        {"bit count not supported", make([](BmpFile& f) { f.bits = 0, f.compression = 4; })},
        {"bit count not supported", make([](BmpFile& f) { f.bits = 0, f.compression = 5; })},
        // A 32-bit staging row over the size cap, though the 24-bit picture fits.
        {"Can't allocate memory", make([](BmpFile& f) { f.width = 150000000, f.bits = 32; })},
    };
    for (const auto& c : cases) {
        // The image already holds a picture with a marked pixel, so the checks below can tell
        // whether a failed decode changed it.
        CDibImage image(3, 3, 8, FORMAT_BMP);
        image.SetPixelIndex(1, 1, 42);
        EXPECT_FALSE(Decode(c.bytes, image)) << c.text;
        EXPECT_EQ(image.LastError(), c.text);
        // Nothing of the failed load reaches the image.
        EXPECT_EQ(image.head.biWidth, 3);
        EXPECT_EQ(image.PixelIndex(1, 1), 42);
    }
    CBmpCodec codec;
    // A null stream is refused without a message, unlike the failures above.
    EXPECT_FALSE(codec.ReadFrom(nullptr));
    EXPECT_TRUE(codec.LastError().empty());
}

TEST(BmpDecode, ShortAndMisplacedPixelDataLeavesBlack) {
    // bfOffBits far past the end of the file, and a file that stops halfway through its rows.
    for (std::int64_t offBits : {std::int64_t{0x7FFFFFFF}, std::int64_t{0xFFFFFFFF}, std::int64_t{-1}}) {
        BmpFile file;
        file.width = 2;
        file.height = 2;
        // 11 bytes: a full row of 8 and the first pixel of the next row, which leaves pixel (1, 1)
        // black.
        file.pixels = {9, 9, 9, 9, 9, 9, 0, 0, 8, 8, 8};
        file.offBitsOverride = offBits;
        CDibImage image;
        ASSERT_TRUE(Decode(file.Build(), image)) << offBits;
        EXPECT_EQ(image.PixelColour(0, 0), offBits < 0 ? MakeColour(9, 9, 9) : 0u);
        EXPECT_EQ(image.PixelColour(0, 1), offBits < 0 ? MakeColour(8, 8, 8) : 0u);
        EXPECT_EQ(image.PixelColour(1, 1), 0u);
    }
    for (std::uint16_t bits : {1, 2, 4, 8, 16, 24, 32}) {
        BmpFile file;
        file.width = 9;
        file.height = 9;
        file.bits = bits;
        // Two bytes are far less than nine rows need at any depth. Depths up to 8 have no palette
        // in the file either, so that read runs short as well, and the load must still succeed.
        file.pixels = {0xFF, 0xFF};
        CDibImage image;
        EXPECT_TRUE(Decode(file.Build(), image)) << bits;
    }
}

// ---------------------------------------------------------------- encoding

TEST(BmpEncode, FileLayoutsOfEightAndTwentyFourBits) {
    // The offset is 14 + 40 plus 4 bytes per palette entry, and rows are padded to 4 bytes. At 8
    // bits that is 54 + 1024 = 1078, plus one row of 4 = 1082. At 1 bit, 9 pixels need 2 bytes,
    // padded to 4, so two rows give 54 + 8 + 8 = 70.
    struct Case {
        std::int32_t width, height, bits;
        std::size_t fileBytes;
        std::uint32_t offBits, clrUsed, sizeImage;
    } cases[] = {
        {3, 1, 8, 1082, 1078, 256, 4}, {2, 2, 24, 70, 54, 0, 16}, {9, 2, 1, 70, 62, 2, 8}, {3, 1, 4, 122, 118, 16, 4}};
    for (const auto& c : cases) {
        CDibImage image(c.width, c.height, c.bits, FORMAT_BMP);
        CMemoryStream stream;
        ASSERT_TRUE(image.Encode(&stream, FORMAT_BMP));
        const Bytes bytes(stream.Data(), stream.Data() + stream.Size());
        ASSERT_EQ(bytes.size(), c.fileBytes) << c.bits;
        EXPECT_EQ(bytes[0], 'B');
        EXPECT_EQ(bytes[1], 'M');
        // Offsets count from the start of the file: 2 is the file size, 10 the pixel offset, and
        // 14 the start of the info header. Its image size, horizontal resolution and colour count
        // follow at 14 + 20, 14 + 24 and 14 + 32.
        EXPECT_EQ(Get32(bytes, 2), c.fileBytes);
        EXPECT_EQ(Get32(bytes, 6), 0u);
        EXPECT_EQ(Get32(bytes, 10), c.offBits);
        EXPECT_EQ(Get32(bytes, 14), 40u);
        EXPECT_EQ(Get32(bytes, 34), c.sizeImage);
        // 2835 pixels per metre is 72 dpi, the resolution of an image on which none was set.
        EXPECT_EQ(Get32(bytes, 38), 2835u);
        EXPECT_EQ(Get32(bytes, 46), c.clrUsed);
    }
}

TEST(BmpEncode, EveryDepthSurvivesARoundTrip) {
    for (int bits : {1, 4, 8, 24}) {
        CDibImage image(5, 3, bits, FORMAT_BMP);
        // 300 dpi is about 11811.02 pixels per metre, so the stored whole number is inexact and
        // reading it has to round back to 300.
        image.SetDpiX(300);
        // At 24 bits the colour count is 0 and the loop does nothing.
        for (std::uint32_t i = 0; i < image.head.biClrUsed; ++i) {
            image.SetPaletteColour(i, static_cast<std::uint8_t>(i * 3), static_cast<std::uint8_t>(i), 200);
        }
        for (int y = 0; y < 3; ++y) {
            for (int x = 0; x < 5; ++x) {
                // Indexes run up to 10, more than one bit can hold. The result is compared with
                // what the image really stored, not with these values.
                if (bits == 24) image.SetPixelColour(x, y, MakeColour(x * 40, y * 80, 7));
                else image.SetPixelIndex(x, y, static_cast<std::uint32_t>(x + 3 * y));
            }
        }
        CMemoryStream stream;
        ASSERT_TRUE(image.Encode(&stream, FORMAT_BMP));
        CDibImage loaded;
        // Encoding leaves the stream behind the written bytes, so it has to be rewound before the
        // decoder reads from it.
        ASSERT_TRUE(stream.Seek(0, SEEK_SET));
        ASSERT_TRUE(loaded.Decode(&stream, FORMAT_BMP)) << loaded.LastError();
        EXPECT_EQ(loaded.info.dpiX, 300);
        // Checked first and fatal, because the memcmp below reads this many bytes from both
        // blocks.
        ASSERT_EQ(loaded.BlockSize(), image.BlockSize()) << bits;
        EXPECT_EQ(std::memcmp(loaded.Block(), image.Block(), static_cast<std::size_t>(image.BlockSize())), 0) << bits;
    }
}

TEST(BmpEncode, RefusesEmptyImagesAndReportsShortWrites) {
    CBmpCodec empty;
    CMemoryStream stream;
    EXPECT_FALSE(empty.WriteTo(&stream));
    EXPECT_FALSE(empty.LastError().empty());
    EXPECT_FALSE(empty.WriteTo(nullptr));

    CDibImage image(4, 4, 24, FORMAT_BMP);
    // The whole file is 14 + 40 + 48 = 102 bytes. Below 14 the file header itself doesn't fit. At
    // exactly 14 it does, and the message changes to the one for the data; 100 is two bytes short
    // of the end.
    for (std::size_t room : {0, 10, 14, 60, 100}) {
        ShortStream shortStream(room);
        EXPECT_FALSE(image.Encode(&shortStream, FORMAT_BMP)) << room;
        EXPECT_EQ(image.LastError(), room < 14 ? "cannot write BMP header" : "cannot write BMP data") << room;
    }
    // Exactly enough room, so the refusals above come from the missing bytes and not from the
    // stream type.
    ShortStream roomy(14 + 40 + 48);
    EXPECT_TRUE(image.Encode(&roomy, FORMAT_BMP));
}

TEST(BmpEncode, SaveAndLoadThroughTheSafeSave) {
    TempDir dir;
    const korvane::test::TestPath path = dir / "round.bmp";
    CDibImage image(7, 5, 8, FORMAT_BMP);
    image.SetDpiX(150);
    for (int i = 0; i < 256; ++i) image.SetPaletteColour(i, i, 255 - i, i / 2);
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 7; ++x) image.SetPixelIndex(x, y, x * 30 + y);
    ASSERT_TRUE(image.Save(path.c_str(), FORMAT_BMP)) << image.LastError();
    // Seven 8-bit pixels are padded to 8 bytes, times five rows, behind the two headers and 256
    // palette entries of 4 bytes.
    EXPECT_EQ(fs::file_size(path), 14u + 40 + 1024 + 8 * 5);

    CDibImage loaded(path.c_str(), FORMAT_BMP);
    ASSERT_EQ(loaded.head.biWidth, 7);
    EXPECT_EQ(loaded.info.dpiX, 150);
    // Only the horizontal resolution was set, so the vertical one comes back as the default 72.
    EXPECT_EQ(loaded.info.dpiY, 72);
    EXPECT_EQ(loaded.BlockSize(), image.BlockSize());
    EXPECT_EQ(std::memcmp(loaded.Block(), image.Block(), static_cast<std::size_t>(image.BlockSize())), 0);
}

TEST(BmpEncode, SaveReplacesAnExistingFileOnlyOnSuccess) {
    KORVANE_SKIP_WITHOUT_FILE_SIZE_LIMIT();
    TempDir dir;
    const korvane::test::TestPath path = dir / "story.bmp";
    { std::ofstream(path, std::ios::binary) << "previous storyboard"; }

    // A write that fails halfway (the file size limit stands in for a full disk).
    CDibImage big(1011, 649, 24, FORMAT_BMP);
    // The picture needs 3036 bytes a row, about 1.97 million in all, so the limit of 4096 stops it
    // inside the pixel data. Returning text lets one comparison show both that the save failed and
    // why, with the system's reason added to the codec's message.
    const std::string error = korvane::test::WithFileSizeLimit(
        4096, [&] { return big.Save(path.c_str(), FORMAT_BMP) ? std::string("saved") : big.LastError(); });
    EXPECT_EQ(error, "cannot write BMP data: File too large");
    const Bytes kept = ReadBytes(path);
    EXPECT_EQ(std::string(kept.begin(), kept.end()), "previous storyboard");
    // One entry in the folder means the failed save left no temporary file beside the original.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator()), 1);

    // An image without storage is not written at all.
    CDibImage empty;
    EXPECT_FALSE(empty.Save(path.c_str(), FORMAT_BMP));
    // The length of "previous storyboard": the refused save neither emptied nor replaced the file.
    EXPECT_EQ(fs::file_size(path), 19u);

    CDibImage small(2, 2, 24, FORMAT_BMP);
    ASSERT_TRUE(small.Save(path.c_str(), FORMAT_BMP));
    // 54 bytes of headers and two rows of 8. The size shows that the new picture took the old
    // file's place.
    EXPECT_EQ(fs::file_size(path), 70u);
}
