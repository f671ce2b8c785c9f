#pragma once
// Long paths in a one-line field: shortened in the middle, where a path says least, with the
// whole path in the tooltip and in what a screen reader reads.
#include <QString>

class QLabel;

namespace korvane {

void ShowPath(QLabel& label, const QString& path);

}  // namespace korvane
