/*
 * Gives widget tests one offscreen QApplication and scratch settings, then looks over or drives
 * the dialogs they build. The first HeadlessApplication call moves QSettings to the folder of the
 * run; a ScratchSettings object moves it to its own folder and back again. The dialog checks walk
 * the child widgets, pick out those with a control id property and return a list of problems,
 * where an empty list is a pass. UnreadableValues relies on ShownValue for what is read aloud. The
 * remaining helpers send clicks, keys or an accessible action to a single widget.
 */
#include "tests/ui/support/UiTestSupport.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QGroupBox>
#include <QLineEdit>
#include <QLabel>
#include <QMap>
#include <QSettings>
#include <QTemporaryDir>
#include <QPushButton>
#include <QStyle>
#include <QTest>
#include <QWidget>

#include "ui/services/ComboBoxAccessible.h"
#include "ui/dialogkit/DialogBuilder.h"
#include "ui/services/RememberedSettings.h"

namespace korvane::test {

namespace {

// QSettings holds a path for each pair of format and scope, so all four are set. Settings objects
// that already exist keep their old path.
void KeepSettingsIn(const QString& folder) {
    for (const QSettings::Format format : {QSettings::NativeFormat, QSettings::IniFormat}) {
        QSettings::setPath(format, QSettings::UserScope, folder);
        QSettings::setPath(format, QSettings::SystemScope, folder);
    }
}

// The settings of the whole test run, removed when it ends.
const QString& RunSettingsFolder() {
    // Declared before the path, which is read from it; both live until the process ends.
    static const QTemporaryDir folder;
    static const QString path = folder.path();
    return path;
}

}  // namespace

// The member folder exists before this body runs, so its path is ready.
ScratchSettings::ScratchSettings() { KeepSettingsIn(folder_.path()); }

// The body runs before the member folder is deleted, so QSettings has left the folder by the time
// it goes.
ScratchSettings::~ScratchSettings() { KeepSettingsIn(RunSettingsFolder()); }

QApplication& HeadlessApplication() {
    // Never a real screen: a test that opened a real window could wait on it forever.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    // QApplication keeps a reference to argc and the argv pointers, so they must live as long as
    // it does; locals would dangle.
    static int argc = 1;
    static char name[] = "korvane-ui-tests";
    static char* argv[] = {name, nullptr};
    // Left alive to the end of the process: widgets of a failed test may outlive main.
    static QApplication* application = [] {
        auto* made = new QApplication(argc, argv);
        InstallComboBoxAccessibility();
        KeepSettingsIn(RunSettingsFolder());
        return made;
    }();
    return *application;
}

void ForgetRememberedSettings() { RememberedSettings(QString())->clear(); }

QStringList AmbiguousAccessibleNames(const QWidget& dialog) {
    // Groups object names by accessible name. Widgets without an interface share the empty key
    // with those whose name is empty.
    QMap<QString, QStringList> holders;
    for (QWidget* child : dialog.findChildren<QWidget*>()) {
        // Labels and group boxes carry no number: they name controls, they are not ones.
        const QVariant id = child->property(kControlIdProperty);
        if (!id.isValid() || id.toInt() == kNoId) continue;
        // The name assistive technology reads, not the property: a widget's own description
        // may ignore the property.
        QAccessibleInterface* described = QAccessible::queryAccessibleInterface(child);
        holders[described != nullptr ? described->text(QAccessible::Name) : QString()].append(child->objectName());
    }
    QStringList problems;
    // Two controls "a" and "b" both read as "OK" give one entry, "OK": a, b. The empty name is a
    // problem even with a single holder.
    for (auto it = holders.cbegin(); it != holders.cend(); ++it) {
        if (it.key().isEmpty()) problems.append("no name: " + it.value().join(", "));
        else if (it.value().size() > 1) problems.append('"' + it.key() + "\": " + it.value().join(", "));
    }
    return problems;
}

QStringList ClippedControls(const QWidget& dialog) {
    QStringList clipped;
    for (QWidget* child : dialog.findChildren<QWidget*>()) {
        // The controls the template made, on the page that holds them.
        if (!child->property(kControlIdProperty).isValid()) continue;
        const QString name = child->objectName();
        // The geometry is in the parent's coordinates, so it is held against the parent's own
        // rectangle: a child at x 90, 20 wide, sticks out of a parent 100 wide.
        if (!child->parentWidget()->rect().contains(child->geometry()))
            clipped.append(name + " lies outside the dialog");
        // Push buttons are abstract buttons too, so this branch has to come before the general
        // one.
        if (auto* push = qobject_cast<QPushButton*>(child)) {
            // Not the size hint: styles give it a smallest width that has nothing to do with the caption.
            const int needed = push->fontMetrics().horizontalAdvance(push->text()) +
                               push->style()->pixelMetric(QStyle::PM_ButtonMargin, nullptr, push);
            if (needed > push->width() || push->fontMetrics().height() > push->height())
                clipped.append(name + " cuts its caption");
        } else if (auto* button = qobject_cast<QAbstractButton*>(child)) {
            if (button->sizeHint().width() > button->width() || button->fontMetrics().height() > button->height())
                clipped.append(name + " cuts its caption");
        } else if (auto* label = qobject_cast<QLabel*>(child)) {
            if (label->heightForWidth(label->width()) > label->height()) clipped.append(name + " cuts its text");
        } else if (auto* group = qobject_cast<QGroupBox*>(child)) {
            if (group->fontMetrics().horizontalAdvance(group->title()) > group->width())
                clipped.append(name + " cuts its title");
        }
    }
    return clipped;
}

// Returns an empty string without an accessible interface. A value interface wins over the texts,
// so a numeric field gives its current value.
QString ShownValue(const QWidget& field) {
    QAccessibleInterface* described = QAccessible::queryAccessibleInterface(const_cast<QWidget*>(&field));
    if (described == nullptr) return {};
    if (QAccessibleValueInterface* value = described->valueInterface()) return value->currentValue().toString();
    return qobject_cast<const QLabel*>(&field) ? described->text(QAccessible::Description)
                                               : described->text(QAccessible::Value);
}

QStringList UnreadableValues(const QWidget& dialog) {
    QStringList unreadable;
    for (QWidget* child : dialog.findChildren<QWidget*>()) {
        const QVariant id = child->property(kControlIdProperty);
        // A widget is visible only once its window is shown, so a dialog that was not shown yields
        // an empty list.
        if (!id.isValid() || id.toInt() == kNoId || !child->isVisible()) continue;
        QString shown, expected;
        if (auto* label = qobject_cast<QLabel*>(child)) {
            shown = label->text();
            // A tooltip, when set, is taken as the full value: text "C:/.../a.pcx" must then be
            // read as the whole path.
            expected = label->toolTip().isEmpty() ? shown : label->toolTip();
        } else if (auto* edit = qobject_cast<QLineEdit*>(child)) {
            shown = expected = edit->text();
        } else {
            continue;
        }
        if (shown.isEmpty()) continue;
        const QString read = ShownValue(*child);
        if (read != expected)
            unreadable.append(QString("%1 shows \"%2\" but reads \"%3\"").arg(child->objectName(), shown, read));
    }
    return unreadable;
}

void Click(QAbstractButton& button) {
    // A button 100 wide is clicked at x 8, one 10 wide at x 5, so the point stays inside narrow
    // buttons.
    QTest::mouseClick(&button, Qt::LeftButton, {}, QPoint(std::min(8, button.width() / 2), button.height() / 2));
}

// The first key replaces the selection. An empty text sends no key and leaves the old text
// selected.
void TypeOver(QLineEdit& edit, const QString& text) {
    edit.setFocus();
    edit.selectAll();
    QTest::keyClicks(&edit, text);
}

// A failed ASSERT leaves this function but not the calling test, which goes on with the button
// untoggled.
void ToggleByAccessibility(QWidget& button) {
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(&button);
    ASSERT_NE(accessible, nullptr);
    QAccessibleActionInterface* actions = accessible->actionInterface();
    ASSERT_NE(actions, nullptr);
    ASSERT_TRUE(actions->actionNames().contains(QAccessibleActionInterface::toggleAction()))
        << button.objectName().toStdString();
    actions->doAction(QAccessibleActionInterface::toggleAction());
}

}  // namespace korvane::test
