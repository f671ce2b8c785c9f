#include "platform/RecycleBin.h"

#include <windows.h>

#include <shellapi.h>

namespace korvane {

// The user was asked already, so the shell asks nothing, shows no progress and plays no sound.
// An empty bin answers S_FALSE or an error on some versions; it is empty all the same.
bool EmptyRecycleBin() {
    SHQUERYRBINFO info{};
    info.cbSize = sizeof info;
    if (SUCCEEDED(::SHQueryRecycleBinW(nullptr, &info)) && info.i64NumItems == 0) return true;
    return SUCCEEDED(::SHEmptyRecycleBinW(nullptr, nullptr, SHERB_NOCONFIRMATION | SHERB_NOPROGRESSUI | SHERB_NOSOUND));
}

}  // namespace korvane
