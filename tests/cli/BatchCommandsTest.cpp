// Several inputs to one command, run as a user runs them: every unit written that can be, the
// others named, the messages in the order of the command line, and the same files whatever
// the number of jobs.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>

#include "image/DibImage.h"
#include "storyboard/FileNames.h"
#include "tests/support/AnimationSheet.h"
#include "tests/support/RunCommand.h"
#include "tests/support/RunInTerminal.h"
#include "tests/support/FrameFolder.h"

using namespace korvane;
using korvane::test::CommandRun;
using korvane::test::FrameFolder;
using korvane::test::GradientFrame;
using korvane::test::ReadText;
using korvane::test::RunCli;
using korvane::test::SaveFrame;
using korvane::test::ShellQuote;
namespace fs = std::filesystem;

namespace {

std::string Quoted(const fs::path& path) { return ShellQuote(path.string()); }

std::string FrameName(const std::string& prefix, int i) { return prefix + paddedNumber(i, 4) + ".bmp"; }

// Every file under `root` by its path below it, with its bytes.
std::map<std::string, std::string> FilesUnder(const fs::path& root) {
    std::map<std::string, std::string> files;
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
        if (entry.is_regular_file()) files[fs::relative(entry.path(), root).string()] = ReadText(entry.path());
    }
    return files;
}

// Four units of different names and sizes, rows SW and E; the first is much the largest, so
// that it tends to finish last when they run side by side. The E folders hold one frame fewer,
// so every unit gives the mismatch warning.
class BatchCommands : public ::testing::Test {
protected:
    void SetUp() override {
        const struct {
            const char* name;
            int side, frames;
        } units[] = {{"Archer", 120, 16}, {"Pike", 9, 3}, {"Horse", 12, 4}, {"Scout", 7, 2}};
        for (const auto& u : units) {
            for (int i = 0; i < u.frames; ++i) {
                const auto seed = static_cast<std::uint8_t>(u.side + i);
                ASSERT_TRUE(SaveFrame(unit.root() / u.name / "SW" / FrameName(u.name, i),
                                      GradientFrame(u.side, u.side + 1, seed)));
                if (i + 1 < u.frames) {
                    ASSERT_TRUE(SaveFrame(unit.root() / u.name / "E" / FrameName(u.name, i),
                                          GradientFrame(u.side + 2, u.side, seed)));
                }
            }
            names.push_back(u.name);
        }
    }
    fs::path Frame(const std::string& name) const { return unit.root() / name / "SW" / FrameName(name, 0); }
    std::string Frames() const {
        std::string list;
        for (const std::string& name : names) list += " " + Quoted(Frame(name));
        return list;
    }
    CommandRun Run(const std::string& arguments) const { return RunCli(unit.root(), arguments); }
    // Storyboards built with `single` for every unit, beside their folders.
    std::vector<fs::path> Storyboards() const {
        EXPECT_EQ(Run("-q single" + Frames()).exitCode, 0);
        std::vector<fs::path> storyboards;
        for (const std::string& name : names) storyboards.push_back(unit.root() / name / (name + ".bmp"));
        return storyboards;
    }

    FrameFolder unit{"batch"};
    std::vector<std::string> names;
};

}  // namespace

TEST_F(BatchCommands, FailedUnitsAreNamedInTurnAndTheRestAreWritten) {
    const fs::path missing = unit.root() / "Ghost" / "SW" / "Ghost0000.bmp";
    fs::create_directories(unit.root() / "Horse" / "Horse.bmp");  // a folder where the storyboard goes
    const std::string frames = Quoted(Frame("Archer")) + " " + Quoted(missing) + " " + Quoted(Frame("Pike")) + " " +
                               Quoted(Frame("Horse")) + " " + Quoted(Frame("Scout"));
    const CommandRun run = Run("single " + frames + " --jobs 4");
    EXPECT_EQ(run.exitCode, 1);
    const auto mismatch = [](int frames) {
        return ": All the folders do not have the same number of bitmap: SW " + std::to_string(frames) + ", E " +
               std::to_string(frames - 1) + "\n";
    };
    // The frame E lacks leaves its cell empty, which a storyboard written says.
    const auto emptyCell = [this](const std::string& name, int frames) {
        return "korvane-cli: warning: " + Frame(name).string() + ": the E cell of frame " + std::to_string(frames - 1) +
               " shows nothing: there is no frame file " +
               (unit.root() / name / "E" / FrameName(name, frames - 1)).string() + "\n";
    };
    EXPECT_EQ(run.errors, "korvane-cli: warning: " + Frame("Archer").string() + mismatch(16) + emptyCell("Archer", 16) +
                              "korvane-cli: cannot read " + missing.string() + ": No such file or directory\n" +
                              "korvane-cli: warning: " + Frame("Pike").string() + mismatch(3) + emptyCell("Pike", 3) +
                              "korvane-cli: warning: " + Frame("Horse").string() + mismatch(4) +
                              "korvane-cli: cannot write " + (unit.root() / "Horse" / "Horse.bmp").string() +
                              ": Is a directory\n" + "korvane-cli: warning: " + Frame("Scout").string() + mismatch(2) +
                              emptyCell("Scout", 2));
    EXPECT_EQ(run.output, "3 storyboards written, 2 failed\n");
    for (const char* written : {"Archer", "Pike", "Scout"}) {
        CDibImage storyboard((unit.root() / written / (std::string(written) + ".bmp")).string().c_str(), FORMAT_BMP);
        EXPECT_GT(storyboard.Width(), 1) << written;
    }
}

TEST_F(BatchCommands, OneJobFourJobsAndOneInputAtATimeWriteTheSameFiles) {
    const std::vector<fs::path> storyboards = Storyboards();
    std::string storyboardList;
    for (const fs::path& s : storyboards) storyboardList += " " + Quoted(s);
    const fs::path out = unit.root() / "out";
    struct Case {
        std::string command;
        std::string batch;               // every input; OUT stands for the output folder
        std::vector<std::string> alone;  // one run per input
    };
    Case cases[] = {
        {"single", Frames() + " --size 30x20 -o OUT", {}},
        {"split", storyboardList + " OUT --orientations SW,E", {}},
        {"animate", storyboardList + " --orientation all --orientations SW,E --scale 2 -o OUT", {}},
    };
    for (std::size_t k = 0; k < names.size(); ++k) {
        const std::string storyboard = Quoted(storyboards[k]);
        cases[0].alone.push_back(Quoted(Frame(names[k])) + " --size 30x20 -o OUT/" + names[k] + ".bmp");
        cases[1].alone.push_back(storyboard + " OUT --orientations SW,E");
        cases[2].alone.push_back(storyboard + " --orientation all --orientations SW,E --scale 2 -o OUT");
    }
    auto withOut = [](std::string text, const fs::path& folder) {
        for (std::size_t at; (at = text.find("OUT")) != std::string::npos;) text.replace(at, 3, Quoted(folder));
        return text;
    };
    for (const Case& c : cases) {
        const fs::path aloneFolder = out / (c.command + "-alone");
        fs::create_directories(aloneFolder);
        for (const std::string& input : c.alone) {
            const CommandRun run = Run("-q " + c.command + " " + withOut(input, aloneFolder));
            ASSERT_EQ(run.exitCode, 0) << c.command << " " << input << "\n" << run.errors;
        }
        const auto alone = FilesUnder(aloneFolder);
        EXPECT_GE(alone.size(), names.size()) << c.command;
        for (const std::string jobs : {"1", "4"}) {
            const fs::path folder = out / (c.command + "-jobs" + jobs);
            const CommandRun run = Run("-q " + c.command + " " + withOut(c.batch, folder) + " --jobs " + jobs);
            ASSERT_EQ(run.exitCode, 0) << c.command << " --jobs " << jobs << "\n" << run.errors;
            EXPECT_TRUE(FilesUnder(folder) == alone)
                << c.command << " --jobs " << jobs << " differs from one input at a time";
        }
    }
}

TEST_F(BatchCommands, InputsThatWouldWriteTheSameFileAreRefusedBeforeAnything) {
    const std::vector<fs::path> storyboards = Storyboards();
    fs::copy_file(storyboards[0], unit.root() / "ARCHER.bmp");  // its frames differ from Archer's in letter case alone
    fs::remove(storyboards[1]);
    const fs::path out = unit.root() / "out";
    struct Case {
        std::string arguments;
        std::string clash;  // the line that names both inputs
    };
    const Case cases[] = {
        // Two frames of one unit stand for the same storyboard.
        {"single " + Quoted(Frame("Pike")) + " " + Quoted(unit.root() / "Pike" / "E" / "Pike0001.bmp"),
         Frame("Pike").string() + " and " + (unit.root() / "Pike" / "E" / "Pike0001.bmp").string() +
             " would both write " + (unit.root() / "Pike" / "Pike.bmp").string()},
        // ARCHER.bmp would write Archer's frames on a file system that does not tell case apart.
        {"split " + Quoted(storyboards[0]) + " " + Quoted(unit.root() / "ARCHER.bmp") + " " + Quoted(out),
         storyboards[0].string() + " and " + (unit.root() / "ARCHER.bmp").string() + " would both write " +
             (out / "SW" / "ARCHER0000.bmp").string()},
        {"animate " + Quoted(storyboards[2]) + " " + Quoted(unit.root() / "Horse" / "." / "Horse.bmp") +
             " --orientation E --orientations SW,E",
         storyboards[2].string() + " E and " + (unit.root() / "Horse" / "." / "Horse.bmp").string() +
             " E would both write " + (unit.root() / "Horse" / "." / "Horse-E.gif").string()},
    };
    for (const Case& c : cases) {
        const CommandRun run = Run(c.arguments);
        EXPECT_EQ(run.exitCode, 2) << c.arguments << "\n" << run.errors;
        EXPECT_NE(run.errors.find("korvane-cli: " + c.clash + "\n"), std::string::npos) << run.errors;
        EXPECT_NE(run.errors.find("nothing was written"), std::string::npos) << run.errors;
        EXPECT_EQ(run.output, "");
    }
    EXPECT_FALSE(fs::exists(unit.root() / "Pike" / "Pike.bmp"));
    EXPECT_FALSE(fs::exists(out));
    EXPECT_FALSE(fs::exists(unit.root() / "Horse" / "Horse-E.gif"));

    for (const std::string jobs : {"0", "1025", "many"}) {
        const CommandRun refused = Run("single" + Frames() + " --jobs " + jobs);
        EXPECT_EQ(refused.exitCode, 2) << jobs;
        EXPECT_NE(refused.errors.find("--jobs"), std::string::npos) << refused.errors;
    }

    // Letter case tells no two outputs apart, since frame files are found without regard to it.
    ASSERT_TRUE(SaveFrame(unit.root() / "scout" / "SW" / "scout0000.bmp", GradientFrame(3, 3, 1)));
    const CommandRun run = Run("single " + Quoted(Frame("Scout")) + " " +
                               Quoted(unit.root() / "scout" / "SW" / "scout0000.bmp") + " -o " + Quoted(out));
    EXPECT_EQ(run.exitCode, 2) << run.errors;
    EXPECT_FALSE(fs::exists(out));
}

TEST_F(BatchCommands, AnimateAllWritesOneGifPerRowNamedAfterTheStoryboard) {
    CDibImage sheet;
    ASSERT_NO_FATAL_FAILURE(korvane::test::MakeAnimationSheet(sheet));  // two rows of three cells
    const fs::path walk = unit.root() / "Walk.bmp";
    ASSERT_TRUE(sheet.Save(walk.string().c_str(), FORMAT_BMP));

    CommandRun run = Run("-q animate " + Quoted(walk) + " --orientations SW,E --orientation all");
    ASSERT_EQ(run.exitCode, 0) << run.errors;
    const fs::path sw = unit.root() / "Walk-SW.gif", e = unit.root() / "Walk-E.gif";
    EXPECT_EQ(run.output, "3 frames of SW written to " + sw.string() + "\n3 frames of E written to " + e.string() +
                              "\n2 animations written, 0 failed\n");
    EXPECT_NE(run.errors.find(walk.string() + " E: frame 2 of E holds more colours"), std::string::npos) << run.errors;
    CDibImage frame;
    frame.info.frameIndex = 1;
    ASSERT_TRUE(frame.Load(sw.string().c_str(), FORMAT_GIF)) << frame.LastError();
    EXPECT_EQ(frame.info.frameCount, 3);
    EXPECT_TRUE(fs::exists(e));

    // Into the folder -o names, which is made; eight rows by default.
    const std::vector<fs::path> storyboards = Storyboards();
    const fs::path gifs = unit.root() / "gifs" / "pike";
    run = Run("-q animate " + Quoted(storyboards[1]) + " --orientation ALL -o " + Quoted(gifs));
    EXPECT_EQ(run.exitCode, 1);  // the built storyboard has two rows, not eight
    EXPECT_NE(run.output.find("0 animations written, 8 failed"), std::string::npos) << run.output;
    // The storyboard is read once for all its rows, so why it cannot be is said once.
    EXPECT_EQ(std::count(run.errors.begin(), run.errors.end(), '\n'), 2) << run.errors;
    EXPECT_NE(run.errors.find("has 2 rows, not eight"), std::string::npos) << run.errors;
    run = Run("-q animate " + Quoted(storyboards[1]) + " --orientation all --orientations SW,E -o " + Quoted(gifs));
    ASSERT_EQ(run.exitCode, 0) << run.errors;
    EXPECT_TRUE(fs::exists(gifs / "Pike-SW.gif"));
    EXPECT_TRUE(fs::exists(gifs / "Pike-E.gif"));

    // One row without -o goes beside the storyboard too.
    run = Run("-q animate " + Quoted(storyboards[2]) + " --orientation e --orientations SW,E");  // 4 columns
    ASSERT_EQ(run.exitCode, 0) << run.errors;
    EXPECT_EQ(run.output, "4 frames of E written to " + (unit.root() / "Horse" / "Horse-E.gif").string() + "\n");
}

TEST_F(BatchCommands, OnATerminalOneProgressLineShowsTheUnitsDoneAndGoesAwayWithQ) {
    KORVANE_SKIP_WITHOUT_TERMINAL();
    std::vector<std::string> arguments = {"single"};
    for (const std::string& name : names) arguments.push_back(Frame(name).string());
    arguments.push_back("--jobs");
    arguments.push_back("1");
    const korvane::test::TerminalRun shown = korvane::test::RunInTerminal(KORVANE_CLI_PATH, arguments);
    EXPECT_EQ(shown.exitCode, 0) << shown.screen;
    // The line names the units done and the one being built; how many of the later units it
    // names depends on how fast they go by, but it starts with the first.
    EXPECT_NE(shown.screen.find("0/4 " + Frame(names[0]).string()), std::string::npos) << shown.screen;
    EXPECT_NE(shown.screen.find("\rBuilding storyboards ["), std::string::npos) << shown.screen;
    EXPECT_EQ(shown.screen.find("Drawing frames"), std::string::npos) << "a unit drew a bar of its own";
    // The line is taken away before the messages and the closing line take its place.
    EXPECT_NE(shown.screen.find("\r\x1b[Kkorvane-cli: warning: "), std::string::npos) << shown.screen;
    const std::string closing = "4 storyboards written, 0 failed\r\n";  // the terminal ends lines with \r\n
    ASSERT_GE(shown.screen.size(), closing.size());
    EXPECT_EQ(shown.screen.substr(shown.screen.size() - closing.size()), closing) << shown.screen;

    arguments.insert(arguments.begin(), "-q");
    const korvane::test::TerminalRun quiet = korvane::test::RunInTerminal(KORVANE_CLI_PATH, arguments);
    EXPECT_EQ(quiet.exitCode, 0);
    EXPECT_EQ(quiet.screen.find("Building storyboards"), std::string::npos) << quiet.screen;
    EXPECT_NE(quiet.screen.find("4 storyboards written, 0 failed"), std::string::npos) << quiet.screen;
}
