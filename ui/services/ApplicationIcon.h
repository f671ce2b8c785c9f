#pragma once
#include <QIcon>

namespace korvane {

// Korvane's icon at 16, 32 and 48 pixels, for the launcher and every dialog.
QIcon ApplicationIcon();

}  // namespace korvane
