#pragma once
// The viewer's controls beside the animation: the row, playing and stepping, speed, zoom,
// background, civilization colours, the tile outline, the frame and cell shown, and the grid
// set by hand. It sets up the frame view's look itself; what concerns the open file it passes
// on to the window as signals.
#include <QColor>
#include <QPixmap>
#include <QStringList>
#include <QWidget>
#include <array>
#include <optional>

#include "storyboard/StoryboardGeometry.h"
#include "unit/UnitDrawing.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class QSpinBox;

namespace korvane {

class CivilizationPaletteList;
class DialogServices;
class FrameView;
struct ViewerSettings;

class ViewerControls : public QWidget {
    Q_OBJECT

public:
    ViewerControls(DialogServices& services, FrameView& frameView, QWidget* parent = nullptr);

    // The rows of the open file by name, the first chosen, without a RowChosen.
    void ShowRows(const QStringList& names);
    int Row() const;
    QString RowName() const;
    void ChooseRow(int row);
    // The grid's cell size in the fields, and the grid in a line.
    void ShowGrid(const StoryboardGeometry& grid);
    // `frame` of `frames` (from 0); with no frame, "No frame", and "No grid" when there is none.
    void ShowFrameNumber(int frame, int frames);
    void ShowNoFrame(bool gridKnown);
    // Playing and stepping need a grid with cells; the cell size can be set by hand for a picture.
    void Enable(bool playable, bool cellSizeSettable);
    bool CanPlay() const;
    void ShowPlaying(bool playing);

    // Plays at a unit file's speed, shown in the speed box (rounded), until the user sets another.
    void FollowFileSpeed(int intervalMs);
    void FollowUserSpeed();
    int IntervalMs() const;
    // Null while the file's own colours are chosen.
    const CivilizationColours* Colours() const;

    // The user's set-up: read once into the controls, and written back by the window on every
    // change (SetUpChanged).
    void Restore(const ViewerSettings& settings);
    void Remember(ViewerSettings& settings) const;

signals:
    void PlayPressed();
    void StepPressed(int by);
    void RowChosen();
    void SpeedChanged();
    void CellSizeChosen(int width, int height);
    void ColoursChanged();
    void SetUpChanged();
    // "Palette roles" ticked or not: mark over the frame what the export makes of its pixels.
    void RoleMarksToggled(bool shown);

private:
    QWidget* BuildAnimationBox();
    void ConnectAnimationBox();
    QWidget* BuildGridBox();
    void ShowBackground(int index);
    void ChooseBackgroundColour();
    const QPixmap& TerrainTile(int index);

    DialogServices& services_;
    FrameView& frameView_;
    std::optional<int> fileIntervalMs_;
    QColor backgroundColour_{0, 128, 128};
    std::array<QPixmap, 6> terrains_;  // each drawn when first chosen, then kept

    QComboBox* rowCombo_ = nullptr;
    QPushButton* previousButton_ = nullptr;
    QPushButton* playButton_ = nullptr;
    QPushButton* nextButton_ = nullptr;
    QSpinBox* fpsSpin_ = nullptr;
    QSpinBox* zoomSpin_ = nullptr;
    QComboBox* backgroundCombo_ = nullptr;
    QPushButton* colourButton_ = nullptr;
    CivilizationPaletteList* civilizationList_ = nullptr;
    QCheckBox* outlineCheck_ = nullptr;
    QCheckBox* rolesCheck_ = nullptr;
    QLabel* frameLabel_ = nullptr;
    QLabel* cellLabel_ = nullptr;
    QSpinBox* cellWidthSpin_ = nullptr;
    QSpinBox* cellHeightSpin_ = nullptr;
    QPushButton* applyGridButton_ = nullptr;
};

// A push button of the viewer: clicking leaves the keyboard with the animation.
QPushButton* MakeViewerButton(const QString& caption, const QString& name, QWidget* parent);

}  // namespace korvane
