// Several storyboards or unit files to flc, unflc and unit at once, run as a user runs them:
// every input written that can be, the others named in turn, the same files whatever the
// number of jobs, and one input as it always was.
#include <gtest/gtest.h>

#include <map>

#include "image/DibImage.h"
#include "tests/support/RunCommand.h"
#include "tests/support/ScratchFolder.h"
#include "tests/support/UnitStoryboard.h"
#include "tests/support/System.h"

using namespace korvane;
using korvane::test::CommandRun;
using korvane::test::ReadText;
using korvane::test::ScratchFolder;
using korvane::test::ShellQuote;
namespace fs = std::filesystem;

using korvane::test::RunCli;
namespace {

// Every file under `root` by its path below it, with its bytes.
std::map<std::string, std::string> FilesUnder(const fs::path& root) {
    std::map<std::string, std::string> files;
    // A folder that was never created counts as one without files; the iterator below would throw
    // on it.
    if (!fs::exists(root)) return files;
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
        // Keys are relative to the root, so the maps of two different folders are equal when they
        // hold the same names with the same bytes. Folders themselves are skipped, so an empty one
        // goes unnoticed.
        if (entry.is_regular_file()) files[fs::relative(entry.path(), root).string()] = ReadText(entry.path());
    }
    return files;
}

// Four storyboards of eight rows, the first much the largest so that it tends to finish last
// when they run side by side, in a folder of their own.
class UnitBatch : public ::testing::Test {
protected:
    void SetUp() override {
        fs::create_directories(In());
        // Each grid is cell width, cell height, frames and rows. Archer has 90 * 100 * 8 * 8 =
        // 576,000 pixels in its cells, against 31 * 17 * 3 * 8 = 12,648 for Horse, the next
        // largest.
        const struct {
            const char* name;
            StoryboardGeometry grid;
        } units[] = {{"Archer", {90, 100, 8, 8}},
                     {"Pike", {20, 24, 2, 8}},
                     {"Horse", {31, 17, 3, 8}},
                     {"Scout", {11, 13, 1, 8}}};
        for (const auto& u : units) {
            CDibImage picture;
            // A fatal failure inside a helper only returns from that helper; this wrapper makes it
            // end the calling function as well.
            ASSERT_NO_FATAL_FAILURE(test::SpriteStoryboard(picture, u.grid));
            ASSERT_TRUE(picture.Save(Storyboard(u.name).string().c_str(), FORMAT_BMP)) << picture.LastError();
            // The order kept here is the input order of the batches below, and it pairs each
            // storyboard with its action key in the unit command.
            names.push_back(u.name);
        }
    }
    fs::path In() const { return scratch / "in"; }
    fs::path Storyboard(const std::string& name) const { return In() / (name + ".bmp"); }
    std::string Q(const fs::path& path) const { return ShellQuote(path.string()); }
    CommandRun Run(const std::string& arguments) const { return RunCli(scratch.path(), arguments); }
    // The unit files of every storyboard, beside them.
    void MakeFlcs() const {
        // All four go to one flc run without -o, which puts Archer.flc next to Archer.bmp and so
        // on. A failed ASSERT_ leaves only this function, so callers wrap it in
        // ASSERT_NO_FATAL_FAILURE.
        std::string list;
        for (const std::string& name : names) list += " " + Q(Storyboard(name));
        const CommandRun run = Run("-q flc" + list);
        ASSERT_EQ(run.exitCode, 0) << run.errors;
    }

    ScratchFolder scratch{"unit-batch"};
    std::vector<std::string> names;
};

}  // namespace

TEST_F(UnitBatch, AFailedStoryboardIsNamedInTurnAndTheRestAreWrittenBesideTheirs) {
    // Three rows are neither eight directions nor a single one, so this input fails on its
    // content, while Horse below fails on its output.
    CDibImage three;
    ASSERT_NO_FATAL_FAILURE(test::SpriteStoryboard(three, {10, 10, 2, 3}));
    ASSERT_TRUE(three.Save(Storyboard("Three").string().c_str(), FORMAT_BMP));
    fs::create_directories(In() / "Horse.flc");  // a folder where the unit file goes
    // The two inputs that fail stand second and fourth, between good ones, so that a run stopping
    // at the first failure would leave Pike and Scout unwritten.
    const std::string inputs = Q(Storyboard("Archer")) + " " + Q(Storyboard("Three")) + " " + Q(Storyboard("Pike")) +
                               " " + Q(Storyboard("Horse")) + " " + Q(Storyboard("Scout"));
    const CommandRun run = Run("-q flc " + inputs + " --jobs 4");
    EXPECT_EQ(run.exitCode, 1);
    const std::string rows =
        ": the storyboard has 3 rows, but a game unit shows either eight directions (one row "
        "each: SW, S, SE, E, NE, N, NW, W from the top) or a single one\n";
    // The whole text is compared, so Three must come before Horse even though four jobs may finish
    // in another order.
    EXPECT_EQ(run.errors, "korvane-cli: " + Storyboard("Three").string() + rows + "korvane-cli: cannot write " +
                              (In() / "Horse.flc").string() + ": Is a directory\n");

    // Each written file and each report as the storyboard gives them alone, in input order.
    std::string reports;
    for (const std::string name : {"Archer", "Pike", "Scout"}) {
        const fs::path alone = scratch / (name + ".flc"), written = In() / (name + ".flc");
        // This run hides the batch's run inside the loop; the check after the loop reads the
        // batch's again.
        const CommandRun run = Run("-q flc " + Q(Storyboard(name)) + " -o " + Q(alone));
        ASSERT_EQ(run.exitCode, 0) << run.errors;
        EXPECT_TRUE(ReadText(written) == ReadText(alone)) << name;
        std::string report = run.output;
        // The two reports differ only in the path they name, so the path of the lone file is
        // swapped for that of the batch. A report without the path would make replace throw, which
        // fails the test.
        report.replace(report.find(alone.string()), alone.string().size(), written.string());
        reports += report;
    }
    EXPECT_EQ(run.output, reports + "3 unit animations written, 2 failed\n");
}

TEST_F(UnitBatch, OneJobFourJobsAndOneInputAtATimeWriteTheSameFiles) {
    // The unflc case reads these unit files, so they must exist before the loop starts.
    ASSERT_NO_FATAL_FAILURE(MakeFlcs());
    const struct {
        std::string command, extension, from, options;
    } cases[] = {
        {"flc", ".flc", ".bmp", " --speed 90"},
        {"unflc", ".bmp", ".flc", " --cell 100x110 --depth 24"},
    };
    for (const auto& c : cases) {
        std::string inputs;
        for (const std::string& name : names) inputs += " " + Q(In() / (name + c.from));
        const fs::path aloneFolder = scratch / (c.command + "-alone");
        fs::create_directories(aloneFolder);
        std::string reports;
        for (const std::string& name : names) {
            // With one input -o names the file to write; with several, as in the runs below, it
            // names the folder that receives them.
            const CommandRun alone = Run("-q " + c.command + " " + Q(In() / (name + c.from)) + c.options + " -o " +
                                         Q(aloneFolder / (name + c.extension)));
            ASSERT_EQ(alone.exitCode, 0) << c.command << " " << name << "\n" << alone.errors;
            reports += alone.output;
        }
        const auto alone = FilesUnder(aloneFolder);
        // Without this count, runs that wrote nothing on either side would compare as equal.
        ASSERT_EQ(alone.size(), names.size()) << c.command;
        for (const std::string jobs : {"1", "4"}) {
            const fs::path folder = scratch / (c.command + "-jobs" + jobs);
            const CommandRun run = Run("-q " + c.command + inputs + c.options + " -o " + Q(folder) + " --jobs " + jobs);
            ASSERT_EQ(run.exitCode, 0) << c.command << " --jobs " << jobs << "\n" << run.errors;
            EXPECT_TRUE(FilesUnder(folder) == alone)
                << c.command << " --jobs " << jobs << " differs from one at a time";
            std::string expected = reports;
            // Every report names its file, so the folder is replaced until no mention is left. The
            // loop ends because the new path, such as flc-jobs1, does not contain the old one,
            // flc-alone.
            for (std::size_t at; (at = expected.find(aloneFolder.string())) != std::string::npos;)
                expected.replace(at, aloneFolder.string().size(), folder.string());
            EXPECT_EQ(run.output, expected + "4 " + (c.command == "flc" ? "unit animations" : "storyboards") +
                                      " written, 0 failed\n");
        }
    }

    // A unit folder's actions are made side by side too, into the same files.
    std::string actions;
    // Keys and names are paired by position, DEFAULT with Archer up to DEATH with Scout, so there
    // must be at least as many keys as storyboards.
    const char* keys[] = {"DEFAULT", "RUN", "ATTACK1", "DEATH"};
    for (std::size_t k = 0; k < names.size(); ++k)
        actions += std::string(" --action ") + keys[k] + "=" + Q(Storyboard(names[k]));
    std::map<std::string, std::string> first;
    for (const std::string jobs : {"1", "4"}) {
        const fs::path units = scratch / ("units-jobs" + jobs);
        const CommandRun run = Run("-q unit Archer " + Q(units) + actions + " --jobs " + jobs);
        ASSERT_EQ(run.exitCode, 0) << run.errors;
        EXPECT_EQ(run.output.find(" written, "), std::string::npos) << "a unit folder is one output: " << run.output;
        // The run with one job fills the reference, and the run with four is then held against it.
        if (first.empty()) first = FilesUnder(units);
        // Four actions make five files in the unit folder, so a lost file is caught even if both
        // runs lose it.
        EXPECT_EQ(first.size(), 5u);
        EXPECT_TRUE(FilesUnder(units) == first) << "--jobs " << jobs;
    }
}

TEST_F(UnitBatch, InputsThatWouldWriteTheSameFileAreRefusedBeforeAnything) {
    KORVANE_SKIP_ON_WINDOWS("two names that differ only in letter case are one file on Windows");
    ASSERT_NO_FATAL_FAILURE(MakeFlcs());
    fs::create_directories(In() / "again");
    fs::copy_file(Storyboard("Pike"), In() / "again" / "Pike.bmp");
    fs::copy_file(In() / "Horse.flc", In() / "HORSE.FLC");
    const fs::path out = scratch / "out";
    // The snapshot comes after the copies above, so that any later difference is the work of the
    // refused runs.
    const auto before = FilesUnder(In());
    const struct {
        std::string arguments, clash;
    } cases[] = {
        // Two storyboards of one title share their unit file in the folder -o names.
        {"flc " + Q(Storyboard("Pike")) + " " + Q(Storyboard("Archer")) + " " + Q(In() / "again" / "Pike.bmp") +
             " -o " + Q(out),
         Storyboard("Pike").string() + " and " + (In() / "again" / "Pike.bmp").string() + " would both write " +
             (out / "Pike.flc").string()},
        // Beside their inputs, names that differ only in letter case are one file.
        {"unflc " + Q(In() / "Horse.flc") + " " + Q(In() / "HORSE.FLC"),
         (In() / "Horse.flc").string() + " and " + (In() / "HORSE.FLC").string() + " would both write " +
             (In() / "HORSE.bmp").string()},
    };
    // Exit code 2 marks a refusal of the command line itself. In the first case Archer clashes
    // with nothing, yet it is not written either.
    for (const auto& c : cases) {
        const CommandRun run = Run(c.arguments);
        EXPECT_EQ(run.exitCode, 2) << c.arguments << "\n" << run.errors;
        EXPECT_NE(run.errors.find("korvane-cli: " + c.clash + "\n"), std::string::npos) << run.errors;
        EXPECT_NE(run.errors.find("nothing was written"), std::string::npos) << run.errors;
        EXPECT_EQ(run.output, "");
    }
    EXPECT_FALSE(fs::exists(out));
    // This covers the second case, which would write beside its inputs: no file may be added
    // there, nor any existing one changed.
    EXPECT_TRUE(FilesUnder(In()) == before);
}

TEST_F(UnitBatch, OneInputWritesAndSpeaksAsItAlwaysDid) {
    CommandRun run = Run("-q flc " + Q(Storyboard("Pike")) + " -o " + Q(scratch / "PikeRun.flc"));
    ASSERT_EQ(run.exitCode, 0) << run.errors;
    EXPECT_EQ(run.errors, "");
    // The 8 directions and 2 frames come from Pike's grid of {20, 24, 2, 8}. The text is compared
    // whole, so a closing count as in a batch would fail here.
    EXPECT_EQ(run.output, "8 directions of 2 frames, 17 x 21 pixels at 111, 110 on the 240 x 240 canvas, written to " +
                              (scratch / "PikeRun.flc").string() + "\ncolours: 48, every one kept exactly\n");
    // The cell size is given so that the new storyboard has the 20 x 24 cells of the one Pike was
    // drawn with.
    run = Run("-q unflc " + Q(scratch / "PikeRun.flc") + " -o " + Q(scratch / "Pike8.bmp") + " --cell 20x24");
    ASSERT_EQ(run.exitCode, 0) << run.errors;
    EXPECT_EQ(run.output, "8 directions of 2 frames at 125 ms a frame written to " + (scratch / "Pike8.bmp").string() +
                              " as a storyboard of 20 x 24 cells, 8 bits\n");
    // A failure is its one line, with no closing count.
    run = Run("-q flc " + Q(In() / "Ghost.bmp") + " -o " + Q(scratch / "Ghost.flc"));
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.output, "");
    EXPECT_EQ(std::count(run.errors.begin(), run.errors.end(), '\n'), 1) << run.errors;
    EXPECT_NE(run.errors.find("Ghost.bmp"), std::string::npos) << run.errors;

    // Without -o beside the input; a storyboard already there, perhaps the one drawn by hand
    // that the unit file came from, is left alone unless -o names it.
    run = Run("-q flc " + Q(Storyboard("Scout")));
    ASSERT_EQ(run.exitCode, 0) << run.errors;
    EXPECT_NE(run.output.find("written to " + (In() / "Scout.flc").string() + "\n"), std::string::npos) << run.output;
    const std::string drawn = ReadText(Storyboard("Scout"));
    // The output would be Scout.bmp, which is the storyboard that Scout.flc was made from and
    // still lies beside it.
    run = Run("-q unflc " + Q(In() / "Scout.flc"));
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.errors, "korvane-cli: " + Storyboard("Scout").string() +
                              " already exists; nothing was written (-o names the storyboard to write)\n");
    EXPECT_TRUE(ReadText(Storyboard("Scout")) == drawn);
    // Nor is an input that already bears the name its output would take written over.
    run = Run("-q unflc " + Q(Storyboard("Pike")));
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_NE(run.errors.find(Storyboard("Pike").string() + " would be replaced by its own storyboard"),
              std::string::npos)
        << run.errors;
    // Moving the storyboard away frees its name, and the command refused above now succeeds
    // unchanged.
    fs::rename(Storyboard("Scout"), In() / "Drawn.bmp");
    run = Run("-q unflc " + Q(In() / "Scout.flc"));
    ASSERT_EQ(run.exitCode, 0) << run.errors;
    EXPECT_NE(run.output.find("written to " + Storyboard("Scout").string() + " as a storyboard"), std::string::npos)
        << run.output;
}

TEST_F(UnitBatch, AUnitFolderNamesEveryStoryboardItCannotMakeAndWritesNothing) {
    CDibImage three;
    ASSERT_NO_FATAL_FAILURE(test::SpriteStoryboard(three, {10, 10, 2, 3}));
    ASSERT_TRUE(three.Save(Storyboard("Three").string().c_str(), FORMAT_BMP));
    const fs::path units = scratch / "units";
    // Good and bad storyboards alternate: Archer and Pike can be made, Ghost.bmp does not exist
    // and Three has the wrong number of rows.
    const CommandRun run = Run("-q unit Spear " + Q(units) + " --action DEFAULT=" + Q(Storyboard("Archer")) +
                               " --action RUN=" + Q(In() / "Ghost.bmp") + " --action WALK=" + Q(Storyboard("Pike")) +
                               " --action DEATH=" + Q(Storyboard("Three")));
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.output, "");
    const auto ghost = run.errors.find("Ghost.bmp"), three3 = run.errors.find("Three.bmp: the storyboard has 3 rows");
    EXPECT_NE(ghost, std::string::npos) << run.errors;
    EXPECT_NE(three3, std::string::npos) << run.errors;
    // npos is the largest value, so this order check alone would pass if the message about Three
    // were absent; the two checks above rule that out.
    EXPECT_LT(ghost, three3) << run.errors;
    // One line for each bad storyboard, and none for the good ones or as a closing count.
    EXPECT_EQ(std::count(run.errors.begin(), run.errors.end(), '\n'), 2) << run.errors;
    // A unit folder is made whole or not at all, so even the actions that could be made leave
    // nothing behind.
    EXPECT_FALSE(fs::exists(units));
}
