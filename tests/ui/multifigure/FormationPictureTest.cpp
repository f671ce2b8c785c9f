/*
 * Checks the small pictures that stand for the formations. Marker centres are compared with the
 * positions the formation catalogue gives, pair by pair, and one drawn picture is then sampled
 * around those same centres. Size and marker radius come from the application font, so the checks
 * hold no fixed pixel positions.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <cmath>

#include "ui/dialogkit/DialogBuilder.h"
#include "ui/multifigure/FormationPicture.h"
#include "tests/ui/support/UiTestSupport.h"

using namespace korvane;

namespace {

// The room between two rows of formation buttons, in the dialog's default font.
class FormationPictureTest : public test::WidgetTest {
protected:
    // The order of these members matters: the size is worked out from the font, and the radius
    // from both.
    QFont font = QApplication::font();
    QSize size = DialogUnits::Of(font).ToPixels(60, 40);
    int radius = FormationMarkerRadius(size, font);
};

int Sign(int v) { return (v > 0) - (v < 0); }

}  // namespace

TEST_F(FormationPictureTest, MarkersStandWhereTheCatalogueSaysSeparateAndInside) {
    // Shrinking the picture by one radius on each side means that a centre inside this rectangle
    // has its whole marker inside the picture.
    const QRect inside = QRect(QPoint(0, 0), size).adjusted(radius, radius, -radius, -radius);
    for (int code = 0; code < kFormationCount; ++code) {
        const auto formation = static_cast<Formation>(code);
        SCOPED_TRACE(formationLabel(formation));
        const FormationPlacement placement = placeFormation(formation, Spreading::Normal, Spreading::Normal);
        const std::vector<QPoint> centres = FormationMarkerCentres(formation, size, radius);
        ASSERT_EQ(static_cast<int>(centres.size()), placement.figureCount);
        for (int a = 0; a < placement.figureCount; ++a) {
            EXPECT_TRUE(inside.contains(centres[a])) << "figure " << a + 1;
            for (int b = a + 1; b < placement.figureCount; ++b) {
                // Pixels and catalogue units differ in scale, so just the signs are compared. A
                // sign of 0 must match too: figures level in the catalogue have to be level in the
                // picture.
                const QPoint d = centres[b] - centres[a];
                // Seen from the front: X to the right, the back ranks higher up.
                EXPECT_EQ(Sign(d.x()), Sign(placement.positionX[b] - placement.positionX[a])) << a + 1 << "-" << b + 1;
                EXPECT_EQ(Sign(-d.y()), Sign(placement.positionY[b] - placement.positionY[a])) << a + 1 << "-" << b + 1;
                EXPECT_GE(std::hypot(d.x(), d.y()), 2.0 * radius) << a + 1 << " overlaps " << b + 1;
            }
        }
    }
    EXPECT_EQ(FormationMarkerCentres(Formation::Alone, size, radius),
              std::vector<QPoint>{QPoint(size.width() / 2, size.height() / 2)});
}

TEST_F(FormationPictureTest, PictureShowsNumberedMarkersOnATransparentGround) {
    const QImage picture = DrawFormationPicture(Formation::WedgeOfThree, size, font);
    ASSERT_EQ(picture.size(), size);
    EXPECT_EQ(qAlpha(picture.pixel(0, 0)), 0);
    for (const QPoint& centre : FormationMarkerCentres(Formation::WedgeOfThree, size, radius)) {
        int opaque = 0, bright = 0;
        for (int dy = -radius + 2; dy <= radius - 2; ++dy) {
            for (int dx = -radius + 2; dx <= radius - 2; ++dx) {
                const QRgb p = picture.pixel(centre + QPoint(dx, dy));
                opaque += qAlpha(p) == 255;
                bright += qGray(p) > 200;  // the number
            }
        }
        // The loops run from -(radius - 2) to radius - 2, which is 2 * radius - 3 steps each way;
        // a radius of 8 gives 13 x 13 = 169 pixels. Half is enough, as the corners of the square
        // can reach past a round marker.
        const int area = (2 * radius - 3) * (2 * radius - 3);
        EXPECT_GT(opaque, area / 2);
        EXPECT_GT(bright, 3);
    }
}
