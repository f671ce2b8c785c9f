#pragma once
// Pictures drawn from a rule and a scratch folder per test, for the converter suites.
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <string>

#include "image/DibImage.h"
#include "tests/support/ScratchFolder.h"

namespace korvane::test {

namespace fs = std::filesystem;

using PixelRule = std::function<Colour(int x, int y)>;

// A 24-bit picture whose pixel (x, y), y from the bottom, is rule(x, y).
inline void drawPicture(CDibImage& picture, int width, int height, const PixelRule& rule) {
    picture.Allocate(width, height, 24, FORMAT_BMP);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) picture.SetPixelColour(x, y, rule(x, y));
    }
}

inline bool writeBmp(const std::string& path, int width, int height, const PixelRule& rule) {
    CDibImage picture;
    drawPicture(picture, width, height, rule);
    fs::create_directories(fs::path(path).parent_path());
    return picture.Save(path.c_str(), FORMAT_BMP);
}

inline Colour rgbOf(const CDibImage& picture, std::int64_t x, std::int64_t y) {
    return picture.PixelColour(x, y) & 0x00FFFFFFu;
}

}  // namespace korvane::test
