/*
 * Converts between pointer offsets, dial angles and slider positions, and supplies the points and
 * colour weights of the rings. Pointer input runs from offset to angle to position; drawing runs
 * from position back to angle.
 */
#include "ui/widgets/RoundSliderMath.h"

#include <cmath>

namespace korvane {

namespace {
constexpr double kPi = 3.14159265358979323846;
}  // namespace

double RoundSliderPointAngle(int dx, int dy, bool inverted) {
    if (inverted) dx = -dx;
    if (dx == 0) return dy >= 0 ? 180.0 : 0.0;
    // atan covers only half a turn, so the left half adds 180: (10, -10) gives 45 and (-10, -10)
    // gives 135 + 180 = 315.
    double angle = 90.0 - std::atan(-static_cast<double>(dy) / dx) * 180.0 / kPi;
    if (dx < 0) angle += 180.0;
    return angle;
}

int RoundSliderPositionFromAngle(double angle, int lo, int hi, int zeroAngle) {
    angle -= zeroAngle;
    while (angle < 0) angle += 360.0;
    while (angle >= 360.0) angle -= 360.0;
    const double count = static_cast<double>(hi) - lo + 1;
    // The product is negative, so trunc rounds it towards lo: for 0 to 3, angle 100 gives -1.11,
    // cut to -1, hence position 1.
    return lo - static_cast<int>(std::trunc(count * angle * -0.002777777777777778));
}

int RoundSliderKnobAngle(int position, int lo, int hi, int zeroAngle, bool inverted) {
    const long long count = static_cast<long long>(hi) - lo + 1;
    if (count <= 0) return 0;
    const long long sector = (static_cast<long long>(position) - lo) * 360 / count;
    const int angle = static_cast<int>(((sector + zeroAngle + 360) % 360 + 360) % 360);
    return inverted ? 360 - angle : angle;
}

std::vector<CircleStep> MidpointCircleSteps(int radius) {
    std::vector<CircleStep> steps;
    int x = radius;
    int y = 0;
    int error = -radius;
    int g = 2 * radius;
    while (x >= y) {
        steps.push_back({x, y});
        // Keeps error equal to x * x - x + y * y - radius * radius, and g to 2 * x. Radius 3 gives
        // (3, 0), (3, 1), (2, 2).
        if (error + 2 * y + 1 < 0) {
            error += 2 * y + 1;
        } else {
            error += 2 * y + 3 - g;
            --x;
            g -= 2;
        }
        ++y;
    }
    return steps;
}

double ShadeWeight(int px, int py) {
    // The light falls from the upper left (-135 degrees on screen); the odd wrap constants
    // keep the shading of the rings exactly as it has always been drawn.
    double beta = -2.356 - std::atan2(static_cast<double>(py), static_cast<double>(px));
    if (beta < -3.1415) beta += 6.293;
    else if (beta > 3.1415) beta = 6.293 - beta;
    return (1.0 + std::cos(beta)) / 2.0;
}

}  // namespace korvane
