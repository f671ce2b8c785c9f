/*
 * Shades a 240 x 240 ground texture one pixel at a time. DrawTerrainTexture picks a shading
 * function for the terrain and calls it for each pixel; the shaders mix base colours by Fractal
 * and Wave, add sparse specks from Random and finish with a little grain. No state is kept: a
 * pixel depends on its coordinates and fixed seeds alone. The edges meet only while lattice cells
 * divide kSize and waves run whole cycles, so new shaders must keep to both.
 */
#include "storyboard/TerrainTextures.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <numbers>

namespace korvane {

namespace {

constexpr int kSize = kTerrainSize;
constexpr double kTwoPi = 2 * std::numbers::pi;

struct Tint {
    double r, g, b;
};

// Clamping t lets the shaders pass stretched noise straight in: Grass gives (tone - 0.25) * 2, so
// a tone of 0.25 or less is all a, 0.5 is halfway and 0.75 or more is all b.
Tint Mix(const Tint& a, const Tint& b, double t) {
    t = std::clamp(t, 0.0, 1.0);
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}

Tint Lighter(const Tint& c, double amount) { return {c.r + amount, c.g + amount, c.b + amount}; }

// A well-mixed 32-bit hash of a lattice point; the whole texture depends on nothing else.
std::uint32_t Hash(int x, int y, std::uint32_t seed) {
    std::uint32_t h = seed * 0x9E3779B1u ^ static_cast<std::uint32_t>(x) * 0x85EBCA77u ^
                      static_cast<std::uint32_t>(y) * 0xC2B2AE3Du;
    h ^= h >> 15;
    h *= 0x2C1B3C6Du;
    h ^= h >> 12;
    h *= 0x297A2D39u;
    h ^= h >> 15;
    return h;
}

double Random(int x, int y, std::uint32_t seed) { return Hash(x, y, seed) / 4294967296.0; }

// The slope is 0 at t = 0 and t = 1, so neighbouring lattice cells join without a visible crease.
double Smooth(double t) { return t * t * (3 - 2 * t); }

// Value noise in [0, 1] on a lattice of `cell` pixels that wraps around the texture; `cell`
// divides the texture size, so the noise repeats exactly at its edges.
double LatticeNoise(double x, double y, int cell, std::uint32_t seed) {
    const int period = kSize / cell;
    const double fx = x / cell;
    const double fy = y / cell;
    const int x0 = static_cast<int>(std::floor(fx));
    const int y0 = static_cast<int>(std::floor(fy));
    const double tx = Smooth(fx - x0);
    const double ty = Smooth(fy - y0);
    const auto at = [&](int ix, int iy) {
        // The second % is for negative indices, whose remainder is negative in C++: with period 4,
        // -1 gives -1, then 3. Index 4 gives 0, so the last cell blends back into the first.
        return Random(((ix % period) + period) % period, ((iy % period) + period) % period, seed);
    };
    const double top = at(x0, y0) + (at(x0 + 1, y0) - at(x0, y0)) * tx;
    const double bottom = at(x0, y0 + 1) + (at(x0 + 1, y0 + 1) - at(x0, y0 + 1)) * tx;
    return top + (bottom - top) * ty;
}

// Octaves of lattice noise from `largestCell` down, each half the size and weight of the
// one before; in [0, 1]. Cell sizes stay divisors of the texture size.
double Fractal(double x, double y, int largestCell, int octaves, std::uint32_t seed) {
    double sum = 0, weight = 1, total = 0;
    int cell = largestCell;
    // From 60 the cells are 60, 30, 15 and 6: half of 15 is 7, which does not divide 240, so the
    // search steps down to 6. A start below 2 or a count of no octaves would leave total at 0 for
    // the division below.
    for (int i = 0; i < octaves && cell >= 2; ++i) {
        sum += LatticeNoise(x, y, cell, seed + 977u * i) * weight;
        total += weight;
        weight *= 0.5;
        // The next divisor of the texture size at or below half the cell.
        int next = cell / 2;
        while (next > 1 && kSize % next != 0) --next;
        cell = next;
    }
    return sum / total;
}

// A wave of `cyclesX` and `cyclesY` whole periods across the texture, in [-1, 1].
double Wave(double x, double y, int cyclesX, int cyclesY, double phase) {
    // A step of 240 in x or y adds whole turns, so only whole cycle counts tile. The phase may
    // vary from pixel to pixel if it tiles too, as the warps taken from Fractal do.
    return std::sin(kTwoPi * (cyclesX * x + cyclesY * y) / kSize + phase);
}

Tint Grass(int x, int y) {
    const double tone = Fractal(x, y, 60, 4, 11);
    const double tufts = Fractal(x, y, 12, 2, 12);
    Tint c = Mix({44, 92, 30}, {104, 150, 50}, (tone - 0.25) * 2);
    c = Lighter(c, (tufts - 0.5) * 30);
    const double blade = Random(x, y, 13);
    // Random is spread evenly, so about 3 pixels in 100 become a light blade and 3 a dark one.
    if (blade > 0.97) c = Mix(c, {150, 178, 72}, 0.7);
    else if (blade < 0.03) c = Mix(c, {26, 60, 20}, 0.6);
    return Lighter(c, (Random(x, y, 14) - 0.5) * 14);
}

Tint Plain(int x, int y) {
    const double soil = Fractal(x, y, 60, 4, 21);
    const double patches = Fractal(x, y, 40, 3, 22);
    Tint c = Mix({176, 156, 92}, {140, 122, 70}, (soil - 0.3) * 2.5);
    c = Mix(c, {118, 138, 62}, (patches - 0.5) * 3);  // scattered grass
    const double speck = Random(x, y, 23);
    if (speck > 0.975) c = Mix(c, {206, 190, 120}, 0.6);
    else if (speck < 0.02) c = Mix(c, {96, 82, 48}, 0.5);
    return Lighter(c, (Random(x, y, 24) - 0.5) * 16);
}

Tint Desert(int x, int y) {
    const double warp = Fractal(x, y, 60, 3, 31) * 6;
    const double dunes = Fractal(x, y, 120, 3, 32);
    const double ripple = Wave(x, y, 20, 6, warp);
    Tint c = Mix({236, 204, 142}, {198, 160, 98}, (dunes - 0.3) * 2.2);
    c = Lighter(c, ripple * 9);
    if (Random(x, y, 33) > 0.985) c = Mix(c, {150, 116, 72}, 0.5);  // pebbles
    return Lighter(c, (Random(x, y, 34) - 0.5) * 12);
}

Tint Tundra(int x, int y) {
    const double ground = Fractal(x, y, 60, 4, 41);
    const double snow = Fractal(x, y, 48, 4, 42);
    const double moss = Fractal(x, y, 30, 3, 43);
    Tint c = Mix({140, 134, 112}, {104, 104, 86}, (ground - 0.3) * 2.5);
    c = Mix(c, {96, 116, 84}, (moss - 0.55) * 4);
    if (Random(x, y, 44) > 0.985) c = Mix(c, {70, 70, 68}, 0.6);  // stones
    // Snow goes on after moss and stones so that it covers them: none up to 0.53, full from about
    // 0.67 (0.53 + 1 / 7).
    c = Mix(c, {226, 232, 238}, (snow - 0.53) * 7);
    return Lighter(c, (Random(x, y, 45) - 0.5) * 12);
}

Tint Ocean(int x, int y) {
    const double depth = Fractal(x, y, 60, 4, 51);
    const double warp = Fractal(x, y, 40, 3, 52) * 5;
    Tint c = Mix({18, 44, 108}, {34, 82, 156}, (depth - 0.25) * 2);
    const double swell = Wave(x, y, 6, 14, warp);
    c = Lighter(c, swell * 8);
    if (swell > 0.9) c = Mix(c, {96, 148, 206}, (swell - 0.9) * 6);  // crests
    if (Random(x, y, 53) > 0.996) c = Mix(c, {220, 236, 250}, 0.6);  // glints
    return Lighter(c, (Random(x, y, 54) - 0.5) * 8);
}

Tint Shallow(int x, int y) {
    const double floor = Fractal(x, y, 48, 4, 61);
    const double warp = Fractal(x, y, 30, 3, 62) * 7;
    Tint c = Mix({52, 148, 168}, {104, 188, 188}, (floor - 0.3) * 2);
    c = Mix(c, {164, 196, 164}, (Fractal(x, y, 60, 3, 63) - 0.6) * 4);  // sand showing through
    // Sunlight caught by the ripples: thin bright lines where two waves cross zero together.
    const double caustic = 1 - std::abs(Wave(x, y, 9, 4, warp) + Wave(x, y, -4, 10, warp * 0.7)) / 2;
    // Passes where the sum of the two waves lies within 0.2 of zero, also where they cancel, as
    // 0.7 and -0.7 do; at a sum of 0 it adds 0.1 * 260 = 26.
    if (caustic > 0.9) c = Lighter(c, (caustic - 0.9) * 260);
    return Lighter(c, (Random(x, y, 64) - 0.5) * 8);
}

std::uint8_t Byte(double v) { return static_cast<std::uint8_t>(std::clamp(std::lround(v), 0L, 255L)); }

}  // namespace

std::string_view TerrainName(Terrain terrain) {
    switch (terrain) {
        case Terrain::Grass: return "Grass";
        case Terrain::Plain: return "Plain";
        case Terrain::Desert: return "Desert";
        case Terrain::Tundra: return "Tundra";
        case Terrain::Ocean: return "Ocean";
        case Terrain::Shallow: return "Shallow";
    }
    return {};
}

std::optional<Terrain> TerrainFromName(std::string_view name) {
    const auto lower = [](char c) { return std::tolower(static_cast<unsigned char>(c)); };
    // The cast relies on the enumerators running from 0 to kTerrainCount - 1; a new terrain needs
    // the count raised and a case in both switches.
    for (int i = 0; i < kTerrainCount; ++i) {
        const auto terrain = static_cast<Terrain>(i);
        const std::string_view candidate = TerrainName(terrain);
        // The four-iterator form also compares lengths, so "Gras" does not match and a longer name
        // is not compared past the candidate's end.
        if (std::equal(name.begin(), name.end(), candidate.begin(), candidate.end(),
                       [&](char a, char b) { return lower(a) == lower(b); }))
            return terrain;
    }
    return std::nullopt;
}

bool DrawTerrainTexture(Terrain terrain, CDibImage& texture) {
    Tint (*shade)(int, int) = nullptr;
    switch (terrain) {
        case Terrain::Grass: shade = Grass; break;
        case Terrain::Plain: shade = Plain; break;
        case Terrain::Desert: shade = Desert; break;
        case Terrain::Tundra: shade = Tundra; break;
        case Terrain::Ocean: shade = Ocean; break;
        case Terrain::Shallow: shade = Shallow; break;
    }
    // A value outside the enumeration leaves shade null and ends here too, before anything is
    // allocated.
    if (!shade || texture.Allocate(kSize, kSize, 24, FORMAT_BMP) == nullptr) {
        texture.Release();
        return false;
    }
    // The shading runs from the top; picture rows run from the bottom, blue first.
    for (int y = 0; y < kSize; ++y) {
        std::uint8_t* line = texture.Row(kSize - 1 - y);
        for (int x = 0; x < kSize; ++x) {
            const Tint c = shade(x, y);
            line[3 * x] = Byte(c.b);
            line[3 * x + 1] = Byte(c.g);
            line[3 * x + 2] = Byte(c.r);
        }
    }
    return true;
}

}  // namespace korvane
