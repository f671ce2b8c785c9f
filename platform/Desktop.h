#pragma once
// Whether a program of this system always runs where it can show windows. On Windows every
// user session has its desktop; on Linux a program may run without any display server (a
// console, ssh), which only the environment tells.
namespace korvane {

bool DesktopAlwaysThere();

}  // namespace korvane
