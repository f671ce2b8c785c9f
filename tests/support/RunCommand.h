#pragma once
// Runs a built program as a user would, from a shell (cmd.exe on Windows), and keeps what it
// printed.
#ifndef _WIN32
#include <sys/wait.h>
#endif

#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/native/NativePath.h"
#include "tests/support/FileContents.h"

namespace korvane::test {

struct CommandRun {
    int exitCode = -1;  // -1 when the program ended by a signal
    std::string output;
    std::string errors;
};

#ifdef _WIN32
// A word in double quotes, as programs split their command line on Windows: backslashes
// before a quote (a folder's trailing one included) are doubled, a quote is escaped.
inline std::string ShellQuote(const std::string& text) {
    std::string quoted = "\"";
    std::size_t backslashes = 0;
    for (char c : text) {
        if (c == '\\') {
            ++backslashes;
            continue;
        }
        quoted.append(c == '"' ? 2 * backslashes + 1 : backslashes, '\\');
        backslashes = 0;
        quoted += c;
    }
    quoted.append(2 * backslashes, '\\');
    return quoted + '"';
}
inline int ExitCodeOf(int status) { return status; }
// cmd.exe /c drops the first and the last quote of a line that starts with one, so the whole
// line goes in a pair of its own.
inline std::string ShellLine(const std::string& command) { return '"' + command + '"'; }
#else
inline std::string ShellQuote(const std::string& text) {
    std::string quoted = "'";
    for (char c : text) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}
inline int ExitCodeOf(int status) { return WIFEXITED(status) ? WEXITSTATUS(status) : -1; }
inline std::string ShellLine(const std::string& command) { return command; }
#endif

inline std::string WithoutCarriageReturns(std::string text) {
    std::string lines;
    for (std::size_t i = 0; i < text.size(); ++i)
        if (!(text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n')) lines += text[i];
    return lines;
}

// `arguments` are shell words, already quoted where needed; the captured output goes through
// files in `scratch`, which are removed again.
inline CommandRun RunCommand(const std::string& program, const std::string& arguments,
                             const std::filesystem::path& scratch) {
    const std::filesystem::path out = scratch / "stdout.txt", err = scratch / "stderr.txt";
    const std::string command = ShellQuote(program) + " " + arguments + " >" + ShellQuote(Utf8Path(out)) + " 2>" +
                                ShellQuote(Utf8Path(err));
    const int status = std::system(ShellLine(command).c_str());
    CommandRun run;
    run.exitCode = ExitCodeOf(status);
    // Text a Windows program writes ends its lines with CR LF; the tests compare lines.
    run.output = WithoutCarriageReturns(ReadText(out));
    run.errors = WithoutCarriageReturns(ReadText(err));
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
