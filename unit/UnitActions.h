#pragma once
// The actions a unit's INI file names, in the order the game's own files list them.
#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace korvane {

struct UnitAction {
    const char* key;       // as the INI spells it
    const char* fileStem;  // what follows the unit's name in the name of its FLC
};

constexpr std::array<UnitAction, 30> kUnitActions = {{
    {"BLANK", "Blank"},
    {"DEFAULT", "Default"},
    {"WALK", "Walk"},
    {"RUN", "Run"},
    {"ATTACK1", "Attack1"},
    {"ATTACK2", "Attack2"},
    {"ATTACK3", "Attack3"},
    {"DEFEND", "Defend"},
    {"DEATH", "Death"},
    {"DEAD", "Dead"},
    {"FORTIFY", "Fortify"},
    {"FORTIFYHOLD", "FortifyHold"},
    {"FIDGET", "Fidget"},
    {"VICTORY", "Victory"},
    {"TURNLEFT", "TurnLeft"},
    {"TURNRIGHT", "TurnRight"},
    {"BUILD", "Build"},
    {"ROAD", "Road"},
    {"MINE", "Mine"},
    {"IRRIGATE", "Irrigate"},
    {"FORTRESS", "Fortress"},
    {"CAPTURE", "Capture"},
    {"JUNGLE", "Jungle"},
    {"FOREST", "Forest"},
    {"PLANT", "Plant"},
    {"STOP_AT_LAST_FRAME", "StopAtLastFrame"},
    {"PauseROAD", "PauseRoad"},
    {"PauseMINE", "PauseMine"},
    {"PauseIRRIGATE", "PauseIrrigate"},
    {"PauseFOREST", "PauseForest"},
}};

// The position of an action in kUnitActions; letters compared without regard to case.
std::optional<std::size_t> findUnitAction(std::string_view key);

// "DEFAULT, WALK, ...": every key, for a message that lists them.
std::string unitActionKeyList();

// The FLC of action `action` of unit `unitName`: "SpearmanDefault.flc".
std::string unitActionFileName(const std::string& unitName, std::size_t action);

}  // namespace korvane
