// Rendered frames in the viewer: the sheet as readers without alpha see it, the frames with
// their alpha, and the marks of the palette roles the export will give their pixels.
#include <gtest/gtest.h>

#include "storyboard/UnitSource.h"
#include "tests/support/RenderedUnit.h"
#include "tests/support/ScratchFolder.h"
#include "ui/viewer/AlphaPictures.h"
#include "ui/viewer/RoleOverlay.h"

using namespace korvane;
using namespace korvane::test;

// The test writes a rendered unit, reads its first frame back through readUnitSource and compares
// three images derived from it with RenderedAt, which gives the expected part and alpha of each
// pixel.
TEST(RenderedFrames, TheRolesAreMarkedOverTheFrameAndItsAlphaKept) {
    korvane::test::ScratchFolder scratch("rendered-viewer");
    const std::string first = WriteRenderedUnit(scratch.path(), "Hoplite", 1);
    ASSERT_FALSE(first.empty());
    auto source = readUnitSource(first);
    ASSERT_TRUE(source.ok()) << source.error();
    const CDibImage& picture = source.value().picture;
    const StoryboardGeometry& grid = source.value().grid;
    PixelRoleRules rules;
    // The marks are made under the same shield red that the Shield case below expects to find
    // marked, with the default tolerance.
    rules.civilizationKey = CivilizationKey{kShieldRed, kDefaultCivilizationTolerance};
    const QImage marks = RoleOverlay(picture, grid, 0, 0, rules);
    ASSERT_EQ(marks.size(), QSize(kRenderedSize, kRenderedSize));
    const QImage alpha = AlphaImage(picture);
    const QImage sheet = KeyedSheet(picture);
    // The marks cover one cell and start at 0, 0, while the alpha image and the keyed sheet cover
    // the whole picture, so lookups in those two are shifted to the cell's top-left corner.
    const int left = static_cast<int>(grid.cellLeft(0)), top = static_cast<int>(grid.cellTop(0));
    int shadow = 0, shield = 0, dropped = 0;
    for (int y = 0; y < kRenderedSize; ++y) {
        for (int x = 0; x < kRenderedSize - 2; ++x) {
            const RenderedPixel p = RenderedAt(x, y, 0, 0);
            const QRgb mark = marks.pixel(x, y);
            EXPECT_EQ(qAlpha(alpha.pixel(left + x, top + y)), p.alpha) << x << ", " << y;
            // Comparing the two conditions tests both directions: a pixel of alpha 127 must be
            // magenta in the sheet, and one of alpha 128 must not be.
            EXPECT_EQ(sheet.pixel(left + x, top + y) == qRgb(255, 0, 255), p.alpha < 128) << x << ", " << y;
            switch (p.part) {
                case RenderedPart::Shadow:
                    EXPECT_EQ(mark, kShadowMark) << x << ", " << y;
                    ++shadow;
                    break;
                case RenderedPart::Shield:
                    EXPECT_EQ(mark, kCivilizationMark) << x << ", " << y;
                    ++shield;
                    break;
                case RenderedPart::Nothing: EXPECT_EQ(qAlpha(mark), 0) << x << ", " << y; break;
                case RenderedPart::Body: EXPECT_EQ(qAlpha(mark), 0) << x << ", " << y; break;
                case RenderedPart::Edge:
                    // Only edge pixels with no shadow under them and an alpha below 128 have their
                    // mark checked; other edge pixels pass without a claim about it.
                    if (p.shadowDensity == 0 && p.alpha < 128) {
                        EXPECT_EQ(mark, kDroppedMark) << x << ", " << y;
                        ++dropped;
                    }
                    break;
            }
        }
    }
    // The counts keep the switch honest: if no pixel reached one of these cases, its expectations
    // would never run and the test would pass without testing them.
    EXPECT_GT(shadow, 100);
    EXPECT_GT(shield, 100);
    EXPECT_GT(dropped, 10);
}
