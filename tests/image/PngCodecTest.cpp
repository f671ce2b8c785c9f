/*
 * Checks PNG reading and writing from both ends. The decoder tests load small fixtures and compare
 * them with colours, palette indices and alphas written out by hand or computed from the pixel
 * position, and the encoder tests send generated pictures through EncodeAs and DecodeAs and
 * compare what comes back. Expected values are listed from the top row down while a picture's y
 * counts from the bottom, so the checks flip the row. By default see-through pixels are expected
 * as magenta, decided by an alpha threshold that has to be set before loading.
 */
#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <optional>
#include <vector>

#include "image/ByteStream.h"
#include "image/DibImage.h"
#include "image/PngCodec.h"
#include "tests/image/CodecTestSupport.h"
#include "tests/support/FileContents.h"

using namespace korvane;
using namespace korvane::test;

namespace {

// Marks a pixel in the expected tables whose alpha, or whose match with the file's transparent
// colour, makes it see-through.
constexpr Colour M = kMagenta;
constexpr Colour Grey(std::uint8_t v) { return MakeColour(v, v, v); }

// A 3 x 2 fixture: its six colours from the top-left, row by row, and for pictures that keep
// their indices the six indices too.
struct DecodeCase {
    const char* file;
    // Depth of the decoded picture, not of the file: the 2-bit fixtures are expected at 4 bits,
    // and 16-bit samples end up in 8-bit or 24-bit pictures.
    std::uint16_t bitCount;
    std::array<Colour, 6> colours;
    // Left out for rows where only the colours matter; the test then skips the index check.
    std::optional<std::array<std::uint8_t, 6>> indices = std::nullopt;
};

// Grey levels below 8 bits are stretched to the full range, so a 2-bit level v is v * 85 and a
// 4-bit level is v * 17: index 14 of grey4.png shows as 238. The index columns hold the level
// before stretching.
const DecodeCase kDecodeCases[] = {
    {"grey1.png", 1, {Grey(0), Grey(255), Grey(255), Grey(255), Grey(0), Grey(0)}, {{0, 1, 1, 1, 0, 0}}},
    {"grey2.png", 4, {Grey(0), Grey(85), Grey(170), Grey(255), Grey(170), Grey(85)}, {{0, 1, 2, 3, 2, 1}}},
    {"grey4.png", 4, {Grey(0), Grey(85), Grey(170), Grey(255), Grey(17), Grey(238)}, {{0, 5, 10, 15, 1, 14}}},
    {"grey8.png", 8, {Grey(0), Grey(100), Grey(200), Grey(255), Grey(1), Grey(254)}, {{0, 100, 200, 255, 1, 254}}},
    // 16-bit samples are rounded to the nearest 8-bit value: 0x1234 / 257 = 18.1, 0x7F7F / 257 = 127.
    {"grey16.png", 8, {Grey(0), Grey(18), Grey(128), Grey(255), Grey(1), Grey(127)}},
    // The transparent grey level becomes the key colour, so the picture can no longer be a ramp.
    {"grey8-trns.png", 24, {Grey(0), M, Grey(200), M, Grey(1), Grey(254)}},
    {"palette1.png",
     1,
     {MakeColour(10, 20, 30), MakeColour(200, 150, 100), MakeColour(10, 20, 30), MakeColour(200, 150, 100),
      MakeColour(200, 150, 100), MakeColour(10, 20, 30)},
     {{0, 1, 0, 1, 1, 0}}},
    {"palette2.png", 4, {Grey(1), Grey(2), Grey(3), Grey(4), Grey(3), Grey(2)}, {{0, 1, 2, 3, 2, 1}}},
    {"palette4.png",
     4,
     {MakeColour(0, 255, 0), MakeColour(112, 143, 7), MakeColour(240, 15, 15), MakeColour(128, 127, 8),
      MakeColour(48, 207, 3), MakeColour(192, 63, 12)},
     {{0, 7, 15, 8, 3, 12}}},
    {"palette8.png",
     8,
     {MakeColour(0, 0, 255), MakeColour(100, 50, 155), MakeColour(199, 99, 56), MakeColour(50, 25, 205),
      MakeColour(150, 75, 105), MakeColour(1, 0, 254)},
     {{0, 100, 199, 50, 150, 1}}},
    // Entries of alpha 0 and 127 are see-through, 128 is not; the indices stay.
    {"palette8-trns.png", 8, {M, M, MakeColour(7, 8, 9), MakeColour(7, 8, 9), M, M}, {{0, 1, 2, 2, 1, 0}}},
    {"greyalpha8.png", 24, {Grey(10), M, M, Grey(40), Grey(50), M}},
    {"greyalpha16.png", 24, {Grey(16), M, M, Grey(64), Grey(80), M}},
    {"rgb8.png",
     24,
     {MakeColour(255, 0, 0), MakeColour(0, 255, 0), MakeColour(0, 0, 255), MakeColour(1, 2, 3),
      MakeColour(250, 251, 252), MakeColour(255, 0, 255)}},
    {"rgb16.png",
     24,
     {MakeColour(255, 0, 128), MakeColour(18, 86, 154), MakeColour(0, 0, 0), MakeColour(1, 2, 3),
      MakeColour(254, 253, 252), MakeColour(255, 255, 255)}},
    {"rgb8-trns.png", 24, {M, MakeColour(4, 5, 6), M, MakeColour(7, 8, 9), M, MakeColour(1, 2, 4)}},
    {"rgba8.png", 24, {MakeColour(255, 0, 0), M, M, MakeColour(1, 2, 3), MakeColour(4, 5, 6), M}},
    {"rgba16.png", 24, {MakeColour(255, 0, 0), M, M, MakeColour(16, 32, 48), MakeColour(64, 80, 96), M}},
};

// Colours of a 3 x 2 picture from the top-left, row by row.
std::array<Colour, 6> SixColours(const CDibImage& image) {
    std::array<Colour, 6> colours{};
    // Position i becomes column i % 3 and row 1 - i / 3, so i = 4 is column 1 of the bottom row, y
    // = 0. The mask drops the top byte, leaving only the three colour channels to compare.
    for (int i = 0; i < 6; ++i) colours[i] = image.PixelColour(i % 3, 1 - i / 3) & 0x00FFFFFFu;
    return colours;
}

// The path is relative to the fixture folder and must include "png/", unlike the name given to
// LoadFixture, which adds it.
Bytes ReadFixtureBytes(const std::string& relative) { return korvane::test::ReadBytes(FixturePath(relative)); }

// A failed load is recorded but does not stop the test, because the fatal ASSERT macros cannot be
// used in a function that returns a value. The caller still gets the image, so tests that index
// pixels check the size first.
CDibImage LoadFixture(const std::string& name, std::int32_t threshold = kAlphaThreshold) {
    CDibImage image;
    // Must come before Load, since transparency is turned into magenta while decoding; changing it
    // afterwards would not bring the lost colours back.
    image.info.alphaThreshold = threshold;
    EXPECT_TRUE(image.Load(FixturePath("png/" + name).c_str(), FORMAT_PNG)) << name << ": " << image.LastError();
    return image;
}

}  // namespace

TEST(PngDecoder, ReadsEveryColourTypeAndDepth) {
    for (const DecodeCase& c : kDecodeCases) {
        SCOPED_TRACE(c.file);
        const CDibImage image = LoadFixture(c.file);
        // Fatal checks, because the loops below address a 3 x 2 picture and mean nothing for
        // another size.
        ASSERT_EQ(image.Width(), 3);
        ASSERT_EQ(image.Height(), 2);
        EXPECT_EQ(image.BitCount(), c.bitCount);
        // Even the fixtures with alpha end up without a plane here: an ordinary load folds
        // transparency into the key colour.
        EXPECT_FALSE(image.HasAlpha());
        EXPECT_EQ(SixColours(image), c.colours);
        if (c.indices) {
            for (int i = 0; i < 6; ++i) EXPECT_EQ(image.PixelIndex(i % 3, 1 - i / 3), (*c.indices)[i]) << "pixel " << i;
        }
    }
}

TEST(PngDecoder, ReadsInterlacedPicturesAndTheResolution) {
    const CDibImage rgb = LoadFixture("rgb8-interlaced.png");
    const CDibImage indexed = LoadFixture("palette2-interlaced.png");
    ASSERT_EQ(rgb.Width(), 10);
    ASSERT_EQ(rgb.Height(), 7);
    ASSERT_EQ(indexed.BitCount(), 4);
    // Here top counts rows from the top, so 6 - top is the picture's own y. The formulas stay
    // within a byte: the largest red is 9 * 20 = 180, green 6 * 30 = 180 and blue 15 * 10 = 150.
    for (int top = 0; top < 7; ++top) {
        for (int x = 0; x < 10; ++x) {
            EXPECT_EQ(rgb.PixelColour(x, 6 - top), MakeColour(x * 20, top * 30, (x + top) * 10)) << x << "," << top;
            EXPECT_EQ(indexed.PixelIndex(x, 6 - top), (x + top) % 4) << x << "," << top;
        }
    }
    // Passes of packed indices, and of colours with alpha, kept in a plane or keyed out.
    const CDibImage packed = LoadFixture("palette1-interlaced.png");
    const CDibImage keyed = LoadFixture("rgba8-interlaced.png");
    const auto bytes = ReadFixtureBytes("png/rgba8-interlaced.png");
    CMemoryStream stream(bytes.data(), static_cast<std::int64_t>(bytes.size()));
    CPngCodec planed;
    // Has to precede ReadFrom, as it selects how that read treats alpha: the plane is kept and the
    // colours under see-through pixels survive, instead of being replaced by magenta.
    planed.KeepAlphaPlane();
    ASSERT_TRUE(planed.ReadFrom(&stream)) << planed.LastError();
    ASSERT_EQ(packed.BitCount(), 1);
    ASSERT_TRUE(planed.HasAlpha());
    for (int top = 0; top < 7; ++top) {
        for (int x = 0; x < 10; ++x) {
            const Colour colour = MakeColour(x * 20, top * 30, (x + top) * 10);
            // Runs from 0 to 9 * 25 + 6 * 3 = 243 and crosses the threshold inside a row pair: x =
            // 5 gives 125 in the top row, which is keyed out, and 128 in the next, which is kept.
            const auto alpha = static_cast<std::uint8_t>(x * 25 + top * 3);
            EXPECT_EQ(packed.PixelIndex(x, 6 - top), (x + top) % 2) << x << "," << top;
            EXPECT_EQ(keyed.PixelColour(x, 6 - top) & 0xFFFFFFu, alpha < 128 ? M : colour) << x << "," << top;
            EXPECT_EQ(planed.PixelColour(x, 6 - top) & 0xFFFFFFu, colour) << x << "," << top;
            EXPECT_EQ(planed.AlphaAt(x, 6 - top), alpha) << x << "," << top;
        }
    }
    // 3780 pixels per metre in the pHYs chunk.
    const CDibImage withResolution = LoadFixture("rgb8.png");
    EXPECT_EQ(withResolution.head.biXPelsPerMeter, 3780);
    // 3780 pixels per metre times 0.0254 metres per inch is 96.01, rounded to 96.
    EXPECT_EQ(withResolution.info.dpiX, 96);
    EXPECT_EQ(withResolution.info.dpiY, 96);
}

// The chunks before the pixels describe the picture as reading it whole would, with no
// storage for it.
TEST(PngDecoder, TheHeadersDescribeThePictureWithoutItsPixels) {
    for (const char* name : {"palette1.png", "palette2-interlaced.png", "grey16.png", "rgb8.png", "rgba16.png"}) {
        SCOPED_TRACE(name);
        const CDibImage whole = LoadFixture(name);
        const auto bytes = ReadFixtureBytes(std::string("png/") + name);
        CMemoryStream stream(bytes.data(), static_cast<std::int64_t>(bytes.size()));
        CPngCodec described;
        ASSERT_TRUE(described.ReadHeaderFrom(&stream)) << described.LastError();
        // Empty means no pixel storage; the header fields compared below are filled in all the
        // same.
        EXPECT_TRUE(described.IsEmpty());
        // Compares the complete header at once, so a field set by only one of the two ways of
        // reading fails the test.
        EXPECT_EQ(std::memcmp(&described.head, &whole.head, sizeof whole.head), 0);
        EXPECT_EQ(described.info.dpiX, whole.info.dpiX);
        EXPECT_EQ(described.info.dpiY, whole.info.dpiY);
    }
}

// A pixel is keyed out when its alpha is below the threshold. At 1 that is alpha 0 alone, at 201
// even 200 goes, and at 0 nothing can be below, so every original colour shows.
TEST(PngDecoder, TheAlphaThresholdDecidesWhatBecomesMagenta) {
    // rgba8.png has alphas 255, 0, 127 on top and 128, 200, 1 below.
    EXPECT_EQ(SixColours(LoadFixture("rgba8.png", 1)),
              (std::array<Colour, 6>{MakeColour(255, 0, 0), M, MakeColour(0, 0, 255), MakeColour(1, 2, 3),
                                     MakeColour(4, 5, 6), MakeColour(7, 8, 9)}));
    EXPECT_EQ(SixColours(LoadFixture("rgba8.png", 201)), (std::array<Colour, 6>{MakeColour(255, 0, 0), M, M, M, M, M}));
    EXPECT_EQ(SixColours(LoadFixture("rgba8.png", 0)),
              (std::array<Colour, 6>{MakeColour(255, 0, 0), MakeColour(0, 255, 0), MakeColour(0, 0, 255),
                                     MakeColour(1, 2, 3), MakeColour(4, 5, 6), MakeColour(7, 8, 9)}));
    // Palette entries of alpha 0, 127 and 128.
    EXPECT_EQ(SixColours(LoadFixture("palette8-trns.png", 100)),
              (std::array<Colour, 6>{M, MakeColour(4, 5, 6), MakeColour(7, 8, 9), MakeColour(7, 8, 9),
                                     MakeColour(4, 5, 6), M}));
}

TEST(PngDecoder, RefusesWhatIsNoPngWithAMessageAndKeepsThePicture) {
    const Bytes notPng = {'B', 'M', 0, 0, 0, 0, 0, 0, 0, 0};
    // The same picture takes both failed reads, so its width of 2 afterwards shows that the first
    // refusal did not replace it.
    CDibImage image(2, 2, 24, FORMAT_BMP);
    EXPECT_FALSE(DecodeAs(notPng, FORMAT_PNG, image));
    EXPECT_EQ(image.LastError(), "Not a PNG file");
    EXPECT_EQ(image.Width(), 2);
    // Input too short to hold a signature gets the same message as a wrong signature.
    EXPECT_FALSE(DecodeAs(Bytes{}, FORMAT_PNG, image));
    EXPECT_EQ(image.LastError(), "Not a PNG file");
}

TEST(PngEncoder, RoundTripsEveryDepthOverAwkwardSizes) {
    for (const auto& [width, height] : SweepSizes()) {
        for (const int bits : {1, 4, 8, 24}) {
            SCOPED_TRACE(std::to_string(width) + "x" + std::to_string(height) + " at " + std::to_string(bits));
            CDibImage picture(width, height, bits, FORMAT_BMP);
            FillPicture(picture, static_cast<std::uint32_t>(bits));
            // The two axes differ so that swapping them would show. PNG stores whole pixels per
            // metre, and 150 dpi is 5905.5 of them; either neighbouring integer converts back to
            // 150 after rounding.
            picture.SetDpiX(150);
            picture.SetDpiY(300);
            CDibImage back;
            ASSERT_TRUE(DecodeAs(EncodeAs(picture, FORMAT_PNG), FORMAT_PNG, back)) << back.LastError();
            // The depth must survive as well: a 1-bit picture may not come back widened to 4 or 8
            // bits.
            EXPECT_EQ(back.BitCount(), bits);
            EXPECT_TRUE(SameColours(picture, back));
            EXPECT_EQ(back.info.dpiX, 150);
            EXPECT_EQ(back.info.dpiY, 300);
            // 24-bit pictures have no palette indices to compare.
            if (bits > 8) continue;
            // Palette pictures keep their indices and their palette, not only their colours.
            for (std::uint32_t i = 0; i < (1u << bits); ++i) EXPECT_EQ(back.PaletteColour(i), picture.PaletteColour(i));
            // Stricter than comparing colours: if two palette entries were equal, a swapped index
            // would still show the same colour.
            for (int y = 0; y < height; ++y) {
                for (int x = 0; x < width; ++x) ASSERT_EQ(back.PixelIndex(x, y), picture.PixelIndex(x, y));
            }
        }
    }
}

TEST(PngEncoder, MagentaStaysMagentaAndAnAlphaPlaneIsKept) {
    CDibImage picture(4, 3, 24, FORMAT_BMP);
    FillPicture(picture);
    // The key colour as an ordinary pixel, in a picture that has no alpha plane yet.
    picture.SetPixelColour(1, 1, kMagenta);
    CDibImage back;
    ASSERT_TRUE(DecodeAs(EncodeAs(picture, FORMAT_PNG), FORMAT_PNG, back));
    EXPECT_EQ(back.PixelColour(1, 1), kMagenta);
    EXPECT_TRUE(SameColours(picture, back));

    // A picture that carries alpha (an icon's) is written with it, and reads back see-through.
    ASSERT_TRUE(picture.CreateAlpha());
    // Every pixel is made opaque first, so that only the one changed below falls under the
    // threshold.
    for (int y = 0; y < 3; ++y) {
        for (int x = 0; x < 4; ++x) picture.SetAlphaAt(x, y, 255);
    }
    picture.SetAlphaAt(2, 0, 0);
    ASSERT_TRUE(DecodeAs(EncodeAs(picture, FORMAT_PNG), FORMAT_PNG, back));
    EXPECT_EQ(back.PixelColour(2, 0), kMagenta);
    // The opaque neighbour in the same row keeps its colour, which shows that alpha is applied
    // pixel by pixel.
    EXPECT_EQ(back.PixelColour(3, 0), picture.PixelColour(3, 0));
}

TEST(PngEncoder, RefusesAnEmptyPictureAndAStreamThatStopsTakingBytes) {
    CDibImage empty;
    CMemoryStream stream;
    EXPECT_FALSE(empty.Encode(&stream, FORMAT_PNG));
    EXPECT_EQ(empty.LastError(), "there is no picture to save");

    CDibImage picture(64, 64, 24, FORMAT_BMP);
    FillPicture(picture);
    // The encoded picture has to be larger than this limit for the write to fail; the raw pixels
    // alone take 64 * 64 * 3 = 12288 bytes.
    ShortWriteStream full(100);
    EXPECT_FALSE(picture.Encode(&full, FORMAT_PNG));
    EXPECT_EQ(picture.LastError(), "cannot write PNG data");
}
