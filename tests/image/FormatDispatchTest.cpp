/*
 * Checks what CDibImage does when a load or save cannot succeed, and when many saves run at once.
 * The failure tests compare LastError with an exact text and, where a file or folder already stood
 * at the target, check that it is unchanged. FillWithNoise and kFailedWrites serve two of them,
 * which push the same pictures once into a full device and once against a file size limit. The
 * last test saves from several threads and checks the permissions of new and replaced files.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <thread>
#include <vector>

#include "image/DibImage.h"
#include "tests/support/FileContents.h"
#include "tests/support/FileSizeLimit.h"
#include "tests/support/ScratchFolder.h"
#include "tests/support/System.h"

using namespace korvane;
namespace fs = std::filesystem;

using korvane::test::ReadText;
namespace {

using TempDir = korvane::test::ScratchFolder;

}  // namespace

// The constructor returns no result, so here a failed load shows only in the size of 0 x 0, not in
// a message.
TEST(FormatDispatch, MissingFileLeavesLastErrorEmpty) {
    TempDir dir;
    CDibImage image((dir / "nothing.bmp").c_str(), FORMAT_BMP);
    EXPECT_EQ(image.head.biWidth, 0);
    EXPECT_EQ(image.head.biHeight, 0);
    EXPECT_TRUE(image.LastError().empty());
}

// Format 99 must be refused in both directions. The file is read back after the Save and the Load,
// so a target emptied before the format is looked at would be noticed.
TEST(FormatDispatch, UnknownFormatFailsAndLeavesTargetUntouched) {
    TempDir dir;
    const korvane::test::TestPath target = dir / "keep.bmp";
    std::ofstream(target) << "precious";
    CDibImage image(2, 2, 24, FORMAT_BMP);
    EXPECT_FALSE(image.Save(target.c_str(), 99));
    EXPECT_EQ(image.LastError(), "Unsupported operation for this format");
    EXPECT_FALSE(image.Load(target.c_str(), 99));
    EXPECT_EQ(image.LastError(), "Unsupported operation for this format");
    EXPECT_EQ(ReadText(target), "precious");
    // Metafiles are known by name only: neither read nor written, and nothing touched.
    EXPECT_FALSE(image.Save(target.c_str(), FORMAT_WMF));
    EXPECT_EQ(image.LastError(), "Korvane does not write metafiles (WMF)");
    EXPECT_FALSE(image.Load(target.c_str(), FORMAT_WMF));
    EXPECT_EQ(image.LastError(), "Korvane does not read metafiles (WMF)");
    EXPECT_EQ(ReadText(target), "precious");
}

// Both texts are the exact LastError expected; for PCX they differ in more than the reason, as one
// write fails at the header and the other in the data. A new row needs a picture that encodes to
// more than 1024 bytes: the WBMP one has 100 rows of 13 bytes, 1300 in all.
struct FailedWriteCase {
    std::int32_t format;
    std::int32_t width, height, bitCount;
    const char* fullDisk;   // on a stream that refuses every byte
    const char* sizeLimit;  // on a file that cannot grow past its first kilobyte
};

// Noise, so that no format compresses the picture below the limit.
void FillWithNoise(CDibImage& image, const FailedWriteCase& c) {
    // The picture is allocated as BMP whatever c.format says; the tests pass the format under test
    // to Save.
    image.Allocate(c.width, c.height, c.bitCount, FORMAT_BMP);
    if (c.bitCount == 1) {
        image.SetPaletteColour(0, 0, 0, 0);
        image.SetPaletteColour(1, 255, 255, 255);
    }
    // A fixed start gives the same noise on every run. The unsigned arithmetic wraps at 32 bits,
    // as the generator needs.
    std::uint32_t state = 12345;
    for (int y = 0; y < c.height; ++y) {
        for (int x = 0; x < c.width; ++x) {
            state = state * 1103515245u + 12345u;
            if (c.bitCount <= 8) {
                // The upper bits are taken because the lowest bits of such a generator repeat
                // after a few steps, which a compressor could use.
                image.SetPixelIndex(x, y, state >> 24);
            } else {
                image.SetPixelColour(x, y, state >> 8);
            }
        }
    }
}

// The first two are too big for a stream's buffer and fail in the middle of their data. The
// others fit into it, so the system refuses them only when the encoder flushes: one that
// left the flush to the file's closing would be taken for written on a full disk.
const FailedWriteCase kFailedWrites[] = {
    {FORMAT_BMP, 300, 200, 24, "cannot write BMP data: No space left on device",
     "cannot write BMP data: File too large"},
    {FORMAT_PCX, 300, 200, 24, "cannot write PCX header: No space left on device",
     "cannot write PCX data: File too large"},
    {FORMAT_GIF, 40, 40, 8, "cannot write GIF data: No space left on device", "cannot write GIF data: File too large"},
    {FORMAT_TGA, 30, 30, 24, "cannot write TGA data: No space left on device", "cannot write TGA data: File too large"},
    {FORMAT_ICO, 30, 30, 24, "cannot write icon: No space left on device", "cannot write icon: File too large"},
    {FORMAT_WBMP, 100, 100, 1, "cannot write WBMP data: No space left on device",
     "cannot write WBMP data: File too large"},
    {FORMAT_PNG, 300, 200, 24, "cannot write PNG data: No space left on device",
     "cannot write PNG data: File too large"},
    {FORMAT_FLC, 100, 100, 8, "cannot write FLC data: No space left on device",
     "cannot write FLC data: File too large"},
};

TEST(FormatDispatch, AFullDiskIsNamedInTheMessage) {
    if (!fs::exists("/dev/full")) GTEST_SKIP() << "no /dev/full";
    for (const FailedWriteCase& c : kFailedWrites) {
        CDibImage image;
        FillWithNoise(image, c);
        // On /dev/full the system refuses every write with "No space left on device", though
        // opening it works.
        std::FILE* full = std::fopen("/dev/full", "wb");
        ASSERT_NE(full, nullptr);
        // Save itself has to report the failure, while the stream is still open. The stream
        // belongs to the caller, who closes it below.
        EXPECT_FALSE(image.Save(full, c.format)) << c.fullDisk;
        EXPECT_EQ(image.LastError(), c.fullDisk);
        std::fclose(full);
    }
}

TEST(FormatDispatch, AFileThatCannotGrowIsNamedInTheMessageAndTheOldFileStays) {
    KORVANE_SKIP_WITHOUT_FILE_SIZE_LIMIT();
    for (const FailedWriteCase& c : kFailedWrites) {
        // A fresh folder for each case, so that the count of one entry below means the old file
        // alone.
        TempDir dir;
        const korvane::test::TestPath target = dir / "old.picture";
        std::ofstream(target) << "old";
        CDibImage image;
        FillWithNoise(image, c);
        // The picture is made beforehand, so only the save runs under the limit. The callback
        // returns the message, or "saved" if nothing failed.
        const std::string error = korvane::test::WithFileSizeLimit(
            1024, [&] { return image.Save(target.c_str(), c.format) ? std::string("saved") : image.LastError(); });
        EXPECT_EQ(error, c.sizeLimit);
        EXPECT_EQ(ReadText(target), "old");
        EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator()), 1)
            << "the temporary file was left behind";
    }
}

TEST(FormatDispatch, AFolderInTheWayIsNamedInTheMessage) {
    TempDir dir;
    fs::create_directories(dir / "taken.bmp" / "inside");
    std::ofstream(dir / "file") << "a file, not a folder";
    CDibImage image(2, 2, 24, FORMAT_BMP);
    EXPECT_FALSE(image.Save((dir / "taken.bmp").c_str(), FORMAT_BMP));
    EXPECT_EQ(image.LastError(), "Is a directory");
    EXPECT_TRUE(fs::is_directory(dir / "taken.bmp" / "inside"));
    // Here a part of the path is a file. Unlike the other messages this one gives a path, that of
    // the file in the way and not of the target.
    EXPECT_FALSE(image.Save((dir / "file" / "x.bmp").c_str(), FORMAT_BMP));
    EXPECT_EQ(image.LastError(), (dir / "file").string() + " is a file, not a folder");
    EXPECT_EQ(ReadText(dir / "file"), "a file, not a folder");
}

TEST(FormatDispatch, SaveIntoMissingFolderFailsWithReason) {
    TempDir dir;
    CDibImage image(2, 2, 24, FORMAT_BMP);
    // Save does not create the folders that are missing.
    EXPECT_FALSE(image.Save((dir / "no/such/folder/x.bmp").c_str(), FORMAT_BMP));
    EXPECT_EQ(image.LastError(), "No such file or directory");
    EXPECT_TRUE(fs::is_empty(dir.path()));  // no temporary left behind
}

// Units are saved side by side: no save may touch the process's umask, which every thread
// shares, and each new file gets the permissions that umask gives; a replaced file keeps its own.
TEST(FormatDispatch, SavesSideBySideGiveNewFilesTheUmasksPermissionsAndLeaveItAlone) {
    KORVANE_SKIP_ON_WINDOWS("Windows has no umask: a new file takes its folder's access list");
    TempDir dir;
    // Set before any thread starts, as it holds for the whole process. The mask 027 turns the
    // usual 0666 of a new file into 0640.
    const mode_t before = ::umask(027);
    constexpr int kThreads = 8, kSaves = 25;
    std::vector<std::thread> savers;
    std::atomic<int> failures = 0;
    for (int t = 0; t < kThreads; ++t) {
        // t is captured by value because the loop goes on changing it; the rest is shared by
        // reference and outlives the threads, which are joined below.
        savers.emplace_back([&, t] {
            CDibImage image(3, 2, 24, FORMAT_BMP);
            for (int k = 0; k < kSaves; ++k) {
                // Thread and save number together make each name unique, so no two saves meet on
                // one target.
                const korvane::test::TestPath path = dir / ("u" + std::to_string(t) + "-" + std::to_string(k) + ".bmp");
                if (!image.Save(path.c_str(), FORMAT_BMP)) ++failures;
            }
        });
    }
    // All savers must be done before the umask, the failure count and the folder are looked at.
    for (std::thread& saver : savers) saver.join();
    // umask returns the mask it replaces, so this one call puts the old mask back and shows that
    // the saves left 027 in place.
    EXPECT_EQ(::umask(before), 027);
    EXPECT_EQ(failures, 0);
    int files = 0;
    for (const auto& entry : fs::directory_iterator(dir.path())) {
        ++files;
        EXPECT_EQ(entry.status().permissions(), fs::perms(0640)) << entry.path();
    }
    EXPECT_EQ(files, kThreads * kSaves);  // and no temporary left behind

    const korvane::test::TestPath kept = dir / "u0-0.bmp";
    // 0600 differs from the 0640 of the new files, so permissions not carried over to the
    // replacement would show.
    fs::permissions(kept, fs::perms(0600));
    ASSERT_TRUE(CDibImage(5, 5, 24, FORMAT_BMP).Save(kept.c_str(), FORMAT_BMP));
    EXPECT_EQ(fs::status(kept).permissions(), fs::perms(0600));
}
