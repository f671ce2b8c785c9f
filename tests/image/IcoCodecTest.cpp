/*
 * Checks icons in both directions: fixture files are loaded and compared with known pixels, and
 * generated pictures are encoded to memory and decoded again. info.frameIndex is set before Load
 * to choose an entry, and info.frameCount comes back with the number of entries. Rows count from
 * the bottom, so y = 1 is the top row of a picture two pixels high. Colour and transparency are
 * checked apart, because an entry with its own alpha arrives as a 24-bit picture plus an alpha
 * plane.
 */
#include <gtest/gtest.h>

#include "tests/image/CodecTestSupport.h"
#include "image/DibImage.h"
#include "image/LittleEndian.h"

using namespace korvane;
using namespace korvane::test;

TEST(IcoDecoder, PicksTheEntryFrameIndexNamesAndCountsThem) {
    const std::string path = FixturePath("ico/4bit-mask-and-32bit-alpha.ico");
    CDibImage image;
    ASSERT_TRUE(image.Load(path.c_str(), FORMAT_ICO)) << image.LastError();
    EXPECT_EQ(image.info.frameCount, 2);
    ASSERT_EQ(image.Width(), 3);
    ASSERT_EQ(image.Height(), 2);
    EXPECT_EQ(image.BitCount(), 4);
    // Top row indices 1, 2, 3 over 4, 5, 6; entry i is (red 255 - 15i, green 20i, blue 10i).
    EXPECT_EQ(image.PixelIndex(0, 1), 1);
    EXPECT_EQ(image.PixelIndex(2, 0), 6);
    // (1, 1) is the top middle pixel, index 2: 255 - 30 = 225, 20 * 2 = 40, 10 * 2 = 20.
    EXPECT_EQ(image.PixelColour(1, 1), MakeColour(225, 40, 20));
    // The AND mask marks the top middle pixel: only it is see-through.
    ASSERT_TRUE(image.HasAlpha());
    EXPECT_EQ(image.AlphaAt(1, 1), 0);
    EXPECT_EQ(image.AlphaAt(0, 1), 255);
    EXPECT_EQ(image.AlphaAt(1, 0), 255);

    // Load reads the wanted entry from info, so it has to be set before the call; indices count
    // from 0.
    image.info.frameIndex = 1;
    ASSERT_TRUE(image.Load(path.c_str(), FORMAT_ICO)) << image.LastError();
    ASSERT_EQ(image.Width(), 2);
    EXPECT_EQ(image.BitCount(), 24);
    EXPECT_EQ(image.PixelColour(0, 0), MakeColour(10, 20, 30));
    EXPECT_EQ(image.PixelColour(0, 1), MakeColour(70, 80, 90));
    EXPECT_EQ(image.AlphaAt(1, 0), 128);  // the 32-bit entry's own alpha wins over its mask
    EXPECT_EQ(image.AlphaAt(0, 1), 0);

    // Two entries have the indices 0 and 1, so 2 is the first one out of range.
    image.info.frameIndex = 2;
    EXPECT_FALSE(image.Load(path.c_str(), FORMAT_ICO));
    EXPECT_EQ(image.LastError(), "icon has no image 2 (it holds 2)");
    EXPECT_EQ(image.info.frameCount, 2);
    EXPECT_EQ(image.Width(), 2);  // the picture loaded before stays
}

TEST(IcoDecoder, OpaqueEntriesHaveNoAlphaPlane) {
    CDibImage image;
    ASSERT_TRUE(image.Load(FixturePath("ico/24bit-opaque.ico").c_str(), FORMAT_ICO)) << image.LastError();
    EXPECT_FALSE(image.HasAlpha());
    EXPECT_EQ(image.PixelColour(1, 0), MakeColour(6, 5, 4));
}

TEST(IcoDecoder, PngEntriesAreDecodedWithTheirAlphaAndADamagedOneIsNamed) {
    // Entry 0 a 1 x 1 bitmap, entry 1 a 2 x 2 RGBA PNG: red, green at alpha 0 on top; blue at
    // alpha 100, (9, 8, 7) below.
    const std::string path = FixturePath("ico/bitmap-and-png-entries.ico");
    CDibImage image;
    image.info.frameIndex = 1;
    ASSERT_TRUE(image.Load(path.c_str(), FORMAT_ICO)) << image.LastError();
    EXPECT_EQ(image.info.frameCount, 2);
    ASSERT_EQ(image.Width(), 2);
    ASSERT_EQ(image.BitCount(), 24);
    ASSERT_TRUE(image.HasAlpha());
    EXPECT_EQ(image.PixelColour(0, 1), MakeColour(255, 0, 0));
    EXPECT_EQ(image.PixelColour(1, 1), MakeColour(0, 255, 0));  // its colour stays: the plane says see-through
    EXPECT_EQ(image.PixelColour(0, 0), MakeColour(0, 0, 255));
    EXPECT_EQ(image.AlphaAt(1, 1), 0);
    EXPECT_EQ(image.AlphaAt(0, 0), 100);
    EXPECT_EQ(image.AlphaAt(1, 0), 255);

    image.info.frameIndex = 0;
    ASSERT_TRUE(image.Load(path.c_str(), FORMAT_ICO)) << image.LastError();
    EXPECT_EQ(image.PixelColour(0, 0), MakeColour(1, 2, 3));

    // A PNG signature followed by nothing a PNG holds.
    EXPECT_FALSE(image.Load(FixturePath("ico/png-entry.ico").c_str(), FORMAT_ICO));
    // rfind from position 0 can match only at the start, so this tests the prefix and leaves the
    // rest of the message open.
    EXPECT_EQ(image.LastError().rfind("corrupted PNG: ", 0), 0u) << image.LastError();
}

TEST(IcoEncoder, RoundTripsEveryDepthWithAndWithoutAlpha) {
    struct Depth {
        int bits;
        bool alpha;
        int written;  // bit count of the entry
    };
    // 24 bits with alpha need a 32-bit entry, while 8 bits with alpha stay at 8 and leave
    // transparency to the one-bit mask.
    for (Depth d : {Depth{1, false, 1}, Depth{4, false, 4}, Depth{8, false, 8}, Depth{24, false, 24},
                    Depth{24, true, 32}, Depth{8, true, 8}}) {
        for (auto [w, h] : SweepSizes()) {
            SCOPED_TRACE(std::to_string(d.bits) + (d.alpha ? "+alpha, " : ", ") + std::to_string(w) + "x" +
                         std::to_string(h));
            CDibImage source(w, h, d.bits, FORMAT_BMP);
            FillPicture(source, static_cast<std::uint32_t>(w + h));
            if (d.alpha) {
                ASSERT_TRUE(source.CreateAlpha());
                for (int y = 0; y < h; ++y) {
                    // A one-bit mask can hold nothing between 0 and 255. Pixel (0, 0) gets 0, so a
                    // picture with pixels has a transparent one and must come back with a plane.
                    for (int x = 0; x < w; ++x) source.SetAlphaAt(x, y, (x + y) % 3 == 0 ? 0 : 255);
                }
            }
            const Bytes file = EncodeAs(source, FORMAT_ICO);
            ASSERT_GE(file.size(), 22u + 40u);
            // The 6-byte file header and one 16-byte directory entry put the bitmap header at 22;
            // its bit count sits at offset 14.
            EXPECT_EQ(ReadLE<std::uint16_t>(file.data() + 22 + 14), d.written);
            CDibImage loaded;
            ASSERT_TRUE(DecodeAs(file, FORMAT_ICO, loaded)) << loaded.LastError();
            EXPECT_EQ(loaded.BitCount(), source.BitCount());
            EXPECT_TRUE(SameColours(loaded, source));
            // Without an alpha plane the mask is all opaque, and the loaded icon has no plane.
            ASSERT_EQ(loaded.HasAlpha(), d.alpha && w * h > 0);
            for (int y = 0; y < h && d.alpha; ++y) {
                for (int x = 0; x < w; ++x) ASSERT_EQ(loaded.AlphaAt(x, y), source.AlphaAt(x, y)) << x << "," << y;
            }
        }
    }
}

TEST(IcoEncoder, RefusesPicturesOverTwoHundredFiftyFive) {
    // A directory entry has one byte for each side, so 256 is the first size whose value does not
    // fit. Each side is tried alone.
    for (auto [w, h] : {std::pair{256, 1}, std::pair{1, 256}}) {
        CDibImage image(w, h, 8, FORMAT_BMP);
        CMemoryStream stream;
        EXPECT_FALSE(image.Encode(&stream, FORMAT_ICO));
        EXPECT_EQ(image.LastError(), "Can't save this image as icon");
    }
    CDibImage largest(255, 255, 24, FORMAT_BMP);
    const Bytes file = EncodeAs(largest, FORMAT_ICO);
    // Bytes 6 and 7 hold the width and height in the first directory entry.
    EXPECT_EQ(file[6], 255);
    EXPECT_EQ(file[7], 255);
}
