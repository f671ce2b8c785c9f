#include "platform/CommandLine.h"

namespace korvane {

// File names on Linux are bytes, and Korvane takes them to be UTF-8, as the terminal gave them.
std::vector<std::string> Utf8Arguments(int argc, char** argv) { return std::vector<std::string>(argv, argv + argc); }

}  // namespace korvane
