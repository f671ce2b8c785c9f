// The quick frame reads against Load: same outcome, size, pixels and resolution on every
// fixture and on 24-bit files cut at every length, top-down or not, with or without a file
// header, into a picture kept from the file before.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "image/BmpFastLoad.h"
#include "image/ByteStream.h"
#include "image/DibImage.h"
#include "tests/support/ScratchFolder.h"

using namespace korvane;
namespace fs = std::filesystem;

namespace {

std::vector<std::uint8_t> Encoded(std::int32_t width, std::int32_t height) {
    CDibImage image(width, height, 24, FORMAT_BMP);
    for (std::int32_t y = 0; y < height; ++y) {
        for (std::int32_t x = 0; x < width; ++x) {
            image.SetPixelColour(
                x, y, MakeColour(static_cast<std::uint8_t>(40 * x + 1), static_cast<std::uint8_t>(y + 7), 99));
        }
    }
    image.SetDpiX(300);
    CMemoryStream stream;
    EXPECT_TRUE(image.Encode(&stream, FORMAT_BMP));
    return {stream.Data(), stream.Data() + stream.Size()};
}

void Put32(std::vector<std::uint8_t>& bytes, std::size_t at, std::uint32_t value) {
    for (std::size_t i = 0; i < 4; ++i) bytes.at(at + i) = static_cast<std::uint8_t>(value >> (8 * i));
}

// The same picture stored top-down: negative height, rows in reverse order.
std::vector<std::uint8_t> TopDown(std::vector<std::uint8_t> bytes, std::int32_t width, std::int32_t height) {
    const std::size_t rowBytes = (static_cast<std::size_t>(width) * 3 + 3) / 4 * 4;
    Put32(bytes, 22, static_cast<std::uint32_t>(-height));
    for (std::int32_t y = 0; y < height / 2; ++y) {
        std::swap_ranges(bytes.begin() + 54 + static_cast<std::ptrdiff_t>(y * rowBytes),
                         bytes.begin() + 54 + static_cast<std::ptrdiff_t>((y + 1) * rowBytes),
                         bytes.begin() + 54 + static_cast<std::ptrdiff_t>((height - 1 - y) * rowBytes));
    }
    return bytes;
}

void Write(const fs::path& path, const std::vector<std::uint8_t>& bytes) {
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// Load and the quick reads agree on the file: both fail, or both give the same picture.
void ExpectLikeLoad(const fs::path& path, CDibImage& reused, const std::string& what) {
    CDibImage loaded(path.string().c_str(), FORMAT_BMP);
    std::int32_t width = -1, height = -1;
    const bool sized = ReadBmpSize(path.string().c_str(), width, height);
    const bool read = LoadBmpReusing(path.string().c_str(), reused);
    ASSERT_EQ(read, !loaded.IsEmpty()) << what;
    ASSERT_EQ(sized, !loaded.IsEmpty()) << what;
    if (!read) {
        EXPECT_TRUE(reused.IsEmpty()) << what;
        EXPECT_EQ(reused.Width(), 0) << what;
        return;
    }
    EXPECT_EQ(width, loaded.Width()) << what;
    EXPECT_EQ(height, loaded.Height()) << what;
    ASSERT_EQ(reused.Width(), loaded.Width()) << what;
    ASSERT_EQ(reused.Height(), loaded.Height()) << what;
    ASSERT_EQ(reused.BitCount(), loaded.BitCount()) << what;
    ASSERT_EQ(reused.BlockSize(), loaded.BlockSize()) << what;
    EXPECT_EQ(reused.head.biXPelsPerMeter, loaded.head.biXPelsPerMeter) << what;
    EXPECT_EQ(reused.head.biYPelsPerMeter, loaded.head.biYPelsPerMeter) << what;
    EXPECT_EQ(reused.info.dpiX, loaded.info.dpiX) << what;
    EXPECT_EQ(std::memcmp(reused.Block(), loaded.Block(), static_cast<std::size_t>(loaded.BlockSize())), 0) << what;
}

}  // namespace

TEST(BmpFastLoad, EveryFixtureReadsAsLoadReadsIt) {
    CDibImage reused;
    int files = 0;
    for (const auto& entry : fs::recursive_directory_iterator(KORVANE_FIXTURES_DIR)) {
        if (entry.path().extension() != ".bmp") continue;
        ExpectLikeLoad(entry.path(), reused, entry.path().filename().string());
        ++files;
    }
    EXPECT_GT(files, 10);
}

TEST(BmpFastLoad, CutFilesReadAsLoadReadsThem) {
    korvane::test::ScratchFolder folder("fastload");
    const fs::path path = folder / "frame.bmp";
    const std::vector<std::uint8_t> bottomUp = Encoded(5, 4);
    std::vector<std::uint8_t> noOffset = bottomUp;
    Put32(noOffset, 10, 0);  // pixels right after the info header
    std::vector<std::uint8_t> pastEnd = bottomUp;
    Put32(pastEnd, 10, 5000);
    const struct {
        const char* what;
        std::vector<std::uint8_t> bytes;
    } kFiles[] = {
        {"bottom-up", bottomUp},
        {"top-down", TopDown(bottomUp, 5, 4)},
        {"no file header", std::vector<std::uint8_t>(bottomUp.begin() + 14, bottomUp.end())},
        {"no pixel offset", noOffset},
        {"pixel offset past the end", pastEnd},
    };
    // One picture through every read: it is kept whenever the size stays the same.
    CDibImage reused;
    for (const auto& file : kFiles) {
        for (std::size_t length = 0; length <= file.bytes.size(); ++length) {
            Write(path, std::vector<std::uint8_t>(file.bytes.begin(),
                                                  file.bytes.begin() + static_cast<std::ptrdiff_t>(length)));
            ExpectLikeLoad(path, reused, std::string(file.what) + " cut to " + std::to_string(length));
        }
    }
    // A different size, then a file that is not there.
    Write(path, Encoded(3, 7));
    ExpectLikeLoad(path, reused, "3 x 7");
    ExpectLikeLoad(folder / "missing.bmp", reused, "missing");
}
