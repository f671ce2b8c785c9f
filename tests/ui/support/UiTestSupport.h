#pragma once
// Widget tests share one headless QApplication, made on first use.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QLineEdit>
#include <QStringList>
#include <QTemporaryDir>

namespace korvane::test {

// Made on first use; from then on QSettings reads and writes a scratch folder of the test
// run, never the user's own settings.
QApplication& HeadlessApplication();

// What the dialogs remembered of earlier tests is forgotten, so each test starts as a first run.
void ForgetRememberedSettings();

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

// Base of fixtures that hold widgets: the application exists before any member is made, and
// no dialog remembers an earlier test.
class WidgetTest : public ::testing::Test {
protected:
    WidgetTest() {
        HeadlessApplication();
        ForgetRememberedSettings();
    }
};

// The accessible names that more than one control of `dialog` carries, and the controls
// that carry none; empty when every control can be told apart by its name.
QStringList AmbiguousAccessibleNames(const QWidget& dialog);

// The controls of `dialog` whose caption does not fit them at its font (buttons, check and
// radio boxes, labels, group box titles) or that reach beyond the dialog; empty when none.
QStringList ClippedControls(const QWidget& dialog);

// What assistive technology reads of a value field after its name: the description of a
// label, the value of an edit.
QString ShownValue(const QWidget& field);

// The numbered labels and edits of `dialog` that show a value a screen reader cannot read back
// whole (a label's description must be its text, or the full value its tooltip holds when the
// text is shortened); empty when every shown value is readable.
QStringList UnreadableValues(const QWidget& dialog);

// A mouse click near the left edge, where a radio button or check box has its mark; a push
// button takes it anywhere.
void Click(QAbstractButton& button);

// Replaces the text of `edit` keystroke by keystroke, as a user who selected it all first.
void TypeOver(QLineEdit& edit, const QString& text);

// Toggles `button` as a screen reader does, through its accessible action.
void ToggleByAccessibility(QWidget& button);

}  // namespace korvane::test
