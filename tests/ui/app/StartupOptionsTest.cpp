// The desktop program's command line, and both programs answering as Linux programs do.
#include <gtest/gtest.h>

#include <QProcessEnvironment>

#include "tests/support/RunCommand.h"
#include "tests/support/ScratchFolder.h"
#include "ui/app/StartupOptions.h"
#include "generated/Version.h"
#include "tests/support/System.h"

using namespace korvane;
using Action = StartupOptions::Action;

// Each row passes a whole argument list, program name first, and checks the action, the file and
// the platform flag together. The joined list is printed with a failure, so the broken row can be
// told from the others.
TEST(StartupOptions, ArgumentsChooseWhatTheProgramDoes) {
    struct Case {
        QStringList arguments;
        Action action;
        // Empty unless the action is Run and a file was named: "-h a.bmp" asks for help and leaves
        // the name out.
        QString file;
        bool platformChosen;
    };
    // In the "-platform offscreen a.bmp" row, "offscreen" must be consumed as the option's value.
    // Counted as a file it would make two names, which is a usage error, as the last row shows.
    const Case cases[] = {
        {{"korvane"}, Action::Run, "", false},
        {{"korvane", "Units/Archer.bmp"}, Action::Run, "Units/Archer.bmp", false},
        {{"korvane", "-platform", "offscreen", "a.bmp"}, Action::Run, "a.bmp", true},
        {{"korvane", "--platform=xcb"}, Action::Run, "", true},
        {{"korvane", "--help"}, Action::ShowHelp, "", false},
        {{"korvane", "-h", "a.bmp"}, Action::ShowHelp, "", false},
        {{"korvane", "--version"}, Action::ShowVersion, "", false},
        {{"korvane", "-v"}, Action::ShowVersion, "", false},
        {{"korvane", "--frobnicate"}, Action::UsageError, "", false},
        {{"korvane", "a.bmp", "b.bmp"}, Action::UsageError, "", false},
    };
    for (const Case& c : cases) {
        const StartupOptions options = ReadStartupOptions(c.arguments);
        const std::string what = c.arguments.join(' ').toStdString();
        EXPECT_EQ(options.action, c.action) << what;
        EXPECT_EQ(options.fileToOpen, c.file) << what;
        EXPECT_EQ(options.platformChosen, c.platformChosen) << what;
    }
    // The message names the option without its dashes. The test that runs the real program expects
    // this same text on stderr, followed by a newline.
    EXPECT_EQ(ReadStartupOptions({"korvane", "--frobnicate"}).text,
              "korvane: Unknown option 'frobnicate'. (try korvane --help)");
}

TEST(StartupOptions, WindowsNeedADisplayOrAChosenPlatform) {
    KORVANE_SKIP_ON_WINDOWS("a Windows session always has its desktop; only Linux needs a display server");
    struct Case {
        const char* variable;  // set to a value; null sets nothing
        bool platformOption;
        bool canShow;
    };
    const Case cases[] = {
        {nullptr, false, false},          {"DISPLAY", false, true}, {"WAYLAND_DISPLAY", false, true},
        {"QT_QPA_PLATFORM", false, true}, {nullptr, true, true},
    };
    for (const Case& c : cases) {
        QProcessEnvironment environment;
        environment.insert("HOME", "/home/someone");
        environment.insert("DISPLAY", "");  // set but empty names no display
        // This must come after the empty DISPLAY, because insert replaces an earlier value. The
        // DISPLAY row therefore ends with "value", while the other rows keep the empty one and
        // must get their answer from elsewhere.
        if (c.variable != nullptr) environment.insert(c.variable, "value");
        StartupOptions options;
        options.platformChosen = c.platformOption;
        EXPECT_EQ(CanShowWindows(options, environment), c.canShow) << (c.variable ? c.variable : "nothing");
    }
}

TEST(Programs, AnswerVersionAndHelpAndTheLauncherNeedsADisplay) {
    KORVANE_SKIP_ON_WINDOWS(
        "runs the programs without a display through env, which Windows has not; there a "
        "desktop is always there");
    using korvane::test::RunCommand;
    korvane::test::ScratchFolder scratch("programs");
    // No display at all, as on a server or in a plain terminal session.
    const std::string bare = "-u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM ";
    struct Case {
        const char* program;
        const char* arguments;
        int exitCode;
        std::string output;  // the start of what it prints on stdout
        // Unlike the output, this is the whole of stderr, compared exactly, so a stray warning
        // fails the row.
        std::string errors;
    };
    // Help and version must answer with exit code 0 even with no display. An unknown option gives
    // 2 rather than the 1 of a missing display, so the arguments have to be judged before the
    // display is looked for.
    const Case cases[] = {
        {KORVANE_CLI_PATH, "--version", 0, std::string("korvane-cli ") + korvane::kVersion + "\n", ""},
        {KORVANE_CLI_PATH, "--help", 0, "Korvane: builds", ""},
        {KORVANE_PATH, "--version", 0, std::string("korvane ") + korvane::kVersion + "\n", ""},
        {KORVANE_PATH, "--help", 0, "Usage: korvane [options] [FILE]\n", ""},
        {KORVANE_PATH, "", 1, "", NoDisplayMessage().toStdString() + "\n"},
        {KORVANE_PATH, "--nonsense", 2, "", "korvane: Unknown option 'nonsense'. (try korvane --help)\n"},
    };
    for (const Case& c : cases) {
        // The -u options make env drop the three variables for the child only. The program path is
        // quoted for the shell but the arguments are not, so an empty string adds no argument at
        // all.
        const auto run = RunCommand("env", bare + korvane::test::ShellQuote(c.program) + " " + c.arguments,
                                    scratch.path());
        EXPECT_EQ(run.exitCode, c.exitCode) << c.program << " " << c.arguments;
        // An empty expectation means nothing at all on stdout.
        EXPECT_EQ(c.output.empty() ? run.output : run.output.substr(0, c.output.size()), c.output)
            << c.program << " " << c.arguments;
        EXPECT_EQ(run.errors, c.errors) << c.program << " " << c.arguments;
    }
}
