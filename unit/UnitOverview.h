#pragma once
// A unit folder as its INI lists it: each action with its FLC, directions, frames, speed and
// sound, for a window that shows the unit and lets it be changed.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "image/Result.h"

namespace korvane {

struct UnitActionRow {
    std::size_t action = 0;  // position in kUnitActions
    std::string flc;         // as the INI names it
    std::string path;        // where it lies; empty when it is not there
    std::string sound;
    // The first action, in the INI's order of keys, that plays the same file.
    std::optional<std::size_t> sameAs;
    std::uint16_t directions = 0, framesPerDirection = 0;
    std::uint32_t speedMs = 0;
    std::string problem;  // why the file could not be read; empty when it could
};

struct UnitOverview {
    std::string name, folder, ini;
    std::optional<int> normalSpeed, fastSpeed;
    std::vector<UnitActionRow> actions;  // those the INI gives an FLC, in the order of kUnitActions
};

// A failure names the folder and why it holds no unit.
Result<UnitOverview> readUnitOverview(const std::string& folder);

// "RUN: ArcherRun.flc, 8 directions x 4 frames, 66 ms, sound ..\Infantry\InfantryRun.amb".
std::string unitActionRowText(const UnitActionRow& row);

}  // namespace korvane
