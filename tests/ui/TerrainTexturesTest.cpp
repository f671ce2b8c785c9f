/*
 * Checks the terrain textures through their public functions: names convert to a terrain and back,
 * each drawn picture has the right size and format and tiles without a seam, and the mean colour
 * of a terrain falls in a range of its own. The two helpers reduce a picture to numbers, one the
 * difference between two lines and the other the average colour, so that the tests compare figures
 * and need no stored reference pictures.
 */
#include <gtest/gtest.h>

#include <QColor>
#include <cmath>
#include <cstdlib>

#include "ui/TerrainTextures.h"

using namespace korvane;

namespace {

// Mean difference of the colour bytes of columns a and b (or rows, when `rows`).
double LineDifference(const QImage& image, int a, int b, bool rows) {
    // The sum adds the three channels and is divided by pixels, not bytes, so the result runs from
    // 0 to 765.
    long long sum = 0;
    for (int i = 0; i < kTerrainSize; ++i) {
        const QRgb p = rows ? image.pixel(i, a) : image.pixel(a, i);
        const QRgb q = rows ? image.pixel(i, b) : image.pixel(b, i);
        sum += std::abs(qRed(p) - qRed(q)) + std::abs(qGreen(p) - qGreen(q)) + std::abs(qBlue(p) - qBlue(q));
    }
    return static_cast<double>(sum) / kTerrainSize;
}

struct Mean {
    double r = 0, g = 0, b = 0;
};

Mean MeanColour(const QImage& image) {
    Mean m;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QRgb p = image.pixel(x, y);
            m.r += qRed(p);
            m.g += qGreen(p);
            m.b += qBlue(p);
        }
    }
    const double n = double(image.width()) * image.height();
    return {m.r / n, m.g / n, m.b / n};
}

}  // namespace

TEST(TerrainTextures, NamesRoundTrip) {
    for (int i = 0; i < kTerrainCount; ++i) {
        const auto terrain = static_cast<Terrain>(i);
        EXPECT_EQ(TerrainFromName(TerrainName(terrain)), terrain);
        // An upper-case name must find the same terrain, so the lookup ignores case.
        EXPECT_EQ(TerrainFromName(TerrainName(terrain).toUpper()), terrain);
    }
    EXPECT_EQ(TerrainName(Terrain::Shallow), "Shallow");
    EXPECT_FALSE(TerrainFromName("<Color>").has_value());
    EXPECT_FALSE(TerrainFromName("").has_value());
}

TEST(TerrainTextures, EveryTextureIsA24BitSquareThatTilesWithoutSeam) {
    for (int i = 0; i < kTerrainCount; ++i) {
        const auto terrain = static_cast<Terrain>(i);
        SCOPED_TRACE(TerrainName(terrain).toStdString());
        const QImage texture = DrawTerrainTexture(terrain);
        ASSERT_EQ(texture.size(), QSize(kTerrainSize, kTerrainSize));
        EXPECT_EQ(texture.format(), QImage::Format_RGB888);
        EXPECT_EQ(texture, DrawTerrainTexture(terrain));  // the same every time

        for (const bool rows : {false, true}) {
            double inside = 0;
            // There is one pair fewer than there are lines, hence the division by kTerrainSize - 1
            // below. If neighbours differ by 8 on average, the seam must stay under 10.
            for (int k = 0; k + 1 < kTerrainSize; ++k) inside += LineDifference(texture, k, k + 1, rows);
            inside /= kTerrainSize - 1;
            // Where the last line meets the first of the next tile, the change is no larger
            // than between any two neighbouring lines on average.
            EXPECT_LT(LineDifference(texture, kTerrainSize - 1, 0, rows), 1.25 * inside) << (rows ? "rows" : "columns");
        }
    }
}

TEST(TerrainTextures, EachReadsAsItsTerrain) {
    // The captureless lambdas convert to plain function pointers. Red at 190 is what parts Plain,
    // which must stay below it, from Desert, which must exceed it.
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
        const Mean m = MeanColour(DrawTerrainTexture(c.terrain));
        // The means are printed on failure, so a missed limit can be read off directly.
        EXPECT_TRUE(c.looksRight(m)) << TerrainName(c.terrain).toStdString() << " mean " << m.r << ", " << m.g
                                     << ", " << m.b;
    }
}
