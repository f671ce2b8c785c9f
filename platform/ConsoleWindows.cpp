/*
 * Finds out about the console through the console API: ConsoleOf turns a stream into its console
 * handle, or null for a file or pipe, and the other functions rely on that null.
 */
#include "platform/Console.h"

#include <windows.h>

#include <io.h>

#include <initializer_list>

namespace korvane {

namespace {

HANDLE ConsoleOf(std::FILE* stream) {
    const auto handle = reinterpret_cast<HANDLE>(::_get_osfhandle(::_fileno(stream)));
    DWORD mode = 0;
    // _isatty also answers yes for the NUL device; only a console has a console mode.
    return handle != INVALID_HANDLE_VALUE && ::GetConsoleMode(handle, &mode) ? handle : nullptr;
}

}  // namespace

bool IsTerminal(std::FILE* stream) { return ConsoleOf(stream) != nullptr; }

// The window's edges are inclusive, hence the + 1: Left 0 and Right 119 make 120 columns.
std::size_t TerminalColumns(std::FILE* stream) {
    CONSOLE_SCREEN_BUFFER_INFO info{};
    const HANDLE console = ConsoleOf(stream);
    if (console == nullptr || !::GetConsoleScreenBufferInfo(console, &info)) return 0;
    return static_cast<std::size_t>(info.srWindow.Right - info.srWindow.Left + 1);
}

void PrepareConsole() {
    ::SetConsoleOutputCP(CP_UTF8);
    ::SetConsoleCP(CP_UTF8);
    // Either stream may be redirected on its own, so each is tested; the new flag is added to the
    // mode bits already set.
    for (std::FILE* stream : {stdout, stderr}) {
        const HANDLE console = ConsoleOf(stream);
        DWORD mode = 0;
        if (console != nullptr && ::GetConsoleMode(console, &mode))
            ::SetConsoleMode(console, mode | ENABLE_VIRTUAL_TERMINAL_PROCESSING);
    }
}

}  // namespace korvane
