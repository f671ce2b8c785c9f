#pragma once
// The user's trash, as freedesktop.org lays the Trash out: the home trash
// under $XDG_DATA_HOME/Trash and a .Trash-$UID folder at the top of each mounted volume.
// Everything it looks at comes from a TrashEnvironment, so tests point it at a temporary
// folder and never at a real trash.
#include <string>
#include <sys/types.h>
#include <vector>

namespace korvane {

struct TrashEnvironment {
    std::string dataHome;    // $XDG_DATA_HOME; empty or relative: $HOME/.local/share
    std::string home;        // $HOME
    std::string mountTable;  // the list of mounted volumes, in /proc/self/mounts form
    uid_t uid = 0;

    // The environment of this process: its variables, /proc/self/mounts and its user.
    static TrashEnvironment OfProcess();
};

// Every trash folder of the user that exists: the home trash first, then the volumes'
// own (.Trash-$UID, and $topdir/.Trash/$UID where the shared one is set up as
// freedesktop.org asks), each only when it is a real folder (never a link) the user owns.
std::vector<std::string> UserTrashFolders(const TrashEnvironment& environment);

// Deletes for good everything in the "files" and "info" folders of each trash folder, and
// the size cache beside them; the folders themselves stay. Goes on past entries it cannot
// delete and returns false when any was left.
bool EmptyTrashFolders(const std::vector<std::string>& folders);

// Both of the above: empties every trash folder of the user.
bool EmptyUserTrash(const TrashEnvironment& environment);

// The mount points listed in a mount table (the second field of each line, with the
// table's octal escapes such as \040 for a space decoded).
std::vector<std::string> MountPoints(const std::string& mountTable);

}  // namespace korvane
