/*
 * Checks how a failed file or folder creation is put into words. CreationReason gets a path and an
 * errno value and names the file standing where a folder is needed, or else falls back on the
 * system's text. MakeFolders creates a whole chain of folders and reports a blocking file in the
 * same words.
 */
#include "image/WriteFailure.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <fstream>

#include "tests/support/ScratchFolder.h"

namespace fs = std::filesystem;
using korvane::CreationReason;

TEST(WriteFailure, NotADirectoryNamesTheFileInTheWay) {
    korvane::test::ScratchFolder dir("write-failure");
    fs::create_directories(dir / "units");
    // The temporary stream closes at the end of the statement, so the file is on disk before a
    // path is tested against it.
    std::ofstream(dir / "units" / "storyboards") << "a file";
    const std::string file = (dir / "units" / "storyboards").string();
    // The error decides whether a blocking file is named at all: ENOSPC keeps the system's text
    // although a file is in the way.
    struct Case {
        std::string path;
        int error;
        std::string reason;
    } cases[] = {
        {file + "/Archer.bmp", ENOTDIR, file + " is a file, not a folder"},
        {file + "/deeper/still/Archer.bmp", ENOTDIR, file + " is a file, not a folder"},
        // Nothing in the way to name: the system's own words.
        {(dir / "units" / "Archer.bmp").string(), ENOTDIR, "Not a directory"},
        {(dir / "gone" / "Archer.bmp").string(), ENOENT, "No such file or directory"},
        {file + "/Archer.bmp", ENOSPC, "No space left on device"},
        // A folder to be made where a file is.
        {file, EEXIST, file + " is a file, not a folder"},
        {(dir / "units").string(), EEXIST, "File exists"},
    };
    for (const Case& c : cases) EXPECT_EQ(CreationReason(c.path, c.error), c.reason) << c.path;
}

TEST(WriteFailure, MakeFoldersMakesWhatIsMissingAndNamesAFileInTheWay) {
    korvane::test::ScratchFolder dir("make-folders");
    std::ofstream(dir / "blocker") << "a file";
    const std::string blocker = (dir / "blocker").string();
    const std::string deep = (dir / "units" / "Archer" / "SW").string();
    // None of the three levels exists yet, so one call has to make them all.
    ASSERT_TRUE(korvane::MakeFolders(deep));
    EXPECT_TRUE(fs::is_directory(deep));
    EXPECT_TRUE(korvane::MakeFolders(deep)) << "a folder already there is no failure";
    // The reason alone, the file in the way named as it is, the asked folder not at all.
    for (const std::string& folder : {blocker + "/sub", blocker + "/", blocker}) {
        // All three spellings must give one message, so neither the trailing slash nor "/sub" may
        // show up in it.
        const korvane::Status made = korvane::MakeFolders(folder);
        ASSERT_FALSE(made) << folder;
        EXPECT_EQ(made.error(), blocker + " is a file, not a folder") << folder;
    }
}
