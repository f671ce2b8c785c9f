#pragma once
// The program's arguments as UTF-8. On Windows the ones main() receives are in the ANSI code
// page (unless the manifest made that UTF-8), so they are taken from the wide command line.
#include <string>
#include <vector>

namespace korvane {

std::vector<std::string> Utf8Arguments(int argc, char** argv);

}  // namespace korvane
