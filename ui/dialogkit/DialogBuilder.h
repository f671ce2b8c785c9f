#pragma once
// Turns a DialogTemplate into widgets on a dialog, and finds them again.
#include <QRect>
#include <QWidget>
#include <functional>

#include "ui/dialogkit/DialogControls.h"
#include "ui/dialogkit/DialogTemplate.h"

class QDialog;
class QFont;

namespace korvane {

class DialogServices;

// The property that carries a control's number.
inline constexpr char kControlIdProperty[] = "controlId";

// Dialog units of a font: one horizontal unit is a quarter of the average character width,
// one vertical unit an eighth of the font height.
struct DialogUnits {
    double horizontal = 1;  // pixels per horizontal unit
    double vertical = 1;    // pixels per vertical unit

    static DialogUnits Of(const QFont& font);
    // Edges are converted separately, so controls that touch in dialog units touch in pixels.
    QRect ToPixels(int x, int y, int width, int height) const;
    QSize ToPixels(int width, int height) const { return ToPixels(0, 0, width, height).size(); }
};

// Makes a control of a kind the builder does not know itself (a custom slider, for
// instance); returning nullptr lets the builder make its usual widget.
using ControlFactory = std::function<QWidget*(const ControlTemplate&, QWidget* parent)>;

// Gives `dialog` the template's caption and a page of the template's size with one widget per
// control, all measured in the dialog's font; the dialog shows the whole page, or scrolls it
// on a screen too small for it. Numeric edits are handed `services`. Returns the controls
// it made, for the dialog to bind.
DialogControls BuildDialog(const DialogTemplate& dialogTemplate, QDialog& dialog, DialogServices& services,
                           const ControlFactory& custom = {});

// The lookups below search the dialog's children, for tests that hold only the dialog.
// The control with number `id`, or nullptr (numbers are unique among numbered controls).
QWidget* FindControl(const QWidget& dialog, int id);
// The control whose objectName is `name`, or nullptr.
QWidget* FindControl(const QWidget& dialog, const QString& name);

template <class Widget, class Key>
Widget* Control(const QWidget& dialog, Key key) {
    return qobject_cast<Widget*>(FindControl(dialog, key));
}

}  // namespace korvane
