#pragma once
// Widget tests share one headless QApplication, made on first use.
#include <gtest/gtest.h>

#include <QApplication>
#include <QStringList>

namespace korvane::test {

QApplication& HeadlessApplication();

// Base of fixtures that hold widgets: the application exists before any member is made.
class WidgetTest : public ::testing::Test {
protected:
    WidgetTest() { HeadlessApplication(); }
};

// The accessible names that more than one control of `dialog` carries, and the controls
// that carry none; empty when every control can be told apart by its name.
QStringList AmbiguousAccessibleNames(const QWidget& dialog);

// The controls of `dialog` whose caption does not fit them at its font (buttons, check and
// radio boxes, labels, group box titles) or that reach beyond the dialog; empty when none.
QStringList ClippedControls(const QWidget& dialog);

}  // namespace korvane::test
