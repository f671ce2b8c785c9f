/*
 * Paints figure sheets and composes them with plain per-pixel loops into a whole storyboard or a
 * single preview picture. A sheet has eight direction rows and a column per frame, with one-pixel
 * gaps around the cells; index 255 is empty, 240 to 254 are shadow and the rest is body. For each
 * view the figures are projected, sorted and drawn, all shadows before all bodies. Magenta marks
 * pixels nothing was drawn on, in the cell buffers and in the storyboard.
 */
#include "tests/support/TestSheets.h"

#include <cmath>
#include <utility>
#include <vector>

namespace korvane::test {

// Below 255, red equals the index, so a pixel's colour tells which index it came from. Blue wraps
// at 256: index 40 with tint 10 gives 290 - 256 = 34.
Colour sheetColour(std::uint32_t index, std::uint8_t tint) {
    if (index == 255) return kMagenta;
    return MakeColour(static_cast<std::uint8_t>(index), static_cast<std::uint8_t>(255 - index),
                      static_cast<std::uint8_t>(index * 7 + tint));
}

void makeSheet(CDibImage& sheet, int w, int h, int frames, const CellPainter& paint, std::uint8_t tint) {
    // Cells 10 wide in 3 frames take 3 * 11 + 1 = 34 pixels; column 1 begins at x = 11 + 1 = 12.
    sheet.Allocate(frames * (w + 1) + 1, 8 * (h + 1) + 1, 8, FORMAT_PCX);
    for (std::uint32_t i = 0; i < 256; ++i) {
        const Colour c = sheetColour(i, tint);
        sheet.SetPaletteColour(i, RedOf(c), GreenOf(c), BlueOf(c));
    }
    for (int row = 0; row < 8; ++row) {
        for (int column = 0; column < frames; ++column) {
            for (int y = 0; y < h; ++y) {
                for (int x = 0; x < w; ++x) {
                    sheet.SetPixelIndex((w + 1) * column + x + 1, (h + 1) * row + y + 1, paint(row, column, x, y));
                }
            }
        }
    }
}

namespace {

// Sheet row of a direction: 0 gives 6, 7 gives 7. The added 8 is needed because % keeps the sign
// of 6 - 7 = -1.
int code(int direction) { return ((6 - direction) % 8 + 8) % 8; }

// Walks s steps along the orientation, then turns the point about the origin by 45 degrees per
// view. Coordinates are truncated before and after scaling: from the origin, one step of 10 in
// orientation 1 and view 0 gives x = 7.07, cut to 7, then 9.8, cut to 9.
std::pair<int, int> project(const FigureSettings& f, int a, int s) {
    double fx = f.positionX, fy = f.positionY;
    const double m = f.move * s;
    const double q = m / std::sqrt(2.0);
    const double dx[8] = {0, q, m, q, 0, -q, -m, -q};
    const double dy[8] = {-m, -q, 0, q, m, q, 0, -q};
    fx += dx[f.orientation];
    fy += dy[f.orientation];
    const double r = std::sqrt(fx * fx + fy * fy);
    double phi = std::atan2(fy, fx) + a * 45 * 0.017453292519444445;
    if (phi > 3.1415926535) phi = phi - 6.283185307;
    if (phi < -3.1415926535) phi = phi + 6.283185307;
    return {static_cast<int>(std::trunc(r * std::cos(phi)) * 1.4),
            static_cast<int>(std::trunc(r * std::sin(phi)) * 0.8333333333333334)};
}

std::vector<int> order(const CompositionSettings& s, int a) {
    std::vector<std::pair<int, int>> off;
    std::vector<int> list;
    for (int k = 0; k < s.figureCount; ++k) {
        off.push_back(project(s.figures[k], a, 0));
        list.push_back(k);
    }
    // Larger y comes first, then smaller x, so later figures cover earlier ones. Equal offsets are
    // swapped too, which reverses them: figures 0, 1, 2 on one spot are drawn 2, 1, 0.
    for (std::size_t i = 0; i + 1 < list.size(); ++i) {
        for (std::size_t j = i + 1; j < list.size(); ++j) {
            const auto p = off[list[i]], q = off[list[j]];
            const bool before = p.second > q.second || (p.second == q.second && p.first < q.first);
            if (!before) std::swap(list[i], list[j]);
        }
    }
    return list;
}

struct Sizes {
    int w, h, ow, oh;
};

// Undoes the sheet layout to find the cell size, then scales it, dropping fractions: 25 at 50
// percent is 12. Only the first figure's sheet is measured, so there must be one, and the others
// need the same cell size.
Sizes sizes(const CompositionSettings& s) {
    const CDibImage& p = *s.figures[0].picture;
    const int n = s.frameCount;
    const int w = static_cast<int>((p.head.biWidth - 1.0 - n) / n);
    const int h = (p.head.biHeight - 9) / 8;
    return {w, h, static_cast<int>(w * s.sizePercent * 0.01), static_cast<int>(h * s.sizePercent * 0.01)};
}

// Draws figure k in frame t of view a into `buffer`; shadow < 0 leaves shadows out, 0 takes
// figure 1's palette, 1 draws grey.
void drawOne(const CompositionSettings& s, int k, int a, int t, bool shadowPass, int shadow, CDibImage& buffer) {
    const FigureSettings& f = s.figures[k];
    const Sizes z = sizes(s);
    const int o = f.orientation, n = s.frameCount;
    // A turning figure stands still, one direction per frame, until it faces its orientation.
    // Turning right to 3, frames 0 to 2 face 0 to 2 and frame 5 is step 2; turning left to 6,
    // frame 1 faces 7 and walking counts from frame 2.
    int facing = o, steps = t;
    if (f.turn == TurnMode::Right && t < o) {
        facing = t;
        steps = 0;
    } else if (f.turn == TurnMode::Right) {
        steps = t - o;
    } else if (f.turn == TurnMode::Left && o != 0 && t < 8 - o) {
        facing = (8 - t) % 8;
        steps = 0;
    } else if (f.turn == TurnMode::Left && o != 0) {
        steps = t - (8 - o);
    }
    int column;
    if (f.timing == TimingMode::Loop) {
        column = (t + f.delay) % n;
    } else {
        // Holds the first column through the delay and the last one after the end: delay 2 and end
        // frame 4 give column 0 up to frame 2, 1 at frame 3, and 3 from frame 5 on.
        column = t > f.delay ? t - f.delay : 0;
        if (column > f.endFrame - 1) column = f.endFrame - 1;
        if (column < 0) column = 0;
    }
    const int row = ((code(a) - facing) % 8 + 8) % 8;
    const auto [sx, sy] = project(f, a, steps);
    const int xb = sx + f.centeringX, yb = sy + f.centeringY;
    for (int y = 0; y < z.h; ++y) {
        for (int x = 0; x < z.w; ++x) {
            if (xb + x < 0 || xb + x >= z.w || yb + y < 0 || yb + y >= z.h) continue;
            const int px = (z.w + 1) * column + x + 1, py = (z.h + 1) * row + y + 1;
            const int index = f.picture->PixelIndex(px, py);
            const Colour colour = f.picture->PixelColour(px, py);
            if (index == 255) continue;
            if (index >= 240) {
                if (!shadowPass || shadow < 0) continue;
                buffer.SetPixelColour(
                    xb + x, yb + y,
                    shadow == 0 ? s.figures[0].picture->PaletteColour(index) : MakeColour(100, 100, 100));
            } else if (!shadowPass) {
                buffer.SetPixelColour(xb + x, yb + y, colour);
            }
        }
    }
}

void fill(CDibImage& picture, Colour colour) {
    for (int y = 0; y < picture.head.biHeight; ++y) {
        for (int x = 0; x < picture.head.biWidth; ++x) picture.SetPixelColour(x, y, colour);
    }
}

}  // namespace

void referenceStoryboard(const CompositionSettings& s, CDibImage& output) {
    const Sizes z = sizes(s);
    const int n = s.frameCount;
    output.Allocate(n * (z.ow + 1) + 1, 8 * (z.oh + 1) + 1, 24, FORMAT_BMP);
    fill(output, kMagenta);
    for (int a = 0; a < 8; ++a) {
        const std::vector<int> list = order(s, a);
        // Shadows of all figures go down first, so none falls over a body.
        for (bool shadowPass : {true, false}) {
            for (int k : list) {
                for (int t = 0; t < n; ++t) {
                    CDibImage buffer;
                    buffer.Allocate(z.w, z.h, 24, FORMAT_BMP);
                    fill(buffer, kMagenta);
                    drawOne(s, k, a, t, shadowPass, 0, buffer);
                    buffer.Rescale(z.ow, z.oh, true);
                    for (int y = 0; y < z.oh; ++y) {
                        for (int x = 0; x < z.ow; ++x) {
                            const Colour c = buffer.PixelColour(x, y);
                            // Each figure is scaled in its own buffer; skipping magenta keeps what
                            // earlier figures left in the cell.
                            if (SameRgb(c, kMagenta)) continue;
                            output.SetPixelColour((z.ow + 1) * t + x + 1, (z.oh + 1) * code(a) + y + 1, c);
                        }
                    }
                }
            }
        }
    }
}

void referencePreview(const CompositionSettings& s, CDibImage& output) {
    const Sizes z = sizes(s);
    CDibImage buffer;
    buffer.Allocate(z.w, z.h, 24, FORMAT_BMP);
    fill(buffer, kMagenta);
    // The preview frame counts from 1, t from 0. Unlike in the storyboard, all figures share one
    // buffer, which is scaled once at the end.
    const int a = s.previewView, t = s.previewFrame - 1;
    const std::vector<int> list = order(s, a);
    for (bool shadowPass : {true, false}) {
        for (int k : list) drawOne(s, k, a, t, shadowPass, s.previewShadows ? 1 : -1, buffer);
    }
    buffer.Rescale(z.ow, z.oh, true);
    output.TakeOver(buffer);
}

}  // namespace korvane::test
