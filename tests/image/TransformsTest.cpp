/*
 * Checks the operations that rearrange or cut a whole picture: turning it over, mirroring it and
 * cutting out a rectangle. Each test paints a picture with a pattern that depends on position,
 * keeps a copy, runs the operation and compares every pixel with the place in the copy it should
 * have come from. The copy must be made after painting and before the operation, since the
 * operations work in place unless CutOut is given a target. Rows count from the bottom, while
 * CutOut measures top and bottom from the top edge, so its tests convert between the two.
 */
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <cstring>
#include <limits>

#include "image/DibImage.h"

using namespace korvane;

namespace {

// A picture whose every pixel differs from its neighbours, with a palette whose entries
// all differ, so a pixel read from the wrong place shows.
void Paint(CDibImage& image) {
    for (std::uint32_t i = 0; i < image.head.biClrUsed; ++i) {
        // Red rises and green falls with the index, so two entries never match. The third value
        // wraps past 255 from index 86 on.
        image.SetPaletteColour(i, static_cast<std::uint8_t>(i), static_cast<std::uint8_t>(255 - i),
                               static_cast<std::uint8_t>(i * 3));
    }
    const std::uint32_t levels = image.head.biClrUsed == 0 ? 256 : image.head.biClrUsed;
    for (std::int32_t y = 0; y < image.Height(); ++y) {
        for (std::int32_t x = 0; x < image.Width(); ++x) {
            // The product x * y makes the step between columns change from row to row. At x = 2, y
            // = 1 the sum is 14 + 13 + 2 = 29, which is index 13 in a palette of 16.
            const std::uint32_t v = static_cast<std::uint32_t>(x * 7 + y * 13 + x * y) % levels;
            if (image.head.biClrUsed != 0) {
                image.SetPixelIndex(x, y, v);
            } else {
                // Red and green hold the column and row, so below 256 pixels a side each colour
                // names its own position.
                image.SetPixelColour(x, y,
                                     MakeColour(static_cast<std::uint8_t>(x), static_cast<std::uint8_t>(y),
                                                static_cast<std::uint8_t>(v)));
            }
        }
    }
}

// Index for palette pictures, colour for 24-bit ones.
std::uint32_t Pixel(const CDibImage& image, std::int64_t x, std::int64_t y) {
    // Indexes are compared directly, so a pixel that moved to another entry is noticed whatever
    // the palette holds.
    return image.head.biClrUsed != 0 ? image.PixelIndex(x, y) : image.PixelColour(x, y);
}

void PaintAlpha(CDibImage& image) {
    ASSERT_TRUE(image.CreateAlpha());
    for (std::int32_t y = 0; y < image.Height(); ++y) {
        // Values are unique up to 16 by 16 pixels. The 13 by 5 picture reaches 12 * 16 + 4 = 196,
        // and larger pictures wrap round.
        for (std::int32_t x = 0; x < image.Width(); ++x) image.SetAlphaAt(x, y, static_cast<std::uint8_t>(x * 16 + y));
    }
}

bool SamePalette(const CDibImage& a, const CDibImage& b) {
    // Equal counts are checked first, so the memcmp stays inside both palettes. A picture without
    // a palette has nothing more to compare.
    return a.head.biClrUsed == b.head.biClrUsed &&
           (a.Palette() == nullptr || std::memcmp(a.Palette(), b.Palette(), a.PaletteBytes()) == 0);
}

constexpr int kBitCounts[] = {1, 4, 8, 24};

}  // namespace

TEST(FlipVertical, TurnsRowsOverAtEveryDepthWithAlphaAndDefaultResolution) {
    for (int bits : kBitCounts) {
        SCOPED_TRACE(bits);
        // Thirteen pixels do not fill the last byte at 1 or 4 bits, and at 24 bits the 39 bytes
        // are padded to 40. With five rows, the middle one must stay where it is.
        CDibImage image(13, 5, bits, FORMAT_PCX);
        Paint(image);
        PaintAlpha(image);
        image.SetDpiX(300);
        image.SetDpiY(150);
        CDibImage original(image, true, false, true);

        ASSERT_TRUE(image.FlipVertical());
        EXPECT_EQ(image.Width(), 13);
        EXPECT_EQ(image.Height(), 5);
        EXPECT_EQ(image.head.biBitCount, bits);
        EXPECT_EQ(image.info.format, FORMAT_PCX);
        EXPECT_TRUE(SamePalette(image, original));
        for (int y = 0; y < 5; ++y) {
            for (int x = 0; x < 13; ++x) {
                ASSERT_EQ(Pixel(image, x, y), Pixel(original, x, 4 - y)) << x << "," << y;
                ASSERT_EQ(image.AlphaAt(x, y), original.AlphaAt(x, 4 - y)) << x << "," << y;
            }
        }
        // The result starts from a fresh picture: 72 dpi in the header, the settings' dpi kept.
        EXPECT_EQ(image.head.biXPelsPerMeter, 2835);
        // 72 / 0.0254 = 2834.6 pixels per metre, rounded up.
        EXPECT_EQ(image.head.biYPelsPerMeter, 2835);
        EXPECT_EQ(image.info.dpiX, 300);
        EXPECT_EQ(image.info.dpiY, 150);

        // A second turn must restore the pixel and alpha bytes exactly. The whole block is not
        // compared, because the header's resolution has changed from the original.
        ASSERT_TRUE(image.FlipVertical());
        EXPECT_EQ(std::memcmp(image.Bits(), original.Bits(), image.head.biSizeImage), 0);
        EXPECT_EQ(std::memcmp(image.AlphaPlane(), original.AlphaPlane(), 13 * 5), 0);
    }
}

TEST(MirrorHorizontal, ReversesEveryRowAtEveryDepthWithAlpha) {
    for (int bits : kBitCounts) {
        // A single column maps onto itself, and an odd width leaves the middle column in place.
        for (int width : {1, 3, 13}) {
            SCOPED_TRACE(testing::Message() << bits << " bits, width " << width);
            CDibImage image(width, 4, bits, FORMAT_BMP);
            Paint(image);
            PaintAlpha(image);
            image.SetDpiX(96);
            CDibImage original(image, true, false, true);

            ASSERT_TRUE(image.MirrorHorizontal());
            EXPECT_TRUE(SamePalette(image, original));
            for (int y = 0; y < 4; ++y) {
                for (int x = 0; x < width; ++x) {
                    ASSERT_EQ(Pixel(image, x, y), Pixel(original, width - 1 - x, y)) << x << "," << y;
                    ASSERT_EQ(image.AlphaAt(x, y), original.AlphaAt(width - 1 - x, y)) << x << "," << y;
                }
            }
            EXPECT_EQ(image.head.biXPelsPerMeter, 2835);
            EXPECT_EQ(image.info.dpiX, 96);
        }
    }
}

TEST(MirrorHorizontal, FourBitRowOfThree) {
    CDibImage image(3, 1, 4, FORMAT_BMP);
    // Three pixels fill one and a half bytes, 1 and 2 in the first, 3 in the upper half of the
    // second. Reversing whole bytes and halves would bring the unused half to the front, so the
    // result must be 3, 2, 1 without it.
    for (int x = 0; x < 3; ++x) image.SetPixelIndex(x, 0, static_cast<std::uint32_t>(x + 1));
    ASSERT_TRUE(image.MirrorHorizontal());
    EXPECT_EQ(image.PixelIndex(0, 0), 3);
    EXPECT_EQ(image.PixelIndex(1, 0), 2);
    EXPECT_EQ(image.PixelIndex(2, 0), 1);
}

TEST(WholeImageOperations, EmptyPictureFailsAndStaysEmpty) {
    CDibImage empty(FORMAT_BMP);
    EXPECT_FALSE(empty.FlipVertical());
    EXPECT_FALSE(empty.MirrorHorizontal());
    EXPECT_FALSE(empty.CutOut(0, 0, 1, 1, nullptr));
    CDibImage target(FORMAT_BMP);
    // With a target given, failure must leave that target alone too.
    EXPECT_FALSE(empty.CutOut(0, 0, 1, 1, &target));
    EXPECT_TRUE(empty.IsEmpty());
    EXPECT_TRUE(target.IsEmpty());
}

TEST(CutOut, RectangleFromTheTopInEitherCornerOrderAtEveryDepth) {
    for (int bits : kBitCounts) {
        SCOPED_TRACE(bits);
        CDibImage source(10, 8, bits, FORMAT_PCX);
        Paint(source);
        source.info.backgroundIndex = 5;
        source.info.backgroundColour = MakeColour(1, 2, 3);
        source.SetDpiX(300);
        // All four orders name the same rectangle. Right and bottom are exclusive, so 2 to 5 gives
        // three columns and 1 to 3 gives two rows.
        for (auto corners : {std::array<int, 4>{2, 1, 5, 3}, std::array<int, 4>{5, 3, 2, 1},
                             std::array<int, 4>{2, 3, 5, 1}, std::array<int, 4>{5, 1, 2, 3}}) {
            CDibImage image(source, true, false, false);
            ASSERT_TRUE(image.CutOut(corners[0], corners[1], corners[2], corners[3], nullptr));
            ASSERT_EQ(image.Width(), 3);
            ASSERT_EQ(image.Height(), 2);
            EXPECT_EQ(image.head.biBitCount, bits);
            EXPECT_EQ(image.info.format, FORMAT_PCX);
            EXPECT_TRUE(SamePalette(image, source));
            // Top 1 to 3 from the top of 8 rows are rows 5 and 6 from the bottom.
            for (int y = 0; y < 2; ++y) {
                for (int x = 0; x < 3; ++x) ASSERT_EQ(Pixel(image, x, y), Pixel(source, 2 + x, 5 + y)) << x << "," << y;
            }
            EXPECT_EQ(image.info.backgroundIndex, 5);
            EXPECT_EQ(image.info.backgroundColour, MakeColour(1, 2, 3));
            EXPECT_EQ(image.info.dpiX, 72);  // other settings are a fresh picture's
        }
    }
}

TEST(CutOut, ClampsToThePictureAndDropsTheAlphaPlane) {
    const std::int64_t lowest = std::numeric_limits<std::int64_t>::min();
    const std::int64_t highest = std::numeric_limits<std::int64_t>::max();
    // The last two cases use the extremes of the type, in both orders. Subtracting such corners
    // before clamping them would overflow, so clamping has to come first.
    struct Case {
        std::int64_t left, top, right, bottom;
    } cases[] = {{-4, 0, 20, 8}, {lowest, lowest, highest, highest}, {highest, highest, lowest, lowest}};
    for (int bits : kBitCounts) {
        CDibImage source(10, 8, bits, FORMAT_BMP);
        Paint(source);
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << bits << " bits, " << c.left << " " << c.top);
            CDibImage image(source, true, false, false);
            PaintAlpha(image);
            ASSERT_TRUE(image.CutOut(c.left, c.top, c.right, c.bottom, nullptr));
            ASSERT_EQ(image.Width(), 10);
            ASSERT_EQ(image.Height(), 8);
            EXPECT_FALSE(image.HasAlpha());
            for (int y = 0; y < 8; ++y) {
                for (int x = 0; x < 10; ++x) ASSERT_EQ(Pixel(image, x, y), Pixel(source, x, y));
            }
        }
    }
}

TEST(CutOut, EmptyRectangleFailsAndLeavesThePicture) {
    // The first two have no width or no height as given. The others lie to the right, above and to
    // the left, and become empty only by clamping: 20 to 30 turns into 10 to 10.
    struct Case {
        std::int64_t left, top, right, bottom;
    } cases[] = {{3, 0, 3, 8}, {0, 4, 10, 4}, {20, 0, 30, 8}, {0, -5, 10, -1}, {-9, 0, -1, 8}};
    for (const Case& c : cases) {
        CDibImage image(10, 8, 8, FORMAT_BMP);
        Paint(image);
        PaintAlpha(image);
        CDibImage original(image, true, false, true);
        CDibImage target(4, 4, 24, FORMAT_BMP);
        EXPECT_FALSE(image.CutOut(c.left, c.top, c.right, c.bottom, nullptr));
        // The same rectangle is tried with a target, which must keep its own picture.
        EXPECT_FALSE(image.CutOut(c.left, c.top, c.right, c.bottom, &target));
        ASSERT_EQ(image.Width(), 10);
        EXPECT_TRUE(image.HasAlpha());
        EXPECT_EQ(std::memcmp(image.Block(), original.Block(), image.BlockSize()), 0);
        EXPECT_EQ(target.Width(), 4);
    }
}

TEST(CutOut, TargetReceivesTheResultAndTheSourceStays) {
    CDibImage source(10, 8, 24, FORMAT_BMP);
    Paint(source);
    PaintAlpha(source);
    CDibImage original(source, true, false, true);
    // The target differs in size, depth and format and has an alpha plane, so anything left over
    // from it would show in the checks below.
    CDibImage target(30, 30, 8, FORMAT_PCX);
    PaintAlpha(target);

    // The cut takes the full height from column 0, so target and source coordinates are the same
    // and need no conversion.
    ASSERT_TRUE(source.CutOut(0, 0, 4, 8, &target));
    EXPECT_EQ(std::memcmp(source.Block(), original.Block(), source.BlockSize()), 0);
    EXPECT_TRUE(source.HasAlpha());
    ASSERT_EQ(target.Width(), 4);
    ASSERT_EQ(target.Height(), 8);
    EXPECT_EQ(target.head.biBitCount, 24);
    EXPECT_FALSE(target.HasAlpha());
    for (int y = 0; y < 8; ++y) {
        for (int x = 0; x < 4; ++x) ASSERT_EQ(target.PixelColour(x, y), source.PixelColour(x, y));
    }
}
