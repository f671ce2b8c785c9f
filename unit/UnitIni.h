#pragma once
// The INI file that tells the game which FLC plays each action of a unit.
#include <array>
#include <string>

#include "unit/UnitActions.h"

namespace korvane {

// The normal and fast speed the game's own units carry.
constexpr int kUnitIniSpeed = 225;

// The file's text, with Windows line endings as the game's own files have them: every section
// and every action key, `flcNames[i]` for action i of kUnitActions (empty: the unit has none),
// the timing 0.500000 and no sound for each.
std::string unitIniText(const std::array<std::string, kUnitActions.size()>& flcNames);

}  // namespace korvane
