#include <gtest/gtest.h>

#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "image/DibImage.h"
#include "storyboard/FileNames.h"
#include "storyboard/FolderScan.h"
#include "storyboard/FrameSource.h"
#include "tests/support/FrameFolder.h"

using namespace korvane;
using korvane::test::FrameFolder;
namespace fs = std::filesystem;

namespace {
// Writes a path with the platform separator from one spelled with '/'.
std::string P(std::string path) {
    for (char& c : path) {
        if (c == '/') c = kPathSeparator;
    }
    return path;
}
}  // namespace

TEST(FrameSource, DerivedFromTheChosenFile) {
    struct Case {
        std::string chosen, base, prefix;
    } cases[] = {
        {P("/Units/Archer/SW/Archer0007.bmp"), P("/Units/Archer/"), "Archer"},
        // Only the last four digits are the frame number; digits before them name the unit.
        {P("/Units/Archer/SW/Unit2Run0000.bmp"), P("/Units/Archer/"), "Unit2Run"},
        {P("/Units/T34/SW/T340000.bmp"), P("/Units/T34/"), "T34"},
        {P("/Units/M1A1/SW/M1A10012.png"), P("/Units/M1A1/"), "M1A1"},
        {P("/Units/BGat1/SW/BGat10000.bmp"), P("/Units/BGat1/"), "BGat1"},
        {P("/Units/ZX-10/SW/ZX-100007.bmp"), P("/Units/ZX-10/"), "ZX-10"},
        {P("/Units/Unit1/SW/Unit10000.bmp"), P("/Units/Unit1/"), "Unit1"},
        {P("/Units/Archer/N/0000.bmp"), P("/Units/Archer/"), ""},
        // A title without a frame number is the prefix whole; only the last dot ends the title.
        {P("/Units/v1.2/Any/Foot12.old.bmp"), P("/Units/v1.2/"), "Foot12.old"},
        {P("/Units/Archer/SW/Archer123.bmp"), P("/Units/Archer/"), "Archer123"},
        {P("/Units/Archer/SW/Archer"), P("/Units/Archer/"), "Archer"},
        {P("SW/Archer0000.bmp"), "", "Archer"},  // the folder holds no separator: no base folder
        {"Archer0000.bmp", "", "Archer"},
        {P("/Archer0000.bmp"), "", "Archer"},
        {P("/SW/Archer0000.bmp"), P("/"), "Archer"},
    };
    for (const auto& c : cases) {
        const FrameSource s = frameSourceFromChosenFile(c.chosen);
        EXPECT_EQ(s.baseFolder, c.base) << c.chosen;
        EXPECT_EQ(s.prefix, c.prefix) << c.chosen;
        EXPECT_EQ(s.firstNumber, 0u);
    }
}

TEST(FrameSource, FramePaths) {
    FrameSource s = frameSourceFromChosenFile(P("/Units/Archer/SW/Archer0007.bmp"));
    EXPECT_EQ(frameFilePath(s, Orientation::N, 0), P("/Units/Archer/N/Archer0000.bmp"));
    EXPECT_EQ(frameFilePath(s, Orientation::SE, 12), P("/Units/Archer/SE/Archer0012.bmp"));
    EXPECT_EQ(frameFilePath(s, Orientation::W, 12345), P("/Units/Archer/W/Archer12345.bmp"));
    s.firstNumber = 1;
    EXPECT_EQ(frameFilePath(s, Orientation::N, 0), P("/Units/Archer/N/Archer0001.bmp"));
    EXPECT_EQ(frameFilePath(s, Orientation::N, 9999), P("/Units/Archer/N/Archer10000.bmp"));

    // The same rule for folders found elsewhere: an output folder in other letter case, a
    // split's target, a prefix without letters.
    EXPECT_EQ(orientationFolder(P("/Units/Archer/"), Orientation::NW), P("/Units/Archer/NW"));
    EXPECT_EQ(orientationFolder("", Orientation::SE), "SE");
    EXPECT_EQ(frameFileIn(P("/Units/Knight/civiii/se"), "Knight", 7), P("/Units/Knight/civiii/se/Knight0007.bmp"));
    EXPECT_EQ(frameFileIn(P("/out/S"), "", 0), P("/out/S/0000.bmp"));
}

TEST(FolderScan, CountsEntriesStartingWithThePrefix) {
    FrameFolder unit("scan");
    for (int i = 0; i < 10; ++i) {
        char name[32];
        std::snprintf(name, sizeof name, "Archer%04d.bmp", i);
        unit.touch(fs::path("SW") / name);
        unit.touch(fs::path("S") / name);
    }
    unit.touch("S/Archer-notes.txt");  // no frame, but it starts with the prefix
    unit.touch("S/Archer");            // a name without a dot counts too
    fs::create_directories(unit.root() / "S" / "ArcherOld");
    unit.touch("S/Other0000.bmp");
    unit.touch("se/archer0000.BMP");  // other letter case, folder and file alike
    unit.touch("SE/Archer0001.bmp");

    const FrameSource source{unit.base(""), "Archer", 0};
    const FolderScan scan = scanFrameFolders(source);
    EXPECT_EQ(scan.count(Orientation::SW), 10u);
    EXPECT_EQ(scan.count(Orientation::S), 13u);
    EXPECT_EQ(scan.count(Orientation::N), 0u);  // no such sub-folder
    EXPECT_EQ(scan.frameCount, 10u);
    EXPECT_TRUE(scan.mismatch);

    // Frames named by their number alone: every entry counts.
    const FolderScan all = scanFrameFolders(FrameSource{unit.base(""), "", 0});
    EXPECT_EQ(all.count(Orientation::S), 14u);

    // A longer prefix narrows the count; a prefix that matches no name gives nothing available.
    EXPECT_EQ(scanFrameFolders(FrameSource{unit.base(""), "Archer0", 0}).count(Orientation::S), 10u);
    EXPECT_TRUE(scanFrameFolders(FrameSource{unit.base(""), "UnitRun", 0}).available().empty());
}

// The prefix is a plain start of the name: a dot or a wildcard character in it matches only itself.
TEST(FolderScan, PrefixIsTakenLiterally) {
    struct Case {
        std::string prefix;
        std::vector<std::string> counted, ignored;
    } cases[] = {
        {"Foot.v", {"Foot.v0000.bmp", "Foot.vnotes", "foot.V0001"}, {"Foot.x0000.bmp", "Footv0000.bmp"}},
#ifndef _WIN32
        {"Foot?", {"Foot?0000.bmp", "Foot?"}, {"FootX0000.bmp", "Foot0000.bmp"}},
        {"Foot*", {"Foot*0000.bmp"}, {"Foot0000.bmp", "FootX.bmp"}},
#endif
    };
    for (const auto& c : cases) {
        FrameFolder unit("literal");
        for (const auto& name : c.counted) unit.touch(fs::path("SW") / name);
        for (const auto& name : c.ignored) unit.touch(fs::path("SW") / name);
        EXPECT_EQ(countFrameEntries(FrameSource{unit.base(""), c.prefix, 0}, Orientation::SW), c.counted.size())
            << c.prefix;
    }
}

TEST(FolderScan, FrameCountAndMismatch) {
    struct Case {
        std::array<std::uint32_t, 8> counts;  // in storyboard order SW S SE E NE N NW W
        std::uint32_t frameCount;
        bool mismatch;
    } cases[] = {
        {{10, 0, 12, 10, 10, 10, 10, 10}, 10, true}, {{0, 8, 8, 8, 8, 8, 8, 8}, 8, false},
        {{0, 0, 0, 0, 0, 0, 0, 0}, 0, false},        {{0, 0, 0, 0, 0, 0, 0, 3}, 3, false},
        {{2, 2, 2, 2, 2, 2, 2, 1}, 2, true},
    };
    for (const auto& c : cases) {
        FrameFolder unit("counts");
        for (std::size_t k = 0; k < 8; ++k) {
            for (std::uint32_t i = 0; i < c.counts[k]; ++i) {
                unit.touch(fs::path(orientationName(kStoryboardOrder[k])) /
                           ("Foot" + std::to_string(1000 + i) + ".bmp"));
            }
        }
        const FolderScan scan = scanFrameFolders(FrameSource{unit.base(""), "Foot", 1});
        EXPECT_EQ(scan.frameCount, c.frameCount);
        EXPECT_EQ(scan.mismatch, c.mismatch);
        for (std::size_t k = 0; k < 8; ++k) {
            EXPECT_EQ(scan.count(kStoryboardOrder[k]), c.counts[k]);
            EXPECT_EQ(scan.available().contains(kStoryboardOrder[k]), c.counts[k] != 0);
        }
    }
}

TEST(FolderScan, LargestFrameSizeOverAvailableFrames) {
    using korvane::test::SaveFrame;
    using korvane::test::SolidFrame;
    FrameFolder unit("largest");
    ASSERT_TRUE(SaveFrame(unit.root() / "SW" / "Foot0000.bmp", SolidFrame(10, 30, kMagenta)));
    ASSERT_TRUE(SaveFrame(unit.root() / "SW" / "Foot0001.bmp", SolidFrame(40, 5, kMagenta)));
    auto tall = SolidFrame(3, 50, MakeColour(1, 2, 3));
    tall.palette = true;
    ASSERT_TRUE(SaveFrame(unit.root() / "e" / "foot0001.BMP", tall));  // other letter case
    ASSERT_TRUE(SaveFrame(unit.root() / "N" / "Foot0000.bmp", SolidFrame(90, 90, kMagenta)));
    std::ofstream(unit.root() / "SW" / "Foot0002.bmp") << "not a picture";                      // counts as 0 x 0
    ASSERT_TRUE(SaveFrame(unit.root() / "SW" / "Foot0003.bmp", SolidFrame(99, 99, kMagenta)));  // beyond F

    OrientationSet chosen;
    chosen.insert(Orientation::SW);
    chosen.insert(Orientation::E);
    const FrameSource source{unit.base(""), "Foot", 0};
    EXPECT_EQ(largestFrameSize(source, 3, chosen), (FrameSize{40, 50}));
    EXPECT_EQ(largestFrameSize(source, 1, chosen), (FrameSize{10, 30}));
    EXPECT_EQ(largestFrameSize(source, 0, chosen), (FrameSize{0, 0}));
    // With "First = 1" frame index 0 is file 0001.
    EXPECT_EQ(largestFrameSize(FrameSource{unit.base(""), "Foot", 1}, 1, chosen), (FrameSize{40, 50}));
    chosen.insert(Orientation::N);
    EXPECT_EQ(largestFrameSize(source, 3, chosen), (FrameSize{90, 90}));
}

// A frame that is there but cannot be read is named with the codec's reason, whatever format
// it really holds; a frame that is simply missing is not, nor is a file of the other frame
// format (a PNG beside a BMP unit), which belongs to frames the user did not choose.
TEST(FolderScan, FramesThatAreThereButCannotBeReadAreNamed) {
    using korvane::test::SaveFrame;
    using korvane::test::SolidFrame;
    FrameFolder unit("unreadable");
    const fs::path fixtures = fs::path(KORVANE_FIXTURES_DIR) / "frames";
    fs::create_directories(unit.root() / "SW");
    fs::create_directories(unit.root() / "E");
    fs::copy_file(fixtures / "red-2x2.png", unit.root() / "SW" / "Unit0000.png");  // frame 0 is only missing
    fs::copy_file(fixtures / "blue-2x2.jpg", unit.root() / "SW" / "unit0001.JPG");
    ASSERT_TRUE(SaveFrame(unit.root() / "SW" / "Unit0002.bmp", SolidFrame(6, 4, kMagenta)));
    std::ofstream(unit.root() / "SW" / "Unit0003.bmp") << "short";
    unit.touch("SW/Unit-notes.txt");  // counts towards the frames, as every stray file does
    fs::copy_file(fixtures / "blue-2x2.jpg", unit.root() / "E" / "Unit0000.jpg");

    const FrameSource source{unit.root().string() + kPathSeparator, "Unit", 0};
    const FolderScan scan = scanFrameFolders(source);
    ASSERT_EQ(scan.count(Orientation::SW), 4u);
    const FrameMeasure measure = measureFrames(source, scan.frameCount, scan.available());
    EXPECT_EQ(measure.largest, (FrameSize{6, 4}));
    EXPECT_EQ(measure.readable[indexOf(Orientation::SW)], 1u);
    EXPECT_EQ(measure.readable[indexOf(Orientation::E)], 0u);
    const std::string sw = unit.base("SW"), e = unit.base("E");
    const std::vector<std::pair<std::string, std::string>> expected = {
        {sw + "unit0001.JPG", "not a BMP file"},
        {sw + "Unit0003.bmp", "Not a BMP"},
        {e + "Unit0000.jpg", "not a BMP file"},
    };
    std::vector<std::pair<std::string, std::string>> named;
    for (const UnreadableFrame& frame : measure.unreadable) named.emplace_back(frame.path, frame.reason);
    EXPECT_EQ(named, expected);
}

TEST(FolderScan, AUnitFolderStandsForItsFirstFrame) {
    FrameFolder unit("first");
    unit.touch("Spear/notes.txt");
    unit.touch("Spear/S/readme.txt");
    unit.touch("Spear/S/Spear0001.bmp");
    unit.touch("Spear/S/Spear0000.bmp");
    unit.touch("Spear/n/Spear0000.bmp");
    unit.touch("Empty/SW/readme.txt");
    fs::create_directories(unit.root() / "Empty" / "E" / "Old0000.bmp");  // a folder is no frame
    struct Case {
        std::string folder;
        std::optional<std::string> first;
    } cases[] = {
        {unit.base("Spear"), unit.base("Spear") + P("S/Spear0000.bmp")},  // SW has none, S comes next
        {(unit.root() / "Spear").string(), unit.base("Spear") + P("S/Spear0000.bmp")},
        {unit.base("Spear") + P("n/"), unit.base("Spear") + P("n/Spear0000.bmp")},  // an orientation folder itself
        {unit.base("Empty"), std::nullopt},
        {unit.base("Spear") + P("S/readme"), std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(findFirstFrame(c.folder), c.first) << c.folder;
}

TEST(FrameSource, LoadFrameFindsItWithoutRegardToCase) {
    using korvane::test::SaveFrame;
    using korvane::test::SolidFrame;
    FrameFolder unit("load");
    ASSERT_TRUE(SaveFrame(unit.root() / "sw" / "archer0003.BMP", SolidFrame(4, 2, MakeColour(9, 8, 7))));
    const FrameSource source{unit.base(""), "Archer", 0};
    CDibImage frame;
    ASSERT_TRUE(loadFrame(source, Orientation::SW, 3, frame));
    EXPECT_EQ(frame.Width(), 4);
    EXPECT_EQ(frame.PixelColour(3, 1) & 0xFFFFFF, MakeColour(9, 8, 7));
    EXPECT_FALSE(loadFrame(source, Orientation::SW, 2, frame));
    EXPECT_TRUE(frame.IsEmpty());
    EXPECT_EQ(frame.Width(), 0);
}
