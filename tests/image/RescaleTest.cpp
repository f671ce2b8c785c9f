/*
 * Checks Rescale in its two modes, chosen by the last argument: true copies the nearest source
 * pixel, false averages or interpolates. The fast mode is held to an exact rule, first with
 * columns worked out by hand and then byte for byte against a slow reference on random pictures.
 * The smooth mode is checked with small pictures whose blends can be computed on paper. Tests
 * shared by both modes cover refused sizes, the settings that survive, and cancelling. Rescale
 * changes the picture in place, so whatever a test needs from the source must be taken before the
 * call.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <random>
#include <vector>

#include "image/DibImage.h"

using namespace korvane;

namespace {

// The nearest-neighbour rule written out pixel by pixel, the way the result is defined:
// scale rounded to float, product formed in double, truncated; every pixel through its
// colour.
void ReferenceRescale(const CDibImage& source, std::int32_t newWidth, std::int32_t newHeight, CDibImage& result) {
    result.CopySettingsFrom(source);
    // A fatal failure here returns only from this helper; the calling test goes on and fails at
    // its own comparison.
    ASSERT_NE(result.Allocate(newWidth, newHeight, source.BitCount(), source.info.format), nullptr);
    // Has to be in place before the pixel loop, because at palette depths SetPixelColour finds the
    // index to store by looking the colour up in the result's palette.
    result.LoadPalette(source.Palette(), 256);
    if (source.HasAlpha()) {
        ASSERT_TRUE(result.CreateAlpha());
    }
    // The narrowing to float is part of the rule. For 100 to 30 a double scale would give 3 *
    // 3.33... = 10 for column 3, while the float is slightly smaller and truncates to 9.
    const float xScale = static_cast<float>(static_cast<double>(source.Width()) / newWidth);
    const float yScale = static_cast<float>(static_cast<double>(source.Height()) / newHeight);
    for (std::int32_t i = 0; i < newHeight; ++i) {
        const auto sy = static_cast<std::int64_t>(i * static_cast<double>(yScale));
        for (std::int32_t j = 0; j < newWidth; ++j) {
            const auto sx = static_cast<std::int64_t>(j * static_cast<double>(xScale));
            // Going through the colour rather than copying the index is what turns a repeated
            // palette entry into its lowest index.
            result.SetPixelColour(j, i, source.PixelColour(sx, sy));
            result.SetAlphaAt(j, i, source.AlphaAt(sx, sy));
        }
    }
}

// A 24-bit row whose pixel x has blue = x, so a result shows which column it read.
void NumberColumns(CDibImage& image) {
    for (std::int32_t y = 0; y < image.Height(); ++y) {
        for (std::int32_t x = 0; x < image.Width(); ++x) {
            // Red carries the row number in the same way, which the check on rows uses. Both are
            // cut to a byte, so numbers stay unique only up to 256 columns or rows; the widest
            // picture here has 100.
            image.SetPixelColour(x, y, MakeColour(static_cast<std::uint8_t>(y), 0, static_cast<std::uint8_t>(x)));
        }
    }
}

// Looks at row 0 alone and lists, for each output column, the source column it was copied from. It
// relies on NumberColumns having filled the source.
std::vector<int> ColumnsRead(const CDibImage& image) {
    std::vector<int> columns;
    for (std::int32_t x = 0; x < image.Width(); ++x) columns.push_back(BlueOf(image.PixelColour(x, 0)));
    return columns;
}

}  // namespace

// From 2 to 5 the scale is 0.4, so the positions 0, 0.4, 0.8, 1.2 and 1.6 truncate to 0, 0, 0, 1,
// 1. From 5 to 2 it is 2.5, giving 0 and 2.
TEST(RescaleFast, ReadsTheTruncatedFloatScaledColumn) {
    struct Case {
        int from, to;
        std::vector<int> columns;
    } cases[] = {
        {2, 5, {0, 0, 0, 1, 1}},
        {5, 2, {0, 2}},
        // The float nearest 100 / 30 is just below 10 / 3, so column 3 reads 9, not 10.
        {100, 30, {0,  3,  6,  9,  13, 16, 19, 23, 26, 29, 33, 36, 39, 43, 46,
                   49, 53, 56, 59, 63, 66, 69, 73, 76, 79, 83, 86, 89, 93, 96}},
    };
    for (const Case& c : cases) {
        CDibImage image(c.from, 1, 24, FORMAT_BMP);
        NumberColumns(image);
        ASSERT_TRUE(image.Rescale(c.to, 1, true));
        EXPECT_EQ(ColumnsRead(image), c.columns) << c.from << " -> " << c.to;
    }
    // Rows follow the same rule.
    CDibImage tall(1, 5, 24, FORMAT_BMP);
    NumberColumns(tall);
    ASSERT_TRUE(tall.Rescale(1, 2, true));
    EXPECT_EQ(RedOf(tall.PixelColour(0, 0)), 0);
    EXPECT_EQ(RedOf(tall.PixelColour(0, 1)), 2);
}

TEST(RescaleFast, MatchesThePerPixelRuleOnRandomPictures) {
    // A fixed seed makes a failing round repeatable with the same standard library. The
    // generator's numbers are fixed by the standard, but those of uniform_int_distribution are
    // not, so another library may draw other pictures.
    std::mt19937 random(20240611);
    auto uniform = [&](int low, int high) { return std::uniform_int_distribution<int>(low, high)(random); };
    const int bitCounts[] = {1, 4, 8, 24};
    for (int round = 0; round < 400; ++round) {
        const int bits = bitCounts[round % 4];
        const int width = uniform(1, 40), height = uniform(1, 30);
        CDibImage source(width, height, bits, round % 3 == 0 ? FORMAT_PCX : FORMAT_BMP);
        ASSERT_FALSE(source.IsEmpty());
        // Random palette with repeated colours, so the lowest-index rule matters.
        for (std::uint32_t k = 0; k < source.head.biClrUsed; ++k) {
            source.SetPaletteColour(k, static_cast<std::uint8_t>(uniform(0, 255)),
                                    static_cast<std::uint8_t>(uniform(0, 3)),
                                    static_cast<std::uint8_t>(uniform(0, 255)));
        }
        // About one entry in four becomes a copy of an earlier one. The loop starts at 1 because
        // entry 0 has none before it.
        for (std::uint32_t k = 1; k < source.head.biClrUsed; ++k) {
            if (uniform(0, 3) == 0) {
                const Colour c = source.PaletteColour(static_cast<std::uint32_t>(uniform(0, static_cast<int>(k) - 1)));
                source.SetPaletteColour(k, RedOf(c), GreenOf(c), BlueOf(c));
            }
        }
        // Fills the whole pixel block, row padding included. The padding of the result must
        // nevertheless match that of a freshly allocated picture, so copying source rows with
        // their padding would be caught.
        for (std::uint32_t b = 0; b < source.head.biSizeImage; ++b)
            source.Bits()[b] = static_cast<std::uint8_t>(uniform(0, 255));
        if (round % 2 == 0) {
            ASSERT_TRUE(source.CreateAlpha());
            for (int y = 0; y < height; ++y) {
                for (int x = 0; x < width; ++x) source.SetAlphaAt(x, y, static_cast<std::uint8_t>(uniform(0, 255)));
            }
        }
        // Every seventh round keeps the width and every fifth the height, so scaling in one
        // direction only is covered too. The other sizes reach from 1 to a little over three times
        // the source, which both shrinks and enlarges.
        const int newWidth = round % 7 == 0 ? width : uniform(1, 3 * width + 2);
        const int newHeight = round % 5 == 0 ? height : uniform(1, 3 * height + 2);
        // At equal size Rescale leaves the block alone, with its random padding and repeated
        // indices, while the reference would rebuild it; the two need not agree.
        if (newWidth == width && newHeight == height) continue;
        SCOPED_TRACE(testing::Message() << bits << " bits " << width << "x" << height << " -> " << newWidth << "x"
                                        << newHeight);

        CDibImage expected(FORMAT_BMP);
        // Must run before Rescale, which overwrites the source.
        ReferenceRescale(source, newWidth, newHeight, expected);
        ASSERT_TRUE(source.Rescale(newWidth, newHeight, true));
        ASSERT_EQ(source.Width(), newWidth);
        ASSERT_EQ(source.Height(), newHeight);
        // Equal sizes are required first, or the comparison below could read past the shorter
        // block.
        ASSERT_EQ(source.BlockSize(), expected.BlockSize());
        // Whole block: header, palette, pixels and row padding.
        ASSERT_EQ(std::memcmp(source.Block(), expected.Block(), source.BlockSize()), 0);
        ASSERT_EQ(source.HasAlpha(), expected.HasAlpha());
        if (source.HasAlpha()) {
            ASSERT_EQ(
                std::memcmp(source.AlphaPlane(), expected.AlphaPlane(), static_cast<std::size_t>(newWidth) * newHeight),
                0);
        }
    }
}

TEST(RescaleFast, RepeatedPaletteColourIsWrittenWithItsLowestIndex) {
    CDibImage image(2, 1, 8, FORMAT_BMP);
    image.SetPaletteColour(4, 10, 20, 30);
    image.SetPaletteColour(9, 10, 20, 30);
    // Two columns become four at scale 0.5, so output columns 0 and 1 read this pixel and 2 and 3
    // read the next. Index 9 has the colour of entry 4 and is therefore written back as 4.
    image.SetPixelIndex(0, 0, 9);
    image.SetPixelIndex(1, 0, 7);
    ASSERT_TRUE(image.Rescale(4, 2, true));
    for (int y = 0; y < 2; ++y) {
        EXPECT_EQ(image.PixelIndex(0, y), 4);
        EXPECT_EQ(image.PixelIndex(1, y), 4);
        // Entry 7 is black like entries 0 to 3, so it comes back as 0.
        EXPECT_EQ(image.PixelIndex(2, y), 0);
    }
    // Only the pixels move to the lower index; the duplicate entry stays in the palette.
    EXPECT_EQ(image.PaletteColour(9), MakeColour(10, 20, 30));
}

TEST(RescaleFast, PositionPastTheEdgeReadsTheBackground) {
    // Beyond 2^24 output columns the float scale can round up far enough that the last
    // column lands on source column 1 of a 1-pixel picture; that must read the background,
    // not the byte after the row.
    std::int32_t wide = (1 << 24) + 1;
    // Source column read by the last of n output columns when the source is one pixel wide.
    // Exactly, (n - 1) / n is below 1, but 1 / n rounded up to a float can lift the product to 1.
    auto lastColumn = [](std::int32_t n) {
        return static_cast<std::int64_t>((n - 1) * static_cast<double>(static_cast<float>(1.0 / n)));
    };
    while (lastColumn(wide) < 1) ++wide;
    // One bit per pixel keeps a row of over 16 million pixels at about 2 MB.
    CDibImage image(1, 1, 1, FORMAT_BMP);
    // The only source pixel gets index 1, so a background pixel, index 0, stands out from it.
    image.SetPaletteColour(1, 255, 255, 255);
    image.SetPixelIndex(0, 0, 1);
    ASSERT_TRUE(image.Rescale(wide, 1, true));
    const std::uint8_t* row = image.Bits();
    // Counts the bytes made up entirely of pixels before the last one. Each must be 0xFF, and the
    // byte holding the last pixel is left to the single-pixel checks below.
    const std::size_t fullBytes = static_cast<std::size_t>(wide - 1) / 8;
    EXPECT_TRUE(std::all_of(row, row + fullBytes, [](std::uint8_t b) { return b == 0xFF; }));
    EXPECT_EQ(image.PixelIndex(wide - 2, 0), 1);
    EXPECT_EQ(image.PixelIndex(wide - 1, 0), 0);
}

TEST(RescaleFast, SameSizeChangesNothing) {
    CDibImage image(6, 4, 8, FORMAT_BMP);
    image.SetPixelIndex(2, 3, 77);
    // Marker values that a real rescale would overwrite: it sets the resolution to 2835 and writes
    // its own progress. Finding them unchanged, with the block at the same address, shows that
    // neither mode did any work.
    image.head.biXPelsPerMeter = 1234;
    image.info.progress = 42;
    const std::uint8_t* block = image.Block();
    EXPECT_TRUE(image.Rescale(6, 4, true));
    EXPECT_TRUE(image.Rescale(6, 4, false));
    EXPECT_EQ(image.Block(), block);
    EXPECT_EQ(image.head.biXPelsPerMeter, 1234);
    EXPECT_EQ(image.info.progress, 42);
    EXPECT_EQ(image.PixelIndex(2, 3), 77);
}

TEST(Rescale, ImpossibleSizesFailAndLeaveThePicture) {
    struct Case {
        // The lowest 32-bit value is written as a subtraction because 2147483648 does not fit an
        // int. 100000 x 100000 has valid sides, but at 24 bits it needs 30,000,000,000 bytes, far
        // beyond a 32-bit size.
        std::int32_t width, height;
    } cases[] = {{0, 10}, {10, 0}, {-1, 5}, {5, -1}, {-2147483647 - 1, 3}, {100000, 100000}, {2147483647, 2147483647}};
    for (bool fast : {true, false}) {
        for (const Case& c : cases) {
            // A new picture for every case, so damage done by one refused size cannot hide in or
            // spoil the next.
            CDibImage image(6, 4, 24, FORMAT_BMP);
            image.SetPixelColour(1, 1, 0x123456);
            ASSERT_TRUE(image.CreateAlpha());
            EXPECT_FALSE(image.Rescale(c.width, c.height, fast)) << c.width << "x" << c.height;
            EXPECT_EQ(image.Width(), 6);
            EXPECT_EQ(image.Height(), 4);
            EXPECT_EQ(image.PixelColour(1, 1), 0x123456u);
            EXPECT_TRUE(image.HasAlpha());
        }
    }
    CDibImage empty(FORMAT_BMP);
    // Here the size is fine and the missing source alone is the reason to refuse.
    EXPECT_FALSE(empty.Rescale(4, 4, true));
    EXPECT_TRUE(empty.IsEmpty());
}

TEST(Rescale, KeepsSettingsPaletteAndDpiButResetsPelsPerMetre) {
    for (bool fast : {true, false}) {
        CDibImage image(8, 8, 4, FORMAT_PCX);
        image.SetPaletteColour(3, 200, 100, 50);
        image.SetDpiX(300);
        image.SetDpiY(200);
        image.info.backgroundIndex = 3;
        ASSERT_TRUE(image.Rescale(5, 3, fast));
        EXPECT_EQ(image.head.biBitCount, 4);
        EXPECT_EQ(image.info.format, FORMAT_PCX);
        EXPECT_EQ(image.PaletteColour(3), MakeColour(200, 100, 50));
        EXPECT_EQ(image.info.backgroundIndex, 3);
        EXPECT_EQ(image.info.dpiX, 300);
        EXPECT_EQ(image.info.dpiY, 200);
        // 2835 pixels per metre is 72 dpi, so the header no longer follows the 300 and 200 dpi set
        // above, which live on in info.
        EXPECT_EQ(image.head.biXPelsPerMeter, 2835);
        EXPECT_EQ(image.head.biYPelsPerMeter, 2835);
        // Row 2 of 3 gives 2 * 100 / 3 = 66 after truncation; the value does not reach 100 by the
        // end of the call.
        EXPECT_EQ(image.info.progress, 66);  // written before the last of 3 rows
    }
}

TEST(Rescale, CancelStopsThePixelsButNotTheAlphaPlane) {
    for (bool fast : {true, false}) {
        CDibImage image(2, 2, 24, FORMAT_BMP);
        for (int y = 0; y < 2; ++y) {
            for (int x = 0; x < 2; ++x) image.SetPixelColour(x, y, 0xFFFFFF);
        }
        ASSERT_TRUE(image.CreateAlpha());
        for (int y = 0; y < 2; ++y) {
            // One alpha value everywhere, so the expected result is 200 in both modes, however the
            // plane is scaled.
            for (int x = 0; x < 2; ++x) image.SetAlphaAt(x, y, 200);
        }
        image.info.cancelRequest = 1;
        // A cancelled call still returns true and still changes the size; only the unfilled pixels
        // tell it from a finished one.
        ASSERT_TRUE(image.Rescale(4, 3, fast));
        ASSERT_EQ(image.Width(), 4);
        ASSERT_EQ(image.Height(), 3);
        EXPECT_EQ(image.info.progress, 0);
        for (int y = 0; y < 3; ++y) {
            for (int x = 0; x < 4; ++x) {
                EXPECT_EQ(image.PixelColour(x, y), 0u) << "rows not filled stay as allocated";
                EXPECT_EQ(image.AlphaAt(x, y), 200);
            }
        }
    }
}

TEST(RescaleSmooth, AveragesCoveredAreaWhenShrinkingTrueColour) {
    // 3 x 3 to 2 x 2: output pixel 0 covers source 0 whole and half of source 1 in each
    // direction, so its weights are 4, 2, 2, 1 (of 9).
    CDibImage image(3, 3, 24, FORMAT_BMP);
    ASSERT_TRUE(image.CreateAlpha());
    // Red marks the corner pixel and blue the centre one, so each channel of the result shows the
    // weight of a single source pixel. The value 90 divides evenly by 9, which keeps rounding out
    // of the check.
    for (int y = 0; y < 3; ++y) {
        for (int x = 0; x < 3; ++x) {
            image.SetPixelColour(x, y,
                                 MakeColour(static_cast<std::uint8_t>(90 * (x == 0 && y == 0)), 0,
                                            static_cast<std::uint8_t>(90 * (x == 1 && y == 1))));
            image.SetAlphaAt(x, y, 180);
        }
    }
    ASSERT_TRUE(image.Rescale(2, 2, false));
    EXPECT_EQ(image.PixelColour(0, 0), MakeColour(40, 0, 10));  // 90 * 4 / 9, 90 * 1 / 9
    // The centre pixel is shared by all four output pixels, a quarter of it each, so it adds 90 /
    // 9 = 10 here too, while the corner is out of reach and red stays 0.
    EXPECT_EQ(image.PixelColour(1, 1), MakeColour(0, 0, 10));
    EXPECT_EQ(image.PixelColour(1, 0), MakeColour(0, 0, 10));
    for (int y = 0; y < 2; ++y) {
        for (int x = 0; x < 2; ++x) EXPECT_EQ(image.AlphaAt(x, y), 180);
    }
}

// Position j maps to (j + 0.5) * 2 / 4 - 0.5, so column 1 sits at 0.25 and takes a quarter of the
// right pixel: 25, 50, 10. With a single source row, both output rows must be equal.
TEST(RescaleSmooth, InterpolatesBilinearlyOtherwise) {
    // Centres aligned: 2 columns to 4 sit at -0.25 (clamped), 0.25, 0.75 and 1.25 (clamped).
    CDibImage image(2, 1, 24, FORMAT_BMP);
    image.SetPixelColour(0, 0, MakeColour(0, 0, 0));
    image.SetPixelColour(1, 0, MakeColour(100, 200, 40));
    ASSERT_TRUE(image.Rescale(4, 2, false));
    for (int y = 0; y < 2; ++y) {
        EXPECT_EQ(image.PixelColour(0, y), MakeColour(0, 0, 0));
        EXPECT_EQ(image.PixelColour(1, y), MakeColour(25, 50, 10));
        EXPECT_EQ(image.PixelColour(2, y), MakeColour(75, 150, 30));
        EXPECT_EQ(image.PixelColour(3, y), MakeColour(100, 200, 40));
    }
}

TEST(RescaleSmooth, PalettePicturesGetTheNearestIndexOfTheBlend) {
    CDibImage image(2, 1, 8, FORMAT_BMP);
    image.SetPaletteColour(1, 255, 255, 255);
    // Neither source pixel uses this grey, so index 2 can appear only through blending. The middle
    // of three columns sits at 0.5, where black and white mix to 127.5, and this entry is the
    // closest.
    image.SetPaletteColour(2, 128, 128, 128);
    image.SetPixelIndex(0, 0, 0);
    image.SetPixelIndex(1, 0, 1);
    ASSERT_TRUE(image.Rescale(3, 1, false));
    EXPECT_EQ(image.PixelIndex(0, 0), 0);
    EXPECT_EQ(image.PixelIndex(1, 0), 2);
    EXPECT_EQ(image.PixelIndex(2, 0), 1);
}

TEST(RescaleSmooth, UniformPictureStaysUniformAtEveryDepthAndSize) {
    struct Case {
        int bits, width, height, newWidth, newHeight;
    } cases[] = {{24, 9, 7, 4, 3}, {24, 4, 4, 9, 2}, {8, 5, 5, 2, 11}, {4, 7, 3, 3, 2}, {1, 10, 10, 17, 4}};
    for (const Case& c : cases) {
        CDibImage image(c.width, c.height, c.bits, FORMAT_BMP);
        // Puts the test colour in the palette, so that pictures of 1, 4 and 8 bits can hold it
        // exactly and not just a near match.
        image.SetPaletteColour(1, 10, 200, 30);
        ASSERT_TRUE(image.CreateAlpha());
        for (int y = 0; y < c.height; ++y) {
            for (int x = 0; x < c.width; ++x) {
                image.SetPixelColour(x, y, MakeColour(10, 200, 30));
                image.SetAlphaAt(x, y, 77);
            }
        }
        ASSERT_TRUE(image.Rescale(c.newWidth, c.newHeight, false)) << c.bits;
        for (int y = 0; y < c.newHeight; ++y) {
            for (int x = 0; x < c.newWidth; ++x) {
                // Exact equality is the point: if the weights of a blend did not add up to one, or
                // a clamped edge mixed in the background, a flat colour would drift.
                ASSERT_EQ(image.PixelColour(x, y), MakeColour(10, 200, 30)) << c.bits;
                ASSERT_EQ(image.AlphaAt(x, y), 77) << c.bits;
            }
        }
    }
}
