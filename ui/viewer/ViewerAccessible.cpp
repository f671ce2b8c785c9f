/*
 * Gives the storyboard viewer an accessible interface with the window role, named by the window
 * title, through a factory that Qt asks by class name.
 */
#include "ui/viewer/ViewerAccessible.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QWidget>

namespace korvane {
namespace {

class ViewerWindow : public QAccessibleWidget {
public:
    explicit ViewerWindow(QWidget* viewer) : QAccessibleWidget(viewer, QAccessible::Window) {}

    QString text(QAccessible::Text kind) const override {
        if (kind == QAccessible::Name) return widget()->windowTitle();
        return QAccessibleWidget::text(kind);
    }
};

QAccessibleInterface* DescribeViewer(const QString& className, QObject* object) {
    // The class is matched by its full name as text, so renaming it or its namespace means
    // changing this line too.
    if (className != QLatin1String("korvane::StoryboardViewer") || object == nullptr || !object->isWidgetType())
        return nullptr;
    return new ViewerWindow(static_cast<QWidget*>(object));
}

}  // namespace

void DescribeViewerToAssistiveTechnology() { QAccessible::installFactory(DescribeViewer); }

}  // namespace korvane
