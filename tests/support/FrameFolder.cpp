/*
 * Makes test frames in memory, saves them as picture files and provides a temporary folder to hold
 * them. A frame is a plain vector of colours, bottom row first; saving copies it into a picture,
 * directly in 24 bits or through a palette gathered while its pixels are walked. The folder lasts
 * only as long as its object, so paths taken from it must not outlive that.
 */
#include "tests/support/FrameFolder.h"

#include <unistd.h>

#include <atomic>
#include <fstream>
#include <map>

#include "image/DibImage.h"
#include "image/FormatNames.h"

namespace korvane::test {

namespace fs = std::filesystem;

TestFrame SolidFrame(std::int32_t width, std::int32_t height, Colour colour) {
    TestFrame frame{width, height, {}, false};
    frame.pixels.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), colour);
    return frame;
}

TestFrame GradientFrame(std::int32_t width, std::int32_t height, std::uint8_t seed) {
    TestFrame frame{width, height, {}, false};
    for (std::int32_t y = 0; y < height; ++y) {
        for (std::int32_t x = 0; x < width; ++x) {
            // The casts wrap at 256, so pixel (256, 0) has the same colour as (0, 0).
            frame.pixels.push_back(MakeColour(static_cast<std::uint8_t>(x), static_cast<std::uint8_t>(y), seed));
        }
    }
    return frame;
}

bool SaveFrame(const fs::path& path, const TestFrame& frame) {
    std::error_code ec;
    fs::create_directories(path.parent_path(), ec);
    CDibImage image(frame.width, frame.height, frame.palette ? 8 : 24, FORMAT_BMP);
    if (image.IsEmpty()) return false;
    std::map<Colour, std::uint32_t> indices;
    for (std::int32_t y = 0; y < frame.height; ++y) {
        for (std::int32_t x = 0; x < frame.width; ++x) {
            const Colour c = frame.at(x, y) & 0x00FFFFFFu;
            if (!frame.palette) {
                image.SetPixelColour(x, y, c);
                continue;
            }
            // The size is read before the insertion, so new colours count up from 0: colours A, B,
            // A get indices 0, 1, 0.
            auto [it, added] = indices.emplace(c, static_cast<std::uint32_t>(indices.size()));
            if (added) image.SetPaletteColour(it->second, RedOf(c), GreenOf(c), BlueOf(c));
            if (it->second > 255) return false;
            image.SetPixelIndex(x, y, it->second);
        }
    }
    return image.Save(path.string().c_str(), FormatFromPath(path.string()).value_or(FORMAT_BMP));
}

FrameFolder::FrameFolder(const std::string& tag) {
    static std::atomic<int> serial{0};
    root_ = fs::temp_directory_path() /
            ("korvane-" + tag + "-" + std::to_string(::getpid()) + "-" + std::to_string(serial++));
    // Process ids are reused, so a folder left behind by an ended run is cleared first.
    fs::remove_all(root_);
    fs::create_directories(root_);
}

FrameFolder::~FrameFolder() {
    // With an error code a failed removal cannot throw out of the destructor.
    std::error_code ec;
    fs::remove_all(root_, ec);
}

std::string FrameFolder::base(const std::string& name) const {
    return (root_ / name).string() + static_cast<char>(fs::path::preferred_separator);
}

void FrameFolder::touch(const fs::path& relative) const {
    std::error_code ec;
    fs::create_directories((root_ / relative).parent_path(), ec);
    std::ofstream(root_ / relative) << "";
}

}  // namespace korvane::test
