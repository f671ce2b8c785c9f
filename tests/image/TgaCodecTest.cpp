/*
 * Checks TGA reading and writing from both sides. Decoding runs on fixture files that hold the
 * same small picture in many storage forms, and on headers built in memory that are damaged in one
 * way each. Encoding is checked by reading the result back into a second picture and by looking at
 * single bytes of one file. Pixel rows count from the bottom, so the top row of a two-row fixture
 * is y = 1. Failures are told apart by the message left in the picture.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "tests/image/CodecTestSupport.h"
#include "image/DibImage.h"

using namespace korvane;
using namespace korvane::test;

namespace {

// Every fixture holds one 3 x 2 picture: top row red, green, blue; bottom row white, black,
// grey (the grey-scale files: 0x10, 0x20, 0x30 over 0x40, 0x50, 0x60).
struct TgaCase {
    const char* file;
    std::uint16_t bitCount;
    bool alpha;
    // Of the 32 levels, 16 is the one that fits: 16 * 255 / 31 = 131.6, cut to 131.
    Colour grey = MakeColour(128, 128, 128);  // five-bit channels give 131
};

// Each array is indexed by x, left to right, whatever corner the file stores first.
const Colour kTop[] = {MakeColour(255, 0, 0), MakeColour(0, 255, 0), MakeColour(0, 0, 255)};
const Colour kGreyTop[] = {MakeColour(0x10, 0x10, 0x10), MakeColour(0x20, 0x20, 0x20), MakeColour(0x30, 0x30, 0x30)};
const Colour kGreyBottom[] = {MakeColour(0x40, 0x40, 0x40), MakeColour(0x50, 0x50, 0x50), MakeColour(0x60, 0x60, 0x60)};

}  // namespace

TEST(TgaDecoder, EveryTypeOriginAndDepth) {
    const TgaCase cases[] = {
        {"mapped-bottom-left.tga", 8, false},
        {"mapped-16bit-map-top-left.tga", 8, false, MakeColour(131, 131, 131)},
        {"truecolour-24-top-left.tga", 24, false},
        {"truecolour-32-bottom-right.tga", 24, true},
        {"truecolour-16-top-right.tga", 24, true, MakeColour(131, 131, 131)},
        {"truecolour-15-bottom-left.tga", 24, false, MakeColour(131, 131, 131)},
        {"rle-mapped-top-right.tga", 8, false},
        {"rle-truecolour-24-bottom-left.tga", 24, false},
        {"rle-truecolour-32-top-left.tga", 24, true},
        {"grey-bottom-right.tga", 8, false},
        {"rle-grey-top-left.tga", 8, false},
        {"grey-alpha-16-top-left.tga", 24, true},
        {"rle-grey-alpha-16-bottom-right.tga", 24, true},
    };
    for (const TgaCase& c : cases) {
        SCOPED_TRACE(c.file);
        CDibImage image;
        ASSERT_TRUE(image.Load(FixturePath(std::string("tga/") + c.file).c_str(), FORMAT_TGA)) << image.LastError();
        ASSERT_EQ(image.Width(), 3);
        ASSERT_EQ(image.Height(), 2);
        EXPECT_EQ(image.BitCount(), c.bitCount);
        EXPECT_EQ(image.HasAlpha(), c.alpha);
        // The file name decides which expected colours apply, so a fixture with "grey" in its name
        // must hold the grey-scale picture. The grey member of its case is then not used.
        const bool grey = std::strstr(c.file, "grey") != nullptr;
        const Colour bottom[] = {MakeColour(255, 255, 255), MakeColour(0, 0, 0), c.grey};
        for (int x = 0; x < 3; ++x) {
            EXPECT_EQ(image.PixelColour(x, 1), grey ? kGreyTop[x] : kTop[x]) << "top " << x;
            EXPECT_EQ(image.PixelColour(x, 0), grey ? kGreyBottom[x] : bottom[x]) << "bottom " << x;
        }
        // The green pixel is see-through in the files with alpha.
        if (c.alpha) {
            EXPECT_EQ(image.AlphaAt(1, 1), 0);
            EXPECT_EQ(image.AlphaAt(0, 1), 255);
        }
    }
}

TEST(TgaDecoder, RunsMayCrossRows) {
    CDibImage image;
    ASSERT_TRUE(image.Load(FixturePath("tga/rle-run-across-rows.tga").c_str(), FORMAT_TGA)) << image.LastError();
    // All six pixels must have the run's colour, so a run that stopped at the end of the first row
    // would show in the second.
    for (int y = 0; y < 2; ++y) {
        for (int x = 0; x < 3; ++x) EXPECT_EQ(image.PixelColour(x, y), MakeColour(3, 2, 1));
    }
}

TEST(TgaDecoder, DamagedFilesFailWithTheirMessage) {
    // 18-byte header of a 2 x 2 true-colour picture with `change` applied, and `data` after it.
    auto file = [](auto change, Bytes data) {
        Bytes h(18, 0);
        // Byte 2 is the image type, bytes 12 and 14 are the low bytes of width and height, and
        // byte 16 is the pixel depth. Full pixel data is 2 * 2 * 3 = 12 bytes.
        h[2] = 2;
        h[12] = 2;
        h[14] = 2;
        h[16] = 24;
        change(h);
        h.insert(h.end(), data.begin(), data.end());
        return h;
    };
    const auto same = [](Bytes&) {};
    // Each case breaks one thing. Packet byte 0x82 repeats a pixel 3 times where 4 are needed. A
    // map of 4 entries at 24 bits needs 12 bytes but gets 5. Width bytes 0xA0 and 0x0F make
    // 0x0FA0, which is 4000.
    const struct {
        const char* name;
        Bytes bytes;
        const char* error;
    } cases[] = {
        {"header cut short", Bytes(17, 0), "Not a TGA"},
        {"colour map type 2", file([](Bytes& h) { h[1] = 2; }, Bytes(12)), "Not a TGA"},
        {"no image data (type 0)", file([](Bytes& h) { h[2] = 0; }, Bytes(12)), "Unknown TGA image type"},
        {"type 4", file([](Bytes& h) { h[2] = 4; }, Bytes(12)), "Unknown TGA image type"},
        {"type 33 (Huffman)", file([](Bytes& h) { h[2] = 33; }, Bytes(12)), "Unknown TGA image type"},
        {"pixels cut short", file(same, Bytes(11)), "corrupted TGA"},
        {"run-length data cut short", file([](Bytes& h) { h[2] = 10; }, {0x82, 1, 2, 3}), "corrupted TGA"},
        {"colour map cut short", file([](Bytes& h) { h[1] = 1, h[2] = 1, h[5] = 4, h[7] = 24, h[16] = 8; }, Bytes(5)),
         "corrupted TGA"},
        {"mapped without map", file([](Bytes& h) { h[2] = 1, h[16] = 8; }, Bytes(4)), "corrupted TGA"},
        {"12-bit pixels", file([](Bytes& h) { h[16] = 12; }, Bytes(12)), "Unsupported TGA pixel depth"},
        {"zero width", file([](Bytes& h) { h[12] = 0; }, {}), "TGA Create failed"},
        {"65535 x 65535 x 32 bits", file([](Bytes& h) { h[12] = h[13] = h[14] = h[15] = 0xFF, h[16] = 32; }, {}),
         "TGA Create failed"},
        {"4000 x 4000 without data", file([](Bytes& h) { h[12] = h[14] = 0xA0, h[13] = h[15] = 0x0F; }, {}),
         "corrupted TGA"},
    };
    for (const auto& c : cases) {
        // The picture already holds something, so the checks also cover what a failed decode
        // leaves behind: the message is set and the width is still 2.
        CDibImage image(2, 2, 8, FORMAT_BMP);
        EXPECT_FALSE(DecodeAs(c.bytes, FORMAT_TGA, image)) << c.name;
        EXPECT_EQ(image.LastError(), c.error) << c.name;
        EXPECT_EQ(image.Width(), 2) << c.name;
    }
}

TEST(TgaEncoder, RoundTripsEverySizeAtEightAndTwentyFourBits) {
    // 32 stands for a 24-bit picture with an alpha plane, which is why the loaded depth is
    // compared with source.BitCount() and not with bits.
    for (int bits : {8, 24, 32}) {
        for (auto [w, h] : SweepSizes()) {
            SCOPED_TRACE(std::to_string(bits) + " bits, " + std::to_string(w) + "x" + std::to_string(h));
            CDibImage source(w, h, bits, FORMAT_BMP);
            if (bits == 32) {
                ASSERT_TRUE(source.CreateAlpha());
            }
            FillPicture(source, static_cast<std::uint32_t>(w * h));
            // Only the top row gets its own alpha values. The check below compares with x * 9
            // uncut, so the sizes must stay at most 29 wide: 28 * 9 = 252 fits a byte, 29 * 9 =
            // 261 does not.
            for (int x = 0; x < w && bits == 32; ++x) source.SetAlphaAt(x, h - 1, static_cast<std::uint8_t>(x * 9));
            CDibImage loaded;
            ASSERT_TRUE(DecodeAs(EncodeAs(source, FORMAT_TGA), FORMAT_TGA, loaded)) << loaded.LastError();
            EXPECT_EQ(loaded.BitCount(), source.BitCount());
            EXPECT_TRUE(SameColours(loaded, source));
            ASSERT_EQ(loaded.HasAlpha(), bits == 32);
            for (int x = 0; x < w && bits == 32; ++x) EXPECT_EQ(loaded.AlphaAt(x, h - 1), x * 9);
        }
    }
}

TEST(TgaEncoder, WritesAnUncompressedFileWithTheNewFormatFooter) {
    CDibImage image(2, 1, 24, FORMAT_BMP);
    image.SetPixelColour(1, 0, MakeColour(1, 2, 3));
    const Bytes file = EncodeAs(image, FORMAT_TGA);
    // Header, two pixels of three bytes without row padding, and footer.
    ASSERT_EQ(file.size(), 18u + 6u + 26u);
    EXPECT_EQ(file[2], 2);
    EXPECT_EQ(file[16], 24);
    // A zero descriptor byte means no alpha bits and an origin at the bottom left.
    EXPECT_EQ(file[17], 0);
    // The second pixel follows the 18 header bytes and the first pixel, so it is at 21 to 23,
    // stored blue first.
    EXPECT_EQ(Bytes(file.begin() + 21, file.begin() + 24), (Bytes{3, 2, 1}));
    // The signature has 17 characters and sits just before the file's last byte, which the range
    // leaves out.
    EXPECT_EQ(std::string(file.end() - 18, file.end() - 1), "TRUEVISION-XFILE.");
}

TEST(TgaEncoder, RefusesOtherDepths) {
    for (int bits : {1, 4}) {
        CDibImage image(2, 2, bits, FORMAT_BMP);
        CMemoryStream stream;
        EXPECT_FALSE(image.Encode(&stream, FORMAT_TGA));
        EXPECT_EQ(image.LastError(), "Bit depth must be 8 or 24");
    }
}
