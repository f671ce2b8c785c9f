/*
 * Builds PCX files byte by byte, decodes them from memory and compares pixels, palettes and error
 * messages, then checks the encoder by round trips and by the exact bytes it writes. Decoder tests
 * describe a header, append run-length data and, for 8-bit single-plane pictures, a trailing
 * palette. The picture in the fixture lives through a whole test, which lets a test check that a
 * failed load leaves it alone. File lines run from the top while picture rows count from the
 * bottom, so the first line of a two-line file is y = 1.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/TestPath.h"
#include "image/ByteStream.h"
#include "tests/image/CodecTestSupport.h"
#include "image/DibImage.h"
#include "image/PcxCodec.h"

using namespace korvane;
namespace fs = std::filesystem;

namespace {

using Bytes = std::vector<std::uint8_t>;

// Header values a test may change. They are plain ints so that out-of-range values such as 0x80
// planes can be given and cut to a byte or word when written. The defaults describe a single 8-bit
// pixel, but bytesPerLine starts at 0 and has to be set for a valid file.
struct PcxLayout {
    int bits = 8;
    int planes = 1;
    int xMin = 0, yMin = 0, xMax = 0, yMax = 0;
    int bytesPerLine = 0;
    int dpiX = 72, dpiY = 72;
    int manufacturer = 10;
    int encoding = 1;
    std::array<std::uint8_t, 48> colourMap{};
};

// Stores the low byte first, as PCX does, and needs two bytes of room at the offset. 300 becomes
// 0x2C, 0x01.
void PutWord(Bytes& b, std::size_t at, int value) {
    b[at] = static_cast<std::uint8_t>(value);
    b[at + 1] = static_cast<std::uint8_t>(value >> 8);
}

// Lays the values out in the fixed 128-byte header without checking them, so that bad headers can
// be built too. Bytes not set here stay zero.
Bytes Header(const PcxLayout& s) {
    Bytes h(128, 0);
    h[0] = static_cast<std::uint8_t>(s.manufacturer);
    // Version 5, the one that allows a 256-colour palette after the data.
    h[1] = 5;
    h[2] = static_cast<std::uint8_t>(s.encoding);
    h[3] = static_cast<std::uint8_t>(s.bits);
    PutWord(h, 4, s.xMin);
    PutWord(h, 6, s.yMin);
    PutWord(h, 8, s.xMax);
    PutWord(h, 10, s.yMax);
    PutWord(h, 12, s.dpiX);
    PutWord(h, 14, s.dpiY);
    std::copy(s.colourMap.begin(), s.colourMap.end(), h.begin() + 16);
    h[65] = static_cast<std::uint8_t>(s.planes);
    PutWord(h, 66, s.bytesPerLine);
    return h;
}

// Raw bytes as run-length data without runs (bytes with both top bits set become runs of 1).
void AppendLiteral(Bytes& out, const Bytes& raw) {
    for (std::uint8_t b : raw) {
        // A byte with both top bits set would be read as a repeat count, so 0xC8 has to go out as
        // 0xC1, 0xC8: a run of one.
        if (b >= 0xC0) out.push_back(0xC1);
        out.push_back(b);
    }
}

// The trailing 256-colour palette: entry n is (n, 255 - n, 7n).
void AppendPalette(Bytes& out) {
    // The marker 12 comes before the 768 colour bytes, which makes the block 769 bytes long; tests
    // count back by that number to find it.
    out.push_back(12);
    for (int n = 0; n < 256; ++n) {
        out.push_back(static_cast<std::uint8_t>(n));
        out.push_back(static_cast<std::uint8_t>(255 - n));
        out.push_back(static_cast<std::uint8_t>(n * 7));
    }
}

std::array<std::uint8_t, 48> RampColourMap() {
    // The channels follow different rules, so swapped or shifted channels show up: entry 3 is (48,
    // 3, 197).
    std::array<std::uint8_t, 48> map{};
    for (int i = 0; i < 16; ++i) {
        map[3 * i] = static_cast<std::uint8_t>(16 * i);       // red
        map[3 * i + 1] = static_cast<std::uint8_t>(i);        // green
        map[3 * i + 2] = static_cast<std::uint8_t>(200 - i);  // blue
    }
    return map;
}

bool DecodeBytes(const Bytes& bytes, CDibImage& image) {
    CMemoryStream stream(bytes.data(), static_cast<std::int64_t>(bytes.size()));
    return image.Decode(&stream, FORMAT_PCX);
}

Bytes EncodeImage(CDibImage& image) {
    CMemoryStream stream;
    EXPECT_TRUE(image.Encode(&stream, FORMAT_PCX)) << image.LastError();
    // The bytes are copied out before the stream goes out of scope. A failed encode is recorded,
    // but the function still returns what was written, so callers check the size before they
    // index.
    return Bytes(stream.Data(), stream.Data() + stream.Size());
}

// Turns sizes into the inclusive corners PCX stores, with the minimum at 0: width 3 gives xMax 2.
// bytesPerLine counts one plane's line with its padding and is taken as given, so a test can make
// it too small.
PcxLayout Layout(int bits, int planes, int width, int height, int bytesPerLine) {
    PcxLayout s;
    s.bits = bits;
    s.planes = planes;
    s.xMax = width - 1;
    s.yMax = height - 1;
    s.bytesPerLine = bytesPerLine;
    return s;
}

// A whole file: header, the raw lines as literal run-length data, optionally the palette.
Bytes FileOf(const PcxLayout& layout, const Bytes& raw, bool withPalette = false) {
    Bytes file = Header(layout);
    AppendLiteral(file, raw);
    if (withPalette) AppendPalette(file);
    return file;
}

std::string Fixture(const char* name) { return std::string(KORVANE_FIXTURES_DIR) + "/pcx/" + name; }

using korvane::test::ShortWriteStream;

}  // namespace

// ---- decoding: plane layouts

class PcxDecoder : public ::testing::Test {
protected:
    // Decodes into the shared picture, so a second call in one test meets whatever the first one
    // left there.
    bool Decode(const Bytes& file) { return DecodeBytes(file, image); }
    CDibImage image;
};

TEST_F(PcxDecoder, EightBitOnePlaneReadsTopLineFirstAndTakesTrailingPalette) {
    // four bytes per line: one byte of line padding that must not shift the next line
    PcxLayout s = Layout(8, 1, 3, 2, 4);
    s.dpiX = 150;
    s.dpiY = 96;
    // The picture starts with another size and depth, so the load has to replace all of it and not
    // just fill in pixels.
    image.Allocate(4, 4, 24, FORMAT_BMP);
    // 0xEE pads both lines. It and 0xC8 are at least 0xC0, so they also pass through runs of one.
    ASSERT_TRUE(Decode(FileOf(s, {1, 2, 3, 0xEE, 0xC8, 5, 6, 0xEE}, true))) << image.LastError();
    EXPECT_EQ(image.Width(), 3);
    EXPECT_EQ(image.Height(), 2);
    EXPECT_EQ(image.BitCount(), 8);
    EXPECT_EQ(image.head.biClrUsed, 256u);
    EXPECT_EQ(image.info.format, FORMAT_BMP);
    EXPECT_EQ(image.info.dpiX, 150);
    EXPECT_EQ(image.info.dpiY, 96);
    EXPECT_FALSE(image.HasAlpha());
    const int top[] = {1, 2, 3}, bottom[] = {0xC8, 5, 6};
    for (int x = 0; x < 3; ++x) {
        EXPECT_EQ(image.PixelIndex(x, 1), top[x]) << x;
        EXPECT_EQ(image.PixelIndex(x, 0), bottom[x]) << x;
    }
    for (int n : {0, 1, 200, 255}) {
        // The third channel wraps: entry 200 has 1400 & 0xFF = 120.
        EXPECT_EQ(image.PaletteColour(n), MakeColour(n, 255 - n, (n * 7) & 0xFF)) << n;
    }
}

TEST_F(PcxDecoder, EightBitPaletteMustFollowTheDataDirectly) {
    Bytes file = FileOf(Layout(8, 1, 2, 1, 2), {4, 5}, true);
    // The extra byte lands just before the marker, so the decoder finds 0 where 12 should be. The
    // palette is looked for right after the pixel data, not by counting back from the end of the
    // file.
    file.insert(file.end() - 769, 0x00);
    EXPECT_FALSE(Decode(file));
    EXPECT_EQ(image.LastError(), "bad color map signature");
}

TEST_F(PcxDecoder, ThreeEightBitPlanesGiveTwentyFourBitPicture) {
    // top line: red, green, blue planes; then the bottom line
    ASSERT_TRUE(Decode(FileOf(Layout(8, 3, 2, 2, 2), {10, 11, 20, 21, 30, 31, 0xF0, 0xF1, 0xE0, 0xE1, 0xD0, 0xD1})))
        << image.LastError();
    EXPECT_EQ(image.BitCount(), 24);
    EXPECT_EQ(image.head.biClrUsed, 0u);
    EXPECT_FALSE(image.HasAlpha());
    EXPECT_EQ(image.PixelColour(0, 1), MakeColour(10, 20, 30));
    EXPECT_EQ(image.PixelColour(1, 1), MakeColour(11, 21, 31));
    EXPECT_EQ(image.PixelColour(0, 0), MakeColour(0xF0, 0xE0, 0xD0));
    EXPECT_EQ(image.PixelColour(1, 0), MakeColour(0xF1, 0xE1, 0xD1));
}

TEST_F(PcxDecoder, FourthEightBitPlaneBecomesAlpha) {
    // Three pixels in four-byte plane lines leave a zero pad after each plane. If it were taken
    // for a pixel, the green, blue and alpha bytes would shift.
    ASSERT_TRUE(Decode(FileOf(Layout(8, 4, 3, 2, 4), {1, 2, 3, 0, 4, 5, 6, 0, 7, 8, 9, 0, 100, 101, 102, 0,
                                                      9, 9, 9, 0, 8, 8, 8, 0, 7, 7, 7, 0, 200, 201, 202, 0})))
        << image.LastError();
    EXPECT_EQ(image.BitCount(), 24);
    ASSERT_TRUE(image.HasAlpha());
    EXPECT_EQ(image.PixelColour(2, 1), MakeColour(3, 6, 9));
    EXPECT_EQ(image.PixelColour(0, 0), MakeColour(9, 8, 7));
    for (int x = 0; x < 3; ++x) {
        EXPECT_EQ(image.AlphaAt(x, 1), 100 + x);
        EXPECT_EQ(image.AlphaAt(x, 0), 200 + x);
    }
}

TEST_F(PcxDecoder, FourOneBitPlanesGiveSixteenColoursFromHeader) {
    // nine pixels: the last one sits in each plane's second byte
    PcxLayout s = Layout(1, 4, 9, 1, 2);
    s.colourMap = RampColourMap();
    // pixel x gets index x (plane p holds bit p); pixel 8 gets 15
    ASSERT_TRUE(Decode(FileOf(s, {0x55, 0x80, 0x33, 0x80, 0x0F, 0x80, 0x00, 0x80}))) << image.LastError();
    EXPECT_EQ(image.BitCount(), 4);
    EXPECT_EQ(image.head.biClrUsed, 16u);
    for (int x = 0; x < 8; ++x) EXPECT_EQ(image.PixelIndex(x, 0), x) << x;
    EXPECT_EQ(image.PixelIndex(8, 0), 15);
    for (int i = 0; i < 16; ++i) EXPECT_EQ(image.PaletteColour(i), MakeColour(16 * i, i, 200 - i)) << i;
}

TEST_F(PcxDecoder, MonochromeIsAlwaysBlackAndWhite) {
    PcxLayout s = Layout(1, 1, 10, 1, 2);
    // A colourful map goes into the header to show that 1-bit pictures ignore it.
    s.colourMap = RampColourMap();
    ASSERT_TRUE(Decode(FileOf(s, {0xA5, 0x40}))) << image.LastError();
    EXPECT_EQ(image.BitCount(), 1);
    EXPECT_EQ(image.PaletteColour(0), MakeColour(0, 0, 0));
    EXPECT_EQ(image.PaletteColour(1), MakeColour(255, 255, 255));
    // 0xA5 is 10100101, and the top two bits of 0x40 give the last two pixels, 0 and 1.
    const int expected[] = {1, 0, 1, 0, 0, 1, 0, 1, 0, 1};
    for (int x = 0; x < 10; ++x) EXPECT_EQ(image.PixelIndex(x, 0), expected[x]) << x;
}

TEST_F(PcxDecoder, TwoBitPixelsBecomeFourBitPicture) {
    PcxLayout s = Layout(2, 1, 5, 1, 2);
    // The four possible indices take their colours from the header map, as 4-bit pictures do.
    s.colourMap = RampColourMap();
    ASSERT_TRUE(Decode(FileOf(s, {0x1B, 0x80}))) << image.LastError();  // 00 01 10 11 | 10
    EXPECT_EQ(image.BitCount(), 4);
    const int expected[] = {0, 1, 2, 3, 2};
    for (int x = 0; x < 5; ++x) EXPECT_EQ(image.PixelIndex(x, 0), expected[x]) << x;
    EXPECT_EQ(image.PaletteColour(3), MakeColour(48, 3, 197));
}

TEST_F(PcxDecoder, FourBitOnePlaneReadsHighNibbleFirst) {
    // The low half of 0x70 is padding, since three pixels fill one and a half bytes.
    ASSERT_TRUE(Decode(FileOf(Layout(4, 1, 3, 1, 2), {0x9A, 0x70}))) << image.LastError();
    EXPECT_EQ(image.PixelIndex(0, 0), 9);
    EXPECT_EQ(image.PixelIndex(1, 0), 10);
    EXPECT_EQ(image.PixelIndex(2, 0), 7);
}

TEST_F(PcxDecoder, ExtentCountsFromMinimumToMaximumInclusive) {
    // Both ends count: 19 - 10 + 1 = 10 columns and 7 - 5 + 1 = 3 rows, so 30 data bytes are
    // needed. The minimum does not move the pixels, which still start at 0.
    PcxLayout s = Layout(8, 1, 0, 0, 10);
    s.xMin = 10;
    s.xMax = 19;
    s.yMin = 5;
    s.yMax = 7;
    ASSERT_TRUE(Decode(FileOf(s, Bytes(30, 3), true))) << image.LastError();
    EXPECT_EQ(image.Width(), 10);
    EXPECT_EQ(image.Height(), 3);
    EXPECT_EQ(image.PixelIndex(9, 2), 3);
}

// ---- decoding: run-length data

TEST_F(PcxDecoder, RunLengthCodes) {
    struct Case {
        const char* name;
        Bytes data;
        Bytes pixels;  // empty when the load must fail
        const char* error;
    };
    // A byte from 0xC0 up is a count in its low six bits, followed by the value: 0xC3, 0x07 gives
    // three 7s. 0xBF is the highest plain byte. 0xC0 counts zero but still uses up its value byte,
    // 0x55 here. After one pixel of four, 0xC3 exactly fills the line, while 0xC4 would make five
    // and is refused instead of being cut short.
    const Case cases[] = {
        {"run of three", {0xC3, 0x07, 0x01}, {7, 7, 7, 1}, ""},
        {"0xBF is a literal", {0xBF, 0xC2, 0xBF, 0x01}, {0xBF, 0xBF, 0xBF, 1}, ""},
        {"empty run produces nothing", {0xC0, 0x55, 0x01, 0x02, 0x03, 0x04}, {1, 2, 3, 4}, ""},
        {"run of one carries a high byte", {0xC1, 0xC0, 0xC1, 0xFF, 0xC2, 0xD0}, {0xC0, 0xFF, 0xD0, 0xD0}, ""},
        {"run reaching the last byte", {0x01, 0xC3, 0x09}, {1, 9, 9, 9}, ""},
        {"run past the last byte", {0x01, 0xC4, 0x09}, {}, "repeat count spans end of image"},
        {"data ends early", {0x01, 0x02}, {}, "corrupted PCX"},
        {"run without its value", {0x01, 0xC2}, {}, "corrupted PCX"},
    };
    for (const Case& c : cases) {
        Bytes file = Header(Layout(8, 1, 4, 1, 4));
        // The codes go in as they are; AppendLiteral would escape the counts and turn them into
        // pixels.
        file.insert(file.end(), c.data.begin(), c.data.end());
        // The failing cases get no palette, because its bytes would be read as the missing pixels
        // or the missing run value and hide the early end.
        if (!c.pixels.empty()) AppendPalette(file);
        const bool ok = Decode(file);
        if (c.pixels.empty()) {
            EXPECT_FALSE(ok) << c.name;
            EXPECT_EQ(image.LastError(), c.error) << c.name;
            continue;
        }
        ASSERT_TRUE(ok) << c.name << ": " << image.LastError();
        for (int x = 0; x < 4; ++x) EXPECT_EQ(image.PixelIndex(x, 0), c.pixels[x]) << c.name << " x=" << x;
    }
}

TEST_F(PcxDecoder, RunsCrossLineAndPlaneBoundaries) {
    Bytes file = Header(Layout(8, 3, 2, 2, 2));
    // The two runs make 12 bytes, as many as two lines of three two-byte planes. The first run
    // ends after one green byte, so the top line has red 40 40, green 40 80 and blue 80 80 in hex.
    file.insert(file.end(), {0xC3, 0x40, 0xC9, 0x80});  // 3 + 9 bytes over two lines of 3 planes
    ASSERT_TRUE(Decode(file)) << image.LastError();
    EXPECT_EQ(image.PixelColour(0, 1), MakeColour(0x40, 0x40, 0x80));
    EXPECT_EQ(image.PixelColour(1, 1), MakeColour(0x40, 0x80, 0x80));
    EXPECT_EQ(image.PixelColour(0, 0), MakeColour(0x80, 0x80, 0x80));
}

// ---- decoding: failures

TEST_F(PcxDecoder, MalformedHeadersFailWithTheirMessage) {
    struct Case {
        const char* name;
        PcxLayout layout;
        const char* error;
    };
    // Starts from a valid 4 x 4 header and applies one change, so the message can be traced to
    // that change.
    auto with = [](auto change) {
        PcxLayout s = Layout(8, 1, 4, 4, 4);
        change(s);
        return s;
    };
    // Planes and bits are signed bytes: 0x80 reads as -128 and 0xF8 as -8. With xMax at 3, an xMin
    // of 4 already leaves no columns and is refused. A line of 17 one-bit pixels needs 3 bytes, so
    // 2 are too few, and the check is made per plane: three pixels need 3 bytes in each of the
    // 8-bit planes.
    const Case cases[] = {
        {"manufacturer", with([](auto& s) { s.manufacturer = 11; }), "Error: Not a PCX file"},
        {"encoding", with([](auto& s) { s.encoding = 0; }), "PCX file has unknown encoding scheme"},
        {"five planes", with([](auto& s) { s.planes = 5; }), "Can't handle image with more than 4 planes"},
        {"no planes", with([](auto& s) { s.planes = 0; }), "PCX file has no image planes"},
        {"planes 0x80 is negative", with([](auto& s) { s.planes = 0x80; }), "PCX file has no image planes"},
        {"no bits", with([](auto& s) { s.bits = 0; }), "PCX file has an invalid number of bits per pixel"},
        {"bits 0xF8 is negative", with([](auto& s) { s.bits = 0xF8; }),
         "PCX file has an invalid number of bits per pixel"},
        {"xMax below xMin", with([](auto& s) { s.xMin = 4; }), "PCX image has a negative extent"},
        {"yMax below yMin", with([](auto& s) { s.yMin = 9; }), "PCX image has a negative extent"},
        {"8-bit line too short", with([](auto& s) { s.bytesPerLine = 3; }),
         "PCX bytes per line too small for the image width"},
        {"1-bit line too short", with([](auto& s) { s.bits = 1, s.planes = 4, s.xMax = 16, s.bytesPerLine = 2; }),
         "PCX bytes per line too small for the image width"},
        {"24-bit line too short", with([](auto& s) { s.planes = 3, s.xMax = 2, s.bytesPerLine = 2; }),
         "PCX bytes per line too small for the image width"},
        {"zero bytes per line", with([](auto& s) { s.bytesPerLine = 0; }),
         "PCX bytes per line too small for the image width"},
        // 64 Ki x 64 Ki in four planes would need a 16 GiB decode buffer
        {"decode buffer too large",
         with([](auto& s) { s.planes = 4, s.xMax = 65534, s.yMax = 65535, s.bytesPerLine = 65535; }),
         "Can't allocate memory"},
        // 2-bit pixels fit a 320 MiB buffer but become a 4-bit picture of 640 MiB
        {"picture too large", with([](auto& s) { s.bits = 2, s.xMax = 65535, s.yMax = 19999, s.bytesPerLine = 16384; }),
         "Can't allocate memory"},
    };
    // A known 2 x 2 picture is set up once and has to survive all the failing loads in the loop.
    image.Allocate(2, 2, 8, FORMAT_BMP);
    for (const Case& c : cases) {
        EXPECT_FALSE(Decode(FileOf(c.layout, Bytes(64, 1), true))) << c.name;
        EXPECT_EQ(image.LastError(), c.error) << c.name;
        EXPECT_EQ(image.Width(), 2) << c.name << ": a failed load must leave the picture as it was";
        EXPECT_FALSE(image.IsEmpty()) << c.name;
    }
}

TEST_F(PcxDecoder, PlaneLayoutsItCannotPlaceAreRefused) {
    // Four bytes per line are enough for four pixels in all three layouts, so the refusal comes
    // from the mix of bits and planes and not from the line length.
    for (auto [bits, planes] : {std::pair{2, 2}, {4, 3}, {8, 2}}) {
        EXPECT_FALSE(Decode(FileOf(Layout(bits, planes, 4, 1, 4), Bytes(4 * planes, 0)))) << bits << "x" << planes;
        EXPECT_EQ(image.LastError(), "Can't handle more than 1 bit per pixel") << bits << "x" << planes;
    }
}

TEST_F(PcxDecoder, ShortHeaderNullStreamAndCancel) {
    // One byte short of the 128-byte header. All bytes are 10, so the manufacturer byte is right
    // and the length is to blame.
    EXPECT_FALSE(Decode(Bytes(127, 10)));
    EXPECT_EQ(image.LastError(), "Can't read PCX image");

    CPcxCodec codec;
    // A null stream fails without setting a message, unlike the other failures here.
    EXPECT_FALSE(codec.ReadFrom(nullptr));
    EXPECT_TRUE(codec.LastError().empty());

    const Bytes file = FileOf(Layout(8, 1, 2, 1, 2), {1, 2}, true);
    CMemoryStream stream(file.data(), static_cast<std::int64_t>(file.size()));
    // The file is valid and the request is set before reading starts, so cancelling is the one
    // reason left for the failure.
    codec.info.cancelRequest = 1;
    EXPECT_FALSE(codec.ReadFrom(&stream));
    EXPECT_EQ(codec.LastError(), "Cancelled");
}

// The files go through the file stream, whose end-of-file signal comes only after a failed read.
TEST_F(PcxDecoder, MalformedFixtureFilesFailCleanly) {
    struct Case {
        const char* file;
        const char* error;
    };
    const Case cases[] = {
        {"overlapping-lines.pcx", "PCX bytes per line too small for the image width"},
        {"huge-extent.pcx", "Can't allocate memory"},
        {"negative-planes.pcx", "PCX file has no image planes"},
        {"truncated-data.pcx", "corrupted PCX"},
        {"truncated-palette.pcx", "corrupted PCX"},
        {"dangling-run.pcx", "corrupted PCX"},
    };
    for (const Case& c : cases) {
        // The picture is emptied first, so IsEmpty afterwards shows that the failed load put
        // nothing into it.
        image.Release();
        EXPECT_FALSE(image.Load(Fixture(c.file).c_str(), FORMAT_PCX)) << c.file;
        EXPECT_EQ(image.LastError(), c.error) << c.file;
        EXPECT_TRUE(image.IsEmpty()) << c.file;
    }
}

// ---- encoding

namespace {

// Pixels with runs of 63 and 64 equal values, lone values >= 0xC0 and changes every pixel.
std::uint8_t PatternValue(int x, int y) {
    // 63 is the longest run one code can hold. The next block is one value longer, so it has to be
    // split.
    if (x < 63) return static_cast<std::uint8_t>(0xC5 + y);
    if (x < 63 + 64) return static_cast<std::uint8_t>(0x20 + y);
    return static_cast<std::uint8_t>((x * 37 + y * 11) & 0xFF);
}

void FillPattern(CDibImage& image) {
    const int bits = image.BitCount();
    // 24-bit pictures have biClrUsed 0 and skip this loop.
    for (std::uint32_t i = 0; i < image.head.biClrUsed; ++i) {
        image.SetPaletteColour(i, static_cast<std::uint8_t>(i * 3), static_cast<std::uint8_t>(255 - i),
                               static_cast<std::uint8_t>(i ^ 0x5A));
    }
    // The decoder gives 1-bit pictures black and white whatever the file says, so other colours
    // here would not survive a round trip.
    if (bits == 1) {
        image.SetPaletteColour(0, 0, 0, 0);
        image.SetPaletteColour(1, 255, 255, 255);
    }
    for (int y = 0; y < image.Height(); ++y) {
        for (int x = 0; x < image.Width(); ++x) {
            const std::uint8_t v = PatternValue(x, y);
            if (bits == 24) {
                image.SetPixelColour(x, y,
                                     MakeColour(v, static_cast<std::uint8_t>(v + 1), static_cast<std::uint8_t>(~v)));
            } else {
                // For 1-bit pictures bit 5 decides: 0xC5 gives 0 and 0x20 gives 1, so the long
                // blocks stay long runs of single bits.
                image.SetPixelIndex(x, y, bits == 1 ? (v >> 5) & 1 : v);
            }
            // Also called for pictures without an alpha plane. The round trip expects those to
            // come back without one, so this call must not create it.
            image.SetAlphaAt(x, y, static_cast<std::uint8_t>(v ^ 0x33));
        }
    }
}

}  // namespace

TEST(PcxEncoder, RoundTripsEveryDepthAndAwkwardWidth) {
    struct Depth {
        int bits;
        bool alpha;
    };
    for (Depth depth : {Depth{1, false}, Depth{4, false}, Depth{8, false}, Depth{24, false}, Depth{24, true}}) {
        // The widths lie around the byte boundaries of 1-bit and 4-bit lines, around the run limit
        // of 63, and around 127, where the pattern changes from long runs to single values. Odd
        // widths also need a padding byte in an 8-bit line.
        for (int width : {1, 2, 3, 7, 9, 17, 63, 64, 65, 127, 128, 131}) {
            const std::string name = std::to_string(depth.bits) + (depth.alpha ? "+alpha" : "") + " bits, width " +
                                     std::to_string(width);
            CDibImage source(width, 3, depth.bits, FORMAT_BMP);
            if (depth.alpha) {
                ASSERT_TRUE(source.CreateAlpha());
            }
            FillPattern(source);
            // The two resolutions differ so that a swap of x and y would be noticed.
            source.SetDpiX(300);
            source.SetDpiY(150);

            const Bytes file = EncodeImage(source);
            CDibImage loaded;
            ASSERT_TRUE(DecodeBytes(file, loaded)) << name << ": " << loaded.LastError();
            ASSERT_EQ(loaded.Width(), width) << name;
            ASSERT_EQ(loaded.Height(), 3) << name;
            ASSERT_EQ(loaded.BitCount(), depth.bits) << name;
            EXPECT_EQ(loaded.HasAlpha(), depth.alpha) << name;
            EXPECT_EQ(loaded.info.dpiX, 300) << name;
            EXPECT_EQ(loaded.info.dpiY, 150) << name;
            for (std::uint32_t i = 0; i < source.head.biClrUsed; ++i) {
                EXPECT_EQ(loaded.PaletteColour(i), source.PaletteColour(i)) << name << " entry " << i;
            }
            for (int y = 0; y < 3; ++y) {
                for (int x = 0; x < width; ++x) {
                    ASSERT_EQ(loaded.PixelColour(x, y), source.PixelColour(x, y)) << name << " at " << x << "," << y;
                    ASSERT_EQ(loaded.AlphaAt(x, y), source.AlphaAt(x, y)) << name << " at " << x << "," << y;
                }
            }
        }
    }
}

TEST(PcxEncoder, WritesVersionFiveHeaderAndTrailingPalette) {
    CDibImage image(3, 2, 8, FORMAT_BMP);
    // Entry 255 is the last one in the palette, so its channels have to be the last three bytes of
    // the file.
    image.SetPaletteColour(255, 1, 2, 3);
    image.SetDpiX(96);
    image.SetDpiY(200);
    const Bytes file = EncodeImage(image);
    ASSERT_GE(file.size(), 128u + 769u);
    EXPECT_EQ(file[0], 10);
    EXPECT_EQ(file[1], 5);
    EXPECT_EQ(file[2], 1);
    EXPECT_EQ(file[3], 8);
    // The header stores the last column and row, so a 3 x 2 picture gives 2 and 1.
    EXPECT_EQ(file[8] | (file[9] << 8), 2);    // xMax
    EXPECT_EQ(file[10] | (file[11] << 8), 1);  // yMax
    EXPECT_EQ(file[12] | (file[13] << 8), 96);
    EXPECT_EQ(file[14] | (file[15] << 8), 200);
    EXPECT_EQ(file[65], 1);
    EXPECT_EQ(file[66] | (file[67] << 8), 4);  // three bytes rounded up to even
    EXPECT_EQ(file[file.size() - 769], 12);
    EXPECT_EQ(Bytes(file.end() - 3, file.end()), (Bytes{1, 2, 3}));
}

TEST(PcxEncoder, HeaderCarriesSixteenColourPalette) {
    // A 4-bit picture is written as four planes of one bit. Five pixels need one byte per plane
    // line, rounded up to two. The 16 colours fit in the header from offset 16, so nothing follows
    // the pixel data.
    CDibImage image(5, 1, 4, FORMAT_BMP);
    for (int i = 0; i < 16; ++i)
        image.SetPaletteColour(i, static_cast<std::uint8_t>(i), 100, static_cast<std::uint8_t>(15 - i));
    const Bytes file = EncodeImage(image);
    EXPECT_EQ(file[3], 1);
    EXPECT_EQ(file[65], 4);
    EXPECT_EQ(file[66] | (file[67] << 8), 2);
    EXPECT_EQ(file.size(), 128u + 4 * 2);  // four plane lines of one pair (zero run) each
    for (int i = 0; i < 16; ++i) {
        EXPECT_EQ(file[16 + 3 * i], i);
        EXPECT_EQ(file[17 + 3 * i], 100);
        EXPECT_EQ(file[18 + 3 * i], 15 - i);
    }
}

TEST(PcxEncoder, RunsStopAtSixtyThreeAndHighLiteralsBecomeRuns) {
    struct Case {
        const char* name;
        Bytes row;
        Bytes encoded;
    };
    // 64 equal bytes become a run of 63 and a single 7, which needs no count because it is below
    // 0xC0. 66 split into 63 and 3. A row of 63 is odd, so the line gets a zero byte to make it
    // even, written on its own. 0xC5 alone needs the prefix 0xC1, while 0xBF does not.
    const Case cases[] = {
        {"64 equal bytes", Bytes(64, 7), {0xFF, 7, 7}},
        {"66 equal bytes", Bytes(66, 7), {0xFF, 7, 0xC3, 7}},
        {"63 equal bytes and a pad", Bytes(63, 7), {0xFF, 7, 0x00}},
        {"lone high byte", {0xC5, 0x01}, {0xC1, 0xC5, 0x01}},
        {"lone 0xBF", {0xBF, 0x01}, {0xBF, 0x01}},
        {"pair", {0x09, 0x09}, {0xC2, 0x09}},
    };
    for (const Case& c : cases) {
        // One row of 8-bit pixels makes the data block exactly the encoded row, with the header
        // before it and the palette after it.
        CDibImage image(static_cast<std::int32_t>(c.row.size()), 1, 8, FORMAT_BMP);
        for (std::size_t x = 0; x < c.row.size(); ++x) image.SetPixelIndex(static_cast<std::int64_t>(x), 0, c.row[x]);
        const Bytes file = EncodeImage(image);
        ASSERT_EQ(file.size(), 128 + c.encoded.size() + 769) << c.name;
        EXPECT_EQ(Bytes(file.begin() + 128, file.end() - 769), c.encoded) << c.name;
    }
}

TEST(PcxEncoder, ShortWritesFailWithMessage) {
    CDibImage image(16, 16, 24, FORMAT_BMP);
    FillPattern(image);
    struct Case {
        std::size_t limit;
        const char* error;
    };
    // 127 stops one byte before the header is complete. 200 lets the header through but not the
    // data: 16 rows of three planes, each a single run of two bytes, take 96 bytes and would end
    // at 224.
    for (Case c : {Case{0, "cannot write PCX header"}, Case{127, "cannot write PCX header"},
                   Case{200, "cannot write PCX data"}}) {
        ShortWriteStream stream(c.limit);
        EXPECT_FALSE(image.Encode(&stream, FORMAT_PCX)) << c.limit;
        EXPECT_EQ(image.LastError(), c.error) << c.limit;
    }

    // An empty picture is refused with some message; the wording is left open.
    CDibImage empty;
    CMemoryStream stream;
    EXPECT_FALSE(empty.Encode(&stream, FORMAT_PCX));
    EXPECT_FALSE(empty.LastError().empty());
}

TEST(PcxEncoder, SaveAndLoadThroughFiles) {
    // The process id keeps test runs going on at the same time from using the same file.
    const korvane::test::TestPath path = fs::temp_directory_path() /
                                         ("korvane-pcx-" + std::to_string(::getpid()) + ".pcx");
    CDibImage sheet(97, 41, 8, FORMAT_BMP);
    FillPattern(sheet);
    ASSERT_TRUE(sheet.Save(path.c_str(), FORMAT_PCX)) << sheet.LastError();
    CDibImage loaded;
    const bool ok = loaded.Load(path.c_str(), FORMAT_PCX);
    // The file is removed before the result is asserted, because a failed ASSERT leaves the test
    // at once and would leave it behind.
    fs::remove(path);
    ASSERT_TRUE(ok) << loaded.LastError();
    ASSERT_EQ(loaded.BlockSize(), sheet.BlockSize());
    for (int y = 0; y < 41; ++y) {
        // Just the 97 pixel bytes are compared; rows are padded to a multiple of four, and the
        // three bytes of padding carry no picture data.
        ASSERT_EQ(std::memcmp(loaded.Row(y), sheet.Row(y), 97), 0) << y;
    }
    // 256 entries of four bytes, so the unused fourth byte of each entry has to match as well.
    EXPECT_EQ(std::memcmp(loaded.Palette(), sheet.Palette(), 1024), 0);
}
