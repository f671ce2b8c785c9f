#pragma once
// The controls BuildDialog made for one dialog, by number and by objectName. A dialog binds
// each control it works with to a typed pointer once, in its constructor; a template that
// lacks the control, or holds another kind under its number, stops the dialog there.
#include <QHash>
#include <QString>
#include <QWidget>

namespace korvane {

class DialogControls {
public:
    explicit DialogControls(int dialogId) : dialogId_(dialogId) {}

    // Numbered controls are found by number and name, the others by name only.
    void Add(QWidget& control, int id);

    // The control, or nullptr.
    QWidget* Find(int id) const { return byId_.value(id); }
    QWidget* Find(const QString& name) const { return byName_.value(name); }

    // The control as a `Widget`; throws std::logic_error naming the dialog and the control
    // when there is none of that kind.
    template <class Widget>
    Widget* Bind(int id) const {
        return Checked<Widget>(Find(id), QString::number(id));
    }
    template <class Widget>
    Widget* Bind(const QString& name) const {
        return Checked<Widget>(Find(name), name);
    }

private:
    template <class Widget>
    Widget* Checked(QWidget* control, const QString& key) const {
        if (auto* typed = qobject_cast<Widget*>(control)) return typed;
        Fail(control, key, Widget::staticMetaObject.className());
    }
    [[noreturn]] void Fail(const QWidget* found, const QString& key, const char* wanted) const;

    int dialogId_;
    QHash<int, QWidget*> byId_;
    QHash<QString, QWidget*> byName_;
};

}  // namespace korvane
