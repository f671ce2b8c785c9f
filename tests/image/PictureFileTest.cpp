// Reading a picture file with the reason of a failure, as every front end does.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "image/DibImage.h"
#include "image/PictureFile.h"
#include "tests/support/ScratchFolder.h"

using namespace korvane;
namespace fs = std::filesystem;

// Each table row goes through ReadPictureFile once. Rows with a width must succeed, and rows with
// width 0 must fail with exactly the text given.
TEST(ReadPictureFile, TheFormatComesFromTheCallerOrTheExtensionAndAFailureSaysWhy) {
    korvane::test::ScratchFolder dir("picture-file");
    // The saved pictures differ in width, 6 against 5, so the width alone tells which one was
    // read.
    CDibImage sheet(6, 4, 8, FORMAT_BMP);
    CDibImage frame(5, 3, 24, FORMAT_BMP);
    ASSERT_TRUE(sheet.Save((dir / "sheet.PCX").c_str(), FORMAT_PCX));
    ASSERT_TRUE(sheet.Save((dir / "pcx-inside.bmp").c_str(), FORMAT_PCX));
    ASSERT_TRUE(frame.Save((dir / "frame.dat").c_str(), FORMAT_BMP));
    // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
    // file before any case reads it.
    std::ofstream(dir / "junk.pcx") << "junk";
    fs::create_directory(dir / "folder.bmp");
    const std::string twoFrames = std::string(KORVANE_FIXTURES_DIR) + "/gif/local-tables-two-frames.gif";

    struct Case {
        std::string path;
        std::optional<ImageFormat> format;
        // Counted from 0: in the GIF of two images, 1 is the last image and 2 is the first index
        // past the end.
        std::int32_t frameIndex;
        std::int32_t width;  // 0: the read fails with `error`
        std::string error;
    };
    const Case cases[] = {
        {(dir / "sheet.PCX").string(), std::nullopt, 0, 6, ""},     // the extension, in any case
        {(dir / "frame.dat").string(), std::nullopt, 0, 5, ""},     // an extension no format has: BMP
        {(dir / "pcx-inside.bmp").string(), FORMAT_PCX, 0, 6, ""},  // a format given wins
        {twoFrames, std::nullopt, 1, 4, ""},
        {twoFrames, std::nullopt, 2, 0, "GIF has no image 2 (it holds 2)"},
        {(dir / "junk.pcx").string(), std::nullopt, 0, 0, "Can't read PCX image"},
        {(dir / "missing.bmp").string(), std::nullopt, 0, 0, "No such file or directory"},
        {(dir / "folder.bmp").string(), std::nullopt, 0, 0, "Is a directory"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path + " frame " + std::to_string(c.frameIndex));
        const Result<CDibImage> picture = ReadPictureFile(c.path, c.format, c.frameIndex);
        // A failed result holds no picture, so this branch must leave through continue before the
        // checks that use picture->.
        if (c.width == 0) {
            ASSERT_FALSE(picture.ok());
            EXPECT_EQ(picture.error(), c.error);
            continue;
        }
        ASSERT_TRUE(picture.ok()) << picture.error();
        EXPECT_FALSE(picture->IsEmpty());
        EXPECT_EQ(picture->Width(), c.width);
        // Success must also leave no stale message in the picture itself, separate from the
        // result's error.
        EXPECT_TRUE(picture->LastError().empty());
    }
}
