#pragma once
// A window of its own that shows a storyboard and plays one of its rows as an animation.
#include <QImage>
#include <QWidget>
#include <memory>

#include "storyboard/Orientation.h"
#include "storyboard/StoryboardGeometry.h"
#include "ui/viewer/ViewerClock.h"
#include "ui/viewer/ViewerDocument.h"
#include "unit/RenderedChoices.h"
#include "ui/viewer/ViewerSettings.h"
#include "unit/StoryboardToUnit.h"
#include "unit/UnitDirections.h"

class QCheckBox;
class QLabel;
class QPushButton;
class QScrollArea;

namespace korvane {

class DialogServices;
class UnitFolderDlg;
class FrameView;
class RecentFilesMenu;
class SheetView;
class ViewerControls;

// The window joins the open file (ViewerDocument), the two pictures and the controls panel,
// and plays the animation on its clock.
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

    bool HasGrid() const { return document_.Grid().has_value(); }
    const StoryboardGeometry& Grid() const { return *document_.Grid(); }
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
    bool ExportUnitAnimation(const QString& path, const UnitExportOptions& options, const UnitDirections& directions,
                             const RenderedChoices& rendered = {});
    // "Open unit folder...": the unit window on the folder of the open unit file, its actions
    // played here; nothing when no unit file is open or its folder holds no unit.
    UnitFolderDlg* OpenUnitFolder();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void BuildLayout();
    void ConnectControls();
    void BuildMenu();
    // Shows what the document holds after it opened a file.
    void ShowOpened();
    void ShowGrid();
    void ShowNotes();
    // The storyboard of the open unit file, for the sheet view and for saving frames; made
    // once the first frame shows, or at once when a frame is saved.
    void BuildUnitSheet();
    void ApplySettings();
    void RememberSettings();
    void RememberFile(const QString& path);
    void BrowseSaveFrame();
    void BrowseExportUnit();
    bool HandleKey(const QKeyEvent& event);
    void ApplyHandGrid(int width, int height);
    void ShowFrame(int frame);
    void Step(int by);
    void TogglePlay();
    void Pause();
    void ChooseOrientation(Orientation o);

    DialogServices& services_;
    std::unique_ptr<ViewerClock> clock_;
    ViewerDocument document_;
    // The export dialog's last rendered-frame choices, which the palette-role marks follow.
    RenderedChoices rendered_;
    bool roleMarksShown_ = false;
    ViewerSettings settings_;
    int frame_ = 0;
    QImage cellImage_;

    QPushButton* openButton_ = nullptr;
    QCheckBox* fitCheck_ = nullptr;
    QLabel* statusLabel_ = nullptr;
    QLabel* unitLabel_ = nullptr;  // a unit file's record in one line
    RecentFilesMenu* recentMenu_ = nullptr;
    QScrollArea* sheetArea_ = nullptr;
    QScrollArea* frameArea_ = nullptr;
    SheetView* sheetView_ = nullptr;
    FrameView* frameView_ = nullptr;
    ViewerControls* controls_ = nullptr;
};

// The name patterns of unit animations in a file dialog's filter.
QString UnitFilePatterns();

// Opens a viewer of its own that lives until the user closes it. With an owner it is a window
// of the owner's, closed with it; without one it is a window of the program's. With a path it
// opens that file at once (a file it cannot open is reported over the viewer).
StoryboardViewer* OpenStoryboardViewer(DialogServices& services, QWidget* owner = nullptr,
                                       const QString& path = QString());

}  // namespace korvane
