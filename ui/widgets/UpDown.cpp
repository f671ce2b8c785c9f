/*
 * Builds two stacked arrow buttons and turns their clicks, and the Up and Down keys, into the same
 * stepped signal. It holds no value, so limits are up to whoever receives the signal.
 */
#include "ui/widgets/UpDown.h"

#include <QKeyEvent>
#include <QToolButton>
#include <QVBoxLayout>

namespace korvane {
namespace {

QToolButton* MakeArrow(Qt::ArrowType arrow, const QString& name, QWidget* parent) {
    auto* button = new QToolButton(parent);
    button->setArrowType(arrow);
    // A button held down keeps emitting clicked, and so keeps stepping.
    button->setAutoRepeat(true);
    // A click on an arrow leaves the keyboard focus where it was; the pair itself is reached with
    // Tab.
    button->setFocusPolicy(Qt::NoFocus);
    button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    button->setAccessibleName(name);
    return button;
}

}  // namespace

CUpDown::CUpDown(QWidget* parent) : QWidget(parent) {
    up_ = MakeArrow(Qt::UpArrow, "Up", this);
    down_ = MakeArrow(Qt::DownArrow, "Down", this);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(up_);
    layout->addWidget(down_);
    setFocusPolicy(Qt::TabFocus);
    connect(up_, &QToolButton::clicked, this, [this] { emit stepped(1); });
    connect(down_, &QToolButton::clicked, this, [this] { emit stepped(-1); });
}

void CUpDown::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Up) emit stepped(1);
    else if (event->key() == Qt::Key_Down) emit stepped(-1);
    else QWidget::keyPressEvent(event);
}

}  // namespace korvane
