/*
 * Checks the file layer that takes UTF-8 paths on every system. Names outside ASCII go through
 * path conversion, creation, replacement and reading, with the small helpers here writing and
 * reading files through the standard streams as an independent witness. The save steps are tried
 * singly and then in their working order: create a new file, copy the permissions, write, flush,
 * close, move into place. Failures come back as errno values, either returned or through an out
 * parameter.
 */
#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "image/WriteFailure.h"
#include "platform/native/NativeFile.h"
#include "platform/native/NativePath.h"
#include "tests/support/ScratchFolder.h"

using namespace korvane;
namespace fs = std::filesystem;

namespace {

// Names a user may give a unit folder: accents, Cyrillic, a space, a CJK name.
const std::vector<std::string> kNames = {"Lanci\xc3\xa9", "\xd0\x9a\xd0\xbe\xd0\xbd\xd0\xbd\xd0\xb8\xd1\x86\xd0\xb0",
                                         "two words", "\xe9\xa8\x8e\xe5\xa3\xab"};

// With forward slashes throughout, as a user may type them on either system.
std::string Utf8Of(const fs::path& folder, const std::string& name) {
    // In C++20 a u8string holds char8_t and does not convert to std::string, so the bytes are
    // copied one by one.
    const std::u8string generic = folder.generic_u8string();
    return std::string(generic.begin(), generic.end()) + "/" + name;
}

// Replaces whatever the file held. Binary mode keeps line ends as given, and the temporary stream
// has closed the file on return.
void Write(const std::string& utf8, const std::string& text) {
    std::ofstream(NativePath(utf8), std::ios::binary) << text;
}

// Gives the whole file as bytes. A file that cannot be opened reads as an empty string, so callers
// compare with text that is not empty.
std::string Read(const std::string& utf8) {
    std::ifstream in(NativePath(utf8), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

TEST(NativePath, UnicodeNamesRoundTripAndReachTheSameFile) {
    korvane::test::ScratchFolder scratch("native-path");
    for (const std::string& name : kNames) {
        SCOPED_TRACE(name);
        const std::string path = Utf8Of(scratch.path(), name + ".bmp");
        // Converting to the native form and back must lose nothing, or later messages and lookups
        // would use another name.
        EXPECT_EQ(Utf8Path(NativePath(path)), path);
        std::FILE* file = OpenPath(path, "wb");
        ASSERT_NE(file, nullptr) << SystemReason(errno);
        // The file holds its own name, so the read at the end shows that both ways of opening
        // reached the same file.
        std::fputs(name.c_str(), file);
        std::fclose(file);
        // The folder's listing names the file exactly as it was asked for, so the system holds
        // the name itself and not its bytes read in some code page.
        bool listed = false;
        for (const fs::directory_entry& entry : fs::directory_iterator(scratch.path()))
            listed = listed || Utf8Path(entry.path().filename()) == name + ".bmp";
        EXPECT_TRUE(listed);
        EXPECT_EQ(Read(path), name);
    }
}

TEST(NativePath, MessagesShowTheSystemsSeparators) {
    // The separator is a wide character on Windows, hence the cast; it is ASCII on either system.
    const std::string native(1, static_cast<char>(fs::path::preferred_separator));
    EXPECT_EQ(DisplayPath("Knight/CivIII/Knight.flc"), "Knight" + native + "CivIII" + native + "Knight.flc");
    EXPECT_EQ(DisplayPath("Lanci\xc3\xa9/SW/"), "Lanci\xc3\xa9" + native + "SW" + native);
    EXPECT_EQ(DisplayPath(""), "");
}

TEST(NativeFile, NewFileIsRefusedWhereOneExists) {
    korvane::test::ScratchFolder scratch("native-new");
    const std::string path = Utf8Of(scratch.path(), kNames[0] + ".tmp");
    int error = 0;
    // Sets error when it returns null; the second call below relies on that to report EEXIST.
    std::FILE* file = CreateNewFile(path, error);
    ASSERT_NE(file, nullptr) << SystemReason(error);
    std::fputs("first", file);
    // Flushing comes before closing because it needs the open stream, and 0 means success.
    EXPECT_EQ(FlushToDisk(file), 0);
    std::fclose(file);
    EXPECT_EQ(CreateNewFile(path, error), nullptr);
    EXPECT_EQ(error, EEXIST);
    // The refused call must not have truncated the file either.
    EXPECT_EQ(Read(path), "first");
    EXPECT_EQ(RemoveFile(path), 0);
    EXPECT_FALSE(fs::exists(NativePath(path)));
    // The error is the return value itself, so removing a missing file can be told from success.
    EXPECT_EQ(RemoveFile(path), ENOENT);
}

// Windows refuses a plain rename onto an existing file; saving twice onto one name must
// replace it all the same, and a failed replace must leave the old file.
TEST(NativeFile, ReplaceSwapsInTheNewFileOrLeavesTheOld) {
    korvane::test::ScratchFolder scratch("native-replace");
    for (const std::string& name : kNames) {
        SCOPED_TRACE(name);
        const std::string target = Utf8Of(scratch.path(), name + ".bmp");
        const std::string fresh = target + ".new";
        Write(target, "old");
        Write(fresh, "new contents");
        EXPECT_EQ(MoveIntoPlace(fresh, target), 0);
        EXPECT_EQ(Read(target), "new contents");
        EXPECT_FALSE(fs::exists(NativePath(fresh)));

        Write(fresh, "newer");
        EXPECT_EQ(MoveIntoPlace(fresh, target), 0) << "the second save onto the same file";
        EXPECT_EQ(Read(target), "newer");

        // The move before this one used up the fresh file, so there is no source left. The target
        // must survive that.
        EXPECT_EQ(MoveIntoPlace(fresh, target), ENOENT) << "nothing to put in place";
        EXPECT_EQ(Read(target), "newer");
    }
    const std::string created = Utf8Of(scratch.path(), "created.bmp");
    Write(created + ".new", "first save");
    // No target exists here: the very first save takes the same call as a replacement.
    EXPECT_EQ(MoveIntoPlace(created + ".new", created), 0);
    EXPECT_EQ(Read(created), "first save");
}

TEST(NativeFile, KeepsTheReplacedFilesPermissions) {
    korvane::test::ScratchFolder scratch("native-permissions");
    const std::string target = Utf8Of(scratch.path(), "kept.bmp");
    Write(target, "old");
    fs::permissions(NativePath(target), fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    // Read back instead of reusing the requested bits, since a system may not store every one of
    // them.
    const fs::perms before = fs::status(NativePath(target)).permissions();
    int error = 0;
    std::FILE* file = CreateNewFile(target + ".new", error);
    ASSERT_NE(file, nullptr);
    // Has to run before the move, while the target is still the old file with its old permissions.
    KeepPermissionsOf(target, file);
    std::fputs("new", file);
    ASSERT_EQ(FlushToDisk(file), 0);
    std::fclose(file);
    ASSERT_EQ(MoveIntoPlace(target + ".new", target), 0);
    EXPECT_EQ(fs::status(NativePath(target)).permissions(), before);
}

TEST(NativeFile, FlushReportsAFullDisk) {
    std::FILE* full = std::fopen("/dev/full", "wb");
    if (full == nullptr) GTEST_SKIP() << "this system has no /dev/full to stand for a full disk";
    // So short a text normally just sits in the stream's buffer, so the error first shows when the
    // flush pushes it out.
    std::fputs("more than fits", full);
    EXPECT_EQ(FlushToDisk(full), ENOSPC);
    std::fclose(full);
}

TEST(ReadOnlyFile, ReadsAtOffsetsAndStopsAtTheEnd) {
    korvane::test::ScratchFolder scratch("native-read");
    const std::string path = Utf8Of(scratch.path(), kNames[1] + ".bmp");
    // 10 digits, CR LF, the 0x1A byte and " tail" make 18 bytes.
    Write(path, std::string("0123456789\r\n\x1a tail", 18));
    const CReadOnlyFile file(path);
    ASSERT_TRUE(file.IsOpen());
    std::uint8_t buffer[32] = {};
    // The arguments are buffer, count and offset: four bytes from offset 3.
    ASSERT_EQ(file.ReadAt(buffer, 4, 3), 4u);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(buffer), 4), "3456");
    // Bytes that text mode would change (CR LF, the old end-of-file mark) come through as they are.
    ASSERT_EQ(file.ReadAt(buffer, sizeof buffer, 10), 8u);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(buffer), 8), std::string("\r\n\x1a tail", 8));
    // An offset past the end reads nothing.
    EXPECT_EQ(file.ReadAt(buffer, 4, 100), 0u);
    EXPECT_FALSE(CReadOnlyFile(Utf8Of(scratch.path(), "missing.bmp")).IsOpen());
}

}  // namespace
