#include "ui/widgets/ValueLabel.h"

#include <QFontMetrics>
#include <QLabel>

namespace korvane {
namespace {

// The room to the right of `label` up to the first sibling beside it (group boxes only frame,
// so a label may lie over their edge) or the parent's edge.
int RightLimit(const QLabel& label) {
    const QWidget* parent = label.parentWidget();
    if (parent == nullptr) return label.geometry().right() + 1;
    int limit = parent->width();
    const QRect own = label.geometry();
    for (const QObject* object : parent->children()) {
        const auto* sibling = qobject_cast<const QWidget*>(object);
        if (sibling == nullptr || sibling == &label || sibling->isWindow() || sibling->inherits("QGroupBox")) continue;
        const QRect other = sibling->geometry();
        if (other.left() >= own.right() && other.top() <= own.bottom() && other.bottom() >= own.top())
            limit = std::min(limit, other.left());
    }
    return limit;
}

}  // namespace

void ShowValue(QLabel& label, const QString& text, const QString& full) {
    label.setText(text);
    const QString whole = full.isEmpty() ? text : full;
    label.setToolTip(full);
    // A screen reader says the field's name, then what it shows.
    label.setAccessibleDescription(whole);
    FitOneLine(label);
}

void FitOneLine(QLabel& label) {
    if (label.text().isEmpty() || label.frameShape() != QFrame::NoFrame) return;
    const QFontMetrics metrics(label.font());
    if (label.height() >= 2 * metrics.lineSpacing()) return;
    const int needed = metrics.horizontalAdvance(label.text()) + 2 * label.margin();
    if (needed <= label.width()) return;
    // Wrapped, the second line would be cut off; on one line, only the room beside it counts.
    label.setWordWrap(false);
    label.resize(std::min(needed, std::max(label.width(), RightLimit(label) - label.x())), label.height());
}

}  // namespace korvane
