#pragma once
// CUpDown: a pair of arrows that steps the field beside it. It knows nothing of the field:
// it reports each step and the dialog moves the value, within the field's range.
#include <QWidget>

class QToolButton;

namespace korvane {

class CUpDown : public QWidget {
    Q_OBJECT
public:
    explicit CUpDown(QWidget* parent = nullptr);

    QToolButton* UpArrow() const { return up_; }
    QToolButton* DownArrow() const { return down_; }

signals:
    // +1 for the upper arrow, -1 for the lower one.
    void stepped(int steps);

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    QToolButton* up_;
    QToolButton* down_;
};

}  // namespace korvane
