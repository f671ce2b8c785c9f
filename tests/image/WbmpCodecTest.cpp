/*
 * Checks the WBMP codec in both directions through CDibImage. Decoding runs on fixture files and
 * on short byte lists with the header spelled out, encoding on images built in memory, and the
 * round trip feeds the encoder's output back to the decoder. An image's row 0 is its bottom row,
 * while the file starts with the top one.
 */
#include <gtest/gtest.h>

#include "tests/image/CodecTestSupport.h"
#include "image/DibImage.h"

using namespace korvane;
using namespace korvane::test;

namespace {

constexpr Colour kWhite = MakeColour(255, 255, 255);
constexpr Colour kBlack = MakeColour(0, 0, 0);

}  // namespace

TEST(WbmpDecoder, ReadsRowsFromTheTopWithOneForWhite) {
    CDibImage image;
    ASSERT_TRUE(image.Load(FixturePath("wbmp/10x2.wbmp").c_str(), FORMAT_WBMP)) << image.LastError();
    ASSERT_EQ(image.Width(), 10);
    ASSERT_EQ(image.Height(), 2);
    EXPECT_EQ(image.BitCount(), 1);
    EXPECT_EQ(image.PaletteColour(0), kBlack);
    EXPECT_EQ(image.PaletteColour(1), kWhite);
    // The two rows differ so that a flipped picture fails: row 1, the top, runs 1 0 1 0 and row 0,
    // the bottom, 1 1 0 0.
    for (int x = 0; x < 10; ++x) {
        EXPECT_EQ(image.PixelIndex(x, 1), x % 2 == 0 ? 1 : 0) << "top row, " << x;
        EXPECT_EQ(image.PixelIndex(x, 0), (x / 2) % 2 == 0 ? 1 : 0) << "bottom row, " << x;
    }
}

TEST(WbmpDecoder, WidthsFromOneHundredAndTwentyEightTakeTwoBytes) {
    CDibImage image;
    ASSERT_TRUE(image.Load(FixturePath("wbmp/200x1-two-byte-width.wbmp").c_str(), FORMAT_WBMP)) << image.LastError();
    // Each size byte carries seven bits, the high bit meaning that more follow: 200 = 1 * 128 +
    // 72, so 0x81 0x48.
    ASSERT_EQ(image.Width(), 200);
    for (int x : {0, 1, 8, 199}) EXPECT_EQ(image.PixelIndex(x, 0), x % 8 == 0 ? 1 : 0) << x;
}

TEST(WbmpDecoder, DamagedHeadersAndDataFailWithTheirMessage) {
    // Each list starts with the type, the fixed header, the width and the height. In "second row
    // missing" a width of 9 needs two bytes a row, so two rows need four and only two are there.
    const struct {
        const char* name;
        Bytes bytes;
        const char* error;
    } cases[] = {
        {"type 1", {1, 0, 1, 1, 0}, "Unsupported WBMP type"},
        {"zero width", {0, 0, 0, 3, 0, 0, 0}, "Corrupted WBMP"},
        {"zero height", {0, 0, 3, 0}, "Corrupted WBMP"},
        {"header cut short", {0, 0, 3}, "Corrupted WBMP"},
        {"width of five bytes", {0, 0, 0x81, 0x80, 0x80, 0x80, 0x01, 1, 0}, "Corrupted WBMP"},
        {"second row missing", {0, 0, 9, 2, 0xFF, 0x80}, "Corrupted WBMP"},
        {"extension parameters", {0, 0xA0, 1, 1, 0}, "Corrupted WBMP"},
        {"picture over the cap", {0, 0, 0xFF, 0xFF, 0xFF, 0x7F, 0xFF, 0xFF, 0xFF, 0x7F}, "WBMP Create failed"},
    };
    for (const auto& c : cases) {
        // Starts as a 2 x 2 picture, so the width check below shows that a failed decode leaves
        // the image as it was.
        CDibImage image(2, 2, 1, FORMAT_BMP);
        EXPECT_FALSE(DecodeAs(c.bytes, FORMAT_WBMP, image)) << c.name;
        EXPECT_EQ(image.LastError(), c.error) << c.name;
        EXPECT_EQ(image.Width(), 2) << c.name;
    }
    // Extension headers of the plain kind are skipped.
    CDibImage image;
    // 0x80 and 0x85 have the high bit set and 0x01 ends the header, so the picture is 2 x 1 and
    // 0x40, binary 01 at the front, makes pixel 1 white.
    ASSERT_TRUE(DecodeAs({0, 0x80, 0x85, 0x01, 2, 1, 0x40}, FORMAT_WBMP, image)) << image.LastError();
    EXPECT_EQ(image.PixelIndex(1, 0), 1);
}

TEST(WbmpEncoder, RoundTripsEverySize) {
    for (auto [w, h] : SweepSizes()) {
        CDibImage source(w, h, 1, FORMAT_BMP);
        FillPicture(source);
        CDibImage loaded;
        ASSERT_TRUE(DecodeAs(EncodeAs(source, FORMAT_WBMP), FORMAT_WBMP, loaded)) << w << "x" << h;
        EXPECT_TRUE(SameColours(loaded, source)) << w << "x" << h;
    }
}

TEST(WbmpEncoder, WritesTheHeaderAndRowsAsTheyLook) {
    CDibImage image(130, 1, 1, FORMAT_BMP);
    // White first in the palette: the picture is written as it looks, white as 1.
    image.SetPaletteColour(0, 255, 255, 255);
    image.SetPaletteColour(1, 0, 0, 0);
    image.SetPixelIndex(1, 0, 1);
    const Bytes file = EncodeAs(image, FORMAT_WBMP);
    // Five header bytes, since the width takes two (130 = 1 * 128 + 2), then 130 bits rounded up
    // to 17 bytes.
    ASSERT_EQ(file.size(), 5u + 17u);
    EXPECT_EQ(Bytes(file.begin(), file.begin() + 5), (Bytes{0, 0, 0x81, 0x02, 1}));
    // 0xBF is 10111111: only pixel 1 has the black palette entry.
    EXPECT_EQ(file[5], 0xBF);
    EXPECT_EQ(file.back(), 0xC0);  // bits past the width are 0
}

TEST(WbmpEncoder, RefusesWhatTheFormatCannotHold) {
    for (auto [w, h, bits] :
         {std::tuple{256, 1, 1}, std::tuple{1, 256, 1}, std::tuple{2, 2, 4}, std::tuple{2, 2, 24}}) {
        CDibImage image(w, h, bits, FORMAT_BMP);
        CMemoryStream stream;
        EXPECT_FALSE(image.Encode(&stream, FORMAT_WBMP));
        EXPECT_EQ(image.LastError(), "Can't save this image as WBMP");
    }
}
