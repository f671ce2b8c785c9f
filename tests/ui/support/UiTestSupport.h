#pragma once
// Widget tests share one headless QApplication, made on first use.
#include <gtest/gtest.h>

#include <QApplication>
#include <QStringList>
#include <QTemporaryDir>

namespace korvane::test {

// Made on first use; from then on QSettings reads and writes a scratch folder of the test
// run, never the user's own settings.
QApplication& HeadlessApplication();

// While it lives, QSettings starts empty in a folder of its own; afterwards it goes back to
// the test run's scratch folder.
class ScratchSettings {
public:
    ScratchSettings();
    ~ScratchSettings();
    ScratchSettings(const ScratchSettings&) = delete;
    ScratchSettings& operator=(const ScratchSettings&) = delete;

private:
    QTemporaryDir folder_;
};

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
