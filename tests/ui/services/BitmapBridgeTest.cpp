/*
 * Checks that pictures survive the passage between CDibImage and Qt's QImage and QPixmap, in both
 * directions. Fill paints a pattern that exposes swapped rows, shifted pixels or mixed-up
 * channels, and Displayed gives the colour Qt should report for a pixel. CDibImage counts rows
 * from the bottom and QImage from the top, so comparisons across the two flip y, while those
 * between two CDibImages do not. Each test first makes sure of an application object, which
 * QPixmap needs.
 */
#include <gtest/gtest.h>

#include "ui/services/BitmapBridge.h"
#include "tests/ui/support/UiTestSupport.h"

using namespace korvane;

namespace {

// A picture of awkward width (rows padded, 4-bit rows ending on a half byte) where every
// pixel differs from its neighbours and rows differ from each other.
void Fill(CDibImage& picture) {
    // Zero stands for a picture without a palette and selects the direct colour branch below.
    // Otherwise it is the palette size, such as 1 << 4 = 16.
    const int colours = picture.BitCount() == 24 ? 0 : 1 << picture.BitCount();
    // Red and blue wrap at 8 bits (entry 37 has red 260 - 256 = 4), but green, 255 - i, is
    // different for every entry, so a wrong index always shows as a wrong colour.
    for (int i = 0; i < colours; ++i)
        picture.SetPaletteColour(i, static_cast<std::uint8_t>(i * 7 + 1), static_cast<std::uint8_t>(255 - i),
                                 static_cast<std::uint8_t>(i * 13));
    for (int y = 0; y < picture.Height(); ++y)
        for (int x = 0; x < picture.Width(); ++x) {
            if (colours) {
                // With two colours the steps 3 and 5 are both odd, which gives a checkerboard.
                // With 16, pixel (1, 0) has index 3 and pixel (0, 1) has index 5.
                picture.SetPixelIndex(x, y, static_cast<std::uint32_t>((x * 3 + y * 5) % colours));
            } else {
                picture.SetPixelColour(x, y,
                                       MakeColour(static_cast<std::uint8_t>(x * 40), static_cast<std::uint8_t>(y * 50),
                                                  static_cast<std::uint8_t>(x + y)));
            }
        }
}

QRgb Displayed(const CDibImage& picture, int x, int yFromTop) {
    // In a picture 3 rows high, the top row 0 of the image is row 2 here.
    const Colour c = picture.PixelColour(x, picture.Height() - 1 - yFromTop);
    return qRgb(RedOf(c), GreenOf(c), BlueOf(c));
}

}  // namespace

TEST(BitmapBridge, EveryDepthRoundTripsWithItsPalette) {
    test::HeadlessApplication();
    // QImage has no 4-bit format, so those pictures are expected widened to one byte per pixel and
    // must still come back as 4 bits.
    struct Case {
        int bits;
        QImage::Format format;
    } cases[] = {{1, QImage::Format_Mono},
                 {4, QImage::Format_Indexed8},
                 {8, QImage::Format_Indexed8},
                 {24, QImage::Format_BGR888}};
    for (const Case& c : cases) {
        // Widths are chosen to end within a byte or word: 13 pixels of 4 bits fill six and a half
        // bytes, and 33 pixels of 1 bit go one past a 32-bit word.
        for (const QSize size : {QSize(1, 1), QSize(7, 3), QSize(13, 5), QSize(33, 2)}) {
            SCOPED_TRACE(testing::Message() << c.bits << " bits " << size.width() << "x" << size.height());
            CDibImage picture(size.width(), size.height(), c.bits, FORMAT_BMP);
            Fill(picture);

            const QImage image = ToImage(picture);
            ASSERT_EQ(image.size(), size);
            EXPECT_EQ(image.format(), c.format);
            if (c.bits != 24) {
                // Pictures of 4 and 8 bits share a format here, so the table size, 16 against 256,
                // is what keeps them apart.
                EXPECT_EQ(image.colorCount(), 1 << c.bits);
            }
            for (int y = 0; y < size.height(); ++y)
                for (int x = 0; x < size.width(); ++x)
                    ASSERT_EQ(image.pixel(x, y), Displayed(picture, x, y)) << x << "," << y;

            CDibImage back;
            ASSERT_TRUE(FromImage(back, image));
            ASSERT_EQ(back.BitCount(), c.bits);
            ASSERT_EQ(back.Width(), size.width());
            ASSERT_EQ(back.Height(), size.height());
            // Compares the whole palette, including entries no pixel uses: a 1 x 1 picture shows
            // only index 0.
            for (std::uint32_t i = 0; i < back.head.biClrUsed; ++i)
                EXPECT_EQ(back.PaletteColour(i), picture.PaletteColour(i));
            for (int y = 0; y < size.height(); ++y)
                for (int x = 0; x < size.width(); ++x) {
                    ASSERT_EQ(back.PixelColour(x, y), picture.PixelColour(x, y));
                    if (c.bits != 24) {
                        ASSERT_EQ(back.PixelIndex(x, y), picture.PixelIndex(x, y));
                    }
                }
        }
    }
}

TEST(BitmapBridge, ForeignImagesGetTheNearestDepth) {
    test::HeadlessApplication();
    QImage argb(3, 2, QImage::Format_ARGB32);
    argb.fill(qRgba(10, 20, 30, 128));
    argb.setPixel(2, 0, qRgb(255, 0, 255));
    CDibImage picture;
    ASSERT_TRUE(FromImage(picture, argb));
    EXPECT_EQ(picture.BitCount(), 24);
    EXPECT_EQ(picture.PixelColour(2, 1), MakeColour(255, 0, 255));  // top row of the image is row 1
    // Row 0 of the picture is row 1 of the image. The half-transparent fill is expected with its
    // plain 10, 20, 30, not blended or scaled by alpha.
    EXPECT_TRUE(
        SameRgb(picture.PixelColour(0, 0),
                MakeColour(argb.pixelColor(0, 1).red(), argb.pixelColor(0, 1).green(), argb.pixelColor(0, 1).blue())));

    // MonoLSB keeps the first pixel in the lowest bit, so pixel 8 is the lowest bit of the second
    // byte. Read in the opposite bit order, it would land at 15, outside the width of 9.
    QImage lsb(9, 1, QImage::Format_MonoLSB);
    lsb.setColorTable({qRgb(0, 0, 0), qRgb(255, 255, 255)});
    lsb.fill(0);
    lsb.setPixel(8, 0, 1);
    ASSERT_TRUE(FromImage(picture, lsb));
    EXPECT_EQ(picture.BitCount(), 1);
    EXPECT_EQ(picture.PixelIndex(8, 0), 1);
    EXPECT_EQ(picture.PixelIndex(7, 0), 0);

    // Three colours are too many for 1 bit and fit in the 16 of 4 bits, so the depth follows the
    // table size and not the byte per pixel of the format.
    QImage small(2, 2, QImage::Format_Indexed8);
    small.setColorTable({qRgb(1, 1, 1), qRgb(2, 2, 2), qRgb(3, 3, 3)});
    small.fill(2);
    ASSERT_TRUE(FromImage(picture, small));
    EXPECT_EQ(picture.BitCount(), 4);
    EXPECT_EQ(picture.PixelColour(1, 1), MakeColour(3, 3, 3));
    EXPECT_EQ(picture.PaletteColour(15), 0u);  // entries the table lacks are black
}

TEST(BitmapBridge, DisplayBitmapsCarryTheColours) {
    test::HeadlessApplication();
    CDibImage picture(5, 4, 8, FORMAT_BMP);
    Fill(picture);
    const QPixmap bitmap = ToBitmapHandle(picture);
    ASSERT_FALSE(bitmap.isNull());
    EXPECT_EQ(bitmap.size(), QSize(5, 4));

    CDibImage back;
    ASSERT_TRUE(FromBitmapHandle(back, bitmap));
    // Only colours are compared, not depth or indices, since a pixmap is held in a format of the
    // platform's choosing.
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 5; ++x) EXPECT_TRUE(SameRgb(back.PixelColour(x, y), picture.PixelColour(x, y)));
}

TEST(BitmapBridge, EmptyOnBothSides) {
    test::HeadlessApplication();
    CDibImage empty;
    EXPECT_TRUE(ToImage(empty).isNull());
    EXPECT_TRUE(ToBitmapHandle(empty).isNull());

    CDibImage picture(4, 4, 24, FORMAT_BMP);
    Fill(picture);
    picture.info.backgroundColour = MakeColour(9, 8, 7);
    // A null pixmap counts as success and empties a picture that held pixels. The background
    // colour outlives this, and reading a pixel outside the now empty picture returns it.
    EXPECT_TRUE(FromBitmapHandle(picture, QPixmap()));
    EXPECT_TRUE(picture.IsEmpty());
    EXPECT_EQ(picture.PixelColour(1, 1), MakeColour(9, 8, 7));
}
