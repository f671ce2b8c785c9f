// Paletted copies of 24-bit pictures: exact while the colours fit, median cut beyond.
#include <gtest/gtest.h>

#include <cstdlib>

#include "image/ColourQuantiser.h"
#include "image/DibImage.h"
#include "image/PalettedCopy.h"

using namespace korvane;

namespace {

// `colours` distinct colours, one per pixel, then magenta pixels when asked; 32 pixels a row.
void FillWithColours(CDibImage& picture, int colours, int magentas) {
    // The height rounds up to whole rows: 300 colours need (300 + 31) / 32 = 10 rows, which is 320
    // pixels.
    const int pixels = colours + magentas, width = 32, height = (pixels + width - 1) / width;
    ASSERT_NE(picture.Allocate(width, height, 24, FORMAT_BMP), nullptr);
    for (int i = 0; i < width * height; ++i) {
        // Pixels left over in the last row repeat the last colour, so they add nothing to the
        // colour count. Red wraps at 256, but 7 is odd, so it first repeats at c = 256, where
        // green is 85 instead of 0; the colours stay distinct for the counts used here.
        const int c = i < colours ? i : colours - 1;
        const Colour colour = i >= colours && i < pixels
                                  ? kMagenta
                                  : MakeColour(static_cast<std::uint8_t>(c * 7), static_cast<std::uint8_t>(c / 3),
                                               static_cast<std::uint8_t>(c % 5 * 50));
        picture.SetPixelColour(i % width, i / width, colour);
    }
}

// The largest difference in one channel, not the sum, so a limit on it holds for red, green and
// blue separately.
int ChannelError(Colour a, Colour b) {
    return std::max(
        {std::abs(RedOf(a) - RedOf(b)), std::abs(GreenOf(a) - GreenOf(b)), std::abs(BlueOf(a) - BlueOf(b))});
}

}  // namespace

TEST(PalettedCopy, KeepsEveryColourWhileTheyFitAndSparesAnEntryForSeeThrough) {
    struct Case {
        int colours, magentas;
        std::uint16_t bits;
        bool reduced;
    };
    // Magenta takes one entry however many pixels have it. Two colours and magenta need 3 entries,
    // too many for 1 bit, so the copy gets 4 bits; 16 and magenta need 17 and get 8. 255 and
    // magenta fill all 256 entries, and 256 and magenta are the first mix that has to be reduced.
    const Case cases[] = {
        {1, 0, 1, false},  {2, 0, 1, false},   {1, 1, 1, false},   {2, 1, 4, false},  {16, 0, 4, false},
        {16, 3, 8, false}, {255, 9, 8, false}, {256, 0, 8, false}, {256, 1, 8, true}, {300, 0, 8, true},
    };
    for (const Case& c : cases) {
        const std::string what = std::to_string(c.colours) + " colours, " + std::to_string(c.magentas) + " magenta";
        CDibImage source, copy;
        FillWithColours(source, c.colours, c.magentas);
        PalettedCopyReport report;
        ASSERT_TRUE(MakePalettedCopy(source, kMagenta, copy, report)) << what;
        EXPECT_EQ(copy.BitCount(), c.bits) << what;
        // The report counts the source's colours before any reduction and leaves magenta out, so
        // 300 stays 300 here.
        EXPECT_EQ(report.colours, static_cast<std::size_t>(c.colours)) << what;
        EXPECT_EQ(report.reduced, c.reduced) << what;
        EXPECT_EQ(report.transparentIndex, c.magentas > 0 ? 0 : -1) << what;
        EXPECT_EQ(copy.info.backgroundIndex, report.transparentIndex) << what;
        int worst = 0;
        for (int y = 0; y < source.Height(); ++y) {
            for (int x = 0; x < source.Width(); ++x) {
                const Colour wanted = source.PixelColour(x, y);
                if (SameRgb(wanted, kMagenta)) {
                    ASSERT_EQ(copy.PixelIndex(x, y), 0) << what << " at " << x << "," << y;
                } else {
                    // Once entry 0 stands for see-through, an ordinary pixel that landed on it
                    // would vanish, even if the colour there were close.
                    ASSERT_TRUE(report.transparentIndex < 0 || copy.PixelIndex(x, y) != 0) << what;
                    worst = std::max(worst, ChannelError(copy.PixelColour(x, y), wanted));
                }
            }
        }
        // This works both ways: a copy that fits must be exact, and a reduced one must show some
        // error, or the report would be wrong.
        EXPECT_EQ(worst == 0, !c.reduced) << what << ": worst error " << worst;
    }
}

TEST(PalettedCopy, MedianCutKeepsAGradientClose) {
    // 4096 colours: a smooth 64 x 64 sweep of red and green over a blue ramp.
    CDibImage source, copy;
    ASSERT_NE(source.Allocate(64, 64, 24, FORMAT_BMP), nullptr);
    for (int y = 0; y < 64; ++y) {
        for (int x = 0; x < 64; ++x) {
            source.SetPixelColour(x, y,
                                  MakeColour(static_cast<std::uint8_t>(x * 4), static_cast<std::uint8_t>(y * 4),
                                             static_cast<std::uint8_t>((x + y) * 2)));
        }
    }
    PalettedCopyReport report;
    // Without a transparent colour no entry is set aside, so all 256 are free for the gradient.
    ASSERT_TRUE(MakePalettedCopy(source, std::nullopt, copy, report));
    EXPECT_TRUE(report.reduced);
    EXPECT_EQ(report.colours, 4096u);
    EXPECT_EQ(report.transparentIndex, -1);
    long total = 0;
    int worst = 0;
    for (int y = 0; y < 64; ++y) {
        for (int x = 0; x < 64; ++x) {
            const int error = ChannelError(copy.PixelColour(x, y), source.PixelColour(x, y));
            total += error;
            worst = std::max(worst, error);
        }
    }
    // 256 boxes over a 64 x 64 plane leave about 4 x 4 source colours a box, 16 levels apart.
    EXPECT_LE(worst, 12);
    // Four neighbours are 3 steps of 4 apart in red and green, 12 levels, and a 4 x 4 box spans 6
    // steps of 2 in blue, also 12. An entry inside such a box is therefore at most 12 off, and the
    // mean must stay well below that.
    EXPECT_LE(total / 4096.0, 5.0);
}

TEST(ColourQuantiser, GivesFewColoursBackAsTheyAreAndNeverMoreThanAsked) {
    const std::vector<ColourCount> few = {{MakeColour(1, 2, 3), 5}, {MakeColour(200, 0, 0), 1}};
    // With room for both, the colours come back in input order, and the counts 5 and 1 play no
    // part.
    EXPECT_EQ(MedianCutPalette(few, 2), (std::vector<Colour>{MakeColour(1, 2, 3), MakeColour(200, 0, 0)}));
    // Two clusters of one colour's shades: two entries land one in each.
    std::vector<ColourCount> clusters;
    for (std::uint8_t i = 0; i < 10; ++i) {
        // Reds 10 to 19 and 231 to 240 go in alternately, so the input order gives no hint of the
        // two groups.
        clusters.push_back({MakeColour(10 + i, 0, 0), 1});
        clusters.push_back({MakeColour(240 - i, 0, 0), 1});
    }
    const auto two = MedianCutPalette(clusters, 2);
    ASSERT_EQ(two.size(), 2u);
    CNearestColour nearest(two);
    EXPECT_NE(nearest.IndexOf(MakeColour(12, 0, 0)), nearest.IndexOf(MakeColour(238, 0, 0)));
    // No colours or no entries to fill both give an empty palette.
    EXPECT_TRUE(MedianCutPalette({}, 4).empty());
    EXPECT_TRUE(MedianCutPalette(clusters, 0).empty());
}

// The corner lists only skip entries that cannot win: on random palettes of every size, and
// palettes of repeated entries, the search answers as trying every entry in order does.
TEST(ColourQuantiser, ThePaletteSearchFindsWhatTryingEveryEntryFinds) {
    // A fixed seed repeats the same sequence on each run, so a failure can be reproduced.
    std::srand(7);
    auto random = [] { return static_cast<std::uint8_t>(std::rand() % 256); };
    for (const std::size_t size : {1u, 2u, 5u, 16u, 154u, 256u}) {
        std::vector<Colour> palette;
        for (std::size_t i = 0; i < size; ++i) palette.push_back(MakeColour(random(), random(), random()));
        if (size > 4) palette[size - 1] = palette[1];  // a tie, which the lower index wins
        CPaletteSearch search(palette);
        for (int probe = 0; probe < 3000; ++probe) {
            // The first probe is the repeated colour itself, at distance 0 from both copies, so
            // the tie is certain to be tested and not left to chance.
            const Colour colour = probe == 0 && size > 1 ? palette[1] : MakeColour(random(), random(), random());
            std::size_t best = 0;
            // The start value must exceed the largest possible distance, 3 * 255 * 255 = 195075,
            // so that entry 0 is accepted.
            int bestDistance = 1 << 30;
            for (std::size_t i = 0; i < palette.size(); ++i) {
                const int dr = RedOf(colour) - RedOf(palette[i]), dg = GreenOf(colour) - GreenOf(palette[i]),
                          db = BlueOf(colour) - BlueOf(palette[i]);
                // Strictly less keeps the earlier entry on equal distances, which is the tie rule
                // the search has to match.
                if (dr * dr + dg * dg + db * db < bestDistance) {
                    bestDistance = dr * dr + dg * dg + db * db;
                    best = i;
                }
            }
            ASSERT_EQ(search.Nearest(colour), best) << "palette of " << size << ", colour " << std::hex << colour;
        }
    }
}

TEST(ColourQuantiser, RefiningMovesEachColourToTheMeanOfThoseNearestIt) {
    // Two tight clusters and a median cut start off their centres.
    std::vector<ColourCount> histogram{
        {MakeColour(10, 0, 0), 1}, {MakeColour(20, 0, 0), 1}, {MakeColour(200, 0, 0), 3}, {MakeColour(210, 0, 0), 1}};
    // 10 and 20 are nearest to the first entry and average 15. 200 counted three times and 210
    // once give 810 / 4 = 202.5, rounded to 203. The groups are the same around the new entries,
    // so repeating the step changes nothing.
    std::vector<Colour> palette{MakeColour(0, 0, 0), MakeColour(255, 0, 0)};
    RefinePalette(histogram, palette, 5);
    EXPECT_EQ(palette, (std::vector<Colour>{MakeColour(15, 0, 0), MakeColour(203, 0, 0)}));
}
