// A spearman drawn from discs and strokes, walking in all eight orientations, and a shield
// that the single-unit builder can lay over him as a foreground.
#include <cmath>
#include <cstdio>
#include <filesystem>

#include "tools/samples/Drawing.h"
#include "tools/samples/Samples.h"

namespace korvane::samples {

namespace {

namespace fs = std::filesystem;

constexpr int kFrames = 10;
constexpr double kPi = 3.14159265358979323846;

constexpr Colour kKey = MakeColour(255, 0, 255);
constexpr Colour kSkin = MakeColour(236, 188, 140);
constexpr Colour kHelmet = MakeColour(150, 150, 160);
constexpr Colour kTunic = MakeColour(40, 80, 170);
constexpr Colour kLegs = MakeColour(90, 60, 30);
constexpr Colour kShaft = MakeColour(130, 90, 40);
constexpr Colour kBlade = MakeColour(210, 215, 225);
constexpr Colour kEye = MakeColour(20, 20, 20);
constexpr Colour kShield = MakeColour(180, 30, 30);
constexpr Colour kShieldRim = MakeColour(230, 190, 40);

// How an orientation shows on screen: sideways part of the facing (east positive) and
// whether the figure faces the viewer (south positive).
struct View {
    const char* name;
    double side;
    double toward;
};
constexpr View kViews[] = {
    {"S", 0, 1},  {"SE", 0.7, 0.7},   {"E", 1, 0},  {"NE", 0.7, -0.7},
    {"N", 0, -1}, {"NW", -0.7, -0.7}, {"W", -1, 0}, {"SW", -0.7, 0.7},
};

// Where the figure stands in one frame: it bobs as it steps.
struct Pose {
    double cx, hipY, step;  // step: walk phase, 0 .. 2 pi
};

Pose PoseFor(const CDibImage& frame, int index) {
    const double step = 2 * kPi * index / kFrames;
    return Pose{frame.Width() / 2.0, frame.Height() - 24 - std::abs(std::sin(step)) * 1.5, step};
}

void DrawLegs(CDibImage& frame, const View& view, const Pose& pose) {
    constexpr double kLeg = 17;
    const double front = 1 - std::abs(view.side);  // how much of the stride shows as lifting
    for (int leg = 0; leg < 2; ++leg) {
        const double swing = (leg == 0 ? 1 : -1) * 0.55 * std::sin(pose.step);
        const double lift = front * std::max(0.0, (leg == 0 ? 1 : -1) * std::sin(pose.step)) * 4;
        const double spread = (leg == 0 ? -3.0 : 3.0) * front;
        const double footX = pose.cx + spread + view.side * kLeg * std::sin(swing);
        const double footY = pose.hipY + kLeg * std::cos(swing) - lift;
        DrawLine(frame, pose.cx + spread * 0.6, pose.hipY, footX, footY, 3, kLegs);
        DrawLine(frame, footX, footY, footX + (view.side >= 0 ? 3 : -3) * (0.4 + std::abs(view.side)), footY, 2, kEye);
    }
}

void DrawSpear(CDibImage& frame, const View& view, const Pose& pose) {
    // Held upright in front views, levelled forward in side views.
    const double handX = pose.cx + (view.side != 0 ? view.side * 6 : 7), handY = pose.hipY - 9;
    const double tipX = handX + view.side * 12, tipY = handY - 27 + std::abs(view.side) * 8;
    const double buttX = handX - view.side * 7, buttY = handY + 20 - std::abs(view.side) * 4;
    DrawLine(frame, buttX, buttY, tipX, tipY, 1.6, kShaft);
    const double dx = tipX - buttX, dy = tipY - buttY, length = std::hypot(dx, dy);
    DrawLine(frame, tipX, tipY, tipX + dx / length * 5, tipY + dy / length * 5, 2.6, kBlade);
    DrawLine(frame, pose.cx, pose.hipY - 14, handX, handY, 2.2, kSkin);
}

void DrawFigure(CDibImage& frame, const View& view, const Pose& pose) {
    FillImage(frame, kKey);
    const bool spearBehind = view.toward < 0;
    if (spearBehind) DrawSpear(frame, view, pose);
    DrawLegs(frame, view, pose);
    DrawLine(frame, pose.cx, pose.hipY, pose.cx, pose.hipY - 16, 6 - 2 * std::abs(view.side), kTunic);
    const double headY = pose.hipY - 22;
    FillDisc(frame, pose.cx, headY, 5, kSkin);
    FillEllipse(frame, pose.cx, headY - 2.5, 5.5, 3.5, kHelmet);
    if (view.toward >= 0) {
        // A face: two eyes, shifted towards the way he looks.
        const double eyesX = pose.cx + view.side * 2.5;
        if (view.side <= 0.7) FillRect(frame, static_cast<int>(eyesX - 2.5), static_cast<int>(headY), 1, 1, kEye);
        if (view.side >= -0.7) FillRect(frame, static_cast<int>(eyesX + 1.5), static_cast<int>(headY), 1, 1, kEye);
    }
    if (!spearBehind) DrawSpear(frame, view, pose);
}

// The shield sits on the arm away from the spear, in front of the body unless he walks away.
void DrawShield(CDibImage& frame, const View& view, const Pose& pose) {
    FillImage(frame, kKey);
    const double x = pose.cx - (view.side != 0 ? view.side * 3 : 6), y = pose.hipY - 8;
    const double width = 6.5 * (view.toward < 0 ? 0.45 : 1 - 0.45 * std::abs(view.side));
    FillEllipse(frame, x, y, width, 8, kShieldRim);
    FillEllipse(frame, x, y, width - 1.5, 6.5, kShield);
    FillDisc(frame, x, y, 1.6, kShieldRim);
}

// Frames differ a little in size from one orientation and one step to the next, so that
// the builder's centring and padding show.
CDibImage NewFrame(int orientation, int index) {
    return CDibImage(44 + 2 * (orientation % 3), 62 + (index % 2), 24, FORMAT_BMP);
}

// Odd frames are stored with a palette, even ones as 24-bit pictures.
bool SaveFrame(CDibImage& frame, int index, const fs::path& path) {
    if (index % 2 == 1) {
        CDibImage indexed;
        if (ToIndexed(frame, indexed)) return SaveSample(indexed, path, FORMAT_BMP);
    }
    return SaveSample(frame, path, FORMAT_BMP);
}

fs::path FramePath(const fs::path& base, const char* orientation, const char* prefix, int index) {
    char name[64];
    std::snprintf(name, sizeof name, "%s%04d.bmp", prefix, index);
    return base / orientation / name;
}

}  // namespace

bool writeSingleUnitSamples(const std::string& root) {
    const fs::path unit = fs::path(root) / "single" / "Spearman";
    const fs::path shield = fs::path(root) / "single" / "SpearmanShield";
    for (int o = 0; o < 8; ++o) {
        const View& view = kViews[o];
        for (int i = 0; i < kFrames; ++i) {
            CDibImage frame = NewFrame(o, i);
            const Pose pose = PoseFor(frame, i);
            DrawFigure(frame, view, pose);
            if (!SaveFrame(frame, i, FramePath(unit, view.name, "Spearman", i))) return false;
            DrawShield(frame, view, pose);
            if (!SaveFrame(frame, i, FramePath(shield, view.name, "Shield", i))) return false;
        }
    }
    return true;
}

}  // namespace korvane::samples
