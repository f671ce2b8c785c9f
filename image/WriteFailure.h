#pragma once
// The text of a failed write: what could not be written, followed by the system's own reason
// when it gave one ("cannot write BMP data: No space left on device").
#include <string>

#include "image/Result.h"

namespace korvane {

// The system's text for an errno value ("No space left on device"). Safe to call from units
// built side by side, which strerror is not: it may hand back a buffer shared by all threads.
std::string SystemReason(int error);

// `error` is the errno of the failed call; 0 leaves the text as it is.
std::string WithSystemReason(const std::string& what, int error);

// Why `path` could not be made, as the system said it (`error`, an errno), except that "Not a
// directory" and "File exists", which leave the user guessing, name the part of the path that
// is a file where a folder should be: "/units/storyboards is a file, not a folder".
std::string CreationReason(const std::string& path, int error);

// Makes `folder` and every folder above it that is missing, for a save that needs them. A
// failure is the reason alone, by CreationReason, for the front end to give after the name.
Status MakeFolders(const std::string& folder);

}  // namespace korvane
