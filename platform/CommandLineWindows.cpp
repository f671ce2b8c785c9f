/*
 * Splits the process's wide command line and converts each argument to UTF-8, falling back on argv
 * as received when the splitting fails.
 */
#include "platform/CommandLine.h"

#include <windows.h>

#include <shellapi.h>

#include <filesystem>

#include "platform/native/NativePath.h"

namespace korvane {

std::vector<std::string> Utf8Arguments(int argc, char** argv) {
    int count = 0;
    // The array and its strings are one block, so a single LocalFree after the last copy releases
    // them all.
    LPWSTR* wide = ::CommandLineToArgvW(::GetCommandLineW(), &count);
    if (wide == nullptr) return std::vector<std::string>(argv, argv + argc);
    std::vector<std::string> arguments;
    arguments.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) arguments.push_back(Utf8Path(std::filesystem::path(wide[i])));
    ::LocalFree(wide);
    return arguments;
}

}  // namespace korvane
