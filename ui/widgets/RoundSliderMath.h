#pragma once
// The arithmetic of the round slider, apart from any widget so it can be checked by tables.
// Angles are in degrees, clockwise from the top of the dial; screen y grows downwards.
#include <vector>

namespace korvane {

// Direction of the offset (dx, dy) from the dial's centre, in [0, 360). The centre itself
// counts as straight down (180). `inverted` mirrors the dial left to right.
double RoundSliderPointAngle(int dx, int dy, bool inverted);

// The position owning `angle` on a dial whose position lo sits at `zeroAngle` degrees: each
// position owns the 360 / (hi - lo + 1) degree sector that starts at its own angle. Not
// clamped: an angle a hair below 360 may round up to hi + 1, which the slider clamps.
int RoundSliderPositionFromAngle(double angle, int lo, int hi, int zeroAngle);

// The angle, in whole degrees, at which the knob of `position` is drawn.
int RoundSliderKnobAngle(int position, int lo, int hi, int zeroAngle, bool inverted);

// One step of the midpoint circle walk: the point (x, y) of the first octant, mirrored
// eight ways when drawn.
struct CircleStep {
    int x = 0;
    int y = 0;
};
// The steps of a one-pixel circle of radius r, from (r, 0) until x < y.
std::vector<CircleStep> MidpointCircleSteps(int radius);

// Weight in [0, 1] of the upper-left colour at the offset (px, py) from a ring's centre:
// 1 towards the upper left, 0 towards the lower right.
double ShadeWeight(int px, int py);

}  // namespace korvane
