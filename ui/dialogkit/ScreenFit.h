#pragma once
// A dialog laid out for a larger screen keeps its layout and scrolls on a smaller one.
#include <QSize>

namespace korvane {

// The size of a window that shows `content` within `room`: the content itself when it fits,
// otherwise as much of it as the room takes, with the room for the scroll bars (each
// `scrollBarExtent` thick) that showing the rest needs.
QSize FittedSize(QSize content, QSize room, int scrollBarExtent);

}  // namespace korvane
