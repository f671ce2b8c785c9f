/*
 * Reports that a desktop can be counted on, without checking.
 */
#include "platform/Desktop.h"

namespace korvane {

bool DesktopAlwaysThere() { return true; }

}  // namespace korvane
