#pragma once
// What a converter makes of the file or folder a user names, the same for a typed argument
// and for a file picked in a dialog.
#include <string>

namespace korvane {

// The existing file or folder that `chosen` names, found without regard to letter case and
// made absolute. False with `error` ("cannot read PATH: No such file or directory") when
// nothing is there.
bool existingChoice(const std::string& chosen, std::string& path, std::string& error);

// The folder a choice stands for, with its trailing separator: a folder itself, or the
// folder that holds a file (a frame set is chosen by picking any file of it).
bool folderOfChoice(const std::string& chosen, std::string& folder, std::string& error);

}  // namespace korvane
