#pragma once
// Long work runs on the window's thread (a build, a conversion), so nothing would be drawn
// until it ends. Calling this after each step shows the widget as it stands now.
class QWidget;

namespace korvane {

// Paints `widget` at once and lets the window system show it. User input waiting meanwhile
// is left in the queue, so no button can start anything while the work is under way.
void RepaintNow(QWidget& widget);

}  // namespace korvane
