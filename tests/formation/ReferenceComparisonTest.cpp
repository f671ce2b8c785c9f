// The composer reads and writes rows through pointers and precomputed sampling; these cases
// check it against the plain rules on random formations, settings and pictures.
#include <gtest/gtest.h>

#include <memory>
#include <random>

#include "formation/FormationComposer.h"
#include "tests/support/TestSheets.h"

namespace korvane {
namespace {

// The settings point into the pictures held beside them, so both have to stay together for as long
// as the settings are used.
struct RandomCase {
    std::array<std::unique_ptr<CDibImage>, kMaxFigures> pictures;
    CompositionSettings settings;
};

// Both ends are included. Every call draws from the shared generator, so adding, removing or
// reordering a call changes the rest of the case for that seed.
int pick(std::mt19937& rng, int low, int high) { return std::uniform_int_distribution<int>(low, high)(rng); }

// Out of 100 draws, about 55 give the transparent index 255, 15 a shadow index from 240 to 254,
// and 30 an ordinary one. The bias keeps enough gaps for figures underneath to show through.
std::uint8_t randomIndex(std::mt19937& rng) {
    const int r = pick(rng, 0, 99);
    if (r < 55) return 255;
    if (r < 70) return static_cast<std::uint8_t>(pick(rng, 240, 254));
    return static_cast<std::uint8_t>(pick(rng, 0, 239));
}

void randomPicture(std::mt19937& rng, CDibImage& picture, int w, int h, int frames) {
    // Four of the ten kinds are special: 24-bit, 4-bit, half-width cells and a picture with only
    // three rows. The other six give an ordinary 8-bit sheet on figure 1's grid.
    const int kind = pick(rng, 0, 9);
    if (kind == 0) {
        // 24-bit: no palette, every pixel ordinary, magenta included.
        picture.Allocate(frames * (w + 1) + 1, 8 * (h + 1) + 1, 24, FORMAT_PCX);
        for (int y = 0; y < picture.Height(); ++y) {
            for (int x = 0; x < picture.Width(); ++x) {
                picture.SetPixelColour(x, y, pick(rng, 0, 2) == 0 ? kMagenta : MakeColour(x * 9, y * 5, 40));
            }
        }
        return;
    }
    if (kind == 1) {
        // 4-bit: read through the accessors.
        picture.Allocate(frames * (w + 1) + 1, 8 * (h + 1) + 1, 4, FORMAT_PCX);
        for (std::uint32_t i = 0; i < 16; ++i) picture.SetPaletteColour(i, i * 16, 255 - i * 16, 3);
        for (int y = 0; y < picture.Height(); ++y) {
            for (int x = 0; x < picture.Width(); ++x) picture.SetPixelIndex(x, y, pick(rng, 0, 15));
        }
        return;
    }
    // Sometimes smaller than figure 1's grid, so that reads fall outside.
    const int cw = kind == 2 ? std::max(1, w / 2) : w;
    // Three rows instead of eight leave the reads for the remaining directions outside the
    // picture.
    const int rows = kind == 3 ? 3 : 8;
    test::makeSheet(
        picture, cw, h, frames, [&](int, int, int, int) { return randomIndex(rng); },
        static_cast<std::uint8_t>(pick(rng, 0, 255)));
    if (rows != 8) {
        CDibImage cut;
        // The height keeps three rows of cells with their separators and the closing line. If the
        // cut comes back empty, the full sheet is used instead.
        picture.CutOut(0, 0, picture.Width(), rows * (h + 1) + 1, &cut);
        if (!cut.IsEmpty()) picture.TakeOver(cut);
    }
}

void randomCase(std::mt19937& rng, RandomCase& c) {
    CompositionSettings& s = c.settings;
    s.frameCount = pick(rng, 1, 6);
    const int sizes[] = {0, 25, 50, 77, 100, 100, 133, 150, 200};
    // One case in four takes any percentage from 0 to 200, and the rest use the list, where 100
    // appears twice to make the unscaled path more frequent.
    s.sizePercent = pick(rng, 0, 3) == 0 ? pick(rng, 0, 200) : sizes[pick(rng, 0, 8)];
    const auto formation = static_cast<Formation>(pick(rng, 0, kFormationCount - 1));
    const FormationPlacement placement = placeFormation(formation, static_cast<Spreading>(pick(rng, 2, 5)),
                                                        static_cast<Spreading>(pick(rng, 2, 5)));
    s.figureCount = placement.figureCount;
    const int w = pick(rng, 1, 40), h = pick(rng, 1, 30);
    for (int k = 0; k < s.figureCount; ++k) {
        c.pictures[k] = std::make_unique<CDibImage>();
        // Figure 1 gets a complete sheet each time because its picture sets the cell size for all
        // the others. A cut or shrunken one would change the grid or make the composer refuse the
        // case.
        if (k == 0) {
            test::makeSheet(
                *c.pictures[k], w, h, s.frameCount, [&](int, int, int, int) { return randomIndex(rng); },
                static_cast<std::uint8_t>(pick(rng, 0, 255)));
        } else {
            randomPicture(rng, *c.pictures[k], w, h, s.frameCount);
        }
        FigureSettings& f = s.figures[k];
        f.picture = c.pictures[k].get();
        const bool small = pick(rng, 0, 1) == 0;  // keep figures near the cell most of the time
        // Cells are at most 40 x 30 pixels, so catalogue offsets are divided by three to keep
        // figures overlapping; 27 becomes 9. The other half of the draws reaches up to 120 and
        // tests cutting at the edges.
        f.positionX = small ? placement.positionX[k] / 3 : pick(rng, -120, 120);
        f.positionY = small ? placement.positionY[k] / 3 : pick(rng, -120, 120);
        f.centeringX = pick(rng, -w / 2, w / 2);
        f.centeringY = pick(rng, -h / 2, h / 2);
        f.delay = pick(rng, 0, 4);
        // An end of 0 is included, which leaves Wait timing with nothing to play.
        f.endFrame = pick(rng, 0, s.frameCount);
        f.timing = static_cast<TimingMode>(pick(rng, 0, 1));
        f.orientation = pick(rng, 0, 7);
        f.turn = static_cast<TurnMode>(pick(rng, 0, 2));
        f.move = pick(rng, 0, 3);
    }
    s.previewView = pick(rng, 0, 7);
    // Frames count from 1 here, while views count from 0.
    s.previewFrame = pick(rng, 1, s.frameCount);
    s.previewShadows = pick(rng, 0, 1) == 1;
}

void expectSamePixels(const CDibImage& expected, const CDibImage& actual, int seed) {
    // Sizes come first so that the loops below stay inside both images. A fatal failure leaves
    // only this helper, so the calling test goes on with its next seed.
    ASSERT_EQ(actual.Width(), expected.Width()) << "seed " << seed;
    ASSERT_EQ(actual.Height(), expected.Height()) << "seed " << seed;
    for (int y = 0; y < expected.Height(); ++y) {
        for (int x = 0; x < expected.Width(); ++x) {
            ASSERT_TRUE(SameRgb(actual.PixelColour(x, y), expected.PixelColour(x, y)))
                << "seed " << seed << " pixel " << x << "," << y;
        }
    }
}

TEST(FormationComposerReference, StoryboardsMatchThePlainRules) {
    for (int seed = 1; seed <= 60; ++seed) {
        // The seed alone determines the case, so the number in a failure message is enough to
        // rebuild it.
        std::mt19937 rng(static_cast<unsigned>(seed));
        RandomCase c;
        randomCase(rng, c);
        CFormationComposer composer;
        CDibImage actual, expected;
        ASSERT_TRUE(composer.buildStoryboard(c.settings, {}, actual)) << composer.lastError();
        test::referenceStoryboard(c.settings, expected);
        expectSamePixels(expected, actual, seed);
    }
}

TEST(FormationComposerReference, PreviewFramesMatchThePlainRules) {
    CFormationComposer composer;  // one composer: its kept buffers must not leak between calls
    for (int seed = 1; seed <= 300; ++seed) {
        // The multiplier keeps these seeds clear of the 1 to 60 used for storyboards, so the
        // previews run on other cases.
        std::mt19937 rng(static_cast<unsigned>(seed) * 7919u);
        RandomCase c;
        randomCase(rng, c);
        // The frame is compared within the same round, before the next call on this composer can
        // reuse its buffer.
        const CDibImage* actual = composer.composePreviewFrame(c.settings, {});
        ASSERT_NE(actual, nullptr) << composer.lastError();
        CDibImage expected;
        test::referencePreview(c.settings, expected);
        expectSamePixels(expected, *actual, seed);
    }
}

}  // namespace
}  // namespace korvane
