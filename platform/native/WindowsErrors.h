#pragma once
// Windows only: a system error code as the errno value that means the same, so that every
// failure is worded by SystemReason whatever call reported it.
#include <windows.h>

namespace korvane {

int ErrnoOfWindowsError(DWORD error);

}  // namespace korvane
