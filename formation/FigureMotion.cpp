// Where a figure stands on screen, which way it faces and which input frame it shows.
#include <algorithm>
#include <cmath>
#include <utility>

#include "formation/FormationComposer.h"

namespace korvane {

namespace {

// The constants below are the ones the formation view has always been drawn with; the
// degree factor is a hair below pi / 180 and the wrap limits are shortened pi and 2 pi.
constexpr double kRadiansPerDegree = 0.017453292519444445;
constexpr double kPi = 3.1415926535;
constexpr double kTwoPi = 6.283185307;
constexpr double kVerticalSquash = 0.8333333333333334;
constexpr double kHorizontalStretch = 1.4;

std::int32_t wrapDirection(std::int32_t direction) {
    return (direction % kDirectionCount + kDirectionCount) % kDirectionCount;
}

}  // namespace

ScreenOffset CFormationComposer::projectFigure(const FigureSettings& figure, std::int32_t view, std::int32_t steps) {
    double fx = figure.positionX;
    double fy = figure.positionY;
    const double m = static_cast<double>(figure.move) * steps;
    const double q = m / std::sqrt(2.0);
    switch (wrapDirection(figure.orientation)) {
        case 0: fy -= m; break;
        case 1:
            fx += q;
            fy -= q;
            break;
        case 2: fx += m; break;
        case 3:
            fx += q;
            fy += q;
            break;
        case 4: fy += m; break;
        case 5:
            fx -= q;
            fy += q;
            break;
        case 6: fx -= m; break;
        case 7:
            fx -= q;
            fy -= q;
            break;
    }
    const double r = std::sqrt(fx * fx + fy * fy);
    const double theta = std::atan2(fy, fx);
    double phi = theta + view * 45 * kRadiansPerDegree;
    if (phi > kPi) phi -= kTwoPi;
    if (phi < -kPi) phi += kTwoPi;
    ScreenOffset offset;
    offset.y = static_cast<std::int32_t>(std::trunc(r * std::sin(phi)) * kVerticalSquash);
    offset.x = static_cast<std::int32_t>(std::trunc(r * std::cos(phi)) * kHorizontalStretch);
    return offset;
}

std::vector<std::int32_t> CFormationComposer::drawingOrder(const CompositionSettings& settings, std::int32_t view) {
    const std::int32_t n = std::clamp(settings.figureCount, 0, kMaxFigures);
    std::array<ScreenOffset, kMaxFigures> offset{};
    std::vector<std::int32_t> order;
    order.reserve(kMaxFigures);
    for (std::int32_t k = 0; k < n; ++k) {
        offset[k] = projectFigure(settings.figures[k], view, 0);
        order.push_back(k + 1);
    }
    // Farther (higher) figures first, on equal height the left one first. Pairs that are not
    // strictly in that order are exchanged, so figures on the same spot swap places: the
    // resulting order is part of how a storyboard looks.
    const auto before = [&offset](std::int32_t p, std::int32_t q) {
        const ScreenOffset& a = offset[p - 1];
        const ScreenOffset& b = offset[q - 1];
        return a.y > b.y || (a.y == b.y && a.x < b.x);
    };
    for (std::size_t i = 0; i + 1 < order.size(); ++i) {
        for (std::size_t j = i + 1; j < order.size(); ++j) {
            if (!before(order[i], order[j])) std::swap(order[i], order[j]);
        }
    }
    return order;
}

DrawingOrder CFormationComposer::drawingOrder(const CompositionSettings& settings) {
    DrawingOrder orders;
    for (std::int32_t view = 0; view < kDirectionCount; ++view) orders[view] = drawingOrder(settings, view);
    return orders;
}

FigureFrameState CFormationComposer::figureFrameState(const FigureSettings& figure, std::int32_t frameCount,
                                                      std::int32_t view, std::int32_t frame) {
    FigureFrameState state;
    const std::int32_t o = wrapDirection(figure.orientation);
    const std::int32_t t = frame;
    state.facing = o;
    state.steps = t;
    if (figure.turn == TurnMode::Right) {
        if (t < o) {
            state.facing = t;
            state.steps = 0;
        } else {
            state.steps = t - o;
        }
    } else if (figure.turn == TurnMode::Left && o != 0) {
        if (t < kDirectionCount - o) {
            state.facing = wrapDirection(kDirectionCount - t);
            state.steps = 0;
        } else {
            state.steps = t - (kDirectionCount - o);
        }
    }

    if (figure.timing == TimingMode::Loop) {
        state.column = frameCount > 0 ? (t + figure.delay) % frameCount : 0;
    } else {
        std::int32_t column = t > figure.delay ? t - figure.delay : 0;
        if (column > figure.endFrame - 1) column = figure.endFrame - 1;
        // With nothing to play (End 0) the figure holds its first frame rather than a
        // column left of the grid.
        state.column = std::max(column, 0);
    }
    state.sourceRow = wrapDirection(storyboardRowCode(view) - state.facing);
    return state;
}

}  // namespace korvane
