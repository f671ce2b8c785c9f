/*
 * Reports that a display cannot be taken for granted here.
 */
#include "platform/Desktop.h"

namespace korvane {

bool DesktopAlwaysThere() { return false; }

}  // namespace korvane
