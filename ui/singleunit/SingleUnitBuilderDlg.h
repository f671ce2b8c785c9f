#pragma once
// CSingleUnitBuilderDlg: builds the storyboard of one unit from its frame folders. It keeps
// the picture information of the chosen folder up to date, previews the first frame as the
// build would prepare it, and shows every frame in its progress picture while it builds.
#include <QDialog>
#include <QString>
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "storyboard/FolderScan.h"
#include "storyboard/FrameSource.h"
#include "storyboard/PrepareFrame.h"
#include "storyboard/SingleUnitRequest.h"
#include "storyboard/SingleUnitRules.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace korvane {

class CDibImage;
class CEditNumeric;
class DialogServices;

class CSingleUnitBuilderDlg : public QDialog {
    Q_OBJECT
public:
    CSingleUnitBuilderDlg(DialogServices& services, QWidget* parent = nullptr);

    // However the dialog ends, it remembers the user's set-up for the next time.
    void done(int result) override;

private:
    void Recall();
    void Remember() const;

    // Recounts the background folders, re-ticks every available orientation, measures the
    // largest frame and previews the first one; with adoptLargestSize the final size becomes
    // the largest frame size.
    void refreshFromFolders(bool adoptLargestSize, MismatchWarnings::Trigger trigger);

    struct ColourColumn {
        CEditNumeric* red;
        CEditNumeric* green;
        CEditNumeric* blue;
    };

    void OnBrowseBackground();
    void OnBrowseForeground();
    void OnBrowseOutput();
    void OnKeepTransparency(bool keep);
    void OnFinalSizeEdited();
    void OnSetColour(const ColourColumn& column);
    void OnGenerate();

    // An open-file dialog for any frame of a unit; it opens in the folder last used here.
    std::optional<std::string> ChooseFrameFile();
    // Both size fields, width first; false at the first one that fails, after its message.
    bool ReadFinalSize();
    ColourReplacement Replacement() const;
    OrientationSet TickedOrientations() const;
    void ShowPrepared(const CDibImage& prepared);
    // Says which frames are there but cannot be read, and when none can, that nothing can be
    // built; and when the numbering of the files and "First = 1" disagree, which to tick.
    void ReportUnreadableFrames(const std::string& nothingToBuild, const FrameNumbering& numbering);

    QCheckBox* OrientationBox(Orientation o) const;
    void ShowFinalSize();

    DialogServices& services_;
    FrameSource background_;
    FrameSource foreground_;
    bool backgroundChosen_ = false;
    std::string outputPath_;
    ScannedUnit scanned_;                                // the background folders as the last refresh found them
    std::vector<UnreadableFrame> foregroundUnreadable_;  // named when the foreground was chosen
    // Background frames the user was told cannot be read: a later look that finds them again
    // (typing a size, say) replaces scanned_ without telling anyone.
    std::vector<UnreadableFrame> namedUnreadable_;
    std::int32_t finalWidth_ = 0;
    std::int32_t finalHeight_ = 0;
    MismatchWarnings mismatchWarnings_;
    QString lastFolder_;  // where the last file of this dialog was chosen
    QLineEdit* finalWidthEdit_;
    QLineEdit* finalHeightEdit_;
    QLabel* picture_;
    QCheckBox* firstIsOne_;
    QCheckBox* keepTransparency_ = nullptr;
    ColourColumn from_;
    ColourColumn to_;
    std::array<QCheckBox*, kOrientationCount> orientationBoxes_;  // in the order of kOrientationBoxes
    QLabel* prefixText_;
    QLabel* backgroundFolderText_;
    QLabel* foregroundFolderText_;
    QLabel* outputPathText_;
    QLabel* frameCountText_;
    QLabel* largestWidthText_;
    QLabel* largestHeightText_;
    QPushButton* generate_;
};

}  // namespace korvane
