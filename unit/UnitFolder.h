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

// A unit's INI carries what its author set by hand (sounds, timings), so the files of a unit
// folder already there are replaced only on request: unless `replace`, the first of them that
// exists, as "PATH already exists; nothing was written". Empty when the folder may be written.
std::string unitFolderRefusal(const std::string& parent, const std::string& name,
                              const std::vector<UnitFolderAction>& actions, bool replace);

// Writes the FLCs, then the INI, each safely. A failure names the file and the reason and
// takes back whatever this call had made, the folder too when it made it. Files already there
// are replaced; a caller that must not replace them asks unitFolderRefusal first.
Status writeUnitFolder(const std::string& parent, const std::string& name,
                       const std::vector<UnitFolderAction>& actions);

}  // namespace korvane
