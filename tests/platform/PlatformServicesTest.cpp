/*
 * Checks three small services: terminal detection, the processor count and the command-line
 * arguments as UTF-8.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/CommandLine.h"
#include "platform/Console.h"
#include "platform/Processors.h"

using namespace korvane;

namespace {

// A temporary file stands for redirected output, where the width must be 0 columns.
TEST(Console, AFileIsNoTerminal) {
    std::FILE* file = std::tmpfile();
    ASSERT_NE(file, nullptr);
    EXPECT_FALSE(IsTerminal(file));
    EXPECT_EQ(TerminalColumns(file), 0u);
    std::fclose(file);
}

TEST(Processors, AtLeastOneIsAvailable) { EXPECT_GE(AvailableProcessors(), 1u); }

TEST(CommandLine, ArgumentsComeBackInOrder) {
    // The last literal is split because a hex escape takes every hex digit after it: "\xa9"
    // followed directly by "0000" would be one oversized escape.
    std::vector<std::string> given = {"korvane-cli", "single",
                                      "Lanci\xc3\xa9/SW/Lanci\xc3\xa9"
                                      "0000.bmp"};
    std::vector<char*> argv;
    // The pointers lead into the strings of given, which must therefore stay unchanged until the
    // call.
    for (std::string& argument : given) argv.push_back(argument.data());
    const std::vector<std::string> arguments = Utf8Arguments(static_cast<int>(argv.size()), argv.data());
    if (std::filesystem::path::preferred_separator != '/')
        GTEST_SKIP() << "on Windows the arguments come from the process's own command line, not argv; "
                        "the command-line tests pass korvane-cli names outside ASCII";
    EXPECT_EQ(arguments, given);
}

}  // namespace
