/*
 * Checks the arithmetic behind a composed frame without touching any pixels. For one figure, view
 * and frame, a state is worked out first: which way it faces, which input row and column it reads
 * and how many steps it has walked. The steps then feed the projection, which turns the plan
 * position into the view and stretches it to screen offsets. The drawing order comes from the
 * projected standing positions, farthest figure first. The tests set up only the settings each
 * rule depends on.
 */
#include <gtest/gtest.h>

#include <vector>

#include "formation/FormationComposer.h"

namespace korvane {
namespace {

FigureSettings figureAt(int x, int y) {
    FigureSettings f;
    f.positionX = x;
    f.positionY = y;
    return f;
}

// Takes over the count and positions alone. Timing, turning and walking stay at their defaults, so
// results depend on the formation only.
CompositionSettings formationSettings(Formation formation, Spreading width, Spreading depth) {
    CompositionSettings s;
    const FormationPlacement p = placeFormation(formation, width, depth);
    s.figureCount = p.figureCount;
    for (int k = 0; k < p.figureCount; ++k) {
        s.figures[k].positionX = p.positionX[k];
        s.figures[k].positionY = p.positionY[k];
    }
    return s;
}

TEST(FigureProjection, TurnsTheFormationAndStretchesTheTurnedPlane) {
    struct Case {
        int x, y, view, sx, sy;
    };
    // The turned position is cut to whole pixels before it is stretched by 1.4 across and 5/6 up,
    // and the result is cut again. In view 1, (0, -21) turns to 21 / sqrt 2 = 14.8 on both axes,
    // cut to 14, which gives 19 and -11. Stretching 14.8 directly would give 20 and -12.
    const Case cases[] = {
        {0, -21, 0, 0, -17},     {0, -21, 1, 19, -11}, {0, -21, 2, 29, 0}, {0, -21, 4, 0, 17}, {0, -21, 6, -29, 0},
        {-27, -21, 0, -37, -17}, {27, 21, 0, 37, 17},  {0, 0, 3, 0, 0},    {10, 0, 2, 0, 8},   {-10, 0, 2, 0, -8},
    };
    for (const auto& c : cases) {
        const ScreenOffset o = CFormationComposer::projectFigure(figureAt(c.x, c.y), c.view, 0);
        EXPECT_EQ(o.x, c.sx) << "(" << c.x << ", " << c.y << ") view " << c.view;
        EXPECT_EQ(o.y, c.sy) << "(" << c.x << ", " << c.y << ") view " << c.view;
    }
}

TEST(FigureProjection, WalkingMovesTheFigureTowardsItsOrientation) {
    FigureSettings f = figureAt(0, 0);
    // The walked distance is move times steps, here 3 x 4 = 12 pixels on the plan, and it is
    // stretched like a position.
    f.move = 3;
    f.orientation = 4;                                            // N: towards the back, up on the screen in the S view
    EXPECT_EQ(CFormationComposer::projectFigure(f, 0, 4).y, 10);  // 12 x 5/6
    f.orientation = 0;                                            // S
    EXPECT_EQ(CFormationComposer::projectFigure(f, 0, 4).y, -10);
    f.orientation = 2;                                            // E, to the right
    EXPECT_EQ(CFormationComposer::projectFigure(f, 0, 4).x, 16);  // trunc(12 x 1.4)
    f.orientation = 6;                                            // W
    EXPECT_EQ(CFormationComposer::projectFigure(f, 0, 4).x, -16);
    f.orientation = 1;  // SE: q = 12 / sqrt 2 in both axes, R = 12 at -45 degrees
    const ScreenOffset se = CFormationComposer::projectFigure(f, 0, 4);
    EXPECT_EQ(se.x, 11);  // trunc(trunc(8.485) x 1.4)
    EXPECT_EQ(se.y, -6);  // trunc(-8 x 5/6)
    EXPECT_EQ(CFormationComposer::projectFigure(f, 0, 0).x, 0) << "no steps, no walk";
}

TEST(DrawingOrder, FartherFiguresFirstThenLeftToRight) {
    const CompositionSettings s = formationSettings(Formation::TwoLinesOfThree, Spreading::Normal, Spreading::Normal);
    // Without a view argument the result holds one order per view, indexed by view number. Later
    // figures cover earlier ones, so the far rank has to come first.
    const DrawingOrder order = CFormationComposer::drawingOrder(s);
    EXPECT_EQ(order[0], (std::vector<int>{4, 5, 6, 1, 2, 3}));  // S
    // Seen from the E, plan x becomes depth. Figures 6 and 3 at x = 27 are farthest, and 6
    // precedes 3 because its plan y of 21 puts it to the left.
    EXPECT_EQ(order[2], (std::vector<int>{6, 3, 5, 2, 4, 1}));  // E
    // In the N view the slightly short constants put figure 1 one pixel below figures 2
    // and 3 (16 against 17) and figure 4 above 5 and 6.
    EXPECT_EQ(order[4], (std::vector<int>{3, 2, 1, 4, 6, 5}));
    EXPECT_EQ(CFormationComposer::drawingOrder(s, 2), order[2]);
}

// Equal figures do not keep their numbering; each time they are compared they change places. The
// three-figure list goes from 1, 2, 3 to 2, 1, 3, then 3, 1, 2 and finally 3, 2, 1. Replacing this
// by a stable sort would change which figure ends up on top.
TEST(DrawingOrder, FiguresOnTheSameSpotAreExchanged) {
    CompositionSettings s;
    s.figureCount = 3;
    s.figures[0] = figureAt(0, 0);
    s.figures[1] = figureAt(0, 0);
    s.figures[2] = figureAt(0, 30);  // behind the other two
    // 1 and 2 swap, 3 moves to the front, and 1 and 2 meet and swap once more.
    EXPECT_EQ(CFormationComposer::drawingOrder(s, 0), (std::vector<int>{3, 2, 1}));
    s.figureCount = 2;
    EXPECT_EQ(CFormationComposer::drawingOrder(s, 0), (std::vector<int>{2, 1}));
    s.figures[1].move = 10;
    s.figures[1].orientation = 4;  // walking does not change the order
    EXPECT_EQ(CFormationComposer::drawingOrder(s, 0), (std::vector<int>{2, 1}));
}

struct TimingCase {
    TimingMode timing;
    int delay, end, frames;
    std::vector<int> columns;  // per output frame
};

TEST(FigureTiming, LoopAndWaitChooseTheInputColumn) {
    // Loop starts at the delay and wraps: with a delay of 2 and 15 frames, frame 13 reaches 15 and
    // reads column 0. Wait holds column 0 for the delay, then plays, then holds the column before
    // the end. With delay 2 and end 10, frame 5 reads column 3 and frame 11 onwards reads column
    // 9.
    const TimingCase cases[] = {
        {TimingMode::Loop, 2, 15, 15, {2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 0, 1}},
        {TimingMode::Loop, 4, 2, 2, {0, 1}},
        {TimingMode::Wait, 2, 10, 15, {0, 0, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 9, 9, 9}},
        {TimingMode::Wait, 0, 15, 15, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14}},
        {TimingMode::Wait, 1, 0, 4, {0, 0, 0, 0}},  // nothing to play: holds column 0
        {TimingMode::Wait, 4, 1, 6, {0, 0, 0, 0, 0, 0}},
    };
    for (const auto& c : cases) {
        FigureSettings f;
        f.timing = c.timing;
        f.delay = c.delay;
        f.endFrame = c.end;
        for (int t = 0; t < c.frames; ++t) {
            EXPECT_EQ(CFormationComposer::figureFrameState(f, c.frames, 0, t).column, c.columns[t])
                << (c.timing == TimingMode::Loop ? "Loop" : "Wait") << " delay " << c.delay << " end " << c.end
                << " frame " << t;
        }
    }
}

struct TurnCase {
    TurnMode turn;
    int orientation;
    std::vector<int> facing, steps;
};

TEST(FigureTurning, RightAndLeftTurnsPassEveryDirectionBeforeWalking) {
    // A turn starts facing S (0) and moves one direction per frame, upwards for Right and
    // downwards with a wrap for Left. It lasts as many frames as the orientation for Right and (8
    // - orientation) % 8 for Left, and steps count only the frames after that. Left to 2 takes 6
    // frames, so the first step falls on frame 7.
    const TurnCase cases[] = {
        {TurnMode::Right, 2, {0, 1, 2, 2, 2}, {0, 0, 0, 1, 2}},
        {TurnMode::Left, 2, {0, 7, 6, 5, 4, 3, 2, 2}, {0, 0, 0, 0, 0, 0, 0, 1}},
        {TurnMode::Left, 0, {0, 0, 0}, {0, 1, 2}},
        {TurnMode::Right, 0, {0, 0, 0}, {0, 1, 2}},
        {TurnMode::None, 5, {5, 5, 5}, {0, 1, 2}},
        {TurnMode::Left, 7, {0, 7, 7}, {0, 0, 1}},
        {TurnMode::Right, 7, {0, 1, 2, 3, 4, 5, 6, 7, 7}, {0, 0, 0, 0, 0, 0, 0, 0, 1}},
    };
    for (const auto& c : cases) {
        FigureSettings f;
        f.turn = c.turn;
        f.orientation = c.orientation;
        for (std::size_t t = 0; t < c.facing.size(); ++t) {
            const FigureFrameState st = CFormationComposer::figureFrameState(f, 15, 0, static_cast<int>(t));
            EXPECT_EQ(st.facing, c.facing[t])
                << "turn " << static_cast<int>(c.turn) << " to " << c.orientation << ", frame " << t;
            EXPECT_EQ(st.steps, c.steps[t]) << "frame " << t;
        }
    }
}

TEST(FigureTurning, RightTurnToEastWalksFromTheFrameItArrives) {
    FigureSettings f;
    f.turn = TurnMode::Right;
    f.orientation = 2;
    f.move = 3;
    // Follows the same path as a composed frame: the state supplies the steps and the projection
    // turns them into a screen offset.
    const auto xAt = [&](int t) {
        const FigureFrameState st = CFormationComposer::figureFrameState(f, 15, 0, t);
        return CFormationComposer::projectFigure(f, 0, st.steps).x;
    };
    // On frame 2 the figure already faces E, but its step count is still 0.
    EXPECT_EQ(xAt(2), 0);
    EXPECT_EQ(xAt(3), 4);  // 3 pixels towards E, stretched by 1.4
}

TEST(FigureRows, TheFigureFacesTheViewPlusItsOwnOrientation) {
    // Bottom-up rows: SW 7, S 6, SE 5, E 4, NE 3, N 2, NW 1, W 0.
    FigureSettings f;
    f.orientation = 6;  // W
    EXPECT_EQ(CFormationComposer::figureFrameState(f, 15, 0, 0).sourceRow, 0) << "W row in the S view";
    // View 2 plus orientation 6 is 8, which wraps to direction 0, the S row.
    EXPECT_EQ(CFormationComposer::figureFrameState(f, 15, 2, 0).sourceRow, 6) << "S row in the E view";
    f.orientation = 0;
    for (int view = 0; view < 8; ++view) {
        EXPECT_EQ(CFormationComposer::figureFrameState(f, 15, view, 0).sourceRow, storyboardRowCode(view));
    }
    // Row codes fall as view numbers rise, (6 - view + 8) % 8, and view 7 is the one that wraps to
    // the top row.
    EXPECT_EQ(storyboardRowCode(7), 7);
    EXPECT_EQ(storyboardRowCode(0), 6);
}

}  // namespace
}  // namespace korvane
