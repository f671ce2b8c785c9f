#pragma once
// Runs a built program as a user would, from a shell, and keeps what it printed.
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "tests/support/FileContents.h"

namespace korvane::test {

struct CommandRun {
    int exitCode = -1;  // -1 when the program ended by a signal
    std::string output;
    std::string errors;
};

inline std::string ShellQuote(const std::string& text) {
    std::string quoted = "'";
    for (char c : text) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}

// `arguments` are shell words, already quoted where needed; the captured output goes through
// files in `scratch`, which are removed again.
inline CommandRun RunCommand(const std::string& program, const std::string& arguments,
                             const std::filesystem::path& scratch) {
    const std::filesystem::path out = scratch / "stdout.txt", err = scratch / "stderr.txt";
    const std::string command = ShellQuote(program) + " " + arguments + " >" + ShellQuote(out.string()) + " 2>" +
                                ShellQuote(err.string());
    const int status = std::system(command.c_str());
    CommandRun run;
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    run.output = ReadText(out);
    run.errors = ReadText(err);
    std::error_code ec;
    std::filesystem::remove(out, ec);
    std::filesystem::remove(err, ec);
    return run;
}

#ifdef KORVANE_CLI_PATH
// korvane-cli itself, for the suites built to run it (RUNS_CLI); its output goes through `scratch`.
inline CommandRun RunCli(const std::filesystem::path& scratch, const std::string& arguments) {
    return RunCommand(KORVANE_CLI_PATH, arguments, scratch);
}
#endif

}  // namespace korvane::test
