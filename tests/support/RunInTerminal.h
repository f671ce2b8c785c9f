#pragma once
// Runs a built program with a terminal as its standard output and error, as a user at a
// console runs it, and keeps everything it drew there: what a program shows only on a
// terminal (progress lines) can be checked without one.
#include <string>
#include <vector>

#ifdef _WIN32
// Windows has no pseudo-terminal a test could hand a program as its console; a test that needs
// one skips with this reason (the console detection itself is platform/ConsoleWindows.cpp).
#define KORVANE_SKIP_WITHOUT_TERMINAL() GTEST_SKIP() << "Windows has no pseudo-terminal to run a program on (forkpty)"
#else
#include <pty.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#define KORVANE_SKIP_WITHOUT_TERMINAL() static_cast<void>(0)
#endif

namespace korvane::test {

struct TerminalRun {
    int exitCode = -1;   // -1 when the program could not be started or ended by a signal
    std::string screen;  // both streams, as the terminal received them
};

#ifndef _WIN32
inline TerminalRun RunInTerminal(const std::string& program, const std::vector<std::string>& arguments) {
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(program.c_str()));
    for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    winsize size{};
    size.ws_col = 200;
    size.ws_row = 50;
    int terminal = -1;
    const pid_t child = ::forkpty(&terminal, nullptr, nullptr, &size);
    TerminalRun run;
    if (child < 0) return run;
    if (child == 0) {
        ::execv(program.c_str(), argv.data());
        ::_exit(127);
    }
    char buffer[4096];
    for (;;) {
        const ssize_t n = ::read(terminal, buffer, sizeof buffer);
        if (n > 0) {
            run.screen.append(buffer, static_cast<std::size_t>(n));
        } else if (n < 0 && errno == EINTR) {
            continue;
        } else {
            break;  // EIO once the program has ended and closed its side
        }
    }
    ::close(terminal);
    int status = 0;
    ::waitpid(child, &status, 0);
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}
#else
inline TerminalRun RunInTerminal(const std::string&, const std::vector<std::string>&) { return {}; }
#endif

}  // namespace korvane::test
