/*
 * Checks file name lookup that behaves alike on every system. WildcardMatch applies the Windows
 * pattern rules to a single name, ListMatching lists a folder's entries by such a pattern, and
 * FindCaseInsensitive turns a path in any letter case into the one on disk.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "storyboard/FileNames.h"
#include "tests/support/System.h"

using namespace korvane;
namespace fs = std::filesystem;

TEST(WildcardMatch, WindowsSemantics) {
    // "*.*" also takes names without a dot, and each "?" stands for exactly one character: five of
    // them refuse both "0012" and "000123".
    struct Case {
        const char* name;
        const char* pattern;
        bool matches;
    } cases[] = {
        {"Archer0000.bmp", "Archer*.*", true},
        {"archer0000.BMP", "Archer*.*", true},
        {"Archer", "Archer*.*", true},
        {"Archernotes", "Archer*.*", true},
        {"Arch.bmp", "Archer*.*", false},
        {"anything", "*.*", true},
        {"a.PCX", "*.pcx", true},
        {"a.pcx.bak", "*.pcx", false},
        {"00012.bmp", "?????.bmp", true},
        {"0012.bmp", "?????.bmp", false},
        {"000123.bmp", "?????.bmp", false},
        {"12345.BMP", "?????.bmp", true},
        {"", "*", true},
        {"abc", "a*b*c", true},
        {"abd", "a*b*c", false},
    };
    for (const auto& c : cases) EXPECT_EQ(WildcardMatch(c.name, c.pattern), c.matches) << c.name << " ~ " << c.pattern;
}

TEST(FileNames, ListAndFindWithoutRegardToCase) {
    const fs::path dir = fs::temp_directory_path() / ("korvane-names-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir / "sw");
    std::ofstream(dir / "sw" / "archer0003.BMP") << "x";
    std::ofstream(dir / "sw" / "Archer0004.bmp") << "x";
    std::ofstream(dir / "sw" / "notes.txt") << "x";
    fs::create_directories(dir / "sw" / "ArcherOld");

    // Letter case is ignored in matching but not in sorting, so capitals come first. Folders are
    // listed like files.
    EXPECT_EQ(ListMatching((dir / "sw").string(), "Archer*.*"),
              (std::vector<std::string>{"Archer0004.bmp", "ArcherOld", "archer0003.BMP"}));
    EXPECT_TRUE(ListMatching((dir / "missing").string(), "*.*").empty());

    // Windows opens a name in any letter case itself: there the name comes back as asked.
    EXPECT_EQ(FindCaseInsensitive((dir / "SW" / "Archer0003.bmp").string()),
              (korvane::test::kOnWindows ? dir / "SW" / "Archer0003.bmp" : dir / "sw" / "archer0003.BMP").string());
    EXPECT_EQ(FindCaseInsensitive((dir / "sw" / "Archer0004.bmp").string()), (dir / "sw" / "Archer0004.bmp").string());
    // The folder is found in its other letter case, but without the file there is still no result.
    EXPECT_FALSE(FindCaseInsensitive((dir / "SW" / "Archer0005.bmp").string()).has_value());
    fs::remove_all(dir);
}
