/*
 * Asks the system about a stream through its file descriptor; a failed query means no terminal, or
 * 0 columns.
 */
#include "platform/Console.h"

#include <sys/ioctl.h>
#include <unistd.h>

namespace korvane {

bool IsTerminal(std::FILE* stream) { return ::isatty(::fileno(stream)) == 1; }

std::size_t TerminalColumns(std::FILE* stream) {
    winsize size{};
    if (::ioctl(::fileno(stream), TIOCGWINSZ, &size) == 0) return size.ws_col;
    return 0;
}

void PrepareConsole() {}

}  // namespace korvane
