/*
 * Checks how the user's trash folders are found and emptied, on a made-up home, data folder and
 * set of volumes. The fixture puts all of them under one temporary root and hands their paths over
 * in a TrashEnvironment, which tests change to play another setting or user. UserTrashFolders
 * looks in the home and in the volumes of the mount table, and EmptyUserTrash clears what belongs
 * to the user. The parser of the mount table is tested alone at the end.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/Trash.h"

using namespace korvane;
namespace fs = std::filesystem;

namespace {

// A home, a data folder and volumes under one temporary folder, with a mount table of its
// own, so nothing here can reach a real trash.
class TrashTest : public ::testing::Test {
protected:
    // Only the home folder is made. The data folder and the mount table stay missing until a test
    // writes them, so a test without mounts also covers an absent table.
    void SetUp() override {
        // Process id and test name together keep tests that run side by side apart.
        root = fs::temp_directory_path() / ("korvane-trash-" + std::to_string(::getpid()) + "-" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // An earlier run that broke off may have left a folder under the same process id.
        fs::remove_all(root);
        fs::create_directories(root / "home");
        environment = TrashEnvironment{(root / "data").string(), (root / "home").string(), (root / "mounts").string(),
                                       ::getuid()};
    }
    void TearDown() override {
        std::error_code error;
        // The overload with an error code does not throw when something cannot be deleted.
        fs::remove_all(root, error);
    }

    // Makes the parent folders too, so a test can name a deep path at once.
    static void Touch(const fs::path& path, const std::string& text = "x") {
        fs::create_directories(path.parent_path());
        std::ofstream(path) << text;
    }
    // A trash folder holding one file, one nested folder and their info entries.
    static void Fill(const fs::path& trash) {
        Touch(trash / "files" / "letter.txt");
        Touch(trash / "files" / "project" / "src" / "main.cpp");
        Touch(trash / "info" / "letter.txt.trashinfo", "[Trash Info]\nPath=/letter.txt\n");
        Touch(trash / "info" / "project.trashinfo", "[Trash Info]\nPath=/project\n");
        Touch(trash / "directorysizes", "4096 1 project\n");
    }
    // Emptied means that files and info remain as empty folders, while the directorysizes cache is
    // gone.
    static bool IsEmptied(const fs::path& trash) {
        return fs::is_directory(trash / "files") && fs::is_empty(trash / "files") && fs::is_directory(trash / "info") &&
               fs::is_empty(trash / "info") && !fs::exists(trash / "directorysizes");
    }
    // Each call replaces the whole table.
    void WriteMounts(const std::vector<std::string>& lines) {
        std::ofstream table(environment.mountTable);
        for (const std::string& line : lines) table << line << "\n";
    }
    std::string Uid() const { return std::to_string(environment.uid); }

    fs::path root;
    TrashEnvironment environment;
};

}  // namespace

TEST_F(TrashTest, HomeTrashFollowsXdgDataHome) {
    Fill(root / "data" / "Trash");
    EXPECT_EQ(UserTrashFolders(environment), std::vector<std::string>{(root / "data" / "Trash").string()});

    // Unset or relative: $HOME/.local/share.
    Fill(root / "home" / ".local" / "share" / "Trash");
    // The filled data/Trash is still on disk, so these checks also show that it is no longer
    // looked at.
    for (const std::string dataHome : {"", "relative/data"}) {
        environment.dataHome = dataHome;
        EXPECT_EQ(UserTrashFolders(environment),
                  std::vector<std::string>{(root / "home" / ".local" / "share" / "Trash").string()});
    }
    // With a relative data folder and no home there is nothing to build a path from.
    environment.home.clear();
    EXPECT_TRUE(UserTrashFolders(environment).empty());
}

TEST_F(TrashTest, MountedVolumesGiveTheirOwnTrashOnly) {
    const fs::path spaced = root / "my volume";
    Fill(root / "vol" / (".Trash-" + Uid()));
    Fill(spaced / (".Trash-" + Uid()));
    // A trash folder that is a link is never followed: its target is not the user's trash.
    Fill(root / "elsewhere");
    fs::create_directories(root / "linked");
    fs::create_directory_symlink(root / "elsewhere", root / "linked" / (".Trash-" + Uid()));
    // The shared .Trash counts only with its sticky bit.
    Fill(root / "shared" / ".Trash" / Uid());
    fs::permissions(root / "shared" / ".Trash", fs::perms::sticky_bit, fs::perm_options::add);
    Fill(root / "unsticky" / ".Trash" / Uid());
    // Another user's trash.
    Fill(root / "vol" / (".Trash-" + std::to_string(environment.uid + 1)));

    // The table separates its fields with spaces, so a space within a path is written as \040.
    std::string escaped = spaced.string();
    escaped.replace(escaped.find(' '), 1, "\\040");
    // The last line has no second field and must be passed over without spoiling the others.
    WriteMounts({"/dev/sda1 " + (root / "vol").string() + " ext4 rw 0 0", "/dev/sdb1 " + escaped + " vfat rw 0 0",
                 "/dev/sdc1 " + (root / "linked").string() + " ext4 rw 0 0",
                 "/dev/sdd1 " + (root / "shared").string() + " ext4 rw 0 0",
                 "/dev/sde1 " + (root / "unsticky").string() + " ext4 rw 0 0", "garbage"});

    // The order is that of the mount table. No home trash appears because this test never makes
    // one.
    EXPECT_EQ(UserTrashFolders(environment), (std::vector<std::string>{(root / "vol" / (".Trash-" + Uid())).string(),
                                                                       (spaced / (".Trash-" + Uid())).string(),
                                                                       (root / "shared" / ".Trash" / Uid()).string()}));
    // Another user finds none of them.
    environment.uid += 1;
    // vol does hold a folder named for this uid, but the test process created it and so owns it: a
    // matching name is not enough.
    EXPECT_EQ(UserTrashFolders(environment).size(), 0u);
}

TEST_F(TrashTest, EmptyingDeletesEverythingTrashedAndNothingElse) {
    const fs::path home = root / "data" / "Trash";
    const fs::path volume = root / "vol" / (".Trash-" + Uid());
    Fill(home);
    Fill(volume);
    WriteMounts({"/dev/sda1 " + (root / "vol").string() + " ext4 rw 0 0"});
    // A link in the trash goes, what it points at stays.
    Touch(root / "keep" / "precious.txt");
    fs::create_symlink(root / "keep" / "precious.txt", home / "files" / "link-to-precious");
    fs::create_directory_symlink(root / "keep", home / "files" / "link-to-keep");
    // A folder trashed without write permission still goes.
    Touch(home / "files" / "locked" / "inside.txt");
    // Without write permission on the folder an ordinary user cannot delete what is in it, so
    // emptying has to restore that first.
    fs::permissions(home / "files" / "locked", fs::perms::owner_read | fs::perms::owner_exec);
    Touch(home / "expunged" / "note");  // not ours to touch

    EXPECT_TRUE(EmptyUserTrash(environment));
    EXPECT_TRUE(IsEmptied(home));
    EXPECT_TRUE(IsEmptied(volume));
    EXPECT_TRUE(fs::exists(root / "keep" / "precious.txt"));
    EXPECT_TRUE(fs::exists(home / "expunged" / "note"));

    // An empty trash, or none at all, empties without fault.
    EXPECT_TRUE(EmptyUserTrash(environment));
    // Takes away the home trash altogether; the volume's trash is still there, already empty.
    fs::remove_all(root / "data");
    EXPECT_TRUE(EmptyUserTrash(environment));
}

TEST_F(TrashTest, LinkedFilesFolderIsRefusedNotFollowed) {
    const fs::path home = root / "data" / "Trash";
    Touch(root / "documents" / "thesis.txt");
    fs::create_directories(home);
    // Following this link would delete the user's documents.
    fs::create_directory_symlink(root / "documents", home / "files");
    Touch(home / "info" / "x.trashinfo");
    EXPECT_FALSE(EmptyUserTrash(environment));
    EXPECT_TRUE(fs::exists(root / "documents" / "thesis.txt"));
    // The refusal covers the linked folder only: info is still cleared although the call reports
    // failure.
    EXPECT_TRUE(fs::is_empty(home / "info"));
}

TEST(MountTable, DecodesOctalEscapes) {
    const fs::path table = fs::temp_directory_path() / ("korvane-mounts-" + std::to_string(::getpid()));
    // The doubled backslashes are single ones in the file. \040 is 32, a space, \011 is 9, a tab,
    // and \134 is 92, a backslash; \09 is no three-digit octal number and stays as written.
    std::ofstream(table) << "a /mnt/with\\040space x 0 0\nb /mnt/tab\\011here\\134 y 0 0\nc /mnt/bad\\09 z\n";
    EXPECT_EQ(MountPoints(table.string()),
              (std::vector<std::string>{"/mnt/with space", "/mnt/tab\there\\", "/mnt/bad\\09"}));
    fs::remove(table);
    // A missing table gives no mount points and no error.
    EXPECT_TRUE(MountPoints(table.string()).empty());
}
