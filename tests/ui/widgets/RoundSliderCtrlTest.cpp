/*
 * Checks a round slider, a dial whose positions lie on a circle, and the arithmetic behind it. The
 * plain cases give angles, radii and offsets to the free functions; the fixture cases send mouse,
 * key and wheel events to a compass dial of 0 to 7 and a frame dial of 1 to 15. A slider changes
 * its value at once but queues its reports, so value() is read directly while reports are compared
 * only after Delivered has flushed the queue. The look of the knob and the text is checked on
 * grabbed pictures.
 */
#include <gtest/gtest.h>

#include <QDialog>
#include <QSignalSpy>
#include <QTest>
#include <QWheelEvent>
#include <QSet>
#include <cmath>
#include <numbers>
#include <utility>
#include <vector>

#include "ui/multifigure/OrientationSliderCtrl.h"
#include "ui/widgets/RoundSliderCtrl.h"
#include "ui/widgets/RoundSliderMath.h"
#include "tests/ui/support/UiTestSupport.h"

using namespace korvane;

namespace {

using Reports = std::vector<std::pair<int, int>>;  // code, position
using Code = CRoundSliderCtrl::ScrollCode;

// Sliders on a dialog, sized and set up as the multi-figure dialog sets them up.
class RoundSliderTest : public test::WidgetTest {
protected:
    void SetUp() override {
        dialog.resize(200, 120);
        orientation = new COrientationSliderCtrl(&dialog);
        orientation->setGeometry(10, 10, 48, 42);
        orientation->setRange(0, 7);
        // Position 0 sits at 270 degrees, the left, and each of the eight positions takes 45
        // degrees, so 2 is at the top and 6 at the bottom.
        orientation->SetZero(270);
        orientation->setValue(6);
        frames = new CRoundSliderCtrl(&dialog);
        frames->setGeometry(10, 60, 48, 42);
        frames->setRange(1, 15);
        frames->setValue(1);
        dialog.show();  // a hidden widget learns its size only when shown
    }

    // A point `distance` pixels from the centre of `slider`, `degrees` clockwise from the top.
    static QPoint PointAt(const CRoundSliderCtrl& slider, double degrees, double distance = 12) {
        // The vertical part is subtracted because y grows downwards. With the centre at (21, 21),
        // 90 degrees gives (33, 21) and 180 degrees gives (21, 33).
        const double a = degrees * std::numbers::pi / 180;
        return {slider.CenterX() + static_cast<int>(std::lround(distance * std::sin(a))),
                slider.CenterY() - static_cast<int>(std::lround(distance * std::cos(a)))};
    }

    // Delivers every report the slider has queued and returns those the spy saw.
    static Reports Delivered(CRoundSliderCtrl& slider, const QSignalSpy& spy) {
        // The reports are calls posted to the slider itself, so sending its pending MetaCall
        // events is enough to bring them to the spy.
        QCoreApplication::sendPostedEvents(&slider, QEvent::MetaCall);
        Reports reports;
        // The spy is not emptied here: the result covers everything since it was created or last
        // cleared.
        for (const QList<QVariant>& args : spy) reports.emplace_back(args[0].toInt(), args[1].toInt());
        return reports;
    }

    // Shows the dialog as the active window, so the sliders can hold the keyboard focus.
    void Activate() {
        dialog.show();
        QApplication::setActiveWindow(&dialog);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
    }

    static void Click(CRoundSliderCtrl& slider, const QPoint& at) {
        QTest::mousePress(&slider, Qt::LeftButton, {}, at);
        QTest::mouseRelease(&slider, Qt::LeftButton, {}, at);
    }

    QDialog dialog;
    COrientationSliderCtrl* orientation = nullptr;
    CRoundSliderCtrl* frames = nullptr;
};

}  // namespace

// Offsets are in widget coordinates, so a negative dy points up. Inverting mirrors the dial left
// to right: 90 becomes 270 and 315 becomes 45.
TEST(RoundSliderMath, PointAngleIsClockwiseFromTheTop) {
    struct Case {
        int dx, dy;
        bool inverted;
        double angle;
    } cases[] = {
        {0, -10, false, 0},   {10, 0, false, 90},     {0, 10, false, 180}, {-10, 0, false, 270},
        {10, -10, false, 45}, {-10, -10, false, 315}, {0, 0, false, 180},  // the centre counts as straight down
        {10, 0, true, 270},   {-10, -10, true, 45},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(RoundSliderPointAngle(c.dx, c.dy, c.inverted), c.angle, 1e-9) << c.dx << "," << c.dy;
}

// The angle is measured on from the zero angle and divided by the sector width, with the fraction
// dropped. On the frame dial a sector is 360 / 15 = 24 degrees, so 90 / 24 = 3.75 gives step 3 and
// position 4. On the compass, 0 degrees is 90 past the zero of 270, two sectors of 45, so position
// 2. Nothing is rounded to the nearest position: 23.99 still belongs to 1.
TEST(RoundSliderMath, EachPositionOwnsTheSectorStartingAtItsAngle) {
    struct Case {
        double angle;
        int lo, hi, zero, position;
    } cases[] = {
        // Compass dial: W at the left, N at the top.
        {0, 0, 7, 270, 2},
        {90, 0, 7, 270, 4},
        {180, 0, 7, 270, 6},
        {270, 0, 7, 270, 0},
        {300, 0, 7, 270, 0},
        {320, 0, 7, 270, 1},
        {269.9, 0, 7, 270, 7},
        // Frame dial 1..15 from the top.
        {0, 1, 15, 0, 1},
        {90, 1, 15, 0, 4},
        {180, 1, 15, 0, 8},
        {270, 1, 15, 0, 12},
        {359.9, 1, 15, 0, 15},
        {24, 1, 15, 0, 2},
        {23.99, 1, 15, 0, 1},
        // Full circle of degrees.
        {359.5, 0, 359, 0, 359},
        {45, 0, 359, 90, 315},
    };
    for (const Case& c : cases)
        EXPECT_EQ(RoundSliderPositionFromAngle(c.angle, c.lo, c.hi, c.zero), c.position) << c.angle;
}

// The way back from a position to the start of its sector: 15 on the frame dial is 14 x 24 = 336,
// and 6 on the compass is 270 + 6 x 45 = 540, which wraps to 180. Inverted angles are taken from
// 360, so position 0 comes out as 360, not 0.
TEST(RoundSliderMath, KnobAngle) {
    struct Case {
        int position, lo, hi, zero;
        bool inverted;
        int angle;
    } cases[] = {
        {15, 1, 15, 0, false, 336}, {1, 1, 15, 0, false, 0}, {6, 0, 7, 270, false, 180}, {0, 0, 7, 270, false, 270},
        {2, 0, 7, 270, false, 0},   {1, 0, 7, 0, true, 315}, {0, 0, 7, 0, true, 360},  // drawn at the top all the same
    };
    for (const Case& c : cases)
        EXPECT_EQ(RoundSliderKnobAngle(c.position, c.lo, c.hi, c.zero, c.inverted), c.angle) << c.position;
}

// The steps cover one eighth of the circle, from (r, 0) to the diagonal: y grows by one each time
// while x falls, and the walk ends before y would pass x. Radius 0 still gives its single point.
TEST(RoundSliderMath, MidpointCircleAndShading) {
    const auto steps = [](int r) {
        std::vector<std::pair<int, int>> xy;
        for (const CircleStep& s : MidpointCircleSteps(r)) xy.emplace_back(s.x, s.y);
        return xy;
    };
    EXPECT_EQ(steps(0), (std::vector<std::pair<int, int>>{{0, 0}}));
    EXPECT_EQ(steps(3), (std::vector<std::pair<int, int>>{{3, 0}, {3, 1}, {2, 2}}));
    EXPECT_EQ(steps(6), (std::vector<std::pair<int, int>>{{6, 0}, {6, 1}, {6, 2}, {5, 3}, {4, 4}}));

    // The weight is the share of the first colour, with the light coming from the upper left. The
    // two corners on the other diagonal get half each, within a looser tolerance.
    EXPECT_NEAR(ShadeWeight(-5, -5), 1, 1e-6);  // upper left: all the first colour
    EXPECT_NEAR(ShadeWeight(5, 5), 0, 1e-5);    // lower right: all the second
    EXPECT_NEAR(ShadeWeight(5, -5), 0.5, 1e-2);
    EXPECT_NEAR(ShadeWeight(-5, 5), 0.5, 1e-2);
}

// The smaller side sets the circle: 42 in a 48 x 42 control, so the centre is at 21 both ways and
// the spare width is left over on the right.
TEST_F(RoundSliderTest, GeometryOfA48By42Control) {
    EXPECT_EQ(orientation->CenterX(), 21);
    EXPECT_EQ(orientation->CenterY(), 21);
    EXPECT_EQ(orientation->Radius(), 13);
    const QRegion mask = orientation->mask();
    EXPECT_TRUE(mask.contains(QPoint(21, 21)));
    EXPECT_TRUE(mask.contains(QPoint(1, 21)));
    EXPECT_FALSE(mask.contains(QPoint(1, 1)));
    EXPECT_FALSE(mask.contains(QPoint(44, 21)));  // beyond the 42-pixel circle

    orientation->SetKnobRadius(5);  // stored only, until the next measuring
    EXPECT_EQ(orientation->Radius(), 13);
    orientation->resize(60, 80);
    EXPECT_EQ(orientation->CenterX(), 30);
    // The smaller side is now 60, so half of it is 30; the radius lies 6 inside that, one more
    // than the knob radius of 5 set above.
    EXPECT_EQ(orientation->Radius(), 24);
}

// Each start differs from the position clicked, because a click that changes nothing sends no
// reports. The centre counts as straight down, which is S on the compass and 8 on the frame dial.
TEST_F(RoundSliderTest, ClickPicksTheSectorUnderThePointer) {
    struct Case {
        bool compass;
        double degrees;  // clockwise from the top; negative: the centre itself
        int start, position;
        const char* text;
    } cases[] = {
        {true, 0, 3, 2, "N"},    {true, 90, 3, 4, "E"},    {true, 180, 3, 6, "S"},     {true, 270, 3, 0, "W"},
        {true, 300, 3, 0, "W"},  {true, 320, 3, 1, "NW"},  {true, -1, 3, 6, "S"},      {false, 0, 15, 1, "1"},
        {false, 90, 15, 4, "4"}, {false, 180, 15, 8, "8"}, {false, 270, 15, 12, "12"}, {false, -1, 15, 8, "8"},
    };
    // The focus check at the end of the loop needs an active window.
    Activate();
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << (c.compass ? "compass " : "frames ") << c.degrees);
        CRoundSliderCtrl& slider = c.compass ? *orientation : *frames;
        slider.setValue(c.start);
        QSignalSpy spy(&slider, &CRoundSliderCtrl::scrollReported);
        const QPoint at = c.degrees < 0 ? QPoint(slider.CenterX(), slider.CenterY()) : PointAt(slider, c.degrees);
        Click(slider, at);
        EXPECT_EQ(spy.count(), 0);  // nothing until the control's own events are over
        // The press tracks to the new position and the release confirms it, so even a plain click
        // gives two reports.
        EXPECT_EQ(Delivered(slider, spy), (Reports{{Code::ThumbTrack, c.position}, {Code::ThumbPosition, c.position}}));
        EXPECT_EQ(slider.value(), c.position);
        EXPECT_EQ(slider.GetText(), c.text);
        EXPECT_TRUE(slider.hasFocus());
    }
}

// With sectors of 45 degrees from 270, the pointer at 0 and 5 degrees is on position 2, at 90 and
// 100 on 4, at 135 on 5 and at 180 on 6. The release picks a position too: its 6 is tracked first
// and then confirmed.
TEST_F(RoundSliderTest, DragReportsEveryChangeAndOnePositionAtTheRelease) {
    QSignalSpy spy(orientation, &CRoundSliderCtrl::scrollReported);
    QTest::mousePress(orientation, Qt::LeftButton, {}, PointAt(*orientation, 0));
    EXPECT_TRUE(orientation->IsDragging());
    QTest::mouseMove(orientation, PointAt(*orientation, 5));  // same sector: no report
    QTest::mouseMove(orientation, PointAt(*orientation, 90));
    QTest::mouseMove(orientation, PointAt(*orientation, 100));  // same sector
    QTest::mouseMove(orientation, PointAt(*orientation, 135));
    QTest::mouseRelease(orientation, Qt::LeftButton, {}, PointAt(*orientation, 180));
    EXPECT_FALSE(orientation->IsDragging());
    // The value was 6 before the press as well, so the closing ThumbPosition follows from the
    // changes made on the way, not from a different value at the end.
    EXPECT_EQ(Delivered(*orientation, spy), (Reports{{Code::ThumbTrack, 2},
                                                     {Code::ThumbTrack, 4},
                                                     {Code::ThumbTrack, 5},
                                                     {Code::ThumbTrack, 6},
                                                     {Code::ThumbPosition, 6}}));

    // A drag that ends where it started changes nothing and reports nothing.
    spy.clear();
    // The value is already 6, the position at 180 degrees, so neither press nor release has a
    // change to report.
    Click(*orientation, PointAt(*orientation, 180));
    QTest::mouseMove(orientation, PointAt(*orientation, 90));  // the button is up: ignored
    EXPECT_EQ(Delivered(*orientation, spy), Reports{});
    EXPECT_EQ(orientation->value(), 6);
}

// Right and Down add one, Left and Up take one away, and the page keys move by 10, more than the
// whole dial of 8: 3 + 10 - 8 = 5. The value moves at the press, and the release adds only
// EndScroll. Home and End do nothing, not even at the release.
TEST_F(RoundSliderTest, KeysWrapAroundAndReportAtPressAndRelease) {
    struct Case {
        Qt::Key key;
        int start, position;
        Reports reports;
    } cases[] = {
        {Qt::Key_Right, 7, 0, {{Code::LineDown, 0}, {Code::EndScroll, 0}}},
        {Qt::Key_Down, 3, 4, {{Code::LineDown, 4}, {Code::EndScroll, 4}}},
        {Qt::Key_Left, 0, 7, {{Code::LineUp, 7}, {Code::EndScroll, 7}}},
        {Qt::Key_Up, 3, 2, {{Code::LineUp, 2}, {Code::EndScroll, 2}}},
        {Qt::Key_PageUp, 3, 1, {{Code::PageUp, 1}, {Code::EndScroll, 1}}},  // 3 - 10 + 8
        {Qt::Key_PageDown, 3, 5, {{Code::PageDown, 5}, {Code::EndScroll, 5}}},
        {Qt::Key_Home, 3, 3, {}},
        {Qt::Key_End, 3, 3, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(QTest::toString(c.key));
        orientation->setValue(c.start);
        QSignalSpy spy(orientation, &CRoundSliderCtrl::scrollReported);
        QTest::keyPress(orientation, c.key);
        EXPECT_EQ(orientation->value(), c.position);
        QTest::keyRelease(orientation, c.key);
        EXPECT_EQ(spy.count(), 0);
        EXPECT_EQ(Delivered(*orientation, spy), c.reports);
    }
}

TEST_F(RoundSliderTest, HeldKeyReportsItsEndOnceWhenLetGo) {
    QSignalSpy spy(frames, &CRoundSliderCtrl::scrollReported);
    // The events are built by hand so that the middle two can carry the auto-repeat flag of a key
    // held down.
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Right, Qt::NoModifier);
    QKeyEvent repeatedRelease(QEvent::KeyRelease, Qt::Key_Right, Qt::NoModifier, QString(), true);
    QKeyEvent repeatedPress(QEvent::KeyPress, Qt::Key_Right, Qt::NoModifier, QString(), true);
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_Right, Qt::NoModifier);
    for (QKeyEvent* event : {&press, &repeatedRelease, &repeatedPress, &release})
        QCoreApplication::sendEvent(frames, event);
    // The repeated press steps again, from 2 to 3, but the repeated release is ignored; only the
    // real one ends the scroll.
    EXPECT_EQ(Delivered(*frames, spy), (Reports{{Code::LineDown, 2}, {Code::LineDown, 3}, {Code::EndScroll, 3}}));
}

TEST_F(RoundSliderTest, WheelStepsOneLinePerNotchAndWraps) {
    // Qt counts a notch of the wheel as 120, positive when turned away from the user. The pixel
    // delta is left empty, so only the angle can count.
    const auto turn = [this](int delta) {
        QWheelEvent wheel(QPointF(20, 20), QPointF(30, 70), QPoint(), QPoint(0, delta), Qt::NoButton, Qt::NoModifier,
                          Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(frames, &wheel);
    };
    QSignalSpy spy(frames, &CRoundSliderCtrl::scrollReported);
    turn(120);  // up, like the Up arrow
    EXPECT_EQ(frames->value(), 15);
    turn(-240);
    EXPECT_EQ(frames->value(), 2);
    turn(60);  // half a notch waits for the other half
    EXPECT_EQ(frames->value(), 2);
    turn(60);
    EXPECT_EQ(frames->value(), 1);
    EXPECT_EQ(spy.count(), 0);
    // Each step has its own line report, but a turn ends once: -240 goes from 15 over 1 to 2 and
    // then sends one EndScroll. The first half notch leaves no report at all.
    EXPECT_EQ(Delivered(*frames, spy), (Reports{{Code::LineUp, 15},
                                                {Code::EndScroll, 15},
                                                {Code::LineDown, 1},
                                                {Code::LineDown, 2},
                                                {Code::EndScroll, 2},
                                                {Code::LineUp, 1},
                                                {Code::EndScroll, 1}}));
}

TEST_F(RoundSliderTest, TextOfBothKinds) {
    // The range is widened past both ends of the compass to reach positions without a direction,
    // whose text is empty.
    orientation->setRange(-1, 9);
    const char* names[] = {"", "W", "NW", "N", "NE", "E", "SE", "S", "SW", "", ""};
    for (int p = -1; p <= 9; ++p) {
        orientation->setValue(p);
        EXPECT_EQ(orientation->GetText(), names[p + 1]) << p;
    }
    frames->setValue(12);
    EXPECT_EQ(frames->GetFormat(), "%ld");
    EXPECT_EQ(frames->GetText(), "12");
    // The format works as in printf, with the position passed as a long, so a replacement has to
    // keep the ld conversion.
    frames->SetFormat("#%03ld");
    EXPECT_EQ(frames->GetText(), "#012");
}

// The four pictures depend on their order: before the press, with the button held, after the
// release with the focus gained by the click, and after the other slider has taken the focus.
TEST_F(RoundSliderTest, KnobLooksRaisedPressedAndFocused) {
    Activate();
    // Knob of position 6 on the compass dial: straight below the centre, on radius 12.
    const QPoint knob(21, 33);
    const QPoint upperLeftEdge = knob + QPoint(-4, -4);  // on the knob's outer ring
    const auto lightness = [&](const QImage& image) { return QColor(image.pixel(upperLeftEdge)).lightness(); };

    const QImage raised = orientation->grab().toImage();
    // The knob already stands at 180 degrees, so pressing there does not move it and the same
    // pixel can be compared in both pictures.
    QTest::mousePress(orientation, Qt::LeftButton, {}, PointAt(*orientation, 180));
    const QImage pressed = orientation->grab().toImage();
    QTest::mouseRelease(orientation, Qt::LeftButton, {}, PointAt(*orientation, 180));
    const QImage focused = orientation->grab().toImage();
    frames->setFocus();
    const QImage unfocused = orientation->grab().toImage();

    // A raised knob is light on its upper left edge and a pressed one dark; the margin of 60 out
    // of 255 asks for a plain difference.
    EXPECT_GT(lightness(raised), lightness(pressed) + 60);
    const QPoint focusMark = knob + QPoint(3, 0);
    EXPECT_EQ(focused.pixel(focusMark), qRgb(0, 0, 0));
    EXPECT_EQ(unfocused.pixel(focusMark), orientation->palette().color(QPalette::Button).rgb());
}

TEST_F(RoundSliderTest, DisabledTextIsEmbossed) {
    // Only the square around the centre, where the text stands, is looked at.
    const QRect text(orientation->CenterX() - 8, orientation->CenterY() - 8, 16, 16);
    const auto colours = [&] {
        QSet<QRgb> seen;
        const QImage image = orientation->grab(text).toImage();
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) seen.insert(image.pixel(x, y));
        return seen;
    };
    const QRgb light = orientation->palette().color(QPalette::Light).rgb();
    // The light colour must be absent while the slider is enabled, or finding it afterwards would
    // prove nothing about the embossing.
    EXPECT_FALSE(colours().contains(light));
    orientation->setEnabled(false);
    EXPECT_TRUE(colours().contains(light));
}
