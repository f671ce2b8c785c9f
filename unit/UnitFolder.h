#pragma once
// A unit folder the game loads: NAME/NAME.INI and one FLC per action.
#include <cstddef>
#include <string>
#include <vector>

#include "image/FlcAnimation.h"
#include "image/Result.h"

namespace korvane {

struct UnitFolderAction {
    std::size_t action = 0;  // position in kUnitActions
    FlcAnimation animation;
};

// Nothing when `name` can name a unit folder and its files; otherwise why not.
std::string checkUnitName(const std::string& name);

// The folder `parent`/`name` and the files it would receive, the INI first.
std::vector<std::string> unitFolderFiles(const std::string& parent, const std::string& name,
                                         const std::vector<UnitFolderAction>& actions);

// Writes the FLCs, then the INI, each safely. A failure names the file and the reason and
// takes back whatever this call had made, the folder too when it made it. Files already there
// are replaced; a caller that must not replace them looks first (unitFolderFiles).
Status writeUnitFolder(const std::string& parent, const std::string& name,
                       const std::vector<UnitFolderAction>& actions);

}  // namespace korvane
