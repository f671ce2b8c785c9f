// Material in the three foreign layouts the converters read, all drawn here: a sheet of eight
// bands (PCX), a five-orientation frame folder whose pictures carry a marker pixel, and a
// numbered frame set of nine directions with mask files.
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <string>

#include "tools/samples/Drawing.h"
#include "tools/samples/Samples.h"

namespace korvane::samples {

namespace {

namespace fs = std::filesystem;

constexpr double kPi = 3.14159265358979323846;

// The colours of one figure; a mask draws the same figure with every part in one colour.
struct Paint {
    Colour legs, body, head, eye, pole, flag, arrow;
};
constexpr Paint kScout = {MakeColour(70, 50, 30),   MakeColour(200, 120, 40), MakeColour(240, 200, 160),
                          MakeColour(20, 20, 20),   MakeColour(120, 90, 50),  MakeColour(230, 220, 60),
                          MakeColour(250, 250, 250)};
constexpr Paint kPikeman = {MakeColour(60, 60, 70),   MakeColour(150, 30, 40),  MakeColour(235, 190, 150),
                            MakeColour(20, 20, 20),   MakeColour(140, 100, 60), MakeColour(210, 210, 220),
                            MakeColour(255, 255, 255)};
constexpr Paint kMusketeer = {MakeColour(50, 40, 30),   MakeColour(40, 70, 140), MakeColour(230, 185, 145),
                              MakeColour(15, 15, 15),   MakeColour(90, 90, 95),  MakeColour(200, 40, 40),
                              MakeColour(240, 240, 240)};

// Facing on screen: sideways part (east positive) and toward the viewer (south positive).
struct Facing {
    double side, toward;
};
Facing FacingOf(const char* name) {
    const std::string n = name;
    const double d = std::sqrt(0.5);
    if (n == "S") return {0, 1};
    if (n == "SE") return {d, d};
    if (n == "E") return {1, 0};
    if (n == "NE") return {d, -d};
    if (n == "N") return {0, -1};
    if (n == "NW") return {-d, -d};
    if (n == "W") return {-1, 0};
    return {-d, d};  // SW
}

// A walking figure standing at (cx, groundY), `scale` pixels per unit, in walk phase `phase`
// (0 .. 2 pi). A stroke on the ground points where it faces, so every orientation reads at a glance.
void DrawWalker(CDibImage& image, double cx, double groundY, Facing facing, double phase, double scale,
                const Paint& paint) {
    const double bob = std::abs(std::sin(phase)) * scale;
    DrawLine(image, cx, groundY, cx + facing.side * 14 * scale, groundY + facing.toward * 5 * scale, 1.5 * scale,
             paint.arrow);
    const double hipY = groundY - 10 * scale - bob;
    for (int leg = 0; leg < 2; ++leg) {
        const double swing = (leg == 0 ? 1 : -1) * 0.5 * std::sin(phase);
        const double spread = (leg == 0 ? -2 : 2) * scale * (1 - std::abs(facing.side));
        DrawLine(image, cx + spread, hipY, cx + spread + facing.side * 10 * scale * std::sin(swing),
                 groundY - bob * 0.3, 2.2 * scale, paint.legs);
    }
    const double bodyY = hipY - 7 * scale;
    FillEllipse(image, cx, bodyY, (3.5 + 1.5 * (1 - std::abs(facing.side))) * scale, 8 * scale, paint.body);
    const double headY = bodyY - 11 * scale;
    FillDisc(image, cx, headY, 4 * scale, paint.head);
    if (facing.toward > -0.3) {
        FillDisc(image, cx + facing.side * 2.5 * scale - 1.2 * scale * (1 - std::abs(facing.side)), headY - scale,
                 0.9 * scale, paint.eye);
        if (std::abs(facing.side) < 0.9) {
            FillDisc(image, cx + facing.side * 2.5 * scale + 1.2 * scale * (1 - std::abs(facing.side)), headY - scale,
                     0.9 * scale, paint.eye);
        }
    }
    const double handX = cx + facing.side * 5 * scale + (facing.side == 0 ? 5 * scale : 0);
    const double tipX = handX + facing.side * 6 * scale;
    const double tipY = bodyY - 20 * scale + facing.toward * 2 * scale;
    DrawLine(image, handX, bodyY + 6 * scale, tipX, tipY, 1.2 * scale, paint.pole);
    FillRect(image, static_cast<int>(tipX), static_cast<int>(tipY), static_cast<int>(6 * scale),
             static_cast<int>(4 * scale), paint.flag);
}

Paint OneColour(Colour colour) { return {colour, colour, colour, colour, colour, colour, colour}; }

// Legion Gold: eight bands of six square frames, from the top band down E, SE, S, SW, W, NW,
// N, NE, stored as an 8-bit palette PCX.
bool WriteLegionSheet(const fs::path& folder) {
    constexpr int kFrame = 48, kFrames = 6;
    constexpr const char* kBandsTopDown[8] = {"E", "SE", "S", "SW", "W", "NW", "N", "NE"};
    CDibImage sheet(kFrames * kFrame, 8 * kFrame, 24, FORMAT_BMP);
    FillImage(sheet, MakeColour(40, 90, 50));
    for (int band = 0; band < 8; ++band) {
        for (int k = 0; k < kFrames; ++k) {
            const double phase = 2 * kPi * k / kFrames;
            DrawWalker(sheet, k * kFrame + kFrame / 2.0, band * kFrame + kFrame - 6, FacingOf(kBandsTopDown[band]),
                       phase, 0.95, kScout);
        }
    }
    CDibImage indexed;
    if (!ToIndexed(sheet, indexed)) {
        std::cerr << "korvane-samples: the Legion Gold sheet has more than 256 colours\n";
        return false;
    }
    return SaveSample(indexed, folder / "Scout.pcx", FORMAT_PCX);
}

// Cossacks: 200 x 180 pictures in five orientation folders; the marker pixel wanders from
// frame to frame and the figure stands at the centre of the 120 x 120 frame below it.
bool WriteCossacksUnit(const fs::path& unit) {
    constexpr int kFrames = 6;
    constexpr Colour kMarker = MakeColour(140, 200, 90);
    constexpr const char* kOrientations[5] = {"S", "SW", "W", "NW", "N"};
    for (int o = 0; o < 5; ++o) {
        for (int index = 0; index < kFrames; ++index) {
            CDibImage picture(200, 180, 24, FORMAT_BMP);
            FillImage(picture, MakeColour(205, 185, 130));
            FillRect(picture, 0, 150, 200, 30, MakeColour(170, 150, 100));
            const int markerX = 30 + 3 * index + 2 * o;
            const int markerTop = 18 + 2 * index;
            DrawWalker(picture, markerX + 60, markerTop + 1 + 85, FacingOf(kOrientations[o]), 2 * kPi * index / kFrames,
                       1.6, kPikeman);
            FillRect(picture, markerX, markerTop, 1, 1, kMarker);
            char name[32];
            std::snprintf(name, sizeof name, "Pikeman%04d.bmp", index);
            if (!SaveSample(picture, unit / kOrientations[o] / name, FORMAT_BMP)) return false;
        }
    }
    return true;
}

// American Conquest: frames 120 x 160 (the infantry cell), file number g holding frame g / 9
// in direction g mod 9, from S (0) through W (4) to N (8); masks are black where nothing is,
// grey 64 where the shadow falls and white on the figure.
bool WriteConquestSet(const fs::path& folder) {
    constexpr int kFrames = 6;
    constexpr Colour kShadowMask = MakeColour(64, 64, 64);
    for (int g = 0; g < 9 * kFrames; ++g) {
        const double angle = (g % 9) * kPi / 8;
        const Facing facing{-std::sin(angle), std::cos(angle)};
        const double phase = 2 * kPi * (g / 9) / kFrames;
        CDibImage colour(120, 160, 24, FORMAT_BMP);
        CDibImage mask(120, 160, 24, FORMAT_BMP);
        FillImage(colour, 0);
        FillImage(mask, 0);
        FillEllipse(colour, 60 - 8 * facing.side, 146, 22, 6, MakeColour(30, 30, 30));
        FillEllipse(mask, 60 - 8 * facing.side, 146, 22, 6, kShadowMask);
        DrawWalker(colour, 60, 145, facing, phase, 2.5, kMusketeer);
        DrawWalker(mask, 60, 145, facing, phase, 2.5, OneColour(MakeColour(255, 255, 255)));
        char name[32];
        std::snprintf(name, sizeof name, "%05d.bmp", g);
        if (!SaveSample(colour, folder / name, FORMAT_BMP)) return false;
        std::snprintf(name, sizeof name, "a%05d.bmp", g);
        if (!SaveSample(mask, folder / name, FORMAT_BMP)) return false;
    }
    return true;
}

}  // namespace

bool writeConverterSamples(const std::string& root) {
    const fs::path base(root);
    return WriteLegionSheet(base / "legion") && WriteCossacksUnit(base / "cossacks" / "Pikeman") &&
           WriteConquestSet(base / "conquest" / "Musketeer");
}

}  // namespace korvane::samples
