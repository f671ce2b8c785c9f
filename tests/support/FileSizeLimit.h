#pragma once
// Runs a piece of work in a child process that cannot make any file larger than a limit: the
// write that passes it fails with EFBIG ("File too large") as a write to a full disk fails,
// whoever runs the tests, the superuser included. SIGXFSZ is ignored in the child, so the
// write fails instead of killing it; the test process itself keeps its own limits.
#include <functional>
#include <string>

#ifdef _WIN32
#include <cstdint>
// Windows has no limit on the size of the files a process makes (RLIMIT_FSIZE); a test that
// needs one skips with this reason. The failed writes it shows are also shown by /dev/full.
#define KORVANE_SKIP_WITHOUT_FILE_SIZE_LIMIT() \
    GTEST_SKIP() << "Windows has no per-process file size limit (RLIMIT_FSIZE) to make a write fail"
using rlim_t = std::uint64_t;
namespace korvane::test {
inline std::string WithFileSizeLimit(rlim_t, const std::function<std::string()>&) {
    return "(no file size limit on Windows)";
}
}  // namespace korvane::test
#else
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#define KORVANE_SKIP_WITHOUT_FILE_SIZE_LIMIT() static_cast<void>(0)

namespace korvane::test {

// What `work` returned in the child, or a text saying how the child ended when it did not
// get that far. Expectations belong in the caller: a failure inside the child is not seen.
inline std::string WithFileSizeLimit(rlim_t limitBytes, const std::function<std::string()>& work) {
    int ends[2];
    if (::pipe(ends) != 0) return "(no pipe to the child)";
    const pid_t child = ::fork();
    if (child < 0) {
        ::close(ends[0]);
        ::close(ends[1]);
        return "(no child process)";
    }
    if (child == 0) {
        ::close(ends[0]);
        ::signal(SIGXFSZ, SIG_IGN);
        const rlimit limit{limitBytes, limitBytes};
        if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) ::_exit(3);
        const std::string result = work();
        std::size_t sent = 0;
        while (sent < result.size()) {
            const ssize_t n = ::write(ends[1], result.data() + sent, result.size() - sent);
            if (n <= 0) ::_exit(4);
            sent += static_cast<std::size_t>(n);
        }
        ::_exit(0);
    }
    ::close(ends[1]);
    std::string result;
    char buffer[4096];
    ssize_t n;
    while ((n = ::read(ends[0], buffer, sizeof buffer)) > 0) result.append(buffer, static_cast<std::size_t>(n));
    ::close(ends[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return "(the child process did not finish its work)";
    return result;
}

}  // namespace korvane::test
#endif
