#pragma once
// Frame folders built by the tests: a temporary folder of frames and frames whose pixels the test
// knows, saved as 24-bit or 8-bit BMP (or PNG) files.
#include <cstdint>
#include <filesystem>

#include "tests/support/TestPath.h"
#include <string>
#include <vector>

#include "image/Colour.h"

namespace korvane::test {

// A frame as the test means it: colours bottom-up, row by row.
struct TestFrame {
    std::int32_t width = 0;
    std::int32_t height = 0;
    std::vector<Colour> pixels;
    bool palette = false;  // saved as 8 bits, its colours becoming the palette

    Colour at(std::int64_t x, std::int64_t y) const { return pixels[static_cast<std::size_t>(y * width + x)]; }
};

// A frame of one colour.
TestFrame SolidFrame(std::int32_t width, std::int32_t height, Colour colour);
// A frame whose every pixel differs from its neighbours: red = x, green = y, blue = seed.
TestFrame GradientFrame(std::int32_t width, std::int32_t height, std::uint8_t seed);

// Saves the frame in the format its extension names (BMP when none); false when it cannot be written.
bool SaveFrame(const std::filesystem::path& path, const TestFrame& frame);

// A fresh temporary folder, removed with everything in it when the test ends.
class FrameFolder {
public:
    explicit FrameFolder(const std::string& tag);
    ~FrameFolder();
    FrameFolder(const FrameFolder&) = delete;
    FrameFolder& operator=(const FrameFolder&) = delete;

    const korvane::test::TestPath& root() const { return root_; }
    // root + name + separator, as a base folder is written.
    std::string base(const std::string& name) const;
    // An empty file (a stray entry that counts but is no frame).
    void touch(const std::filesystem::path& relative) const;

private:
    korvane::test::TestPath root_;
};

}  // namespace korvane::test
