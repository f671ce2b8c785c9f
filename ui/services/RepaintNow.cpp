#include "ui/services/RepaintNow.h"

#include <QCoreApplication>
#include <QWidget>

namespace korvane {

void RepaintNow(QWidget& widget) {
    widget.repaint();
    // Hands the painted window to the display; leaving input events aside keeps the work
    // from being re-entered by a click or a key press.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

}  // namespace korvane
