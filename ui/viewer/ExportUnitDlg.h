#pragma once
// The choices for turning the open storyboard into one action of a game unit: the reference
// palette, the speed, for a storyboard of one row its direction, and for rendered frames the
// shadow pass, civilization colour, soft edges and anchor. The defaults and refusals are those
// of `korvane-cli flc`: the same core rules give them.
#include <QDialog>
#include <QString>
#include <cstdint>
#include <vector>

#include "storyboard/Orientation.h"
#include "unit/RenderedChoices.h"
#include "unit/StoryboardToUnit.h"
#include "unit/UnitDirections.h"

class QComboBox;
class QLabel;
class QPushButton;

namespace korvane {

class CEditNumeric;
class DialogServices;
class RenderedChoicesFields;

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
    const RenderedChoices& Rendered() const;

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
    RenderedChoicesFields* rendered_ = nullptr;
};

}  // namespace korvane
