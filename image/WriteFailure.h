#pragma once
// The text of a failed write: what could not be written, followed by the system's own reason
// when it gave one ("cannot write BMP data: No space left on device").
#include <string>

namespace korvane {

// `error` is the errno of the failed call; 0 leaves the text as it is.
std::string WithSystemReason(const std::string& what, int error);

}  // namespace korvane
