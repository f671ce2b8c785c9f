/*
 * Checks how CDibImage lays out, addresses and hands over its pixel block, and how resolutions
 * convert between dpi and pixels per metre. Most checks write through one route, such as a setter
 * or a raw byte in Bits(), and read back through another, so a change in bit order, row padding or
 * byte order shows even when setter and getter still agree. Every picture is local to its test, so
 * no state is shared and the tests can run in any order.
 */
#include <gtest/gtest.h>

#include <limits>

#include "image/DibImage.h"
#include "image/Resolution.h"

using namespace korvane;

// A request for 32 bits is stored as 24. Ten pixels take 30 bytes, padded to a multiple of four
// gives 32; three rows make 96, and the 40-byte header brings the block to 136 with no palette
// between.
TEST(DibImageStorage, Allocate32BitsGives24BitLayout) {
    CDibImage image(10, 3, 32, FORMAT_BMP);
    ASSERT_NE(image.Bits(), nullptr);
    EXPECT_EQ(image.head.biBitCount, 24);
    EXPECT_EQ(image.RowBytes(), 32u);
    EXPECT_EQ(image.head.biSizeImage, 96u);
    EXPECT_EQ(image.head.biClrUsed, 0u);
    EXPECT_EQ(image.BlockSize(), 136u);
    EXPECT_EQ(image.Palette(), nullptr);
}

// Requested depths round up to the next of 1, 4, 8 and 24, with 0 counting as 1, and the palette
// has two to the power of the depth entries, or none at 24 bits.
TEST(DibImageStorage, BitCountNormalisationAndPaletteSize) {
    struct Case {
        int requested, bits;
        unsigned entries;
    } cases[] = {{0, 1, 2}, {1, 1, 2}, {2, 4, 16}, {4, 4, 16}, {5, 8, 256}, {8, 8, 256}, {16, 24, 0}, {32, 24, 0}};
    for (const auto& c : cases) {
        CDibImage image(5, 2, c.requested, FORMAT_BMP);
        EXPECT_EQ(image.head.biBitCount, c.bits) << c.requested;
        EXPECT_EQ(image.head.biClrUsed, c.entries) << c.requested;
        for (unsigned i = 0; i < c.entries; ++i) EXPECT_EQ(image.PaletteColour(i), 0u);
    }
    CDibImage mono(5, 2, 1, FORMAT_BMP);
    EXPECT_EQ(mono.RowBytes(), 4u);
}

TEST(DibImageStorage, PixelAreaIsZeroedAndOversizeRefused) {
    CDibImage image(7, 5, 24, FORMAT_BMP);
    for (std::uint32_t i = 0; i < image.head.biSizeImage; ++i) ASSERT_EQ(image.Bits()[i], 0);

    // 20000 x 10000 at 24 bits needs 600,000,000 bytes, over the cap of 536,870,912. 65536 x 65536
    // at 1 bit has 2^32 pixels, a count that wraps to zero in 32 bits, so the size must be worked
    // out in a wider type.
    struct Case {
        int w, h, bits;
    } refused[] = {{0, 5, 24}, {5, 0, 8}, {-3, 5, 24}, {5, -1, 24}, {20000, 10000, 24}, {65536, 65536, 1}};
    for (const auto& c : refused) {
        CDibImage big(FORMAT_BMP);
        EXPECT_EQ(big.Allocate(c.w, c.h, c.bits, FORMAT_BMP), nullptr) << c.w << "x" << c.h;
        EXPECT_TRUE(big.IsEmpty());
        EXPECT_EQ(big.PixelColour(0, 0), 0u);  // a missing block never faults
        big.SetPixelColour(0, 0, 0xFFFFFF);
    }
}

// The leftmost pixel sits in the highest bits of its byte. At 4 bits, writing 0x1F to x = 1 keeps
// only 0xF and leaves the neighbour's 0xA alone; at 1 bit, x = 9 is the second bit of byte 1,
// hence 0x40.
TEST(DibImagePixels, FourBitNibblesAndOneBitOrder) {
    CDibImage four(3, 1, 4, FORMAT_BMP);
    four.Bits()[0] = 0xA0;
    four.SetPixelIndex(1, 0, 0x1F);
    EXPECT_EQ(four.Bits()[0], 0xAF);
    EXPECT_EQ(four.PixelIndex(0, 0), 0xA);
    EXPECT_EQ(four.PixelIndex(1, 0), 0xF);

    CDibImage mono(10, 1, 1, FORMAT_BMP);
    mono.SetPixelIndex(0, 0, 1);
    mono.SetPixelIndex(9, 0, 3);  // only the low bit counts
    EXPECT_EQ(mono.Bits()[0], 0x80);
    EXPECT_EQ(mono.Bits()[1], 0x40);
    EXPECT_EQ(mono.PixelIndex(9, 0), 1);
}

TEST(DibImagePixels, OutsideReadsGiveTheBackground) {
    CDibImage rgb(4, 4, 24, FORMAT_BMP);
    EXPECT_EQ(rgb.PixelColour(-1, 0), 0u);
    EXPECT_EQ(rgb.PixelIndex(1, 1), 0);
    rgb.info.backgroundColour = MakeColour(1, 2, 3);
    EXPECT_EQ(rgb.PixelColour(4, 0), MakeColour(1, 2, 3));
    rgb.SetPixelColour(9, 9, 0xFFFFFF);  // ignored, no fault

    CDibImage indexed(4, 4, 8, FORMAT_BMP);
    indexed.SetPaletteColour(3, 10, 20, 30);
    indexed.info.backgroundIndex = 3;
    // For an indexed picture the background is looked up through the palette, so backgroundIndex
    // decides here and not backgroundColour.
    EXPECT_EQ(indexed.PixelColour(-1, 0), MakeColour(10, 20, 30));
    EXPECT_EQ(indexed.PixelIndex(0, 4), 3);
}

TEST(DibImagePixels, TwentyFourBitRoundTripKeepsBackgroundReservedByte) {
    CDibImage image(2, 2, 24, FORMAT_BMP);
    image.SetPixelColour(1, 1, MakeColour(200, 100, 50, 77));
    // Pixel x = 1 starts three bytes into its row, stored blue, green, red. The reserved value 77
    // has no room there and is lost; on reading, that byte comes from backgroundColour instead.
    const std::uint8_t* p = image.Row(1) + 3;
    EXPECT_EQ(p[0], 50);
    EXPECT_EQ(p[1], 100);
    EXPECT_EQ(p[2], 200);
    EXPECT_EQ(image.PixelColour(1, 1), MakeColour(200, 100, 50));
    image.info.backgroundColour = 0x55000000;
    EXPECT_EQ(image.PixelColour(1, 1), MakeColour(200, 100, 50, 0x55));
    image.SetPixelColourRef(0, 0, 0x00332211);  // COLORREF: red 0x11, blue 0x33
    EXPECT_TRUE(SameRgb(image.PixelColour(0, 0), MakeColour(0x11, 0x22, 0x33)));
}

TEST(DibImagePalette, NearestIndexTiesGoLowAndIndexUsesLowByte) {
    CDibImage image(2, 2, 8, FORMAT_BMP);
    for (int i = 0; i < 256; ++i) image.SetPaletteColour(i, 255, 255, 255);
    image.SetPaletteColour(4, 100, 0, 0);
    image.SetPaletteColour(9, 110, 0, 0);
    // 105 lies exactly 5 from both 100 and 110, so entries 4 and 9 tie and the lower index wins.
    image.SetPixelColour(0, 0, MakeColour(105, 0, 0));
    EXPECT_EQ(image.PixelIndex(0, 0), 4);
    image.SetPaletteColour(2, 1, 2, 3);
    // 258 is cut to its low byte, 2, before the lookup.
    EXPECT_EQ(image.PaletteColour(256 + 2), MakeColour(1, 2, 3));
    CDibImage small(2, 2, 4, FORMAT_BMP);
    small.SetPaletteColour(20, 1, 1, 1);  // not below biClrUsed: ignored
    EXPECT_EQ(small.PaletteColour(20), 0u);
}

TEST(DibImageMoves, TakeOverEmptiesTheSourceAndShareFreesNothing) {
    auto* temp = new CDibImage(3, 3, 24, FORMAT_BMP);
    temp->SetPixelColour(1, 1, 0x123456);
    CDibImage target(FORMAT_BMP);
    target.TakeOver(*temp);
    EXPECT_EQ(temp->head.biWidth, 0);
    EXPECT_EQ(temp->head.biHeight, 0);
    EXPECT_EQ(temp->Bits(), nullptr);
    // The source is destroyed before the target is read, which works only if ownership of the
    // block has really moved.
    delete temp;
    EXPECT_EQ(target.PixelColour(1, 1), 0x123456u);
    {
        // The view points at the target's own block, so it must not be used after the target is
        // gone. Its scope ends before the last check so that its destructor has run by then.
        CDibImage view(FORMAT_BMP);
        view.ShareFrom(target);
        EXPECT_EQ(view.Bits(), target.Bits());
    }
    EXPECT_EQ(target.PixelColour(1, 1), 0x123456u);  // the view freed nothing
}

TEST(DibImageMoves, CopyKeepsOwnResolutionFieldsButCopiesDpi) {
    CDibImage source(4, 2, 8, FORMAT_BMP);
    source.SetPaletteColour(7, 9, 8, 7);
    source.SetPixelIndex(3, 1, 7);
    source.SetDpiX(300);
    source.CreateAlpha();
    source.SetAlphaAt(3, 1, 99);
    CDibImage full(source, true, false, true);
    EXPECT_EQ(full.PixelIndex(3, 1), 7);
    EXPECT_EQ(full.AlphaAt(3, 1), 99);
    EXPECT_EQ(full.info.dpiX, 300);
    // 2835 is the 72 dpi default of a new picture; 300 dpi would be 11811. After such a copy dpiX
    // and the header field therefore disagree.
    EXPECT_EQ(full.head.biXPelsPerMeter, 2835);
    CDibImage shell(source, false, false, false);
    EXPECT_EQ(shell.PaletteColour(7), MakeColour(9, 8, 7));
    EXPECT_FALSE(shell.HasAlpha());
}

TEST(DibImagePlanes, FlipAndMirrorAlpha) {
    CDibImage image(2, 2, 24, FORMAT_BMP);
    EXPECT_FALSE(image.FlipAlpha());
    ASSERT_TRUE(image.CreateAlpha());
    image.SetAlphaAt(0, 0, 1);
    image.SetAlphaAt(1, 0, 2);
    ASSERT_TRUE(image.FlipAlpha());
    EXPECT_EQ(image.AlphaAt(0, 1), 1);
    ASSERT_TRUE(image.MirrorAlpha());
    // The flip moved the values 1, 2 to row 1, and the mirror then swaps them, so x = 0 holds 2.
    EXPECT_EQ(image.AlphaAt(0, 1), 2);
    EXPECT_EQ(image.AlphaAt(5, 5), 0);
}

TEST(DibImageResolution, DpiToPelsPerMeter) {
    CDibImage image(FORMAT_BMP);
    EXPECT_EQ(image.head.biXPelsPerMeter, 2835);
    image.SetDpiY(96);
    EXPECT_EQ(image.head.biYPelsPerMeter, 3780);
}

// Both directions round half up the same way for negative values as for positive ones, and a
// resolution no header field can hold is clamped rather than wrapped.
TEST(DibImageResolution, ConversionsRoundAlike) {
    struct Case {
        std::int32_t pels, dpi;
    };
    // One dpi is about 39.37 pixels per metre, so the rounding edge lies between 19 (0.48 dpi,
    // giving 0) and 20 (0.51 dpi, giving 1).
    for (const Case c : {Case{2835, 72}, Case{3780, 96}, Case{-2835, -72}, Case{-3780, -96}, Case{0, 0}, Case{19, 0},
                         Case{20, 1}, Case{-20, -1}, Case{-19, 0}}) {
        EXPECT_EQ(DpiFromPelsPerMeter(c.pels), c.dpi) << c.pels;
    }
    EXPECT_EQ(PelsPerMeterFromDpi(-72), -2835);
    EXPECT_EQ(PelsPerMeterFromDpi(std::numeric_limits<std::int32_t>::max()), std::numeric_limits<std::int32_t>::max());
    EXPECT_EQ(PelsPerMeterFromDpi(std::numeric_limits<std::int32_t>::min()), std::numeric_limits<std::int32_t>::min());
}

TEST(RowCursor, SelectRowKeepsCurrentRowOutsideRange) {
    CDibImage image(3, 4, 8, FORMAT_BMP);
    CRowCursor cursor(image);
    EXPECT_EQ(cursor.SelectRow(2), image.Bits() + 2 * image.RowBytes());
    // Row 4 of a four-row picture is accepted: it marks the end of the pixels and is not a row to
    // read. Rows 5 and -1 are refused by returning the current row, never null, so a caller learns
    // of a refusal only from CurrentRow.
    EXPECT_EQ(cursor.SelectRow(4), image.Bits() + 4 * image.RowBytes());
    EXPECT_EQ(cursor.SelectRow(5), image.Bits() + 4 * image.RowBytes());
    EXPECT_EQ(cursor.SelectRow(-1), image.Bits() + 4 * image.RowBytes());
    EXPECT_EQ(cursor.CurrentRow(), 4);
}

// Shipped builds refuse only pictures over half a gigabyte; the far lower cap belongs to
// fuzzing builds alone and must never reach a user.
TEST(DibImage, ShippedBuildsCapPicturesAtHalfAGigabyte) {
    EXPECT_EQ(kMaxImageBytes, std::uint64_t{512} << 20);
    CDibImage large(4096, 2048, 24, FORMAT_BMP);  // 24 MiB: over the fuzzing cap
    EXPECT_FALSE(large.IsEmpty());
}
