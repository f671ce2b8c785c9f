/*
 * Checks the drawn ground textures by their properties, since no stored pictures exist to compare
 * with. Names must convert both ways, drawing must give the same bytes each time, opposite edges
 * must join without a visible step, and the average colour must suit the terrain. Two helpers
 * reduce a texture to numbers for this: one measures the change between two lines, the other
 * averages the whole picture.
 */
#include <gtest/gtest.h>

#include <cctype>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>

#include "storyboard/TerrainTextures.h"

using namespace korvane;

namespace {

// Mean difference of the colour bytes of columns a and b (or rows, when `rows`).
double LineDifference(const CDibImage& image, int a, int b, bool rows) {
    // Differences of the three channels are added and divided by the number of pixels, so two
    // lines that differ by 10 in each channel give 30. The scale does not matter to the seam test,
    // which compares such values with each other. The image must be kTerrainSize on both sides.
    long long sum = 0;
    for (int i = 0; i < kTerrainSize; ++i) {
        const Colour p = rows ? image.PixelColour(i, a) : image.PixelColour(a, i);
        const Colour q = rows ? image.PixelColour(i, b) : image.PixelColour(b, i);
        sum += std::abs(RedOf(p) - RedOf(q)) + std::abs(GreenOf(p) - GreenOf(q)) + std::abs(BlueOf(p) - BlueOf(q));
    }
    return static_cast<double>(sum) / kTerrainSize;
}

struct Mean {
    double r = 0, g = 0, b = 0;
};

// Sums are kept as doubles and divided once at the end. An image without pixels would divide by
// zero, so callers first make sure that drawing succeeded.
Mean MeanColour(const CDibImage& image) {
    Mean m;
    for (int y = 0; y < image.Height(); ++y) {
        for (int x = 0; x < image.Width(); ++x) {
            const Colour p = image.PixelColour(x, y);
            m.r += RedOf(p);
            m.g += GreenOf(p);
            m.b += BlueOf(p);
        }
    }
    const double n = double(image.Width()) * image.Height();
    return {m.r / n, m.g / n, m.b / n};
}

}  // namespace

TEST(TerrainTextures, NamesRoundTrip) {
    for (int i = 0; i < kTerrainCount; ++i) {
        // The loop relies on the terrain values running from 0 without gaps up to kTerrainCount -
        // 1.
        const auto terrain = static_cast<Terrain>(i);
        EXPECT_EQ(TerrainFromName(TerrainName(terrain)), terrain);
        std::string upper(TerrainName(terrain));
        // The cast to unsigned char is needed because toupper is undefined for negative values,
        // which a plain char may hold.
        for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        EXPECT_EQ(TerrainFromName(upper), terrain);
    }
    EXPECT_EQ(TerrainName(Terrain::Shallow), "Shallow");
    EXPECT_FALSE(TerrainFromName("<Color>").has_value());
    EXPECT_FALSE(TerrainFromName("").has_value());
    EXPECT_FALSE(TerrainFromName("Grassland").has_value());
}

TEST(TerrainTextures, EveryTextureIsA24BitSquareThatTilesWithoutSeam) {
    for (int i = 0; i < kTerrainCount; ++i) {
        const auto terrain = static_cast<Terrain>(i);
        SCOPED_TRACE(std::string(TerrainName(terrain)));
        CDibImage texture, again;
        ASSERT_TRUE(DrawTerrainTexture(terrain, texture));
        // The size has to be right before the edges are measured, as the line helper reads
        // kTerrainSize pixels along each line.
        ASSERT_EQ(texture.Width(), kTerrainSize);
        ASSERT_EQ(texture.Height(), kTerrainSize);
        EXPECT_EQ(texture.BitCount(), 24);
        ASSERT_TRUE(DrawTerrainTexture(terrain, again));  // the same every time
        EXPECT_EQ(std::memcmp(texture.Bits(), again.Bits(), texture.head.biSizeImage), 0);

        // Columns test the join between left and right, rows the one between top and bottom.
        for (const bool rows : {false, true}) {
            double inside = 0;
            for (int k = 0; k + 1 < kTerrainSize; ++k) inside += LineDifference(texture, k, k + 1, rows);
            // There is one pair fewer than there are lines. The average is the yardstick for the
            // seam: if neighbours differ by 12 on average, the seam has to stay below 15.
            inside /= kTerrainSize - 1;
            // Where the last line meets the first of the next tile, the change is no larger
            // than between any two neighbouring lines on average.
            EXPECT_LT(LineDifference(texture, kTerrainSize - 1, 0, rows), 1.25 * inside) << (rows ? "rows" : "columns");
        }
    }
}

TEST(TerrainTextures, EachReadsAsItsTerrain) {
    // The conditions compare channels by wide margins instead of exact values, so a texture may be
    // retuned as long as it keeps its character. Plain and Desert are told apart by red lying
    // below or above 190. A grass mean of 80, 130, 60 passes, since 130 exceeds both 80 + 20 and
    // 60 + 40.
    struct Case {
        Terrain terrain;
        bool (*looksRight)(const Mean&);
    } cases[] = {
        {Terrain::Grass, [](const Mean& m) { return m.g > m.r + 20 && m.g > m.b + 40; }},
        {Terrain::Plain, [](const Mean& m) { return m.r >= m.g && m.g > m.b + 30 && m.r < 190; }},
        {Terrain::Desert, [](const Mean& m) { return m.r > m.g && m.g > m.b && m.r > 190; }},
        {Terrain::Tundra, [](const Mean& m) { return std::abs(m.r - m.b) < 40 && m.g > 110; }},
        {Terrain::Ocean, [](const Mean& m) { return m.b > m.g + 40 && m.b > m.r + 60 && m.b < 180; }},
        {Terrain::Shallow, [](const Mean& m) { return m.g > m.r + 50 && m.b > m.r + 50; }},
    };
    for (const Case& c : cases) {
        CDibImage texture;
        ASSERT_TRUE(DrawTerrainTexture(c.terrain, texture));
        const Mean m = MeanColour(texture);
        // The measured mean is printed on failure, so that one can see which margin was missed.
        EXPECT_TRUE(c.looksRight(m)) << TerrainName(c.terrain) << " mean " << m.r << ", " << m.g << ", " << m.b;
    }
}
