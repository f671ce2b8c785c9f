#pragma once
// Empties the user's recycle bin for good: the freedesktop.org trash folders of the user
// (Trash.h) on Linux, the shell's recycle bin of every drive on Windows. The caller asks the
// user first. False when anything was left.
namespace korvane {

bool EmptyRecycleBin();

}  // namespace korvane
