#pragma once
// The controls of the rendered-frame piece (RenderedChoicesTemplate.h) bound once for a dialog:
// the command line's defaults, the colour and shadow-pass choosers, and the choices read back
// as the core's record with the rules they stand for, so that every window refuses alike.
#include <QColor>
#include <QObject>
#include <QString>

#include "image/Result.h"
#include "unit/RenderedChoices.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QWidget;

namespace korvane {

class CEditNumeric;
class DialogControls;
class DialogServices;

class RenderedChoicesFields : public QObject {
    Q_OBJECT

public:
    // `owner` is the dialog the colour and file dialogs belong to; `folder` where the shadow
    // pass's file dialog opens until one is chosen.
    RenderedChoicesFields(const DialogControls& controls, DialogServices& services, QWidget& owner,
                          const QString& folder);

    // Chooses a shadow pass (frames or a storyboard) as its Browse... would; empty for none.
    void SetShadowPass(const QString& path);
    void SetFolder(const QString& folder) { folder_ = folder; }

    // The choices from the controls, and the rules they stand for or the reason not; the
    // controls of choices not taken are disabled.
    Result<PixelRoleRules> Read();
    // What Read last found, the shadow pass a path.
    const RenderedChoices& Choices() const { return choices_; }

signals:
    // Any choice changed.
    void changed();

private:
    void ChooseColour(QColor& colour, QPushButton& button);

    DialogServices& services_;
    QWidget& owner_;
    QString folder_, shadowPass_;
    QColor civilizationColour_{200, 24, 24};
    QColor matte_{60, 110, 40};
    RenderedChoices choices_;
    QLabel* shadowText_;
    QCheckBox* civilization_;
    QPushButton* civilizationButton_;
    CEditNumeric* tolerance_;
    QRadioButton* edgeCut_;
    CEditNumeric* threshold_;
    QRadioButton* edgeMatte_;
    QPushButton* matteButton_;
    QComboBox* anchor_;
    CEditNumeric* anchorX_;
    CEditNumeric* anchorY_;
};

}  // namespace korvane
