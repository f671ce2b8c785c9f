#pragma once
// A unit folder the game loads: NAME/NAME.INI and one FLC per action. How it is written, new,
// updated or replaced, is unit/UnitFolderWrite.h.
#include <string>

namespace korvane {

// Nothing when `name` can name a unit folder and its files; otherwise why not.
std::string checkUnitName(const std::string& name);

}  // namespace korvane
