#pragma once
// A unit folder written whole or in part: the FLCs of the actions given, the INI made new or
// changed only where the actions given say, all of it or nothing.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "image/FlcAnimation.h"
#include "image/Result.h"

namespace korvane {

enum class UnitWriteMode {
    New,      // nothing of the unit may be there yet
    Update,   // the folder's INI is changed where the actions say; every other file and line stays
    Replace,  // the INI is made new, the actions' FLCs replace those there
};

struct UnitActionWrite {
    std::size_t action = 0;  // position in kUnitActions
    // What the action plays, one of: a new FLC, the bytes of an FLC kept as they were, or the
    // FLC of another action (as one file serves FIDGET and VICTORY in the game's own units).
    std::optional<FlcAnimation> animation;
    std::optional<std::vector<std::uint8_t>> flcBytes;
    std::optional<std::size_t> sameAs;
    std::string flcName;               // empty: the unit's name and the action's ("SpearmanRun.flc")
    std::optional<std::string> sound;  // the [Sound Effects] line; none: as it was
};

struct UnitFolderWrite {
    std::string parent, name;
    UnitWriteMode mode = UnitWriteMode::New;
    std::vector<UnitActionWrite> actions;
    std::optional<int> normalSpeed, fastSpeed;
    // The INI to start from instead of the folder's own (Update) or a new one (New, Replace).
    std::optional<std::string> iniText;
    // Other files the folder receives with the rest, by name: the sounds of a unit put together
    // again elsewhere.
    std::vector<std::pair<std::string, std::vector<std::uint8_t>>> otherFiles;
};

struct UnitFolderWritten {
    std::string folder, ini;
    std::vector<std::string> flcs;      // every FLC written, in the order of the actions
    std::vector<std::string> flcNames;  // the FLC each action plays, in the order of the actions
};

// The folder the unit lives in.
std::string unitFolderPath(const std::string& parent, const std::string& name);

// The first file of the unit that a New write would replace; empty when nothing is in the way.
std::string unitFileInTheWay(const UnitFolderWrite& write);

// Everything is checked and encoded before the first byte is written; a failure afterwards
// puts back every file this call had replaced and takes away every one it made. A failure says
// why and names the file.
Result<UnitFolderWritten> writeUnitFolder(const UnitFolderWrite& write);

}  // namespace korvane
