#pragma once
// Small drawing helpers for the sample writers. Coordinates run as on paper: x from the left,
// y from the top; pixels outside the picture are ignored.
#include <cstdint>
#include <filesystem>

#include "image/DibImage.h"

namespace korvane::samples {

void FillImage(CDibImage& image, Colour colour);
void FillRect(CDibImage& image, int left, int top, int width, int height, Colour colour);
// Every pixel whose centre lies within `radius` of (cx, cy).
void FillDisc(CDibImage& image, double cx, double cy, double radius, Colour colour);
// Every pixel whose centre lies within rx, ry of (cx, cy) on an axis-aligned ellipse.
void FillEllipse(CDibImage& image, double cx, double cy, double rx, double ry, Colour colour);
// A segment `thickness` pixels wide with round ends.
void DrawLine(CDibImage& image, double x0, double y0, double x1, double y1, double thickness, Colour colour);

// An 8-bit copy of a 24-bit picture whose palette holds exactly its colours; false when it
// has more than 256 of them.
bool ToIndexed(const CDibImage& rgb, CDibImage& indexed);

// Saves a picture, making its folder first; false, with a message on stderr, when it cannot.
bool SaveSample(CDibImage& image, const std::filesystem::path& path, std::int32_t format);

}  // namespace korvane::samples
