#pragma once
// A window of its own that shows a storyboard and plays one of its rows as an animation.
#include <QImage>
#include <QWidget>
#include <array>
#include <memory>
#include <optional>
#include <vector>

#include "image/DibImage.h"
#include "image/FlcAnimation.h"
#include "storyboard/Orientation.h"
#include "storyboard/StoryboardGeometry.h"
#include "unit/StoryboardToUnit.h"
#include "unit/UnitDirections.h"
#include "unit/UnitDrawing.h"
#include "ui/viewer/ViewerClock.h"
#include "ui/viewer/ViewerSettings.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class QScrollArea;
class QSpinBox;

namespace korvane {

class CivilizationPaletteList;
class DialogServices;
class UnitFolderDlg;
class FrameView;
class RecentFilesMenu;
class SheetView;

class StoryboardViewer : public QWidget {
    Q_OBJECT

public:
    static const QString kTitle;  // "Storyboard viewer"

    StoryboardViewer(DialogServices& services, std::unique_ptr<ViewerClock> clock, QWidget* parent = nullptr);
    ~StoryboardViewer() override;

    // Opens a storyboard; a file that cannot be read is reported and the open one stays.
    bool OpenFile(const QString& path);
    // Asks for a file with the file dialog and opens it.
    void Browse();

    bool HasGrid() const { return grid_.has_value(); }
    const StoryboardGeometry& Grid() const { return *grid_; }
    int CurrentFrame() const { return frame_; }
    int CurrentRow() const;
    bool IsPlaying() const { return clock_->IsRunning(); }
    // The picture the animation shows now: the current cell, magenta see-through, or for an
    // 8-bit picture drawn as the game draws it (the alpha is each pixel's coverage).
    const QImage& CurrentCellImage() const { return cellImage_; }
    // File > Open recent, the latest first.
    QStringList RecentFiles() const;
    // Writes the current frame at 1:1 as it is in the file (an 8-bit frame keeps its indices
    // and palette), in the format the extension names; a failure is reported.
    bool SaveFrame(const QString& path);
    // Writes the open storyboard as one action of a game unit, as `korvane-cli flc` does with
    // the same choices, and opens the result; a refusal or a failed write is reported.
    bool ExportUnitAnimation(const QString& path, const UnitExportOptions& options, const UnitDirections& directions);
    // "Open unit folder...": the unit window on the folder of the open unit file, its actions
    // played here; nothing when no unit file is open or its folder holds no unit.
    UnitFolderDlg* OpenUnitFolder();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void BuildControls();
    void BuildMenu();
    bool OpenUnitFile(const QString& path);
    void ShowUnitFrame(std::uint32_t row, std::uint32_t column);
    // The storyboard of the open unit file, for the sheet view and for saving frames; made
    // once the first frame shows, or at once when a frame is saved.
    void BuildUnitSheet();
    // Shows `picture` (taken over) as the open file, before its grid is known.
    void ShowPicture(CDibImage& picture, const QString& path);
    int IntervalMs() const;
    void ApplySettings();
    void RememberSettings();
    void RememberFile(const QString& path);
    void UpdateDrawing();
    void BrowseSaveFrame();
    void BrowseExportUnit();
    bool HandleKey(const QKeyEvent& event);
    void UseGrid(const StoryboardGeometry& grid);
    void ApplyHandGrid();
    void FillRows();
    void ShowFrame(int frame);
    void Step(int by);
    void TogglePlay();
    void Pause();
    void ChooseOrientation(Orientation o);
    void ChooseBackground();
    const QPixmap& TerrainTile(int index);

    DialogServices& services_;
    std::unique_ptr<ViewerClock> clock_;
    CDibImage picture_;
    QImage sheet_;
    QImage indexed_;  // an 8-bit picture's indices, drawn as the game draws them; else null
    std::array<DrawnColour, 256> drawing_{};
    ViewerSettings settings_;
    std::optional<int> fileIntervalMs_;
    // The open unit file: its frames are shown as they are stored, on their canvas.
    std::optional<FlcAnimation> unit_;
    bool unitSheetPending_ = false;  // a unit file's own speed, until the user sets another
    QString path_;
    std::optional<StoryboardGeometry> grid_;
    int frame_ = 0;
    QImage cellImage_;
    QColor backgroundColour_{0, 128, 128};
    std::array<QPixmap, 6> terrains_;  // each drawn when first chosen, then kept

    QPushButton* openButton_ = nullptr;
    QPushButton* playButton_ = nullptr;
    QPushButton* previousButton_ = nullptr;
    QPushButton* nextButton_ = nullptr;
    QComboBox* rowCombo_ = nullptr;
    QSpinBox* fpsSpin_ = nullptr;
    QSpinBox* zoomSpin_ = nullptr;
    QComboBox* backgroundCombo_ = nullptr;
    QPushButton* colourButton_ = nullptr;
    QCheckBox* fitCheck_ = nullptr;
    QSpinBox* cellWidthSpin_ = nullptr;
    QSpinBox* cellHeightSpin_ = nullptr;
    QPushButton* applyGridButton_ = nullptr;
    QLabel* frameLabel_ = nullptr;
    QLabel* cellLabel_ = nullptr;
    QLabel* statusLabel_ = nullptr;
    QLabel* unitLabel_ = nullptr;  // a unit file's record in one line
    CivilizationPaletteList* civilizationList_ = nullptr;
    QCheckBox* outlineCheck_ = nullptr;
    RecentFilesMenu* recentMenu_ = nullptr;
    QScrollArea* sheetArea_ = nullptr;
    QScrollArea* frameArea_ = nullptr;
    SheetView* sheetView_ = nullptr;
    FrameView* frameView_ = nullptr;
};

// The name patterns of unit animations in a file dialog's filter.
QString UnitFilePatterns();

// Opens a viewer of its own that lives until the user closes it. With an owner it is a window
// of the owner's, closed with it; without one it is a window of the program's. With a path it
// opens that file at once (a file it cannot open is reported over the viewer).
StoryboardViewer* OpenStoryboardViewer(DialogServices& services, QWidget* owner = nullptr,
                                       const QString& path = QString());

}  // namespace korvane
