#include "ui/widgets/ValueLabel.h"

#include <QFontMetrics>
#include <QLabel>
#include <QLayout>
#include <algorithm>
#include <utility>

namespace korvane {
namespace {

// The free band beside `label`, left and right, up to the first sibling on each side (group
// boxes only frame, so a label may lie over their edge) or the parent's edges.
std::pair<int, int> FreeBand(const QLabel& label, int margin) {
    const QWidget* parent = label.parentWidget();
    const QRect own = label.geometry();
    if (parent == nullptr) return {own.left(), own.right() + 1};
    int left = margin, right = parent->width();
    for (const QObject* object : parent->children()) {
        const auto* sibling = qobject_cast<const QWidget*>(object);
        if (sibling == nullptr || sibling == &label || sibling->isWindow() || sibling->inherits("QGroupBox")) continue;
        const QRect other = sibling->geometry();
        if (other.top() > own.bottom() || other.bottom() < own.top()) continue;
        if (other.left() >= own.right()) right = std::min(right, other.left());
        if (other.right() <= own.left()) left = std::max(left, other.right() + 1 + margin);
    }
    return {std::min(left, own.left()), std::max(right, own.right() + 1)};
}

// A layout gives the label its room (and lets a wrapping label wrap): nothing to fit.
bool PlacedByLayout(const QLayout& layout, const QWidget& widget) {
    for (int i = 0; i < layout.count(); ++i) {
        QLayoutItem* item = layout.itemAt(i);
        if (item->widget() == &widget) return true;
        if (item->layout() != nullptr && PlacedByLayout(*item->layout(), widget)) return true;
    }
    return false;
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
    const QWidget* parent = label.parentWidget();
    if (parent != nullptr && parent->layout() != nullptr && PlacedByLayout(*parent->layout(), label)) return;
    const QFontMetrics metrics(label.font());
    if (label.height() >= 2 * metrics.lineSpacing()) return;
    const int needed = metrics.horizontalAdvance(label.text()) + 2 * label.margin();
    if (needed <= label.width()) return;
    // Wrapped, the second line would be cut off; on one line it takes the room to its right,
    // and only when that is short, some of the room to its left.
    label.setWordWrap(false);
    const auto [left, right] = FreeBand(label, metrics.averageCharWidth());
    const int x = std::max(left, std::min(label.x(), right - needed));
    label.setGeometry(x, label.y(), std::min(needed, right - x), label.height());
}

}  // namespace korvane
