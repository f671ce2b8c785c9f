#include "ui/widgets/PathLabel.h"

#include <QLabel>

namespace korvane {

void ShowPath(QLabel& label, const QString& path) {
    // Wrapped at a separator, a path would spill out of its one-line frame.
    label.setWordWrap(false);
    const int room = label.contentsRect().width() - 2 * label.margin() - label.fontMetrics().averageCharWidth();
    label.setText(label.fontMetrics().elidedText(path, Qt::ElideMiddle, room));
    label.setToolTip(path);
    label.setAccessibleDescription(path);
}

}  // namespace korvane
