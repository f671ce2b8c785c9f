#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "DibImage.h"
#include "ScratchFolder.h"

using namespace korvane;
namespace fs = std::filesystem;

namespace {

using TempDir = korvane::testing::ScratchFolder;

std::string ReadAll(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

}  // namespace

TEST(FormatDispatch, MissingFileLeavesLastErrorEmpty) {
    TempDir dir;
    CDibImage image((dir / "nothing.bmp").c_str(), FORMAT_BMP);
    EXPECT_EQ(image.head.biWidth, 0);
    EXPECT_EQ(image.head.biHeight, 0);
    EXPECT_TRUE(image.LastError().empty());
}

TEST(FormatDispatch, UnknownFormatFailsAndLeavesTargetUntouched) {
    TempDir dir;
    const fs::path target = dir / "keep.bmp";
    std::ofstream(target) << "precious";
    CDibImage image(2, 2, 24, FORMAT_BMP);
    EXPECT_FALSE(image.Save(target.c_str(), 7));
    EXPECT_EQ(image.LastError(), "Unsupported operation for this format");
    EXPECT_FALSE(image.Load(target.c_str(), 7));
    EXPECT_EQ(image.LastError(), "Unsupported operation for this format");
    EXPECT_EQ(ReadAll(target), "precious");
    // Metafiles are known by name only: neither read nor written, and nothing touched.
    EXPECT_FALSE(image.Save(target.c_str(), FORMAT_WMF));
    EXPECT_EQ(image.LastError(), "Korvane does not write metafiles (WMF)");
    EXPECT_FALSE(image.Load(target.c_str(), FORMAT_WMF));
    EXPECT_EQ(image.LastError(), "Korvane does not read metafiles (WMF)");
    EXPECT_EQ(ReadAll(target), "precious");
}

TEST(FormatDispatch, SaveIntoReadOnlyFolderReportsWhyAndKeepsTheOldFile) {
    if (::geteuid() == 0) GTEST_SKIP() << "root writes into read-only folders";
    TempDir dir;
    const fs::path target = dir / "old.bmp";
    std::ofstream(target) << "old";
    fs::permissions(dir.path(), fs::perms::owner_read | fs::perms::owner_exec);
    CDibImage image(2, 2, 24, FORMAT_BMP);
    EXPECT_FALSE(image.Save(target.c_str(), FORMAT_BMP));
    EXPECT_EQ(image.LastError(), "Permission denied");
    EXPECT_EQ(ReadAll(target), "old");
}

TEST(FormatDispatch, SaveToAFullDiskReportsWhy) {
    if (!fs::exists("/dev/full")) GTEST_SKIP();
    CDibImage image(2, 2, 24, FORMAT_BMP);
    std::FILE* full = std::fopen("/dev/full", "wb");
    ASSERT_NE(full, nullptr);
    std::setvbuf(full, nullptr, _IONBF, 0);  // make every write reach the device
    EXPECT_FALSE(image.Save(full, FORMAT_BMP));
    EXPECT_FALSE(image.LastError().empty());
    std::fclose(full);
}

TEST(FormatDispatch, SaveIntoMissingFolderFailsWithReason) {
    TempDir dir;
    CDibImage image(2, 2, 24, FORMAT_BMP);
    EXPECT_FALSE(image.Save((dir / "no/such/folder/x.bmp").c_str(), FORMAT_BMP));
    EXPECT_EQ(image.LastError(), "No such file or directory");
    EXPECT_TRUE(fs::is_empty(dir.path()));  // no temporary left behind
}
