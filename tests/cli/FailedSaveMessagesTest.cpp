// Every failed save or load of the commands names its file once, with the reason after it: a
// folder that is not there, a file where a folder should be, a disk that fills up. A reason of
// the core never carries the name itself, so no command says it twice, and a folder in the way
// is named as the part of the path that is a file.
#include <gtest/gtest.h>

#include <fstream>

#include "image/DibImage.h"
#include "tests/support/FileSizeLimit.h"
#include "tests/support/RunCommand.h"
#include "tests/support/ScratchFolder.h"
#include "tests/support/UnitStoryboard.h"

using namespace korvane;
using korvane::test::CommandRun;
using korvane::test::RunCli;
using korvane::test::ScratchFolder;
using korvane::test::ShellQuote;
namespace fs = std::filesystem;

namespace {

// Only FullDisk changes how the test runs the command. The other values label the row, whose
// obstacle lies in the paths of its arguments.
enum class Obstacle { MissingFolder, FileInTheWay, FullDisk, None };

// One row of the table: a command that must fail, and the message expected from it. The name
// becomes part of the test's name, so it may hold only letters, digits and underscores and must
// differ from the others.
struct MessageCase {
    const char* name;
    Obstacle obstacle;
    const char* arguments;  // {dir} the scratch folder, with its separator
    const char* named;      // the file the message names, under {dir}
    const char* reason;     // {dir} as above
};

// Counts matches that do not overlap, since each search resumes behind the previous match. The
// part must not be empty, as the search would then never advance.
std::size_t Occurrences(const std::string& text, const std::string& part) {
    std::size_t count = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size())) ++count;
    return count;
}

// Each case is run on a fresh fixture with its own scratch folder, so a file left by one command
// cannot help or hinder the next.
class FailedSaveMessages : public ::testing::TestWithParam<MessageCase> {
protected:
    ScratchFolder scratch{"failed-saves"};
    std::string At(const std::string& name) const { return (scratch / name).string(); }
    // Quoted is for the command line, where the shell joins the quoted folder and the plain text
    // after it into one word; unquoted is for comparing with messages. The 5 is the length of
    // "{dir}". The search restarts at the beginning each time, so the folder's own path must not
    // contain that text.
    std::string WithFolder(std::string text, bool quoted) const {
        const std::string dir = quoted ? ShellQuote(At("")) : At("");
        for (std::size_t at; (at = text.find("{dir}")) != std::string::npos;) text.replace(at, 5, dir);
        return text;
    }
};

}  // namespace

TEST_P(FailedSaveMessages, NameTheFileOnceAndSayWhy) {
    // The whole table is skipped where file sizes cannot be limited, including the rows that need
    // no limit.
    KORVANE_SKIP_WITHOUT_FILE_SIZE_LIMIT();
    const MessageCase& c = GetParam();
    CDibImage picture;
    test::SpriteStoryboard(picture, StoryboardGeometry{30, 40, 4, 8});
    // All inputs are made before any limit applies: A.bmp and B.bmp for the flc, unit and split
    // rows, A.flc for the unflc rows. A failure later on then comes from the command under test.
    ASSERT_TRUE(picture.Save(At("A.bmp").c_str(), FORMAT_BMP)) << picture.LastError();
    ASSERT_TRUE(picture.Save(At("B.bmp").c_str(), FORMAT_BMP)) << picture.LastError();
    const auto made = RunCli(scratch.path(), "-q flc " + ShellQuote(At("A.bmp")) + " -o " + ShellQuote(At("A.flc")));
    ASSERT_EQ(made.exitCode, 0) << made.errors;
    { std::ofstream(At("blocker")) << "a file where a folder should be"; }

    const std::string arguments = "-q " + WithFolder(c.arguments, true);
    std::string errors;
    int exitCode = -1;
    if (c.obstacle == Obstacle::FullDisk) {
        // The callback can hand back only one string, so the exit code goes in front of the
        // errors. "1 korvane-cli: ..." is cut at its first space into the code 1 and the message,
        // whose own spaces stay untouched. The limit of 4096 bytes has to stay below the size of
        // the files these rows write.
        const std::string outcome = korvane::test::WithFileSizeLimit(4096, [&] {
            const CommandRun run = RunCli(scratch.path(), arguments);
            return std::to_string(run.exitCode) + " " + run.errors;
        });
        const auto space = outcome.find(' ');
        // Without a space the text cannot have come from the callback, so it is shown as it is
        // instead of being cut up.
        ASSERT_NE(space, std::string::npos) << outcome;
        exitCode = std::atoi(outcome.substr(0, space).c_str());
        errors = outcome.substr(space + 1);
    } else {
        const CommandRun run = RunCli(scratch.path(), arguments);
        exitCode = run.exitCode;
        errors = run.errors;
    }
    EXPECT_EQ(exitCode, 1) << errors;
    // The full path must appear exactly once. A reason such as "{dir}blocker is a file" does not
    // count as a second time, because it lacks the rest of the path, or in the batch row the final
    // separator.
    EXPECT_EQ(Occurrences(errors, WithFolder(c.named, false)), 1u) << errors;
    EXPECT_NE(errors.find(WithFolder(c.reason, false)), std::string::npos) << errors;
    // One newline means one line in all, so the failure is not reported again by a second message
    // or a closing count on the error stream.
    EXPECT_EQ(std::count(errors.begin(), errors.end(), '\n'), 1) << errors;
}

// A file in the way is worded differently by direction: writing below it names the part of the
// path that is a file, while reading below it gives the system's "Not a directory". The batch,
// unit and split rows name the output folder when it cannot be made, and the full disk row of unit
// names the file inside it.
INSTANTIATE_TEST_SUITE_P(
    Table, FailedSaveMessages,
    ::testing::Values(
        MessageCase{"flc_missing_folder", Obstacle::MissingFolder, "flc {dir}A.bmp -o {dir}No/Such/A.flc",
                    "{dir}No/Such/A.flc", "No such file or directory"},
        MessageCase{"flc_file_in_the_way", Obstacle::FileInTheWay, "flc {dir}A.bmp -o {dir}blocker/sub/A.flc",
                    "{dir}blocker/sub/A.flc", ": {dir}blocker is a file, not a folder"},
        MessageCase{"flc_full_disk", Obstacle::FullDisk, "flc {dir}A.bmp -o {dir}Full.flc", "{dir}Full.flc",
                    "File too large"},
        MessageCase{"flc_batch_folder_in_the_way", Obstacle::FileInTheWay, "flc {dir}A.bmp {dir}B.bmp -o {dir}blocker/",
                    "{dir}blocker/", ": {dir}blocker is a file, not a folder"},
        MessageCase{"unflc_missing_folder", Obstacle::MissingFolder, "unflc {dir}A.flc -o {dir}No/Such/A.bmp",
                    "{dir}No/Such/A.bmp", "No such file or directory"},
        MessageCase{"unflc_file_in_the_way", Obstacle::FileInTheWay, "unflc {dir}A.flc -o {dir}blocker/A.bmp",
                    "{dir}blocker/A.bmp", ": {dir}blocker is a file, not a folder"},
        MessageCase{"unflc_full_disk", Obstacle::FullDisk, "unflc {dir}A.flc -o {dir}Full.bmp", "{dir}Full.bmp",
                    "File too large"},
        MessageCase{"unflc_missing_input", Obstacle::None, "unflc {dir}Gone.flc -o {dir}Gone.bmp", "{dir}Gone.flc",
                    "cannot read {dir}Gone.flc: No such file or directory"},
        MessageCase{"unflc_input_in_a_file", Obstacle::FileInTheWay, "unflc {dir}blocker/A.flc -o {dir}B.bmp",
                    "{dir}blocker/A.flc", "cannot read {dir}blocker/A.flc: Not a directory"},
        MessageCase{"flc_like_missing", Obstacle::None, "flc {dir}A.bmp --like {dir}Gone.flc -o {dir}B.flc",
                    "{dir}Gone.flc", "cannot read {dir}Gone.flc: No such file or directory"},
        MessageCase{"flc_palette_missing", Obstacle::None, "flc {dir}A.bmp --palette {dir}Gone.pcx -o {dir}B.flc",
                    "{dir}Gone.pcx", "cannot read the palette {dir}Gone.pcx: No such file or directory"},
        MessageCase{"flc_palette_without_one", Obstacle::None, "flc {dir}A.bmp --palette {dir}A.bmp -o {dir}B.flc",
                    "{dir}A.bmp", "{dir}A.bmp is a 24-bit picture; a palette to keep"},
        MessageCase{"unit_file_in_the_way", Obstacle::FileInTheWay,
                    "unit Archer {dir}blocker/sub --action RUN={dir}A.bmp", "{dir}blocker/sub/Archer",
                    ": {dir}blocker is a file, not a folder"},
        MessageCase{"unit_full_disk", Obstacle::FullDisk, "unit Archer {dir}Units --action RUN={dir}A.bmp",
                    "{dir}Units/Archer/ArcherRun.flc", "File too large"},
        MessageCase{"split_file_in_the_way", Obstacle::FileInTheWay, "split {dir}A.bmp {dir}blocker/sub",
                    "{dir}blocker/sub", ": {dir}blocker is a file, not a folder"}),
    [](const ::testing::TestParamInfo<MessageCase>& info) { return std::string(info.param.name); });
