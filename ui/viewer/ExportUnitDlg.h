#pragma once
// The choices for turning the open storyboard into one action of a game unit: the reference
// palette, the speed, for a storyboard of one row its direction, and for rendered frames the
// shadow pass, civilization colour, soft edges and anchor. The defaults and refusals are those
// of `korvane-cli flc`: the same core rules give them.
#include <QColor>
#include <QDialog>
#include <QString>
#include <cstdint>
#include <vector>

#include "storyboard/Orientation.h"
#include "unit/RenderedChoices.h"
#include "unit/StoryboardToUnit.h"
#include "unit/UnitDirections.h"

class QCheckBox;
class QComboBox;
class QRadioButton;
class QLabel;
class QPushButton;

namespace korvane {

class CEditNumeric;
class DialogServices;

class ExportUnitDlg : public QDialog {
    Q_OBJECT

public:
    // For a storyboard of `rows` rows; `paletteFolder` is where the palette's file dialog opens.
    ExportUnitDlg(DialogServices& services, std::uint32_t rows, const QString& paletteFolder,
                  QWidget* parent = nullptr);

    // Once accepted: what the export is made with.
    const UnitExportOptions& Options() const { return options_; }
    const UnitDirections& Directions() const { return directions_; }
    const QString& PalettePath() const { return palette_; }
    // The rendered-frame choices as the command takes them (the shadow pass a path).
    const RenderedChoices& Rendered() const { return rendered_; }

    // Chooses a reference palette as Browse... would.
    void SetPalette(const QString& path);
    // Chooses a shadow pass (frames or a storyboard) as its Browse... would; empty for none.
    void SetShadowPass(const QString& path);

private:
    void OnBrowse();
    void OnExport();
    // The rows' directions and the rendered-frame choices as the command would take them; the
    // verdict shows why not.
    bool CheckDirections();
    // The rendered-frame choices from the controls, and the rules they stand for or the reason not.
    Result<PixelRoleRules> ReadRendered();
    void ChooseColour(QColor& colour, QPushButton& button);
    static void ShowColour(QPushButton& button, const QColor& colour);

    DialogServices& services_;
    std::uint32_t rows_;
    QString paletteFolder_;
    QString palette_;
    UnitExportOptions options_;
    UnitDirections directions_;
    QLabel* paletteText_;
    CEditNumeric* speed_;
    QComboBox* orientation_;
    QLabel* verdict_;
    QPushButton* export_;
    QString shadowPass_;
    QColor civilizationColour_{200, 24, 24};
    QColor matte_{60, 110, 40};
    RenderedChoices rendered_;
    QLabel* shadowText_ = nullptr;
    QCheckBox* civilization_ = nullptr;
    QPushButton* civilizationButton_ = nullptr;
    CEditNumeric* tolerance_ = nullptr;
    QRadioButton* edgeCut_ = nullptr;
    CEditNumeric* threshold_ = nullptr;
    QRadioButton* edgeMatte_ = nullptr;
    QPushButton* matteButton_ = nullptr;
    QComboBox* anchor_ = nullptr;
    CEditNumeric* anchorX_ = nullptr;
    CEditNumeric* anchorY_ = nullptr;
};

}  // namespace korvane
