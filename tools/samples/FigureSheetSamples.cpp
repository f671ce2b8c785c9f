// Three figures for the formation builder, each an 8-bit PCX storyboard of eight rows by
// fifteen walking frames: index 255 is the see-through background and index 240 the shadow
// under the feet (240 to 254 are reserved for shadow), as multi-figure inputs require.
#include <array>
#include <cmath>
#include <cstring>
#include <filesystem>

#include "tools/samples/Drawing.h"
#include "tools/samples/Samples.h"

namespace korvane::samples {

namespace {

namespace fs = std::filesystem;

constexpr int kCellWidth = 96, kCellHeight = 80, kFrames = 15;
constexpr double kPi = 3.14159265358979323846;

// Palette slots shared by every figure; only the kit colours differ between them.
enum Slot : std::uint8_t {
    kOutline = 0,
    kSkin,
    kTunic,
    kTunicDark,
    kLegs,
    kWood,
    kSteel,
    kCloth,
    kClothMark,
    kHair,
    kString,
    kShadow = 240,
    kSeeThrough = 255,
};

struct Kit {
    const char* name;
    Colour tunic, tunicDark, cloth, clothMark;
    enum class Item { Spear, Bow, Banner } item;
};

constexpr Kit kKits[] = {
    {"Spearman", MakeColour(176, 44, 40), MakeColour(110, 24, 22), MakeColour(150, 150, 160), MakeColour(90, 90, 100),
     Kit::Item::Spear},
    {"Archer", MakeColour(52, 136, 58), MakeColour(28, 84, 34), MakeColour(120, 90, 50), MakeColour(80, 60, 30),
     Kit::Item::Bow},
    {"BannerBearer", MakeColour(44, 70, 176), MakeColour(26, 40, 110), MakeColour(236, 200, 44),
     MakeColour(190, 30, 30), Kit::Item::Banner},
};

void setPalette(CDibImage& picture, const Kit& kit) {
    const auto set = [&picture](std::uint32_t index, Colour c) {
        picture.SetPaletteColour(index, RedOf(c), GreenOf(c), BlueOf(c));
    };
    // Unused entries stay black; black is entry 0, so no drawn colour lands on them.
    set(kSkin, MakeColour(230, 184, 140));
    set(kTunic, kit.tunic);
    set(kTunicDark, kit.tunicDark);
    set(kLegs, MakeColour(96, 70, 40));
    set(kWood, MakeColour(140, 98, 46));
    set(kSteel, MakeColour(200, 206, 216));
    set(kCloth, kit.cloth);
    set(kClothMark, kit.clothMark);
    set(kHair, MakeColour(60, 40, 24));
    set(kString, MakeColour(235, 235, 225));
    for (std::uint32_t i = kShadow; i < kSeeThrough; ++i) {
        const auto grey = static_cast<std::uint8_t>(24 + (i - kShadow) * 4);
        set(i, MakeColour(grey, grey, grey));
    }
    set(kSeeThrough, MakeColour(255, 0, 255));
}

// The figure's facing and right hand on the ground, x to the east and y towards the viewer.
struct Facing {
    double fx, fy, rx, ry;
};

Facing facingOf(int direction) {
    const double a = direction * kPi / 4;
    const double fx = std::sin(a), fy = std::cos(a);
    return {fx, fy, -fy, fx};
}

// Draws in the palette's own colours: SetPixelColour finds each colour's exact entry.
struct Painter {
    CDibImage& cell;
    const CDibImage& palette;
    Colour colour(std::uint8_t slot) const { return palette.PaletteColour(slot) & 0xFFFFFFu; }
};

void drawItem(const Painter& p, const Kit& kit, const Facing& f, double cx, double handY, double phase) {
    const double sway = std::sin(phase) * 1.2;
    switch (kit.item) {
        case Kit::Item::Spear: {
            const double x = cx + f.rx * 7;
            DrawLine(p.cell, x + sway, handY - 30, x - sway * 0.3, handY + 12, 1.6, p.colour(kWood));
            DrawLine(p.cell, x + sway, handY - 30, x + sway * 1.1, handY - 36, 2.6, p.colour(kSteel));
            break;
        }
        case Kit::Item::Bow: {
            // Held out in the left hand, bent towards where he looks.
            const double x = cx - f.rx * 6 + f.fx * 4;
            const double bulge = f.fx * 3 + (std::abs(f.fx) < 0.3 ? 2 : 0);
            double lastX = x, lastY = handY - 11;
            for (int k = 1; k <= 8; ++k) {
                const double t = -1 + k / 4.0;
                const double bx = x + bulge * (1 - t * t), by = handY + 11 * t;
                DrawLine(p.cell, lastX, lastY, bx, by, 1.6, p.colour(kWood));
                lastX = bx;
                lastY = by;
            }
            DrawLine(p.cell, x, handY - 11, x, handY + 11, 1, p.colour(kString));
            break;
        }
        case Kit::Item::Banner: {
            const double x = cx + f.rx * 7;
            const double top = handY - 40;
            DrawLine(p.cell, x, top, x, handY + 12, 1.8, p.colour(kWood));
            // The cloth trails away from the walk and ripples with the step.
            const double trail = std::abs(f.fx) > 0.3 ? -f.fx : 1;
            for (int k = 0; k < 14; ++k) {
                const double ripple = std::sin(phase + k * 0.6) * 1.3;
                const double sx = x + trail * (k + 1);
                FillRect(p.cell, static_cast<int>(std::floor(sx)), static_cast<int>(top + 1 + ripple), 1, 10,
                         p.colour(k >= 5 && k <= 8 ? kClothMark : kCloth));
            }
            break;
        }
    }
}

void drawFigure(const Painter& p, const Kit& kit, int direction, int frame) {
    FillImage(p.cell, p.colour(kSeeThrough));
    const Facing f = facingOf(direction);
    const double phase = 2 * kPi * frame / kFrames;
    const double cx = kCellWidth / 2.0;
    const double feetY = 60, hipY = 47 - std::abs(std::sin(phase)) * 1.2;
    FillEllipse(p.cell, cx + 5, feetY + 1.5, 11, 3.5, p.colour(kShadow));

    // The item is drawn behind the body when the hand holding it is on the far side.
    const bool rightHandNear = f.ry > 0.1 || (std::abs(f.ry) <= 0.1 && f.fy >= 0);
    const bool itemInRightHand = kit.item != Kit::Item::Bow;
    const bool itemBehind = itemInRightHand ? !rightHandNear : rightHandNear;
    const double handY = hipY - 6;
    if (itemBehind) drawItem(p, kit, f, cx, handY, phase);

    for (int leg = 0; leg < 2; ++leg) {
        const double sign = leg == 0 ? 1 : -1;
        const double stride = sign * std::sin(phase);
        const double footX = cx + sign * 2.5 * (1 - std::abs(f.fx)) + f.fx * stride * 6;
        const double footY = feetY - std::max(0.0, stride) * 2.5 * std::abs(f.fy);
        DrawLine(p.cell, cx + sign * 2 * (1 - std::abs(f.fx)), hipY, footX, footY, 3, p.colour(kLegs));
        DrawLine(p.cell, footX, footY, footX + f.fx * 2.5, footY, 2, p.colour(kOutline));
    }
    const double bodyWidth = 8 - 2.5 * std::abs(f.fx);
    FillEllipse(p.cell, cx, hipY - 6, bodyWidth / 2 + 0.5, 8, p.colour(kTunic));
    FillRect(p.cell, static_cast<int>(cx - bodyWidth / 2), static_cast<int>(hipY - 2), static_cast<int>(bodyWidth), 2,
             p.colour(kTunicDark));
    const double headY = hipY - 18;
    FillDisc(p.cell, cx, headY, 4.5, p.colour(kSkin));
    // Helmet, hood or cap; it covers the whole head seen from behind.
    const Colour hat = p.colour(kit.item == Kit::Item::Spear ? kSteel
                                : kit.item == Kit::Item::Bow ? kTunicDark
                                                             : kHair);
    FillEllipse(p.cell, cx - f.fx * 0.8, headY - 2, 5, f.fy < -0.3 ? 4.5 : 3, hat);
    if (f.fy > 0.3) {
        const double eyes = cx + f.fx * 2;
        FillRect(p.cell, static_cast<int>(eyes - 2), static_cast<int>(headY), 1, 1, p.colour(kOutline));
        FillRect(p.cell, static_cast<int>(eyes + 1), static_cast<int>(headY), 1, 1, p.colour(kOutline));
    }
    // Both arms; the free hand swings with the stride.
    DrawLine(p.cell, cx + f.rx * 4, hipY - 12, cx + f.rx * 7, handY, 2, p.colour(kSkin));
    DrawLine(p.cell, cx - f.rx * 4, hipY - 12, cx - f.rx * 6 + f.fx * std::sin(phase) * 3, handY, 2, p.colour(kSkin));
    if (!itemBehind) drawItem(p, kit, f, cx, handY, phase);
}

bool writeSheet(const Kit& kit, const fs::path& path) {
    CDibImage sheet(kFrames * (kCellWidth + 1) + 1, 8 * (kCellHeight + 1) + 1, 8, FORMAT_PCX);
    CDibImage cell(kCellWidth, kCellHeight, 8, FORMAT_PCX);
    if (sheet.IsEmpty() || cell.IsEmpty()) return false;
    setPalette(sheet, kit);
    setPalette(cell, kit);
    const Painter painter{cell, sheet};
    for (int direction = 0; direction < 8; ++direction) {
        // Rows from the top run SW, S, SE, ...: direction i sits in row (i + 1) mod 8.
        const int rowFromTop = (direction + 1) % 8;
        const int bottom = (7 - rowFromTop) * (kCellHeight + 1) + 1;
        for (int frame = 0; frame < kFrames; ++frame) {
            drawFigure(painter, kit, direction, frame);
            const int left = frame * (kCellWidth + 1) + 1;
            for (int y = 0; y < kCellHeight; ++y) std::memcpy(sheet.Row(bottom + y) + left, cell.Row(y), kCellWidth);
        }
    }
    return SaveSample(sheet, path, FORMAT_PCX);
}

}  // namespace

bool writeFigureSheetSamples(const std::string& root) {
    for (const Kit& kit : kKits) {
        if (!writeSheet(kit, fs::path(root) / "figures" / (std::string(kit.name) + ".pcx"))) return false;
    }
    return true;
}

}  // namespace korvane::samples
