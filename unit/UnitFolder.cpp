#include "unit/UnitFolder.h"

namespace korvane {

std::string checkUnitName(const std::string& name) {
    if (name.empty()) return "a unit needs a name";
    if (name == "." || name == "..") return "'" + name + "' cannot name a unit folder";
    if (name.find_first_of("/\\") != std::string::npos) return "the unit name '" + name + "' holds a folder separator";
    return {};
}

}  // namespace korvane
